"""The fifteen parking levels: bright painted lots where the bus parks in a
marked bay, from a wide bay straight ahead to reversing round a corner between
cones into a tight bay. Cones and barriers fail the level on touch; there is no
clock. Each level writes its prefab (content/prefabs/levels/parking/level_N.json)
and the autopilot's route to its bay (content/routes/parking_N.json).

World frame: +X east, +Z north, y = 0 the ground. A yaw turns +Z towards +X.
The city bus is 12 m long and 2.55 m wide; its origin is 5.7 m ahead of its
tail and 6.3 m behind its nose."""
import math
import random

from city_gen import env
from city_gen.scene import box, instance, mat, obj, shape
from . import paths2d as p2
from .layout import Layout
from .props import OFFROAD

NOSE, TAIL = 6.3, 5.7
BAY_LENGTH = 14.0
OVERSHOOT = 5.0
# Behind the start, where the chase camera sits (pulled out to its farthest view), no tree
# stands: a hedge keeps the row there instead.
CAMERA_BACK, CAMERA_SIDE = 26.0, 6.0
PAINT_Y = 0.015
LOT_GREYS = [(1.0, 1.0, 1.0), (1.0, 0.97, 0.93), (0.95, 1.0, 0.97), (1.0, 0.95, 1.0)]
ACCENTS = [(0.1, 0.55, 1.0), (1.0, 0.55, 0.1), (0.2, 0.8, 0.35), (0.9, 0.25, 0.55),
           (0.55, 0.35, 0.95), (1.0, 0.8, 0.1)]
BUS_COLOURS = [(0.85, 0.2, 0.15), (0.15, 0.45, 0.85), (0.95, 0.75, 0.1), (0.2, 0.65, 0.4)]


class Lot(Layout):
    def __init__(self, number, centre, size):
        super().__init__(number)
        self.centre, self.size = centre, size
        self.rng = random.Random(100 + number)
        self.accent = ACCENTS[number % len(ACCENTS)]

    # ---- the ground ----------------------------------------------------------------------
    def ground(self):
        (cx, cz), (w, d) = self.centre, self.size
        grey = LOT_GREYS[self.number % len(LOT_GREYS)]
        tarmac = mat(grey, texture="asphalt", tiling=(w / 8, d / 8), inline=True)
        self.add(shape("Tarmac", (cx, 0.01, cz), {"shape": "plane", "size": [w, d]}, tarmac))
        self.add(shape("Grass", (cx, 0.0, cz), {"shape": "plane", "size": [w + 160, d + 160]},
                       mat((0.85, 1.0, 0.8), texture="grass", tiling=(30, 30), inline=True)))
        edge = mat((0.97, 0.97, 0.95))
        for name, pos, size in (("EdgeN", (cx, PAINT_Y, cz + d / 2 - 0.3), (w - 0.6, 0.01, 0.25)),
                                ("EdgeS", (cx, PAINT_Y, cz - d / 2 + 0.3), (w - 0.6, 0.01, 0.25)),
                                ("EdgeE", (cx + w / 2 - 0.3, PAINT_Y, cz), (0.25, 0.01, d - 0.6)),
                                ("EdgeW", (cx - w / 2 + 0.3, PAINT_Y, cz), (0.25, 0.01, d - 0.6))):
            self.add(box(name, pos, size, edge))

    def behind_start(self, x, z):
        (at, yaw, _) = self.start
        f, r = p2.heading(yaw), p2.right_of(yaw)
        dx, dz = x - at[0], z - at[1]
        return -CAMERA_BACK < dx * f[0] + dz * f[1] < 0 and abs(dx * r[0] + dz * r[1]) < CAMERA_SIDE

    def surroundings(self):
        """Bollards along the lot's edge, lamps at its corners, hedges and trees beyond."""
        (cx, cz), (w, d) = self.centre, self.size
        group = []
        for sx in (-1, 1):
            for sz in (-1, 1):
                group.append(instance(env.ENV + "street_light.json",
                                      (cx + sx * (w / 2 + 1.5), 0, cz + sz * (d / 2 + 1.5)),
                                      90 if sx > 0 else -90, name=self.name("Lamp")))
        corners = [(cx - w / 2 - 0.8, cz - d / 2 - 0.8), (cx + w / 2 + 0.8, cz - d / 2 - 0.8),
                   (cx + w / 2 + 0.8, cz + d / 2 + 0.8), (cx - w / 2 - 0.8, cz + d / 2 + 0.8)]
        for a, b in zip(corners, corners[1:] + corners[:1]):
            for x, z in p2.line(a, b, 6.0)[1:]:
                group.append(instance(OFFROAD + "bollard.json", (x, 0, z), name=self.name("Bollard")))
        for a, b in zip(corners, corners[1:] + corners[:1]):
            length = math.dist(a, b)
            yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
            out = p2.right_of(yaw)
            for k in range(int(length // 9)):
                t = (k + 0.5) / int(length // 9)
                x = a[0] + (b[0] - a[0]) * t + out[0] * 4.5
                z = a[1] + (b[1] - a[1]) * t + out[1] * 4.5
                if k % 3 == 1 and not self.behind_start(x, z):
                    kind = self.rng.choice(["tree_cone", "tree_round", "tree_pine"])
                    group.append(instance(env.ENV + kind + ".json", (x, 0, z),
                                          self.rng.uniform(0, 360), name=self.name("Tree")))
                else:
                    group.append(instance(env.ENV + "hedge.json", (x, 0, z), yaw + 90,
                                          name=self.name("Hedge")))
        booth_at = (cx - w / 2 - 5, cz - d / 2 + 6)
        group.append(instance(OFFROAD + "booth.json", (booth_at[0], 0, booth_at[1]), 90,
                              name="Booth"))
        self.add(obj("Surroundings", children=group))

    # ---- painting ------------------------------------------------------------------------
    def paint_line(self, a, b, colour=(0.97, 0.97, 0.95), width=0.18):
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        mid = ((a[0] + b[0]) / 2, PAINT_Y, (a[1] + b[1]) / 2)
        return box(self.name("Paint"), mid, (width, 0.01, math.dist(a, b)), mat(colour),
                   rotation=(0, yaw, 0))

    def arrow(self, at, yaw):
        """A painted arrow on the tarmac pointing the way to drive."""
        f = p2.heading(yaw)
        tip = (at[0] + f[0] * 2.5, at[1] + f[1] * 2.5)
        group = [self.paint_line((at[0] - f[0] * 2.5, at[1] - f[1] * 2.5), tip, width=0.35)]
        for side in (-1, 1):
            back = p2.offset(tip, yaw, -1.6, side * 1.1)
            group.append(self.paint_line(back, tip, width=0.35))
        self.add(obj(self.name("Arrow"), children=group))

    def hatch(self, centre, yaw, width, length):
        """A yellow hatched no-parking zone."""
        colour = (1.0, 0.82, 0.1)
        group = []
        for k in range(int(length // 2)):
            a = p2.offset(centre, yaw, -length / 2 + 2 * k, -width / 2)
            b = p2.offset(centre, yaw, -length / 2 + 2 * k + width * 0.6, width / 2)
            group.append(self.paint_line(a, b, colour, 0.3))
        self.add(obj(self.name("Hatch"), children=group))

    def bay(self, centre, yaw, width, goal=False, reverse=False, cones=False, parked=None):
        """A marked bay. yaw: the way a bus parked in it faces. The goal bay is painted in the
        level's colour with the parking spot at its inner end (the nose end, or the tail end
        when the bus backs in); `cones` lines it and closes its end with a barrier."""
        line = self.accent if goal else (0.97, 0.97, 0.95)
        half, end = width / 2, BAY_LENGTH / 2
        inner = -end if reverse else end
        group = [self.paint_line(p2.offset(centre, yaw, -end, -half), p2.offset(centre, yaw, end, -half), line),
                 self.paint_line(p2.offset(centre, yaw, -end, half), p2.offset(centre, yaw, end, half), line),
                 self.paint_line(p2.offset(centre, yaw, inner, -half), p2.offset(centre, yaw, inner, half), line)]
        if goal:
            fill = mat(tuple(0.55 + 0.45 * c for c in self.accent))
            group.append(box("Fill", (centre[0], PAINT_Y - 0.003, centre[1]),
                             (width - 0.4, 0.01, BAY_LENGTH - 0.4), fill, rotation=(0, yaw, 0)))
            spot = p2.offset(centre, yaw, inner - math.copysign(1.1, inner))
            group.append(obj("ParkingSpot", (spot[0], 1.2, spot[1]), (0, yaw, 0), id="spot",
                             components=[{"type": "BoxCollider", "size": [1.2, 2.0, 0.6],
                                          "is_trigger": True},
                                         {"type": "parking_complete"},
                                         {"type": "MapMarker", "icon": "end",
                                          "color": list(self.accent) + [1]}]))
            sign = p2.offset(centre, yaw, inner + math.copysign(2.6, inner), half + 0.8)
            group.append(instance(OFFROAD + "parking_sign.json", (sign[0], 0, sign[1]), yaw + 180,
                                  name="ParkingSign"))
            group.append(instance(env.ENV + "route_marker.json", (centre[0], 0, centre[1]),
                                  name="BayMarker"))
        if cones:
            for side in (-1, 1):
                for x, z in p2.line(p2.offset(centre, yaw, -end + 0.5, side * (half + 0.45)),
                                    p2.offset(centre, yaw, end - 0.5, side * (half + 0.45)), 3.2):
                    group.append(instance(OFFROAD + "cone.json", (x, 0, z), name=self.name("Cone")))
            back = p2.offset(centre, yaw, inner + math.copysign(1.6, inner))
            group.append(instance(OFFROAD + "barrier.json", (back[0], 0, back[1]), yaw + 90,
                                  name=self.name("Barrier")))
        if parked:
            colour = BUS_COLOURS[self.rng.randrange(len(BUS_COLOURS))]
            group.append(instance(env.ENV + "parked_bus.json", (centre[0], 0, centre[1]),
                                  yaw + (180 if parked == "in" else 0), name=self.name("ParkedBus"),
                                  overrides={"Body": {"components": {"MeshRenderer": {
                                      "materials": [mat(colour)]}}}}))
        self.add(obj(self.name("GoalBay" if goal else "Bay"), children=group))

    def row(self, first, yaw, width, count, skip=(), reverse=False):
        """Bays side by side to the right of `first`, buses parked in all but `skip`."""
        for k in range(count):
            at = p2.offset(first, yaw, 0, k * width)
            self.bay(at, yaw, width, parked=None if k in skip else "out")

    # ---- hazards and coins ---------------------------------------------------------------
    def cones(self, points):
        group = [instance(OFFROAD + "cone.json", (x, 0, z), name=self.name("Cone"))
                 for x, z in points]
        self.add(obj(self.name("Cones"), children=group))

    def gate(self, centre, yaw, width):
        """Two cones the bus must pass between."""
        self.cones([p2.offset(centre, yaw, 0, side * width / 2) for side in (-1, 1)])

    def cone_lane(self, a, b, width, spacing=4.0):
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        pts = []
        for side in (-1, 1):
            pts += p2.line(p2.offset(a, yaw, 0, side * width / 2),
                           p2.offset(b, yaw, 0, side * width / 2), spacing)
        self.cones(pts)

    def barrier(self, at, yaw):
        self.add(instance(OFFROAD + "barrier.json", (at[0], 0, at[1]), yaw,
                          name=self.name("Barrier")))

    # ---- the drive -----------------------------------------------------------------------
    def start_at(self, at, yaw, height=0.6):
        """The bus starts wholly on the tarmac, clear of the bollards round the lot."""
        (cx, cz), (w, d) = self.centre, self.size
        for end in (p2.offset(at, yaw, NOSE), p2.offset(at, yaw, -TAIL)):
            assert abs(end[0] - cx) < w / 2 and abs(end[1] - cz) < d / 2, \
                "parking level %d: the bus starts off the lot" % self.number
        super().start_at(at, yaw, height)

    def into_bay(self, centre, yaw, reverse, run_in=BAY_LENGTH):
        """The last points of a drive into a bay: lined up `run_in` metres out along its
        axis, then in to a point past the parking spot, since the autopilot counts itself
        arrived a few metres short of a leg's end; the spot stops the bus first."""
        if reverse:
            return [p2.offset(centre, yaw, run_in), p2.offset(centre, yaw, TAIL - BAY_LENGTH / 2 - OVERSHOOT)]
        return [p2.offset(centre, yaw, -run_in), p2.offset(centre, yaw, BAY_LENGTH / 2 - NOSE + OVERSHOOT)]

    # ---- output --------------------------------------------------------------------------
    def prefab(self, title):
        self.surroundings()
        return self.level_prefab(
            "ParkingLevel%d" % self.number,
            "Parking level %d, written by tools/gen_parking.py: %s" % (self.number, title))

    def route(self):
        return super().route(3, "The autopilot's drive into parking level %d's bay (format: "
                                "app/autopilot.h), written by tools/gen_parking.py." % self.number,
                             cruise_kmh=14, slow_kmh=7)
