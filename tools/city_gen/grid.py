"""The city level kit: a street grid and a route through it, described by a small plan
(grid lines, the route's corner nodes, where its stops and fuel point stand, which
junctions have traffic waiting). From the plan come the level prefab and the route
file the autopilot drives (content/routes/city_<N>.json).

Traffic keeps right: a bus heading along d drives 3 m to the right of the road's centre
line; stops and fuel points stand at the right-hand kerb. A route's node list starts at
the start marker and turns only at junctions of the grid."""
import math
import random

from . import coins, env, prompts
from .level1 import HALF, WALK, City, Rect, facing_yaw, kerb_yaw, lawn
from .scene import box, instance, mat, obj, trigger, write_json

ENV = env.ENV
LANE = 3.0           # lane centre from the road's centre line
TURN = 11.0          # the route's corner points before and after a junction
STOP_TRIGGER = 6.5   # the stop trigger's distance ahead of its kerb point
FUEL_TRIGGER = 6.0
COIN_SPACING = 45.0


class LevelPlan:
    def __init__(self, number, xs, zs, edge, nodes, stops, instruction, budget, fuel=None,
                 traffic=(), seed=None, cruise=32, park=None, lot=None, garage=None):
        self.number = number          # level number as the level screen shows it
        self.xs, self.zs, self.edge = xs, zs, edge
        self.nodes = nodes            # road-centre points the route turns at
        self.stops = stops            # (segment, distance from its first node), in route order
        self.fuel = fuel              # (segment, distance) or None; comes before the stop after it
        self.garage = garage          # (segment, distance) or None: the paint garage ends the route
        self.traffic = traffic        # junctions where cars wait on the arms the route leaves free
        self.instruction, self.budget = instruction, budget
        self.seed = seed if seed is not None else number
        self.cruise = cruise
        self.park, self.lot = park, lot  # points inside the blocks that become a park, a car park


def direction(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    return (dx / n, dz / n)


def right(d):
    return (d[1], -d[0])


def add(p, *terms):
    x, z = p
    for (k, v) in terms:
        x += k * v[0]
        z += k * v[1]
    return (x, z)


def rnd(p):
    return [round(p[0], 2), round(p[1], 2)]


class GridLevel(City):
    MODE, MODE_NAME = 0, "city"

    def __init__(self, plan):
        super().__init__(seed=plan.seed)
        self.plan = plan
        # The level's instance id in its mode's gameplay scene (tools/gen_gameplay.py).
        self.level_id = "level_%d" % plan.number
        e = plan.edge
        self.EDGE = e
        self.X_ROADS = {x: (-e, e) for x in plan.xs}
        self.Z_ROADS = {z: (-e, e) for z in plan.zs}
        self.GRASS = 2 * e + 140
        self.SKYLINE = e + 28
        self.segments = [(a, b, direction(a, b)) for a, b in zip(plan.nodes, plan.nodes[1:])]

    # ---- the grid ---------------------------------------------------------------------------
    def blocks(self):
        xs, zs, e = sorted(self.X_ROADS), sorted(self.Z_ROADS), self.EDGE
        x_edges = [-e] + [v for x in xs for v in (x - HALF, x + HALF)] + [e]
        z_edges = [-e] + [v for z in zs for v in (z - HALF, z + HALF)] + [e]
        return [Rect(x_edges[i], x_edges[i + 1], z_edges[j], z_edges[j + 1])
                for i in range(0, len(x_edges), 2) for j in range(0, len(z_edges), 2)]

    # ---- places along the route -----------------------------------------------------------
    def kerb_place(self, segment, along):
        a, _, d = self.segments[segment]
        r = right(d)
        centre = add(a, (along, d))
        return add(centre, (HALF, r)), add(centre, (LANE, r)), d, r

    def items(self):
        """The stops, the fuel point and the paint garage in the order the route meets them."""
        out = [("stop", s) for s in self.plan.stops]
        if self.plan.fuel:
            out.append(("fuel", self.plan.fuel))
        out.sort(key=lambda item: item[1])
        if self.plan.garage:
            if out and out[-1][1] > self.plan.garage:
                raise ValueError("%s level %d: the paint garage must end the route"
                                 % (self.MODE_NAME, self.plan.number))
            out.append(("garage", self.plan.garage))
        return out

    def item_id(self, k):
        kind, _ = self.items()[k]
        return kind if kind != "stop" else "stop%d" % (1 + sum(
            1 for kind2, _ in self.items()[:k] if kind2 == "stop"))

    def route(self):
        group = []
        items = self.items()
        for k, (kind, (segment, along)) in enumerate(items):
            kerb, lane, d, r = self.kerb_place(segment, along)
            yaw = kerb_yaw(-r[0], -r[1])
            last = k + 1 == len(items)
            following = None if last else self.level_id + "/" + self.item_id(k + 1) + "/marker"
            if kind == "stop":
                stop = {"nextpoint": following}
                if last:
                    stop["drop_"] = False
                over = {"trigger": {"components": {"pick_drop_point": stop}}}
                if k:
                    over["marker"] = {"active": False}
                if self.item_id(k) == "stop1":
                    over["alighting"] = {"active": False}  # nobody aboard yet
                group.append(instance(ENV + "bus_stop.json", (kerb[0], 0, kerb[1]), yaw,
                                      id=self.item_id(k), name="Stop%d" % (k + 1), overrides=over))
                self.keep_along(kerb, d, r, -8, 9, 0, 4, build=False)
            elif kind == "garage":
                group += self.paint_garage(kerb, d, r, yaw, k)
            else:
                group += self.fuel_point(kerb, lane, d, r, yaw, k, following)
        group += self.signs()
        group += prompts.zones(self)
        self.add(obj("Route", children=group))

    def fuel_point(self, kerb, lane, d, r, yaw, k, following):
        over = {"marker": {"active": False}} if k else None
        out = [instance(ENV + "fuel_point.json", (kerb[0], 0, kerb[1]), yaw, id="fuel",
                        name="FuelPoint", overrides=over)]
        self.keep_along(kerb, d, r, -14, 14, 0, 22)
        fore = add(kerb, (11, r))
        size = (14, 0.02, 24) if abs(r[0]) > 0.5 else (24, 0.02, 14)
        out.append(box("Forecourt", (fore[0], env.KERB + 0.01, fore[1]), size,
                       mat((0.80, 0.80, 0.78))))
        # Open grass behind the forecourt, so the camera circling the refuelling bus passes nothing.
        back = add(kerb, (26, r))
        w, dd = (12, 30) if abs(r[0]) > 0.5 else (30, 12)
        self.keep_along(kerb, d, r, -15, 15, 18, 33)
        out.append(self.open_patch("FuelLawn", back[0], back[1], w, dd))
        if following:
            done = add(lane, (FUEL_TRIGGER + 14, d))
            size = (12, 4, 3) if abs(d[1]) > 0.5 else (3, 4, 12)
            out.append(obj("FuelDone", (done[0], 2, done[1]), id="fuel_done", components=[
                trigger(size),
                {"type": "for_arrows", "arrow_off": ["fuel/marker"],
                 "arrow_on": [following.split("/", 1)[1]]}]))
        return out

    def paint_garage(self, kerb, d, r, yaw, k):
        """The booth at the end of the route, with open ground behind it, so the camera
        circling the bus while it is painted passes nothing."""
        over = {"marker": {"active": False}} if k else None
        out = [instance(ENV + "paint_garage.json", (kerb[0], 0, kerb[1]), yaw, id="garage",
                        name="PaintGarage", overrides=over)]
        self.keep_along(kerb, d, r, -12, 12, 0, 24)
        back = add(kerb, (14, r))
        w, dd = (20, 24) if abs(r[0]) > 0.5 else (24, 20)
        out.append(self.open_patch("GarageLawn", back[0], back[1], w, dd))
        return out

    def open_patch(self, name, cx, cz, w, d):
        """Open ground where nothing tall stands: a lawn in town."""
        return lawn(name, cx, cz, w, d)

    def keep_along(self, kerb, d, r, a0, a1, b0, b1, build=True):
        """Keeps clear the pavement from a0 to a1 along d and b0 to b1 away from the road."""
        corners = [add(kerb, (a, d), (b, r)) for a in (a0, a1) for b in (b0, b1)]
        xs, zs = [c[0] for c in corners], [c[1] for c in corners]
        self.keep_clear(min(xs), max(xs), min(zs), max(zs), build=build)

    def signs(self):
        """A direction sign on the right-hand kerb before each turn of the route."""
        out = []
        for (a, b, d), (_, _, d2) in zip(self.segments, self.segments[1:]):
            turn = d[0] * d2[1] - d[1] * d2[0]  # > 0 left, < 0 right
            if abs(turn) < 0.5:
                continue
            r = right(d)
            kerb = add(b, (-18, d), (HALF - 0.5, r))
            arrow = "right" if turn < 0 else "left"
            over = {"arrow": {"rotation": [0, 180, 0]}} if arrow == "left" else None
            out.append(instance(ENV + "direction_sign.json", (kerb[0], env.KERB, kerb[1]),
                                kerb_yaw(-r[0], -r[1]), name=self.name("DirectionSign"),
                                overrides=over))
            self.keep_clear(kerb[0] - 5, kerb[0] + 5, kerb[1] - 5, kerb[1] + 5, build=False)
        return out

    # ---- traffic ----------------------------------------------------------------------------
    def traffic(self):
        group = []
        colours = [(0.85, 0.15, 0.15), (0.95, 0.95, 0.95), (0.15, 0.3, 0.7), (0.95, 0.75, 0.1),
                   (0.3, 0.6, 0.35), (0.2, 0.2, 0.22)]
        for j, junction in enumerate(self.plan.traffic):
            used = set()
            for a, b, d in self.segments:
                if b == junction or self.passes(a, b, junction):
                    used.add((-d[0], -d[1]))
                if a == junction or self.passes(a, b, junction):
                    used.add(d)
            for arm in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if arm in used or not self.on_road(*add(junction, (HALF + 12, arm))):
                    continue
                towards = (-arm[0], -arm[1])
                r = right(towards)
                for q in range(2):
                    p = add(junction, (HALF + 5 + 6.5 * q, arm), (LANE, r))
                    paint = {"body": {"components": {"MeshRenderer": {
                        "materials": [mat(self.rng.choice(colours))]}}}}
                    group.append(instance(ENV + "traffic_car.json", (p[0], 0.0, p[1]),
                                          facing_yaw(*towards), name=self.name("TrafficCar"),
                                          overrides=paint))
                hold = add(junction, (HALF + 8, arm), (LANE, r))
                size = (6, 4, 16) if arm[0] == 0 else (16, 4, 6)
                group.append(obj(self.name("TrafficHold"), (hold[0], 2, hold[1]),
                                 components=[trigger(size), {"type": "BackTrigger"}]))
        self.add(obj("Traffic", children=group))

    @staticmethod
    def passes(a, b, p):
        """Whether the segment from a to b runs straight through p."""
        cross = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
        inside = min(a[0], b[0]) < p[0] < max(a[0], b[0]) or min(a[1], b[1]) < p[1] < max(a[1], b[1])
        return abs(cross) < 1e-6 and inside

    # ---- coins --------------------------------------------------------------------------
    def coin_spots(self):
        """Points on the bus's lane every COIN_SPACING metres, clear of stops and fuel points."""
        line = [p for (_, p) in self.lane_points()]
        places = [self.kerb_place(seg, along)[1] for _, (seg, along) in self.items()]
        out, carried = [], COIN_SPACING / 2
        for a, b in zip(line, line[1:]):
            step = math.hypot(b[0] - a[0], b[1] - a[1])
            t = carried
            while t < step:
                p = (a[0] + (b[0] - a[0]) * t / step, a[1] + (b[1] - a[1]) * t / step)
                if all(math.hypot(p[0] - q[0], p[1] - q[1]) > 25 for q in places):
                    out.append(p)
                t += COIN_SPACING
            carried = t - step
        return out

    def coins(self):
        """Coins along the lane, worth more on later levels (10 to 50 each)."""
        amount = min(50, 10 + 5 * (self.plan.number - 1))
        self.add(coins.group([([(x, 0.0, z) for x, z in self.coin_spots()], amount)]))

    # ---- the route file -------------------------------------------------------------------
    def lane_points(self):
        """The lane's centre line with cut corners, each point keyed by (segment, distance)."""
        segs = self.segments
        pts = [((0, 0.0), add(segs[0][0], (LANE, right(segs[0][2]))))]
        for i, ((a, b, d), (_, _, d2)) in enumerate(zip(segs, segs[1:])):
            if abs(d[0] * d2[1] - d[1] * d2[0]) < 0.5:
                continue
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            corner = add(b, (LANE, right(d)), (LANE, right(d2)))
            pts += [((i, length - TURN), add(corner, (-TURN, d))),
                    ((i, length), add(corner, (LANE, d2), (-LANE, d))),
                    ((i + 1, TURN), add(corner, (TURN, d2)))]
        a, b, d = segs[-1]
        pts.append(((len(segs) - 1, math.hypot(b[0] - a[0], b[1] - a[1])),
                    add(b, (LANE, right(d)))))
        return pts

    def route_file(self):
        """The legs the autopilot drives: to the fuel point (if any) and on to the final stop
        or into the paint garage."""
        places = []
        for kind, (segment, along) in self.items():
            _, lane, d, _ = self.kerb_place(segment, along)
            ahead = FUEL_TRIGGER + 1.0 if kind == "fuel" else STOP_TRIGGER
            places.append((kind, (segment, along + ahead), add(lane, (ahead, d))))
        slow = [p for (_, _, p) in places] + [c for (_, c) in self.lane_points()[2::3]]
        ends = [(key, p, "refuel") for (kind, key, p) in places[:-1] if kind == "fuel"]
        ends.append((places[-1][1], places[-1][2],
                     "paint" if places[-1][0] == "garage" else "stop"))
        legs, begin, first = [], (0, -1.0), None
        for key, p, then in ends:
            inner = [q for (k, q) in self.lane_points() if begin < k < key]
            points = ([first] if first else []) + inner + [p]
            legs.append({"points": [rnd(q) for q in points],
                         "slow_near": [rnd(q) for q in slow if self.near_leg(q, points)]})
            if then != "stop":
                legs[-1]["then"] = then
            begin, first = key, p
        return {"comment": "%s level %d's route for the autopilot (format: app/autopilot.h), "
                           "written by tools/gen_%s.py." % (self.MODE_NAME.capitalize(),
                                                            self.plan.number, self.MODE_NAME),
                "mode": self.MODE, "level": self.plan.number - 1, "cruise_kmh": self.plan.cruise,
                "slow_kmh": 14, "legs": legs}

    @staticmethod
    def near_leg(q, points):
        for a, b in zip(points, points[1:]):
            dx, dz = b[0] - a[0], b[1] - a[1]
            n2 = dx * dx + dz * dz or 1.0
            t = max(0.0, min(1.0, ((q[0] - a[0]) * dx + (q[1] - a[1]) * dz) / n2))
            if math.hypot(q[0] - a[0] - t * dx, q[1] - a[1] - t * dz) < 8.0:
                return True
        return False

    # ---- the level ----------------------------------------------------------------------------
    def build(self):
        blocks = self.blocks()
        self.route()
        if self.plan.park:
            self.park(next(r for r in blocks if r.contains(*self.plan.park)))
        if self.plan.lot:
            self.car_park(next(r for r in blocks if r.contains(*self.plan.lot)))
        self.traffic()
        self.coins()
        self.roads()
        self.block_slabs(blocks)
        self.kerbside(blocks)
        self.buildings(blocks)
        self.interiors(blocks)
        self.surroundings()
        a, _, d = self.segments[0]
        start = add(a, (LANE, right(d)))
        return obj("Level%d" % self.plan.number, id="root", children=[
            obj("StartMarker", (start[0], 0.6, start[1]), (0, facing_yaw(*d), 0), id="start")
        ] + self.objects)


def write(plan, kind=GridLevel):
    level = kind(plan)
    root = level.build()
    name = kind.MODE_NAME
    root["comment"] = ("%s level %d, written by tools/gen_%s.py: %s"
                       % (name.capitalize(), plan.number, name, plan.instruction))
    write_json("prefabs/levels/%s/level_%d.json" % (name, plan.number),
               {k: root[k] for k in ["id", "name", "comment", "children"]},
               number_rows=getattr(kind, "NUMBER_ROWS", False))
    write_json("routes/%s_%d.json" % (name, plan.number), level.route_file())
