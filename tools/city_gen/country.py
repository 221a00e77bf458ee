"""The open-country level kit shared by the snow and the desert: one road winding through
open land, with the town's stops and fuel points on small paved lay-bys. What makes a
level hard is laid along the road as stretches of a segment:
- slippery stretches (ice, loose sand): a zone tagged "water" where the stretch begins
  and one tagged "dry" where it ends, so the bus changes to its loose-surface tyres;
- drops (cliff edges, dune edges): the ground beside the road ends in a pit whose floor
  lies far below, guarded by a fail zone (tagged "isfailed") along the edge;
- climbs and crests: the road rises or falls at a steady grade over a stretch, or rides
  over a hump; it lies level at corners, stops, fuel points and slippery stretches
  (terrain.py), and the land follows it, rising into the mode's own relief away from it.
The mode's look (ground, scenery, weather) comes from a subclass.

The land is one heightfield, drawn and colliding from the same grid, with a hole over
each pit; the pit's walls and floor follow the road's rises and falls beside it.
Everything that stands on the land is lifted onto the grid's own triangles."""
import math

from . import coins, env, terrain
from .grid import GridLevel, LevelPlan, add, right
from .level1 import HALF, Rect, facing_yaw
from .scene import box, instance, mat, obj, renderer, shape, trigger

PIT_DEPTH = 20.0
SHOULDER = 3.0        # flat ground between the road's edge and a drop
VERGE = HALF + SHOULDER + 3.0  # the land lies at the road's height this far from its centre
ROAD_Y = 0.03
RUN_ON = 40.0         # the road runs on past the route's ends, so it does not stop at the bus


class CountryPlan(LevelPlan):
    def __init__(self, number, edge, nodes, stops, instruction, budget, slippery=(), drops=(),
                 climbs=(), crests=(), **kw):
        # Each level faces its own way: its layout turns by a quarter per level number.
        turns = number % 4
        for _ in range(turns):
            nodes = [(z, -x) for x, z in nodes]
        super().__init__(number, [], [], edge, nodes, stops, instruction, budget, **kw)
        self.slippery = slippery  # (segment, from, to) along the segment
        self.drops = drops        # (segment, from, to, side): side 1 right, -1 left of travel
        self.climbs = climbs      # (segment, from, to, rise): a steady grade; rise < 0 descends
        self.crests = crests      # (segment, from, to, rise): a hump the road rides over


class CountryLevel(GridLevel):
    SCENERY = 60  # scenery pieces per hectare of free land, before the look thins them
    NUMBER_ROWS = True  # the land's height grid is long: a list of numbers to a line

    def __init__(self, plan):
        super().__init__(plan)
        self.GRASS = 2 * plan.edge + 200
        self.pits = [self.pit_rect(*drop) for drop in plan.drops]
        for pit in self.pits:
            self.check_pit(pit)
        self.seg_s = [0.0]
        for a, b, _ in self.segments:
            self.seg_s.append(self.seg_s[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        where = "%s level %d" % (self.MODE_NAME, plan.number)
        on_route = [[(self.s_at(k, s0), self.s_at(k, s1), rise) for k, s0, s1, rise in runs]
                    for runs in (plan.climbs, plan.crests)]
        self.profile = terrain.Profile(self.seg_s[-1], *on_route, self.level_spans(), where)
        self.profile.check()
        self.land_height = self.make_terrain()
        self.check_road_on_ground(where)

    # ---- the lie of the land ---------------------------------------------------------------
    def s_at(self, segment, along):
        return self.seg_s[segment] + along

    def level_spans(self):
        """Where the road lies level: its corners, the stops and fuel points, the slippery
        stretches and the run-outs at both ends."""
        spans = [(s - HALF - 4, s + HALF + 4) for s in self.seg_s]
        spans += [(-terrain.RUN_OUT, 12.0), (self.seg_s[-1] - 10, self.seg_s[-1] + 60)]
        for kind, (segment, along) in self.items():
            reach = 16 if kind == "stop" else 22
            spans.append((self.s_at(segment, along) - reach, self.s_at(segment, along) + reach))
        spans += [(self.s_at(k, a) - 10, self.s_at(k, b) + 10) for k, a, b in self.plan.slippery]
        return spans

    def road_runs(self):
        """Each segment as drawn: the first and last run on past the route's ends."""
        last = len(self.segments) - 1
        out = []
        for i, (a, b, d) in enumerate(self.segments):
            s_a = self.seg_s[i] - (RUN_ON if i == 0 else 0.0)
            a = add(a, (-RUN_ON, d)) if i == 0 else a
            b = add(b, (RUN_ON, d)) if i == last else b
            out.append((a, b, d, s_a))
        return out

    def pads(self):
        """Level ground round each stop and fuel point: the bay, the forecourt, its lawn."""
        out = []
        for kind, (segment, along) in self.items():
            kerb, _, d, r = self.kerb_place(segment, along)
            a0, a1, depth = (-12, 12, 9) if kind == "stop" else (-17, 17, 36)
            corners = [add(kerb, (a, d), (b, r)) for a in (a0, a1) for b in (-HALF, depth)]
            xs, zs = [c[0] for c in corners], [c[1] for c in corners]
            out.append((Rect(min(xs), max(xs), min(zs), max(zs)),
                        self.profile.at(self.s_at(segment, along))))
        return out

    def make_terrain(self):
        # Where features overlap, the first listed holds: the road before the pads and pits.
        features, must = [], ([], [])
        for a, b, d, s_a in self.road_runs():
            features.append(terrain.Feature(a=a, b=b, s_a=s_a, profile=self.profile,
                                            reach=VERGE))
            across = 0 if abs(d[1]) > 0.5 else 1  # the axis across the road
            c = a[across]
            must[across].extend([c, c - HALF, c + HALF, c - VERGE, c + VERGE])
        features += [terrain.Feature(rect=r, height=h) for r, h in self.pads()]
        for (segment, _, _, _), pit in zip(self.plan.drops, self.pits):
            a, b, _ = self.segments[segment]
            features.append(terrain.Feature(rect=grow(pit, 5), a=a, b=b, s_a=self.seg_s[segment],
                                            profile=self.profile))
        for r in [r for r, _ in self.pads()] + self.pits + [grow(p, 5) for p in self.pits]:
            must[0].extend([r.x0, r.x1])
            must[1].extend([r.z0, r.z1])
        core, outer = self.plan.edge + 70, self.plan.edge + 320
        xs = terrain.lines(core, outer, must[0])
        zs = terrain.lines(core, outer, must[1])
        return terrain.Terrain(features, self.relief, xs, zs, self.pits)

    def relief(self, x, z, distance):
        """The mode's own hills, `distance` metres from the nearest road or pad."""
        return 0.0

    def ground(self, x, z):
        return self.land_height.ground(x, z)

    def road_points(self, a, b, d):
        """Points along a run of road at every grid line it crosses, on the ground there."""
        along = 1 if abs(d[1]) > 0.5 else 0
        lines = self.land_height.zs if along else self.land_height.xs
        lo, hi = sorted((a[along], b[along]))
        cuts = sorted({lo, hi} | {v for v in lines if lo < v < hi}, reverse=d[along] < 0)
        out = []
        for v in cuts:
            p = (a[0], v) if along else (v, a[1])
            out.append([p[0], self.ground(*p) + ROAD_Y, p[1]])
        return out

    def check_road_on_ground(self, where):
        """The drawn road lies ROAD_Y over the colliding ground all along and across it."""
        for a, b, d, _ in self.road_runs():
            points = self.road_points(a, b, d)
            r = right(d)
            for p, q in zip(points, points[1:]):
                step = math.hypot(q[0] - p[0], q[2] - p[2])
                for k in range(int(step) + 1):
                    t = k / max(step, 1e-9)
                    y = p[1] + (q[1] - p[1]) * t
                    for off in (-HALF, 0.0, HALF):
                        x = p[0] + (q[0] - p[0]) * t + off * r[0]
                        z = p[2] + (q[2] - p[2]) * t + off * r[1]
                        if abs(y - ROAD_Y - self.ground(x, z)) > 0.02:
                            raise ValueError("%s: the road floats or sinks at (%.1f, %.1f): drawn "
                                             "%.2f, ground %.2f" % (where, x, z, y - ROAD_Y,
                                                                    self.ground(x, z)))

    def route_file(self):
        """The autopilot's route, with the road's height at each point for tools that put
        the bus down on it (the contact sheet)."""
        out = super().route_file()
        for leg in out["legs"]:
            leg["heights"] = [round(self.ground(*p), 2) for p in leg["points"]]
        return out

    def lift(self, group, radius=0.0, sink=0.0):
        """Stands each object of `group` on the ground under it (the lowest point of its
        footprint), less `sink` metres so a base on a slope does not show air."""
        for o in group:
            p = o["position"]
            p[1] = round(p[1] + self.land_height.lowest(p[0], p[2], radius) - sink, 3)
        return group

    def check_pit(self, pit):
        """A pit keeps its shoulder from every road and its distance from the lay-bys."""
        for i in range(21):
            for j in range(21):
                p = (pit.x0 + (pit.x1 - pit.x0) * i / 20, pit.z0 + (pit.z1 - pit.z0) * j / 20)
                if self.road_distance(p) < HALF + SHOULDER - 0.01:
                    raise ValueError("%s level %d: a drop at %s comes onto the road"
                                     % (self.MODE_NAME, self.plan.number, p))
        for kind, (segment, along) in self.items():
            if pit.overlaps(self.layby_rect(kind, segment, along), 4):
                raise ValueError("%s level %d: a drop lies at a stop or fuel point"
                                 % (self.MODE_NAME, self.plan.number))

    # ---- the road ----------------------------------------------------------------------
    def on_road(self, x, z):
        return self.road_distance((x, z)) <= HALF

    def road_distance(self, p):
        best = 1e9
        for a, b, _ in self.segments:
            dx, dz = b[0] - a[0], b[1] - a[1]
            n2 = dx * dx + dz * dz
            t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / n2))
            best = min(best, math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dz))
        return best

    def roads(self):
        lines = mat((1, 1, 1), texture="road_lines")
        group = []
        for a, b, d, _ in self.road_runs():
            group.append(shape(self.name("Road"), (0, 0, 0), {
                "shape": "road", "points": self.road_points(a, b, d),
                "width": 2 * HALF, "uv_length": 10}, lines))
        for a, _, _ in self.segments[1:]:
            group.append(shape(self.name("Bend"), (a[0], self.ground(*a) + ROAD_Y + 0.004, a[1]),
                               {"shape": "plane", "size": [2 * HALF, 2 * HALF]},
                               mat((1, 1, 1), texture="asphalt", tiling=(1.2, 1.2))))
        for k, stretch in enumerate(self.plan.slippery):
            group += self.slippery_stretch(k, *stretch)
        self.add(obj("Roads", children=group))

    def slippery_stretch(self, k, segment, start, end):
        a, _, d = self.segments[segment]
        mid = add(a, ((start + end) / 2, d))
        length = end - start
        size = [2 * HALF, length] if abs(d[1]) > 0.5 else [length, 2 * HALF]
        y = self.ground(*mid)
        out = [shape("%s%d" % (self.SLIPPERY_NAME, k + 1), (mid[0], y + ROAD_Y + 0.008, mid[1]),
                     {"shape": "plane", "size": size}, self.slippery_material(length))]
        for tag, along in (("water", start), ("dry", end)):
            p = add(a, (along, d))
            zone = (2 * HALF + 4, 5, 2) if abs(d[1]) > 0.5 else (2, 5, 2 * HALF + 4)
            out.append(obj("%s%d%s" % (self.SLIPPERY_NAME, k + 1, "Begins" if tag == "water"
                                       else "Ends"), (p[0], y + 2.5, p[1]), tag=tag,
                           components=[trigger(zone)]))
        return out

    # ---- the land --------------------------------------------------------------------------
    def pit_rect(self, segment, start, end, side):
        a, _, d = self.segments[segment]
        r = right(d)
        near, far = HALF + SHOULDER, HALF + SHOULDER + 40
        corners = [add(a, (s, d), (side * o, r)) for s in (start, end) for o in (near, far)]
        xs, zs = [c[0] for c in corners], [c[1] for c in corners]
        return Rect(min(xs), max(xs), min(zs), max(zs))

    def land(self):
        desc = self.land_height.mesh()
        w = self.land_height.xs[-1] - self.land_height.xs[0]
        d = self.land_height.zs[-1] - self.land_height.zs[0]
        group = [obj("Ground", components=[
            renderer(desc, self.ground_material(w, d)),
            {"type": "MeshCollider", "mesh": desc}])]
        for k, (drop, p) in enumerate(zip(self.plan.drops, self.pits)):
            group.append(self.pit(k, drop, p))
        self.add(obj("Land", children=group))

    def pit(self, k, drop, p):
        """The walls and floor of a pit and the fail zone filling it. The rim follows the
        road up or down: the long walls and the floor come in short pieces, each leaning
        with the road's grade beside it."""
        segment, _, _, _ = drop
        a, _, d = self.segments[segment]
        along_z = abs(d[1]) > 0.5
        lo, hi = (p.z0, p.z1) if along_z else (p.x0, p.x1)
        across = (p.x0, p.x1) if along_z else (p.z0, p.z1)
        width = across[1] - across[0]
        middle = (across[0] + across[1]) / 2

        def rim(u):  # the road's height beside world coordinate u along the road
            return self.profile.at(self.s_at(segment, (u - a[1 if along_z else 0]) * d[
                1 if along_z else 0]))

        def place(u, y, v):  # u along the road, v across it
            return (v, y, u) if along_z else (u, y, v)

        wall, h, n = self.wall_material(), PIT_DEPTH + 0.3, math.ceil((hi - lo) / 10)
        out = []
        for i in range(n):
            u0, u1 = lo + (hi - lo) * i / n, lo + (hi - lo) * (i + 1) / n
            lean = math.atan((rim(u1) - rim(u0)) / (u1 - u0))
            # A metre of overlap closes the wedge between pieces that lean differently.
            length = (u1 - u0) / math.cos(lean) + 1
            rotation = (-math.degrees(lean), 0, 0) if along_z else (0, 0, math.degrees(lean))
            floor = list(place(length, 0, width)[::2])
            parts = [shape("Floor", (0, -PIT_DEPTH + 0.02, 0), {"shape": "plane", "size": floor},
                           self.pit_floor_material(*floor)),
                     obj("Bed", (0, -PIT_DEPTH - 0.5, 0), components=[
                         {"type": "BoxCollider", "size": list(place(length, 1, width))}])]
            for side in (-1, 1):
                parts.append(box("Wall", place(0, 0.3 - h / 2, side * width / 2),
                                 place(length, h, 0.5), wall, collider=True))
            out.append(obj("PitPiece%d" % (i + 1), place((u0 + u1) / 2, (rim(u0) + rim(u1)) / 2,
                                                           middle), rotation, children=parts))
        for name, u in (("Near", lo), ("Far", hi)):
            out.append(box("PitEnd" + name, place(u, rim(u) + 0.3 - h / 2, middle),
                           place(0.5, h, width), wall, collider=True))
        # The whole pit fails the level: any part of the bus over the edge is caught.
        low = min(rim(lo), rim(hi), rim((lo + hi) / 2)) - PIT_DEPTH + 1
        top = max(rim(lo), rim(hi), rim((lo + hi) / 2)) + 1
        out.append(obj("FailZone%d" % (k + 1), place((lo + hi) / 2, (low + top) / 2, middle),
                       tag="isfailed", components=[
                           trigger(place(hi - lo - 1, top - low, width - 1))]))
        out += self.lift(self.edge_markers(p))
        out += self.lift(self.rim_dressing(self.rim_spots(p, along_z)), radius=1.0, sink=0.6)
        for i in range(int(width * (hi - lo) / 250)):
            u, v = self.rng.uniform(lo + 3, hi - 3), self.rng.uniform(across[0] + 3, across[1] - 3)
            out.append(instance(self.PIT_PREFAB, place(u, rim(u) - PIT_DEPTH, v),
                                self.rng.uniform(0, 360), name=self.name("PitFloorPiece"),
                                scale=[self.rng.uniform(1.0, 1.6)] * 3))
        return obj("Pit%d" % (k + 1), children=out)

    def rim_spots(self, p, along_z):
        """Points every 6 m along the pit's edges away from the road (its far side and its
        ends), where the mode may break up the rim."""
        x_edges, z_edges = (p.x0, p.x1), (p.z0, p.z1)
        out = []
        for fixed, (lo, hi) in (((p.x0, p.x1), z_edges), ((p.z0, p.z1), x_edges)):
            for v in fixed:
                for i in range(int((hi - lo) // 6) + 1):
                    u = lo + i * 6
                    spot = (v, u) if fixed == (p.x0, p.x1) else (u, v)
                    if self.road_distance(spot) > HALF + SHOULDER + 4:
                        out.append(spot)
        return out

    def rim_dressing(self, spots):
        """What stands on the pit's far rim: nothing unless the mode says."""
        return []

    def edge_markers(self, p):
        """Posts with red and white bands along the edge on the road's side."""
        out = []
        horizontal = (p.x1 - p.x0) > (p.z1 - p.z0)
        if horizontal:
            z = p.z0 - 0.6 if self.road_distance((p.x0, p.z0)) < self.road_distance(
                (p.x0, p.z1)) else p.z1 + 0.6
            spots = [(p.x0 + 2 + 6 * i, z) for i in range(int((p.x1 - p.x0 - 4) // 6) + 1)]
        else:
            x = p.x0 - 0.6 if self.road_distance((p.x0, p.z0)) < self.road_distance(
                (p.x1, p.z0)) else p.x1 + 0.6
            spots = [(x, p.z0 + 2 + 6 * i) for i in range(int((p.z1 - p.z0 - 4) // 6) + 1)]
        for x, z in spots:
            out.append(obj(self.name("EdgePost"), (x, 0, z), children=[
                box("Pole", (0, 0.55, 0), (0.18, 1.1, 0.18), mat((0.95, 0.95, 0.95))),
                box("Band", (0, 0.85, 0), (0.2, 0.22, 0.2), mat((0.85, 0.12, 0.1)))]))
        return out

    # ---- paved places along the road -------------------------------------------------------
    def pavements(self):
        """A raised forecourt behind each fuel point for its pumps and kiosk (a stop brings
        its own platform)."""
        group = []
        for kind, (segment, along) in self.items():
            if kind == "stop":
                continue
            r = self.layby_rect(kind, segment, along)
            size = (r.x1 - r.x0, env.KERB, r.z1 - r.z0)
            group.append(box(self.name("LayBy"), ((r.x0 + r.x1) / 2, env.KERB / 2,
                                                  (r.z0 + r.z1) / 2), size,
                             mat(env.STONE), collider=True))
        self.add(obj("LayBys", children=self.lift(group)))

    def layby_rect(self, kind, segment, along):
        kerb, _, d, r = self.kerb_place(segment, along)
        a0, a1, depth = (-10, 10, 6) if kind == "stop" else (-16, 16, 24)
        corners = [add(kerb, (a, d), (b, r)) for a in (a0, a1) for b in (0, depth)]
        xs, zs = [c[0] for c in corners], [c[1] for c in corners]
        return Rect(min(xs), max(xs), min(zs), max(zs))

    def open_patch(self, name, cx, cz, w, d):
        return shape(name, (cx, 0.01, cz), {"shape": "plane", "size": [w, d]},
                     self.ground_material(w, d))

    # ---- scenery ---------------------------------------------------------------------------
    def free_spot(self, x, z, clearance, steep):
        if self.road_distance((x, z)) < HALF + clearance:
            return False
        spot = Rect(x - 3, x + 3, z - 3, z + 3)
        if any(spot.overlaps(t) for t in self.taken + self.sidewalk_free + self.pits):
            return False
        heights = [self.ground(x + dx, z + dz) for dx, dz in ((-4, 0), (4, 0), (0, -4), (0, 4))]
        return max(heights) - min(heights) <= steep * 8

    def scatter(self, count, clearance, make, radius=1.0, steep=1.0):
        """Places `count` pieces on free land round the route, each made by make(x, z) and
        stood on the ground; none where the land is steeper than `steep` (rise over run)."""
        group, e = [], self.plan.edge + 40
        tries = 0
        while len(group) < count and tries < count * 20:
            tries += 1
            x, z = self.rng.uniform(-e, e), self.rng.uniform(-e, e)
            if self.free_spot(x, z, clearance, steep):
                group.append(make(x, z))
                self.taken.append(Rect(x - 2, x + 2, z - 2, z + 2))
        return self.lift(group, radius, sink=0.2)

    def route(self):
        super().route()
        self.lift(self.objects[-1]["children"])

    def coins(self):
        """Coins over the lane, riding the road's rises and falls."""
        amount = min(50, 10 + 5 * (self.plan.number - 1))
        spots = [(x, self.ground(x, z), z) for x, z in self.coin_spots()]
        self.add(coins.group([(spots, amount)]))

    def along_route(self, spacing):
        """Points on the road's centre line every `spacing` metres."""
        for a, b, d in self.segments:
            n = int(math.hypot(b[0] - a[0], b[1] - a[1]) // spacing)
            for i in range(n + 1):
                yield add(a, (i * spacing, d))

    def build(self):
        self.route()
        self.coins()
        self.pavements()
        self.roads()
        self.land()
        self.scenery()
        a, _, d = self.segments[0]
        start = add(a, (3.0, right(d)))
        return obj("Level%d" % self.plan.number, id="root", children=[
            obj("StartMarker", (start[0], self.ground(*start) + 0.6, start[1]),
                (0, facing_yaw(*d), 0), id="start")
        ] + self.objects)


def grow(r, by):
    return Rect(r.x0 - by, r.x1 + by, r.z0 - by, r.z1 + by)
