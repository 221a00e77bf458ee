"""The stunt course kit: coloured decks on pillars high over the sea, ramps,
checkpoint rings, bridges that fall away behind the bus, drawbridge planks that
swing down, fire jets and the finish gate. Falling into the sea ends the run
(a "stunt_fail" zone under the whole course). Each level writes its prefab
(content/prefabs/levels/stunt/level_N.json) and the autopilot's route
(content/routes/stunt_N.json).

World frame as the parking lots: +X east, +Z north, y up; a yaw turns +Z
towards +X. Deck tops sit at DECK metres unless a level says otherwise."""
import math

from city_gen import env
from city_gen.scene import box, mat, obj, shape, trigger, unlit
from . import paths2d as p2
from .layout import Layout

DECK = 30.0
SLAB = 1.0
WATER = (0.16, 0.45, 0.72)
PILLAR = (0.92, 0.92, 0.95)
KERB_RED, KERB_WHITE = (0.9, 0.15, 0.12), (0.97, 0.97, 0.95)
FLAME, FLAME_CORE = (1.0, 0.45, 0.05), (1.0, 0.85, 0.2)
WOOD = (0.66, 0.45, 0.25)
# Deck colours, one pair a level: the deck itself and its checkpoint rings.
PALETTES = [((0.2, 0.6, 1.0), (1.0, 0.8, 0.1)), ((1.0, 0.45, 0.2), (0.2, 0.9, 0.5)),
            ((0.55, 0.35, 0.95), (1.0, 0.85, 0.2)), ((0.15, 0.75, 0.55), (1.0, 0.35, 0.6)),
            ((0.95, 0.3, 0.55), (0.2, 0.8, 1.0)), ((1.0, 0.75, 0.1), (0.3, 0.4, 1.0)),
            ((0.1, 0.8, 0.85), (1.0, 0.4, 0.2)), ((0.9, 0.2, 0.25), (1.0, 0.9, 0.3)),
            ((0.45, 0.8, 0.2), (0.9, 0.3, 0.9)), ((0.25, 0.35, 0.9), (1.0, 0.6, 0.1))]


class Course(Layout):
    def __init__(self, number):
        super().__init__(number)
        self.deck_colour, self.ring_colour = PALETTES[number % len(PALETTES)]
        self.extent = [math.inf, math.inf, -math.inf, -math.inf]  # min x, min z, max x, max z

    def grow(self, x, z):
        e = self.extent
        e[0], e[1], e[2], e[3] = min(e[0], x), min(e[1], z), max(e[2], x), max(e[3], z)

    # ---- decks -------------------------------------------------------------------------
    def slab(self, a, b, width, ha=DECK, hb=None, colour=None, name="Deck", **kw):
        """One straight piece of deck from a to b, its top at ha rising to hb, with
        striped kerbs; returned, not added, so bridges can carry it."""
        hb = ha if hb is None else hb
        run = math.dist(a, b)
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        pitch = -math.degrees(math.atan2(hb - ha, run))
        length = math.hypot(run, hb - ha)
        mid_top = (ha + hb) / 2
        centre = ((a[0] + b[0]) / 2, mid_top - SLAB / 2, (a[1] + b[1]) / 2)
        self.grow(*a)
        self.grow(*b)
        kerb = mat(KERB_RED, texture="checker", tiling=(1, max(1, round(length / 2))), inline=True)
        top = mat(colour or self.deck_colour)
        parts = [box("Top", (0, 0, 0), (width, SLAB, length + 0.3), top, collider=True)]
        for side in (-1, 1):
            parts.append(box("Kerb", (side * (width / 2 - 0.3), SLAB / 2 + 0.02, 0),
                             (0.6, 0.04, length + 0.3), kerb))
        parts.append(box("Underside", (0, -SLAB / 2 - 0.15, 0), (width - 0.6, 0.3, length),
                         mat(PILLAR)))
        return obj(self.name(name), centre, (pitch, yaw, 0), children=parts, **kw)

    def deck(self, points, width=9.0, heights=None, pillars=True):
        """A run of deck through points (x, z); heights per point (default DECK).
        Pads fill the outside of each level bend."""
        heights = heights or [DECK] * len(points)
        group = [self.slab(a, b, width, ha, hb)
                 for a, b, ha, hb in zip(points, points[1:], heights, heights[1:])]
        for i in range(1, len(points) - 1):
            yaw_in = math.degrees(math.atan2(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]))
            yaw_out = math.degrees(math.atan2(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1]))
            # Only a level bend needs one: on a slope a flat pad would stand proud of the ramp.
            if abs(yaw_out - yaw_in) < 1 or heights[i - 1] != heights[i] or heights[i + 1] != heights[i]:
                continue
            group.append(box(self.name("Pad"), (points[i][0], heights[i] - SLAB / 2, points[i][1]),
                             (width, SLAB, width), mat(self.deck_colour), rotation=(0, yaw_in, 0),
                             collider=True))
        if pillars:
            group += self.pillars(points, heights)
        self.add(obj(self.name("Run"), children=group))

    def pillars(self, points, heights, every=22.0):
        out = []
        for a, b, ha, hb in zip(points, points[1:], heights, heights[1:]):
            n = max(1, int(math.dist(a, b) // every))
            for k in range(n):
                t = (k + 0.5) / n
                x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                top = ha + (hb - ha) * t - SLAB - 0.3
                out.append(shape(self.name("Pillar"), (x, top / 2, z), env.cylinder(1.0, top, 10),
                                 mat(PILLAR)))
        return out

    def finish(self, at, yaw, width=9.0, height=DECK):
        """The finish gate: an arch with a chequered banner; touching its line ends the run."""
        banner = mat((1, 1, 1), texture="checker", tiling=(6, 1), inline=True)
        parts = [box("Post", (side * (width / 2 + 0.4), 3, 0), (0.5, 6, 0.5), mat(self.ring_colour))
                 for side in (-1, 1)]
        parts.append(box("Banner", (0, 5.6, 0), (width + 1.3, 1.2, 0.3), banner))
        parts.append(box("Line", (0, 0.03, 0), (width, 0.02, 1.0), banner))
        parts.append(obj("FinishLine", (0, 1.5, 0), id="finish", components=[
            trigger((width, 3, 1.0)), {"type": "parking_complete"},
            {"type": "MapMarker", "icon": "end", "color": list(self.ring_colour) + [1]}]))
        self.add(obj("Finish", (at[0], height, at[1]), (0, yaw, 0), children=parts))

    # ---- course triggers (the names pick what they do) ---------------------------------
    def ring(self, at, yaw, width=9.0, height=DECK):
        """A checkpoint ring over the deck: an arch the bus drives through."""
        n = self.count.get("Circle", 0) + 1
        radius = width / 2 + 0.6
        arch = []
        for k in range(13):
            a = math.pi * k / 12
            arch.append(box("Arc", (radius * math.cos(a), radius * math.sin(a), 0),
                            (0.7, 0.7, 0.5), unlit(self.ring_colour), rotation=(0, 0, math.degrees(a))))
        burst = [box("Spark", (math.cos(a) * 2, 2 + math.sin(a) * 2, 0), (0.4, 0.4, 0.4),
                     unlit((1, 1, 0.6)), rotation=(0, 0, 45))
                 for a in (math.pi * k / 4 for k in range(8))]
        effect_id = "ring_fx%d" % n
        self.add(obj(self.name("Checkpoint"), (at[0], height, at[1]), (0, yaw, 0), children=[
            obj(self.name("Circle"), (0, 2.5, 0), components=[
                trigger((width, 5, 1.0)),
                {"type": "triggerscript", "checkpointClip": "ring_sound", "Hitparticle1": effect_id}],
                children=[obj("Arch", (0, -2.5, 0), children=arch)]),
            obj("Burst", id=effect_id, active=False, components=[{"type": "Turnoff"}],
                children=burst),
        ]))
        return at

    def falling_bridge(self, a, b, width=7.0, planks=4, height=DECK):
        """Wooden planks across a gap, each falling 0.2 s after the bus's tail has left it."""
        group = []
        for k in range(planks):
            pa = (a[0] + (b[0] - a[0]) * k / planks, a[1] + (b[1] - a[1]) * k / planks)
            pb = (a[0] + (b[0] - a[0]) * (k + 1) / planks, a[1] + (b[1] - a[1]) * (k + 1) / planks)
            plank = self.slab(pa, pb, width, height, colour=WOOD, name="BridgePlank", components=[
                {"type": "RigidBody", "is_kinematic": True, "use_gravity": False, "mass": 800}])
            # The trigger rides on the plank, a bus length past its far end.
            plank["children"].append(obj("bridge_stick-triiger", (0, 1.5, math.dist(pa, pb) / 2 + 13),
                                         components=[trigger((width, 3, 0.5)),
                                                     {"type": "triggerscript"}]))
            group.append(plank)
        self.add(obj(self.name("FallingBridge"), children=group))

    def drawbridge(self, hinge, yaw, length, opener_at, width=7.0, height=DECK, seconds=3.0):
        """A plank standing up at the near side of a gap that swings down onto the far
        side when the bus reaches the opener ("GoDownPlank")."""
        n = self.count.get("Drawbridge", 0) + 1
        plank_id = "down_plank%d" % n
        plank = obj("Plank", (hinge[0], height, hinge[1]), (-80, yaw, 0), id=plank_id, components=[
            {"type": "Animator", "states": ["up", "down"], "enabled": False,
             "transitions": [{"from": "up", "to": "down", "when": "raised", "is": False}]},
            {"type": "AnimatorPose", "state": "down", "position": [hinge[0], height, hinge[1]],
             "rotation": [0, yaw, 0], "seconds": seconds}],
            children=[box("Boards", (0, -SLAB / 2, length / 2), (width, SLAB, length), mat(WOOD),
                          collider=True),
                      box("Stripe", (0, 0.02, length / 2), (0.4, 0.04, length), unlit(KERB_WHITE))])
        opener = obj("GoDownPlank", (opener_at[0], height + 1.5, opener_at[1]), (0, yaw, 0),
                     components=[trigger((width + 2, 3, 1.0)),
                                 {"type": "triggerscript", "downPlank": plank_id}])
        self.add(obj(self.name("Drawbridge"), children=[plank, opener]))

    def fire_jets(self, opener_at, yaw, jets, width=9.0, height=DECK):
        """Jets (at (x, z)) that burst on when the bus passes the opener ("fireopener");
        a flame's touch ends the run at once."""
        n = self.count.get("FireJets", 0) + 1
        ids, group = [], []
        for k, (x, z) in enumerate(jets):
            jet_id = "fire_jet%d_%d" % (n, k)
            ids.append(jet_id)
            group.append(obj("Nozzle", (x, height, z), children=[
                shape("Pipe", (0, 0.25, 0), env.cylinder(0.6, 0.5, 10), mat((0.25, 0.25, 0.28)))]))
            group.append(obj("FireJet%d" % k, (x, height, z), id=jet_id, active=False, tag="stunt_fail",
                             components=[trigger((2.2, 5, 2.2), (0, 2.5, 0))],
                             children=[shape("Flame", (0, 1.6, 0), env.cone(1.0, 3.2, 8), unlit(FLAME)),
                                       shape("Core", (0, 1.2, 0), env.cone(0.5, 2.4, 6),
                                             unlit(FLAME_CORE))]))
        group.append(obj("fireopener", (opener_at[0], height + 1.5, opener_at[1]), (0, yaw, 0),
                         components=[trigger((width, 3, 1.0)),
                                     {"type": "triggerscript", "fireOpeners": ids}]))
        self.add(obj(self.name("FireJets"), children=group))

    def buoys(self, points):
        """Striped buoys bobbing on the sea, for scale and colour far below."""
        group = [shape(self.name("Buoy"), (x, 0.6, z), env.cone(1.2, 2.4, 8),
                       mat(KERB_RED if i % 2 else (1.0, 0.8, 0.1)))
                 for i, (x, z) in enumerate(points)]
        self.add(obj(self.name("Buoys"), children=group))

    # ---- output --------------------------------------------------------------------------
    def sea_and_sounds(self):
        """The sea under the course, the zone just above it that ends a fall, and the
        sounds the course triggers play."""
        x0, z0, x1, z1 = self.extent
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        w, d = x1 - x0 + 80, z1 - z0 + 80
        sea = mat(WATER, texture="water", tiling=(w / 20, d / 20), inline=True)
        return [shape("Sea", (cx, 0.05, cz), {"shape": "plane", "size": [w + 600, d + 600]}, sea),
                obj("FallZone", (cx, DECK - 14, cz), tag="stunt_fail",
                    components=[trigger((w + 200, 4, d + 200))]),
                obj("Sounds", children=[
                    obj("RingSound", id="ring_sound",
                        components=[{"type": "AudioSource", "clip": "checkpoint", "play_on_awake": False}])])]

    def prefab(self, title):
        self.objects[:0] = self.sea_and_sounds()
        return self.level_prefab(
            "StuntLevel%d" % self.number,
            "Stunt level %d, written by tools/gen_stunt.py: %s" % (self.number, title))

    def route(self):
        return super().route(4, "The autopilot's run over stunt course %d (format: app/autopilot.h), "
                                "written by tools/gen_stunt.py." % self.number,
                             cruise_kmh=30, slow_kmh=16)
