"""The first city level: a small grid of streets. The bus starts on the west avenue
heading north, serves a stop on it, turns right onto the north street for the second
stop, turns right again down the east avenue through the fuel point and ends the
route at the depot gate, which completes the level.

World frame: +X east, +Z north, y = 0 the ground (the gameplay scene's ground
collider). Roads are 12 m wide with a lane each way (traffic keeps right) and
4 m pavements; blocks are raised pavements with kerbs, buildings facing the
streets and trees and lamps along the kerbs."""
import math
import random

from . import coins, env, textures
from .scene import box, instance, mat, obj, shape, trigger, write_json

ENV = env.ENV
# The level's instance id in the gameplay scene (its start marker is level_1/start).
LEVEL_ID = "level_1"
ROAD_W, HALF, WALK = 12.0, 6.0, 4.0
ROAD_Y, CROSS_Y = 0.03, 0.04
EDGE = 160.0
X_ROADS = {-60.0: (-EDGE, EDGE), 0.0: (-EDGE, EDGE), 60.0: (-100.0, EDGE)}  # x: (z from, z to)
Z_ROADS = {-50.0: (-EDGE, EDGE), 80.0: (-EDGE, EDGE)}  # z: (x from, x to)

START = (-57.0, 0.6, -140.0)
STOP1 = (-54.0, 40.0)   # kerb point on the west avenue's east side; traffic north
STOP2 = (26.0, 74.0)    # kerb point on the north street's south side; traffic east
FUEL = (54.0, 20.0)     # kerb point on the east avenue's west side; traffic south
DEPOT = (60.0, -90.0)   # road centre in front of the gate; traffic south
YARD = (38.0, 82.0, -146.0, -100.0)  # x0, x1, z0, z1 behind the gate


class Rect:
    def __init__(self, x0, x1, z0, z1):
        self.x0, self.x1, self.z0, self.z1 = min(x0, x1), max(x0, x1), min(z0, z1), max(z0, z1)

    def overlaps(self, o, margin=0.0):
        return (self.x0 < o.x1 + margin and o.x0 < self.x1 + margin and
                self.z0 < o.z1 + margin and o.z0 < self.z1 + margin)

    def contains(self, x, z):
        return self.x0 <= x <= self.x1 and self.z0 <= z <= self.z1


def lawn(name, cx, cz, w, d):
    """A grass patch on the pavement, its grass at the same scale whatever its size."""
    grass = mat((0.8, 0.95, 0.75), texture="grass", tiling=(w / 6, d / 6), inline=True)
    return instance(ENV + "lawn.json", (cx, env.KERB + 0.05, cz), name=name, scale=(w, 0.1, d),
                    overrides={"": {"components": {"MeshRenderer": {"materials": [grass]}}}})


def kerb_yaw(nx, nz):
    """Yaw of a roadside prefab (road at its local -X, traffic along its local +Z) whose
    road lies in direction (nx, nz) from the kerb."""
    return math.degrees(math.atan2(nz, -nx))


def facing_yaw(nx, nz):
    """Yaw that turns a prefab's front (+Z) towards (nx, nz)."""
    return math.degrees(math.atan2(nx, nz))


class City:
    X_ROADS, Z_ROADS, EDGE, YARD = X_ROADS, Z_ROADS, EDGE, YARD
    GRASS, SKYLINE = 420, 185

    def __init__(self, seed=1):
        self.rng = random.Random(seed)
        self.objects = []
        self.taken = []      # rects where nothing else may be built
        self.sidewalk_free = []  # rects of pavement kept clear of trees and lamps
        self.count = {}

    def name(self, base):
        self.count[base] = self.count.get(base, 0) + 1
        return "%s%d" % (base, self.count[base])

    def add(self, o):
        self.objects.append(o)
        return o

    # ---- roads ---------------------------------------------------------------------------
    def junctions(self):
        out = []
        for x, (z0, z1) in self.X_ROADS.items():
            for z, (x0, x1) in self.Z_ROADS.items():
                if z0 <= z <= z1 and x0 <= x <= x1:
                    out.append((x, z))
        return out

    def road_strips(self, name, centre, ends, crossings, along_z):
        """The strips of one road between its junctions, each ending at a junction's edge."""
        lines = mat((1, 1, 1), texture="road_lines")
        stops = sorted([ends[0]] + crossings + [ends[1]])
        strips = []
        for a, b in zip(stops, stops[1:]):
            a += HALF if a != ends[0] else 0
            b -= HALF if b != ends[1] else 0
            points = [[centre, ROAD_Y, a], [centre, ROAD_Y, b]] if along_z else \
                [[a, ROAD_Y, centre], [b, ROAD_Y, centre]]
            strips.append(shape(self.name(name), (0, 0, 0), {
                "shape": "road", "points": points, "width": ROAD_W, "uv_length": 10}, lines))
        return strips

    def roads(self):
        group = []
        for x, ends in self.X_ROADS.items():
            group += self.road_strips("RoadNS", x, ends,
                                      [z for (jx, z) in self.junctions() if jx == x], True)
        for z, ends in self.Z_ROADS.items():
            group += self.road_strips("RoadEW", z, ends,
                                      [x for (x, jz) in self.junctions() if jz == z], False)
        crossing = mat((1, 1, 1), texture=textures.crossing())
        for x, z in self.junctions():
            group.append(shape(self.name("Junction"), (x, ROAD_Y, z),
                               {"shape": "plane", "size": [ROAD_W, ROAD_W]},
                               mat((1, 1, 1), texture="asphalt", tiling=(1.2, 1.2))))
            for dx, dz in ((0, 1), (0, -1), (1, 0), (-1, 0)):
                cx, cz = x + dx * (HALF + 2.0), z + dz * (HALF + 2.0)
                if not self.on_road(cx, cz):
                    continue
                yaw = 0 if dx == 0 else 90
                group.append(shape(self.name("Crossing"), (cx, CROSS_Y, cz),
                                   {"shape": "plane", "size": [ROAD_W, 3.0]}, crossing,
                                   rotation=(0, yaw, 0)))
        self.add(obj("Roads", children=group))

    def on_road(self, x, z):
        for rx, (z0, z1) in self.X_ROADS.items():
            if abs(x - rx) <= HALF and z0 <= z <= z1:
                return True
        for rz, (x0, x1) in self.Z_ROADS.items():
            if abs(z - rz) <= HALF and x0 <= x <= x1:
                return True
        return False

    # ---- blocks --------------------------------------------------------------------------
    def blocks(self):
        xs = sorted(self.X_ROADS)
        zs = sorted(self.Z_ROADS)
        x_edges = [-self.EDGE] + [e for x in xs for e in (x - HALF, x + HALF)] + [self.EDGE]
        z_edges = [-self.EDGE] + [e for z in zs for e in (z - HALF, z + HALF)] + [self.EDGE]
        rects = []
        for i in range(0, len(x_edges), 2):
            for j in range(0, len(z_edges), 2):
                rects.append(Rect(x_edges[i], x_edges[i + 1], z_edges[j], z_edges[j + 1]))
        # The east avenue stops at the depot gate; the yard takes its place to the south.
        out = []
        for r in rects:
            if r.z1 <= -50 - HALF and r.x0 < self.YARD[1] and r.x1 > self.YARD[0]:
                out.append(Rect(r.x0, r.x1, -100.0, r.z1))
                if r.x1 <= 60:
                    out.append(Rect(r.x0, self.YARD[0], r.z0, -100.0))
                else:
                    out.append(Rect(self.YARD[1], r.x1, r.z0, -100.0))
            else:
                out.append(r)
        return out

    def block_slabs(self, blocks):
        group = []
        for r in blocks:
            w, d = r.x1 - r.x0, r.z1 - r.z0
            cx, cz = (r.x0 + r.x1) / 2, (r.z0 + r.z1) / 2
            group.append(instance(ENV + "pavement.json", (cx, env.KERB / 2, cz),
                                  name=self.name("Pavement"), scale=(w, env.KERB, d)))
            kerbs = ((cx, r.z0 + 0.15, w, 0.3), (cx, r.z1 - 0.15, w, 0.3),
                     (r.x0 + 0.15, cz, 0.3, d - 0.6), (r.x1 - 0.15, cz, 0.3, d - 0.6))
            for (x, z, sx, sz) in kerbs:
                group.append(instance(ENV + "curb.json", (x, 0.1, z), name=self.name("Curb"),
                                      scale=(sx, 0.2, sz)))
        self.add(obj("Blocks", children=group))

    def road_sides(self, r):
        """The edges of a block that face a road: (x0, z0, x1, z1, nx, nz), n towards the road."""
        sides = []
        if self.on_road(r.x0 - 1, (r.z0 + r.z1) / 2):
            sides.append((r.x0, r.z0, r.x0, r.z1, -1, 0))
        if self.on_road(r.x1 + 1, (r.z0 + r.z1) / 2):
            sides.append((r.x1, r.z0, r.x1, r.z1, 1, 0))
        if self.on_road((r.x0 + r.x1) / 2, r.z0 - 1):
            sides.append((r.x0, r.z0, r.x1, r.z0, 0, -1))
        if self.on_road((r.x0 + r.x1) / 2, r.z1 + 1):
            sides.append((r.x0, r.z1, r.x1, r.z1, 0, 1))
        return sides

    # ---- buildings -----------------------------------------------------------------------
    def kinds_for(self, x, z):
        """Taller buildings near the middle of town, houses and shops at its edges."""
        d = math.hypot(x / 1.2, z - 15)
        if d < 70:
            return ["office", "tower", "apartment", "small_office", "brick"]
        if d < 120:
            return ["apartment", "brick", "shop", "small_office", "tower"]
        return ["house", "shop", "apartment", "house", "brick"]

    def place_building(self, kind, x, z, nx, nz, group):
        s = env.BUILDINGS[kind]
        w, d = s["width"], s["depth"]
        if nx != 0:
            foot = Rect(x - d / 2, x + d / 2, z - w / 2, z + w / 2)
        else:
            foot = Rect(x - w / 2, x + w / 2, z - d / 2, z + d / 2)
        if any(foot.overlaps(t, 1.0) for t in self.taken):
            return False
        self.taken.append(foot)
        variant = self.rng.randrange(len(env.PALETTES[kind]))
        overrides = None
        if variant:
            overrides = {"body": {"components": {"MeshRenderer": {
                "materials": [env.facade_material(kind, variant)]}}}}
        group.append(instance(ENV + "building_%s.json" % kind, (x, 0.15, z),
                              facing_yaw(nx, nz), name=self.name("Building"),
                              overrides=overrides))
        return True

    def buildings(self, blocks):
        group = []
        for r in blocks:
            for (x0, z0, x1, z1, nx, nz) in self.road_sides(r):
                length = abs(x1 - x0) + abs(z1 - z0)
                tx, tz = (x1 - x0) / length, (z1 - z0) / length
                along = WALK + 1.0
                while along < length - WALK - 1.0:
                    kind = self.rng.choice(self.kinds_for(x0 + tx * along, z0 + tz * along))
                    s = env.BUILDINGS[kind]
                    if along + s["width"] > length - WALK - 1.0:
                        kind = "house" if length - WALK - 1.0 - along >= 9 else None
                        if kind is None:
                            break
                        s = env.BUILDINGS[kind]
                    mid = along + s["width"] / 2
                    inset = WALK + 0.8 + s["depth"] / 2
                    bx = x0 + tx * mid - nx * inset
                    bz = z0 + tz * mid - nz * inset
                    if self.place_building(kind, bx, bz, nx, nz, group):
                        along += s["width"] + self.rng.uniform(1.5, 4.0)
                    else:
                        along += 3.0
        self.add(obj("Buildings", children=group))

    # ---- street furniture ----------------------------------------------------------------
    def kerbside(self, blocks):
        group = []
        for r in blocks:
            for (x0, z0, x1, z1, nx, nz) in self.road_sides(r):
                length = abs(x1 - x0) + abs(z1 - z0)
                tx, tz = (x1 - x0) / length, (z1 - z0) / length
                along = 9.0
                i = 0
                while along < length - 9.0:
                    px, pz = x0 + tx * along, z0 + tz * along
                    lamp = i % 2 == 0
                    off = 0.7 if lamp else 2.4
                    x, z = px - nx * off, pz - nz * off
                    if not any(f.contains(x, z) for f in self.sidewalk_free):
                        if lamp:
                            group.append(instance(ENV + "street_light.json", (x, env.KERB, z),
                                                  kerb_yaw(nx, nz), name=self.name("StreetLight")))
                        else:
                            kind = self.rng.choice(["tree_cone", "tree_round", "tree_cone",
                                                    "tree_pine"])
                            group.append(instance(ENV + kind + ".json", (x, env.KERB, z),
                                                  self.rng.uniform(0, 360), name=self.name("Tree")))
                    along += 13.0
                    i += 1
        self.add(obj("Kerbside", children=group))

    def keep_clear(self, x0, x1, z0, z1, build=True):
        r = Rect(x0, x1, z0, z1)
        self.sidewalk_free.append(r)
        if build:
            self.taken.append(r)

    # ---- the route -----------------------------------------------------------------------
    def route(self):
        group = []
        # Stop 1: the west avenue, traffic north; its marker shows from the start.
        group.append(instance(ENV + "bus_stop.json", (STOP1[0], 0, STOP1[1]), kerb_yaw(-1, 0),
                              id="stop1", name="AvenueStop", overrides={
                                  "alighting": {"active": False},  # nobody aboard yet
                                  "trigger": {"components": {"pick_drop_point": {
                                      "nextpoint": LEVEL_ID + "/stop2/marker"}}}}))
        self.keep_clear(STOP1[0], STOP1[0] + 4, STOP1[1] - 8, STOP1[1] + 9, build=False)
        # Stop 2: the north street, traffic east; the fuel point's marker shows after it.
        group.append(instance(ENV + "bus_stop.json", (STOP2[0], 0, STOP2[1]), kerb_yaw(0, 1),
                              id="stop2", name="NorthStreetStop", overrides={
                                  "marker": {"active": False},
                                  "trigger": {"components": {"pick_drop_point": {
                                      "nextpoint": LEVEL_ID + "/fuel/marker"}}}}))
        self.keep_clear(STOP2[0] - 8, STOP2[0] + 9, STOP2[1] - 4, STOP2[1], build=False)
        # The fuel point on the east avenue, traffic south, with its kiosk behind the pavement.
        group.append(instance(ENV + "fuel_point.json", (FUEL[0], 0, FUEL[1]), kerb_yaw(1, 0),
                              id="fuel", name="AvenueFuel"))
        self.keep_clear(FUEL[0] - 18, FUEL[0], FUEL[1] - 12, FUEL[1] + 14)
        group.append(box("Forecourt", (FUEL[0] - 11, env.KERB + 0.01, FUEL[1]), (14, 0.02, 24),
                         mat((0.80, 0.80, 0.78))))
        # The camera circles the bus while it refuels and at the depot: open ground around both,
        # from the kerb to the lawn's far side.
        for kerb_x, far_x, z0, z1 in ((66.0, 84.0, FUEL[1] - 16, FUEL[1] + 16),
                                      (54.0, 36.0, DEPOT[1] - 10, DEPOT[1] + 16),
                                      (66.0, 84.0, DEPOT[1] - 10, DEPOT[1] + 16)):
            self.open_ground(kerb_x, far_x, z0, z1, group)
        # Past the fuel point the marker moves on to the depot.
        group.append(obj("FuelDone", (60, 2, FUEL[1] - 16), id="fuel_done", components=[
            trigger((12, 4, 3)),
            {"type": "for_arrows", "arrow_off": ["fuel/marker"], "arrow_on": ["depot/marker"]}]))
        # The route ends at the depot gate across the east avenue's south end.
        group.append(instance(ENV + "depot_gate.json", (DEPOT[0], 0, DEPOT[1]), 180,
                              id="depot", name="DepotGate"))
        self.taken.append(Rect(self.YARD[0] - 2, self.YARD[1] + 2, self.YARD[2] - 4, self.YARD[3] + 4))
        # Direction signs before each turn and where the route goes straight on.
        for (x, z, nx, nz, arrow) in ((-54.0, 62.0, -1, 0, "right"),
                                      (44.0, 74.0, 0, 1, "right"),
                                      (-54.0, -70.0, -1, 0, "ahead"),
                                      (54.0, -32.0, 1, 0, "ahead")):
            px, pz = x - nx * 0.5, z - nz * 0.5
            over = {"arrow": {"rotation": [0, 0, 90]}} if arrow == "ahead" else None
            group.append(instance(ENV + "direction_sign.json", (px, env.KERB, pz),
                                  kerb_yaw(nx, nz), name=self.name("DirectionSign"),
                                  overrides=over))
            self.keep_clear(px - 5, px + 5, pz - 5, pz + 5, build=False)
        # Sound zones a little before the signs: the prompt for the way ahead; the chase
        # camera rises over the first turn and comes down again on the north street, which
        # the driver sees from the cabin until the turn at its end.
        for (x, z, yaw, flags) in ((-60.0, -76.0, 0, {"forward": True}),
                                   (-60.0, 56.0, 0, {"right_": True, "cam_height_set": True}),
                                   (-36.0, 80.0, 90, {"cam_hight_reset": True,
                                                      "camera_switch": True}),
                                   (38.0, 80.0, 90, {"right_": True, "reset_cam": True}),
                                   (60.0, -26.0, 0, {"forward": True})):
            group.append(instance(ENV + "sound_zone.json", (x, 0, z), yaw,
                                  name=self.name("SoundZone"),
                                  overrides={"": {"components": {"sound_collider": flags}}}))
        self.add(obj("Route", children=group))

    def open_ground(self, kerb_x, far_x, z0, z1, group):
        """A lawn with low hedges behind the pavement where nothing tall stands, so the
        camera circling the bus passes nothing."""
        self.keep_clear(min(kerb_x, far_x), max(kerb_x, far_x), z0, z1)
        side = 1 if far_x > kerb_x else -1
        near_x = kerb_x + side * (WALK + 0.5)
        w, d = abs(far_x - near_x), z1 - z0
        cx, cz = (near_x + far_x) / 2, (z0 + z1) / 2
        group.append(lawn(self.name("OpenLawn"), cx, cz, w, d))
        for k in range(int(d // 7)):
            group.append(instance(ENV + "hedge.json", (cx, env.KERB + 0.1, z0 + 3.5 + 7 * k),
                                  90, name=self.name("OpenHedge")))

    # ---- places ---------------------------------------------------------------------------
    def park(self, r):
        """A lawn with a fountain, trees round the edge, hedges and benches."""
        group = []
        inner = Rect(r.x0 + WALK + 1, r.x1 - WALK - 1, r.z0 + WALK + 1, r.z1 - WALK - 1)
        self.taken.append(Rect(r.x0, r.x1, r.z0, r.z1))
        w, d = inner.x1 - inner.x0, inner.z1 - inner.z0
        cx, cz = (inner.x0 + inner.x1) / 2, (inner.z0 + inner.z1) / 2
        group.append(lawn("Lawn", cx, cz, w, d))
        path = mat((0.85, 0.78, 0.62))
        group.append(box("PathNS", (cx, env.KERB + 0.11, cz), (3, 0.02, d), path))
        group.append(box("PathEW", (cx, env.KERB + 0.115, cz), (w, 0.02, 3), path))
        group.append(instance(ENV + "fountain.json", (cx, env.KERB + 0.1, cz), name="Fountain"))
        for i in range(10):
            t = (i + 0.5) / 10
            for x, z in ((inner.x0 + 2.5, inner.z0 + t * d), (inner.x1 - 2.5, inner.z0 + t * d)):
                if abs(z - cz) > 3:
                    kind = "tree_round" if i % 2 else "tree_cone"
                    group.append(instance(ENV + kind + ".json", (x, env.KERB + 0.1, z),
                                          self.rng.uniform(0, 360), name=self.name("ParkTree")))
        for x, z in ((cx - 8, cz - 6), (cx + 8, cz - 6), (cx - 8, cz + 6), (cx + 8, cz + 6)):
            group.append(instance(ENV + "hedge.json", (x, env.KERB + 0.1, z), 0,
                                  name=self.name("Hedge")))
        for x, z, yaw in ((cx - 3, cz + 9, 90), (cx + 3, cz - 9, -90)):
            group.append(instance(ENV + "bench.json", (x, env.KERB + 0.1, z), yaw,
                                  name=self.name("ParkBench")))
        self.add(obj("Park", children=group))

    def car_park(self, r):
        """A car park behind the pavement, its bays facing the cross street."""
        group = []
        x0, x1, z1 = r.x0 + WALK + 2, r.x1 - WALK - 2, r.z1 - WALK - 1
        z0 = z1 - 24
        self.taken.append(Rect(x0 - 1, x1 + 1, z0 - 1, z1 + 1))
        w = x1 - x0
        tarmac = mat((0.9, 0.9, 0.9), texture="asphalt", tiling=(w / 10, 2.4), inline=True)
        group.append(shape("Tarmac", ((x0 + x1) / 2, env.KERB + 0.01, (z0 + z1) / 2),
                           {"shape": "plane", "size": [w, z1 - z0]}, tarmac))
        colours = [(0.85, 0.15, 0.15), (0.95, 0.95, 0.95), (0.15, 0.3, 0.7), (0.2, 0.2, 0.22),
                   (0.95, 0.75, 0.1), (0.3, 0.6, 0.35)]
        n = int(w // 3.0)
        rows = ((z0 + 5.5, 0), (z1 - 5.5, 180))  # bay centre, the way the cars face
        for i in range(n + 1):
            for z, _ in rows:
                group.append(box(self.name("Bay"), (x0 + i * 3.0, env.KERB + 0.02, z),
                                 (0.12, 0.02, 5), mat((0.95, 0.95, 0.95))))
        for i in range(n):
            for z, yaw in rows:
                if self.rng.random() < 0.55:
                    paint = {"body": {"components": {"MeshRenderer": {
                        "materials": [mat(self.rng.choice(colours))]}}}}
                    spot = (x0 + 1.5 + i * 3.0, env.KERB + 0.02, z)
                    group.append(instance(ENV + "car.json", spot, yaw, name=self.name("Car"),
                                          overrides=paint))
        self.add(obj("CarPark", children=group))

    def interiors(self, blocks):
        """Lawns and trees in the middle of the blocks, behind the buildings."""
        group = []
        for r in blocks:
            inner = Rect(r.x0 + 26, r.x1 - 26, r.z0 + 26, r.z1 - 26)
            if inner.x1 - inner.x0 < 4 or inner.z1 - inner.z0 < 4:
                continue
            w, d = inner.x1 - inner.x0, inner.z1 - inner.z0
            cx, cz = (inner.x0 + inner.x1) / 2, (inner.z0 + inner.z1) / 2
            if any(Rect(inner.x0, inner.x1, inner.z0, inner.z1).overlaps(t) for t in self.taken):
                continue
            group.append(lawn(self.name("Courtyard"), cx, cz, w, d))
            for k in range(int(w * d / 160)):
                x = self.rng.uniform(inner.x0 + 2, inner.x1 - 2)
                z = self.rng.uniform(inner.z0 + 2, inner.z1 - 2)
                kind = self.rng.choice(["tree_round", "tree_cone", "tree_pine"])
                group.append(instance(ENV + kind + ".json", (x, env.KERB + 0.1, z),
                                      self.rng.uniform(0, 360), name=self.name("YardTree")))
        self.add(obj("Courtyards", children=group))

    def surroundings(self):
        """Grass to the horizon and a distant skyline, so the town does not end at its kerbs."""
        self.add(shape("Grass", (0, 0, 0), {"shape": "plane", "size": [self.GRASS, self.GRASS]},
                       mat((0.85, 1.0, 0.8), texture="grass", tiling=(50, 50))))
        group = []
        rng = random.Random(7)
        for i in range(36):
            a = i / 36 * 2 * math.pi
            r = self.SKYLINE + rng.uniform(-4, 8)
            kind = rng.choice(["office", "tower", "apartment", "office"])
            x, z = r * math.sin(a), r * math.cos(a)
            group.append(instance(ENV + "building_%s.json" % kind, (x, 0, z), facing_yaw(-x, -z),
                                  name=self.name("Skyline")))
        self.add(obj("Skyline", children=group))

    def coins(self):
        """Coins over the bus lane where the route runs straight, worth more further on."""
        self.add(coins.group([
            (coins.along([(-57.0, -110.0), (-57.0, 10.0)], every=30), 10),
            (coins.along([(-20.0, 77.0), (0.0, 77.0)], every=20) + coins.along([(50.0, 77.0)]), 20),
            (coins.along([(57.0, 50.0)]) + coins.along([(57.0, -20.0), (57.0, -50.0)]), 30)]))

    def build(self):
        blocks = self.blocks()
        self.route()
        park_block = next(r for r in blocks if r.contains(30, 120))
        lot_block = next(r for r in blocks if r.contains(-30, -100))
        self.park(park_block)
        self.car_park(lot_block)
        self.roads()
        self.block_slabs(blocks)
        self.kerbside(blocks)
        self.buildings(blocks)
        self.interiors(blocks)
        self.surroundings()
        self.coins()
        return obj("Level1", id="root", children=[
            obj("StartMarker", START, (0, 0, 0), id="start")] + self.objects)


def write():
    level = City().build()
    level["comment"] = ("City level 1, written by tools/city_gen: the bus serves two stops, "
                        "refuels and ends its route at the depot gate.")
    keys = ["id", "name", "comment", "children"]
    write_json("prefabs/levels/city/level_1.json", {k: level[k] for k in keys})
