"""The open-country level kit shared by the snow and the desert: one road winding through
open land, with the town's stops and fuel points on small paved lay-bys. What makes a
level hard is laid along the road as stretches of a segment:
- slippery stretches (ice, loose sand): a zone tagged "water" where the stretch begins
  and one tagged "dry" where it ends, so the bus changes to its loose-surface tyres;
- drops (cliff edges, dune edges): the ground beside the road ends in a pit whose floor
  lies far below, guarded by a fail zone (tagged "isfailed") along the edge.
The mode's own look (ground, scenery, weather) comes from a Look subclass.

The land is solid ground: boxes whose tops are at y = 0 everywhere but in the pits, so
the mode's own ground collider lies at the pits' floor, far below."""
import math

from . import env
from .grid import GridLevel, LevelPlan, add, right
from .level1 import HALF, Rect, facing_yaw
from .scene import box, instance, mat, obj, shape, trigger

PIT_DEPTH = 20.0
SHOULDER = 3.0        # flat ground between the road's edge and a drop
ROAD_Y = 0.03


class CountryPlan(LevelPlan):
    def __init__(self, number, edge, nodes, stops, instruction, budget, slippery=(), drops=(),
                 **kw):
        # Each level faces its own way: its layout turns by a quarter per level number.
        turns = number % 4
        for _ in range(turns):
            nodes = [(z, -x) for x, z in nodes]
        super().__init__(number, [], [], edge, nodes, stops, instruction, budget, **kw)
        self.slippery = slippery  # (segment, from, to) along the segment
        self.drops = drops        # (segment, from, to, side): side 1 right, -1 left of travel


class CountryLevel(GridLevel):
    SCENERY = 60  # scenery pieces per hectare of free land, before the look thins them

    def __init__(self, plan):
        super().__init__(plan)
        self.GRASS = 2 * plan.edge + 200
        self.pits = [self.pit_rect(*drop) for drop in plan.drops]
        for pit in self.pits:
            self.check_pit(pit)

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
        last = len(self.segments) - 1
        for i, (a, b, d) in enumerate(self.segments):
            # The road runs on past the route's ends, so it does not stop at the bus.
            a = add(a, (-40, d)) if i == 0 else a
            b = add(b, (40, d)) if i == last else b
            group.append(shape(self.name("Road"), (0, 0, 0), {
                "shape": "road", "points": [[a[0], ROAD_Y, a[1]], [b[0], ROAD_Y, b[1]]],
                "width": 2 * HALF, "uv_length": 10}, lines))
        for a, _, _ in self.segments[1:]:
            group.append(shape(self.name("Bend"), (a[0], ROAD_Y + 0.004, a[1]),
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
        out = [shape("%s%d" % (self.SLIPPERY_NAME, k + 1), (mid[0], ROAD_Y + 0.008, mid[1]),
                     {"shape": "plane", "size": size}, self.slippery_material(length))]
        for tag, along in (("water", start), ("dry", end)):
            p = add(a, (along, d))
            zone = (2 * HALF + 4, 5, 2) if abs(d[1]) > 0.5 else (2, 5, 2 * HALF + 4)
            out.append(obj("%s%d%s" % (self.SLIPPERY_NAME, k + 1, "Begins" if tag == "water"
                                       else "Ends"), (p[0], 2.5, p[1]), tag=tag,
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

    def land_rects(self):
        """The solid land: the square round the route, less the pits, as rectangles."""
        e = self.GRASS / 2
        xs = sorted({-e, e} | {v for p in self.pits for v in (p.x0, p.x1)})
        zs = sorted({-e, e} | {v for p in self.pits for v in (p.z0, p.z1)})
        out = []
        for x0, x1 in zip(xs, xs[1:]):
            run = None
            for z0, z1 in zip(zs, zs[1:]):
                solid = not any(p.contains((x0 + x1) / 2, (z0 + z1) / 2) for p in self.pits)
                if solid and run:
                    run[3] = z1
                elif solid:
                    run = [x0, x1, z0, z1]
                    out.append(run)
                else:
                    run = None
        return [Rect(*r) for r in out]

    def land(self):
        group = []
        for r in self.land_rects():
            w, d = r.x1 - r.x0, r.z1 - r.z0
            centre = ((r.x0 + r.x1) / 2, -0.5, (r.z0 + r.z1) / 2)
            group.append(obj(self.name("Land"), centre, components=[
                {"type": "BoxCollider", "size": [w, 1, d]}], children=[
                shape("Top", (0, 0.5, 0), {"shape": "plane", "size": [w, d]},
                      self.ground_material(w, d))]))
        for k, p in enumerate(self.pits):
            group += self.pit(k, p)
        self.add(obj("Land", children=group))

    def pit(self, k, p):
        """The walls and floor of a pit, and the fail zone along its edge."""
        w, d = p.x1 - p.x0, p.z1 - p.z0
        cx, cz = (p.x0 + p.x1) / 2, (p.z0 + p.z1) / 2
        wall = self.wall_material()
        out = [shape("PitFloor%d" % (k + 1), (cx, -PIT_DEPTH + 0.02, cz),
                     {"shape": "plane", "size": [w, d]}, self.pit_floor_material(w, d))]
        h = PIT_DEPTH
        for name, pos, size in (("N", (cx, -h / 2, p.z1), (w, h, 0.5)),
                                ("S", (cx, -h / 2, p.z0), (w, h, 0.5)),
                                ("E", (p.x1, -h / 2, cz), (0.5, h, d)),
                                ("W", (p.x0, -h / 2, cz), (0.5, h, d))):
            out.append(box("PitWall%d%s" % (k + 1, name), pos, size, wall))
        # The whole pit fails the level: any part of the bus over the edge is caught.
        out.append(obj("FailZone%d" % (k + 1), (cx, -PIT_DEPTH / 2 + 1, cz), tag="isfailed",
                       components=[trigger((w - 1, PIT_DEPTH, d - 1))]))
        out += self.edge_markers(k, p)
        for i in range(int(w * d / 250)):
            x, z = self.rng.uniform(p.x0 + 3, p.x1 - 3), self.rng.uniform(p.z0 + 3, p.z1 - 3)
            out.append(instance(self.PIT_PREFAB, (x, -PIT_DEPTH, z), self.rng.uniform(0, 360),
                                name=self.name("PitFloorPiece"),
                                scale=[self.rng.uniform(1.0, 1.6)] * 3))
        return out

    def edge_markers(self, k, p):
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
        self.add(obj("LayBys", children=group))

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
    def free_spot(self, x, z, clearance):
        if self.road_distance((x, z)) < HALF + clearance:
            return False
        spot = Rect(x - 3, x + 3, z - 3, z + 3)
        return not any(spot.overlaps(t) for t in self.taken + self.sidewalk_free + self.pits)

    def scatter(self, count, clearance, make):
        """Places `count` pieces on free land round the route, each made by make(x, z)."""
        group, e = [], self.plan.edge + 40
        tries = 0
        while len(group) < count and tries < count * 20:
            tries += 1
            x, z = self.rng.uniform(-e, e), self.rng.uniform(-e, e)
            if self.free_spot(x, z, clearance):
                group.append(make(x, z))
                self.taken.append(Rect(x - 2, x + 2, z - 2, z + 2))
        return group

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
            obj("StartMarker", (start[0], 0.6, start[1]), (0, facing_yaw(*d), 0), id="start")
        ] + self.objects)
