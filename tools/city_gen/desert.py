"""The desert levels: long highways in hard yellow light, dunes, rock arches, cacti and mesas,
heat haze shimmering over the tarmac, sand tracks where the bus changes to its
loose-surface tyres, dune edges guarded by fail zones, and fuel points far apart. Each
level teaches or tests one thing more than the one before it; its instruction says what."""
import math

from . import env, modes
from .country import PIT_DEPTH, CountryLevel, CountryPlan
from .env import cylinder
from .grid import write
from .terrain import smooth
from .scene import box, instance, mat, obj, shape, write_json

SAND = (0.93, 0.8, 0.56)
ROCK = (0.72, 0.4, 0.26)
CACTUS = (0.3, 0.52, 0.28)
ENV = env.ENV


def cactus():
    """A saguaro: a ribbed trunk and two raised arms."""
    green = mat(CACTUS)
    return obj("Cactus", components=[
        {"type": "BoxCollider", "center": [0, 2, 0], "size": [0.8, 4, 0.8]}], children=[
        shape("Trunk", (0, 2.0, 0), cylinder(0.4, 4.0, 8), green),
        shape("Crown", (0, 4.0, 0), {"shape": "sphere", "radius": 0.4, "rings": 4,
                                     "segments": 8}, green),
        shape("ArmLeft", (-0.9, 1.9, 0), cylinder(0.26, 1.2, 8), green, rotation=(0, 0, 90)),
        shape("ArmLeftUp", (-1.4, 2.8, 0), cylinder(0.26, 1.8, 8), green),
        shape("ArmRight", (0.8, 2.5, 0), cylinder(0.24, 1.0, 8), green, rotation=(0, 0, 90)),
        shape("ArmRightUp", (1.2, 3.2, 0), cylinder(0.24, 1.4, 8), green),
    ])


def rock_arch():
    """A sandstone arch over the road: two pillars and a span, banded in reds."""
    band = mat((0.8, 0.5, 0.32))
    return obj("RockArch", children=[
        obj("PillarWest", (-11, 0, 0), components=[
            {"type": "BoxCollider", "center": [0, 6, 0], "size": [5, 12, 6]}], children=[
            box("Stone", (0, 6, 0), (5, 12, 6), mat(ROCK)),
            box("Band", (0, 4, 0), (5.2, 1.2, 6.2), band)]),
        obj("PillarEast", (11, 0, 0), components=[
            {"type": "BoxCollider", "center": [0, 6, 0], "size": [5, 12, 6]}], children=[
            box("Stone", (0, 6, 0), (5, 12, 6), mat(ROCK)),
            box("Band", (0, 8, 0), (5.2, 1.2, 6.2), band)]),
        box("Span", (0, 13.5, 0), (28, 3.5, 6), mat(ROCK)),
        box("SpanTop", (0, 15.6, 0), (22, 1.0, 5), band),
    ])


def dune():
    """A sand dune: a long low mound."""
    return obj("Dune", children=[
        shape("Sand", (0, -1.0, 0), {"shape": "sphere", "radius": 10, "rings": 6,
                                     "segments": 10}, mat(SAND, texture="sand"),
              scale=(1.8, 0.45, 1.0))])


def mesa():
    """A flat-topped rock hill on the horizon."""
    return obj("Mesa", children=[
        shape("Body", (0, 14, 0), cylinder(26, 28, 9), mat(ROCK)),
        shape("Cap", (0, 29, 0), cylinder(22, 3, 9), mat((0.8, 0.5, 0.32)))])


def heat_haze():
    """Heat shimmering over the hot tarmac: faint pale wisps rising and fading."""
    return obj("HeatHaze", (0, 0.3, 0), components=[
        {"type": "ParticleEmitter", "kind": "smoke", "rate": 6, "lifetime": 3, "speed": 0.8,
         "spread": 40, "color": [1, 0.97, 0.9, 0.05], "size": 2.2, "max_particles": 24}])


def write_prefabs():
    write_json(ENV + "desert_cactus.json", cactus())
    write_json(ENV + "desert_arch.json", rock_arch())
    write_json(ENV + "desert_dune.json", dune())
    write_json(ENV + "desert_mesa.json", mesa())
    write_json(ENV + "heat_haze.json", heat_haze())


class DesertLevel(CountryLevel):
    MODE, MODE_NAME = 2, "desert"
    SLIPPERY_NAME = "SandTrack"
    PIT_PREFAB = ENV + "desert_cactus.json"

    def ground_material(self, w, d):
        return mat((1, 0.93, 0.78), texture="sand", tiling=(w / 14, d / 14), inline=True)

    def pit_floor_material(self, w, d):
        return mat((0.85, 0.68, 0.45), texture="sand", tiling=(w / 14, d / 14), inline=True)

    def wall_material(self):
        return mat((0.86, 0.7, 0.48), texture="sand")

    def slippery_material(self, length):
        return mat((0.95, 0.82, 0.58), texture="sand", tiling=(1, length / 12), inline=True)

    def scenery(self):
        arches = self.arches()
        group = self.scatter(int(self.plan.edge * 0.5), 8, lambda x, z: instance(
            ENV + "desert_cactus.json", (x, 0, z), self.rng.uniform(0, 360),
            name=self.name("Cactus"), scale=[self.rng.uniform(0.8, 1.4)] * 3))
        group += self.scatter(int(self.plan.edge / 8), 20, lambda x, z: instance(
            ENV + "desert_dune.json", (x, 0, z), self.rng.uniform(0, 180), name=self.name("Dune"),
            scale=[self.rng.uniform(0.8, 1.6)] * 3))
        e = self.GRASS / 2 - 30
        group += self.lift([instance(ENV + "desert_mesa.json", (x, 0, z), name=self.name("Mesa"),
                                     scale=[self.rng.uniform(0.7, 1.3)] * 3)
                            for x, z in ((e, e * 0.3), (-e, -e * 0.5), (e * 0.4, -e),
                                         (-e * 0.6, e))], radius=20, sink=2)
        group += self.lift([instance(ENV + "heat_haze.json", (p[0], 0, p[1]),
                                     name=self.name("HeatHaze")) for p in self.along_route(90)])
        self.add(obj("Scenery", children=arches + group))

    def arches(self):
        """A rock arch over the road on every long straight, halfway along."""
        out = []
        for a, b, d in self.segments:
            length = abs(b[0] - a[0]) + abs(b[1] - a[1])
            if length < 150:
                continue
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            yaw = 90 if abs(d[0]) > 0.5 else 0  # the span crosses the road
            out.append(instance(ENV + "desert_arch.json", (mid[0], 0, mid[1]), yaw,
                                name=self.name("RockArch")))
            self.keep_clear(mid[0] - 16, mid[0] + 16, mid[1] - 16, mid[1] + 16)
        return self.lift(out)

    def relief(self, x, z, distance):
        """Dunes: long sand ridges across the wind, higher away from the road, and a ring of
        higher ground on the horizon."""
        ridges = abs(math.sin(x / 41.0 + z / 97.0)) * (0.6 + 0.4 * math.sin(z / 67.0 - 0.8))
        near = smooth(distance / 50.0)
        return 6.0 * near * ridges + 30.0 * smooth((distance - 120.0) / 200.0)


PLANS = [
    CountryPlan(1, 130, [(0, -130), (0, 130)], [(0, 200)],
                "Follow the desert highway over the dune crests and under the rock arch to "
                "the stop.", 180, cruise=40,
                crests=[(0, 20, 110, 2), (0, 120, 176, 1.2)]),
    CountryPlan(2, 150, [(-50, -150), (-50, 80), (80, 80)], [(0, 120), (1, 100)],
                "Two stops far apart: the highway is long, so keep your speed up.", 200,
                cruise=42,
                climbs=[(1, 18, 76, 3)], crests=[(0, 20, 96, 1.8), (0, 144, 212, 1.6)]),
    CountryPlan(3, 160, [(60, -160), (60, 90), (-70, 90)], [(0, 90), (1, 100)],
                "A sand track crosses the road: the bus grips less on sand, so brake early.",
                220, slippery=[(0, 150, 200)], cruise=38,
                climbs=[(0, 20, 66, 3), (0, 114, 132, 1), (1, 18, 76, -3)]),
    CountryPlan(4, 170, [(-60, -170), (-60, 100), (90, 100)], [(0, 80), (1, 120)],
                "The road climbs onto a mesa along a dune edge: stay on the tarmac or the "
                "sand gives way.",
                240, drops=[(0, 120, 220, -1)], cruise=38,
                climbs=[(0, 104, 252, 9), (1, 18, 96, 3)]),
    CountryPlan(5, 180, [(80, -180), (80, 100), (-80, 100), (-80, -40)],
                [(0, 60), (1, 120), (2, 110)],
                "Refuel at the lonely fuel point: the next one is a long way off.", 270,
                fuel=(0, 170), cruise=40,
                climbs=[(0, 84, 140, 4), (0, 200, 262, 4), (1, 18, 96, 5), (2, 18, 86, -5)]),
    CountryPlan(6, 190, [(-90, -190), (-90, 110), (90, 110), (90, -80)],
                [(0, 90), (1, 140), (2, 130)],
                "Three stops past a dune edge and over a sand track.", 300,
                slippery=[(1, 30, 80)], drops=[(0, 160, 250, 1)], cruise=40,
                climbs=[(0, 20, 66, 2.5), (0, 114, 282, 11), (1, 98, 116, 1), (2, 18, 106, -6)]),
    CountryPlan(7, 200, [(0, -200), (0, 120), (-100, 120), (-100, -90), (-240, -90)],
                [(0, 60), (1, 70), (2, 120), (3, 110)],
                "Four stops on the long loop: refuel halfway, the tank will not last.", 330,
                fuel=(1, 30), slippery=[(3, 20, 70)], cruise=42,
                climbs=[(0, 84, 302, 15), (2, 18, 96, -5), (2, 144, 192, 2)]),
    CountryPlan(8, 210, [(100, -210), (100, 120), (-100, 120), (-100, -110), (30, -110)],
                [(0, 80), (1, 110), (2, 140), (3, 100)],
                "Four stops between dune edges, with sand drifting over the road.", 360,
                fuel=(0, 230), drops=[(1, 40, 140, -1), (2, 60, 160, -1)],
                slippery=[(2, 180, 220)], cruise=40,
                climbs=[(0, 20, 56, 2), (0, 104, 200, 7), (0, 260, 312, 3.5), (1, 18, 86, 4.5), (1, 134, 182, 2), (2, 18, 116, -6), (3, 18, 76, -3)]),
    CountryPlan(9, 220, [(-110, -220), (-110, 130), (110, 130), (110, -120), (-20, -120),
                         (-20, 30)],
                [(0, 100), (1, 120), (2, 120), (3, 60), (4, 130)],
                "Five stops across the whole desert: watch the clock and the fuel gauge.", 390,
                fuel=(1, 30), slippery=[(2, 160, 200), (3, 80, 110)],
                drops=[(0, 150, 260, -1), (2, 50, 110, -1)], cruise=42,
                climbs=[(0, 20, 76, 3), (0, 124, 332, 13), (1, 60, 96, 2.5), (1, 144, 202, 3), (2, 18, 96, -5), (4, 18, 106, -5)]),
    CountryPlan(10, 230, [(120, -230), (120, 140), (-120, 140), (-120, -130), (50, -130),
                          (50, 50)],
                [(0, 70), (1, 90), (2, 150), (3, 100), (4, 160)],
                "The whole desert line: five stops, a fuel stop, sand tracks and dune edges.",
                420, fuel=(0, 260), slippery=[(1, 150, 190), (2, 60, 110), (3, 20, 50)],
                drops=[(0, 150, 240, -1), (2, 120, 200, -1), (3, 130, 160, -1)], cruise=42,
                climbs=[(0, 20, 46, 1.5), (0, 94, 230, 10), (0, 290, 352, 4), (1, 18, 66, 3), (1, 114, 132, 1.2), (2, 18, 42, 1.5), (2, 174, 252, -5), (3, 124, 152, -1.5), (4, 18, 136, -6)]),
]


def look_objects():
    """The desert scene's ground (the pits' floor, under the levels' own land), sun and haze."""
    return [
        {"id": "ground", "name": "Ground", "position": [0, -PIT_DEPTH - 0.5, 0],
         "components": [{"type": "BoxCollider", "size": [1200, 1, 1200]}]},
        {"id": "sun", "name": "Sun", "rotation": [22, 60, 0],
         "components": [{"type": "Light", "color": [1.0, 0.88, 0.62, 1], "intensity": 1.0}]},
        {"id": "desert_look", "name": "DesertLook", "components": [{
            "type": "RenderSettings", "ambient_color": [0.55, 0.47, 0.36, 1], "fog": True,
            "fog_color": [0.93, 0.83, 0.64, 1], "fog_density": 0.0035,
            "sky_color": [0.36, 0.58, 0.86, 1], "horizon_color": [0.96, 0.86, 0.68, 1]}]},
    ]


def write_all():
    write_prefabs()
    for plan in PLANS:
        write(plan, DesertLevel)
    modes.update("desert", {
        "objects": look_objects(),
        "levels": ["prefabs/levels/desert/level_%d.json" % s.number for s in PLANS],
        "time_budgets": [s.budget for s in PLANS],
        "instructions": [s.instruction for s in PLANS]})
