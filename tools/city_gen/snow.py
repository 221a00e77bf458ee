"""The snow levels: a mountain road in cold white-blue light and thick fog, falling snow,
pines and chalets under snow, icy stretches where the bus changes to its loose-surface
tyres, cliff edges guarded by fail zones and fuel stops on the long climbs. Each level
teaches or tests one thing more than the one before it; its instruction says what."""
import math

from . import env, modes
from .country import PIT_DEPTH, CountryLevel, CountryPlan
from .grid import write
from .level1 import facing_yaw
from .env import cone as cone_mesh
from .env import cylinder as cylinder_mesh
from .terrain import smooth
from .scene import box, glass, instance, mat, obj, shape, write_json

SNOW = (0.95, 0.97, 1.0)
ROCK = (0.46, 0.48, 0.54)
ENV = env.ENV


def snow_pine():
    """A pine under snow: dark green tiers, each capped white."""
    tiers = []
    for i, (y, r, h) in enumerate(((1.4, 2.0, 2.8), (3.0, 1.6, 2.6), (4.6, 1.1, 2.4))):
        tiers.append(shape("Tier%d" % i, (0, y, 0), cone_mesh(r, h, 8), mat((0.12, 0.3, 0.22))))
        tiers.append(shape("Snow%d" % i, (0, y + h * 0.45, 0), cone_mesh(r * 0.55, h * 0.5, 8),
                           mat(SNOW)))
    return obj("SnowPine", components=[
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [0.5, 3, 0.5]}], children=[
        shape("Trunk", (0, 0.8, 0), cylinder_mesh(0.22, 1.6, 6), mat(env.TRUNK))] + tiers)


def chalet():
    """A wooden chalet with a steep roof under snow and warm-lit windows."""
    wood = mat((0.55, 0.34, 0.2))
    side = 11 / math.sqrt(2)
    windows = [box("Window%d" % i, (x, 2.2, 4.03), (1.3, 1.2, 0.06), mat((1.0, 0.85, 0.5)))
               for i, x in enumerate((-2.5, 2.5))]
    return obj("Chalet", components=[
        {"type": "BoxCollider", "center": [0, 2.5, 0], "size": [9, 5, 8]}], children=[
        box("Walls", (0, 2.5, 0), (9, 5, 8), wood),
        box("Base", (0, 0.4, 0), (9.3, 0.8, 8.3), mat(ROCK)),
        box("Roof", (0, 5.2, 0), (side, side, 9.8), mat(SNOW), rotation=(0, 0, 45)),
        box("Door", (0, 1.1, 4.03), (1.2, 2.2, 0.06), mat((0.3, 0.18, 0.1))),
        box("Chimney", (2.5, 8.0, 1.5), (0.8, 2.0, 0.8), mat(ROCK)),
        box("ChimneySnow", (2.5, 9.05, 1.5), (0.95, 0.15, 0.95), mat(SNOW)),
    ] + windows)


def rock(scale):
    """A rock outcrop with snow lying on top."""
    return obj("Rock", components=[
        {"type": "BoxCollider", "center": [0, 2 * scale, 0], "size": [5 * scale, 4 * scale,
                                                                       5 * scale]}], children=[
        shape("Stone", (0, 1.5 * scale, 0), {"shape": "sphere", "radius": 3 * scale,
                                             "rings": 4, "segments": 6}, mat(ROCK),
              scale=(1, 0.9, 1)),
        shape("Cap", (0, 3.4 * scale, 0), {"shape": "sphere", "radius": 1.9 * scale,
                                           "rings": 4, "segments": 6}, mat(SNOW),
              scale=(1, 0.4, 1)),
    ])


def snowfall():
    """Snow falling over a stretch of road: flakes drift down from high above."""
    return obj("Snowfall", (0, 9, 0), components=[
        {"type": "ParticleEmitter", "kind": "sparkle", "rate": 45, "lifetime": 6, "speed": 30,
         "color": [1, 1, 1, 0.95], "size": 0.3, "max_particles": 300}])


def write_prefabs():
    write_json(ENV + "snow_pine.json", snow_pine())
    write_json(ENV + "snow_chalet.json", chalet())
    write_json(ENV + "snow_rock.json", rock(1.0))
    write_json(ENV + "snowfall.json", snowfall())


class SnowLevel(CountryLevel):
    MODE, MODE_NAME = 1, "snow"
    SLIPPERY_NAME = "Ice"
    PIT_PREFAB = ENV + "snow_pine.json"

    def ground_material(self, w, d):
        return mat((0.97, 0.98, 1.0), texture="snow", tiling=(w / 12, d / 12), inline=True)

    def pit_floor_material(self, w, d):
        return mat((0.62, 0.74, 0.86), texture="snow", tiling=(w / 12, d / 12), inline=True)

    def wall_material(self):
        # Grainy blue-grey rock; the grain of the asphalt picture reads as stone.
        return mat((0.62, 0.66, 0.76), texture="asphalt", tiling=(6, 3))

    def slippery_material(self, length):
        return glass((0.85, 0.94, 1.0), 0.8)

    def rim_dressing(self, spots):
        """Snow-capped rocks along the cliff's far rim, so the drop reads as broken rock."""
        return [instance(ENV + "snow_rock.json", (x, 0, z), self.rng.uniform(0, 360),
                         name=self.name("RimRock"), scale=[self.rng.uniform(0.55, 0.9)] * 3)
                for x, z in spots]

    def relief(self, x, z, distance):
        """Mountains: slopes rise from the verges to ridges and peaks far from the road."""
        ridge = 0.65 + 0.35 * math.sin(x / 47.0 + 1.3) * math.sin(z / 59.0 + 0.4)
        bumps = 1.8 * math.sin(x / 13.0 + z / 17.0) * math.sin(z / 11.0 - x / 23.0)
        rise = smooth(distance / 110.0)
        return 46.0 * rise * ridge + bumps * smooth(distance / 30.0)

    def scenery(self):
        group = self.scatter(int(self.plan.edge * 0.9), 7, lambda x, z: instance(
            ENV + "snow_pine.json", (x, 0, z), self.rng.uniform(0, 360), name=self.name("Pine"),
            scale=[self.rng.uniform(0.8, 1.5)] * 3))
        group += self.scatter(int(self.plan.edge / 12), 16, lambda x, z: instance(
            ENV + "snow_chalet.json", (x, 0, z), facing_yaw(-x, -z), name=self.name("Chalet")),
            radius=5, steep=0.12)
        group += self.scatter(int(self.plan.edge / 10), 10, lambda x, z: instance(
            ENV + "snow_rock.json", (x, 0, z), self.rng.uniform(0, 360), name=self.name("Rock"),
            scale=[self.rng.uniform(0.7, 1.8)] * 3))
        group += self.lift([instance(ENV + "snowfall.json", (p[0], 0, p[1]),
                                     name=self.name("Snowfall")) for p in self.along_route(30)])
        self.add(obj("Scenery", children=group))


# Segments run between the nodes; stretches are (segment, from, to) metres along a segment.
PLANS = [
    CountryPlan(1, 120, [(0, -110), (0, 110)], [(0, 150)],
                "Drive up the snowy valley road to the stop; the road is white, take it gently.",
                150, cruise=30,
                climbs=[(0, 25, 120, 4)]),
    CountryPlan(2, 130, [(-40, -120), (-40, 40), (60, 40)], [(0, 80), (1, 70)],
                "Turn right at the bend by the chalets and serve both stops.", 170, cruise=30,
                climbs=[(0, 20, 56, 1.8), (0, 104, 142, 2.2), (1, 18, 46, -1.5)]),
    CountryPlan(3, 140, [(40, -130), (40, 60), (-60, 60)], [(0, 60), (1, 80)],
                "Cross the frozen stretch: on ice the bus changes tyres, so keep the wheel steady.",
                190, slippery=[(0, 110, 150)], cruise=28,
                climbs=[(0, 20, 36, 1), (1, 18, 56, 3)]),
    CountryPlan(4, 150, [(-50, -140), (-50, 70), (70, 70)], [(0, 50), (1, 90)],
                "A cliff edge runs beside the climbing road: stay on the tarmac or the bus "
                "falls.",
                210, drops=[(0, 90, 180, -1)], cruise=28,
                climbs=[(0, 74, 192, 8), (1, 18, 66, 2)]),
    CountryPlan(5, 160, [(60, -150), (60, 60), (-60, 60), (-60, 150)],
                [(0, 40), (1, 60), (2, 60)],
                "Three stops past a cliff and over an icy bend.", 240,
                slippery=[(1, 10, 50)], drops=[(0, 100, 190, 1)], cruise=28,
                climbs=[(0, 64, 192, 9), (1, 84, 102, 1), (2, 18, 36, -1.2)]),
    CountryPlan(6, 170, [(-70, -160), (-70, 80), (70, 80), (70, -60)],
                [(0, 40), (1, 110), (2, 120)],
                "A long climb drains the tank: refuel at the mountain fuel point, then serve three "
                "stops.", 270, fuel=(0, 200), slippery=[(2, 30, 70)], cruise=30,
                climbs=[(0, 64, 170, 8), (1, 18, 86, 5)]),
    CountryPlan(7, 180, [(0, -170), (0, 90), (-80, 90), (-80, -80), (-210, -80)],
                [(0, 50), (1, 50), (2, 100), (3, 100)],
                "Four stops round the lake: ice on two bends and a drop on the far shore.", 300,
                slippery=[(1, 20, 60), (3, 10, 50)], drops=[(2, 40, 140, -1)], cruise=30,
                climbs=[(0, 74, 242, 12), (2, 18, 76, -4), (2, 124, 152, 2)]),
    CountryPlan(8, 190, [(80, -180), (80, 100), (-80, 100), (-80, -100), (20, -100)],
                [(0, 60), (1, 100), (2, 120), (3, 80)],
                "Refuel before the pass, then four stops between two cliffs.", 330,
                fuel=(0, 200), drops=[(1, 30, 130, -1), (2, 60, 160, -1)],
                slippery=[(3, 20, 60)], cruise=30,
                climbs=[(0, 84, 170, 6.5), (0, 230, 262, 2.4), (1, 18, 76, 4.4), (1, 124, 142, 1.2), (2, 18, 96, -5), (2, 144, 182, -2)]),
    CountryPlan(9, 200, [(-90, -190), (-90, 100), (90, 100), (90, -100), (-30, -100),
                         (-30, 20)],
                [(0, 70), (1, 90), (2, 100), (3, 60), (4, 100)],
                "Five stops through fog, ice and cliffs: watch the clock.", 360,
                fuel=(2, 30), slippery=[(1, 120, 160), (3, 80, 110)],
                drops=[(0, 130, 230, -1), (2, 120, 180, -1)], cruise=32,
                climbs=[(0, 20, 46, 1.5), (0, 94, 272, 11.5), (1, 18, 66, 3.5), (2, 60, 76, 1), (2, 124, 182, -4), (4, 18, 76, -4)]),
    CountryPlan(10, 210, [(100, -200), (100, 110), (-100, 110), (-100, -110), (40, -110),
                          (40, 40)],
                [(0, 40), (1, 80), (2, 130), (3, 90), (4, 130)],
                "The whole mountain line: five stops, a fuel stop, ice and cliff edges all the "
                "way.", 400, fuel=(1, 150), slippery=[(0, 140, 180), (2, 60, 100), (3, 20, 50)],
                drops=[(0, 200, 290, 1), (2, 120, 190, -1), (3, 80, 125, -1)], cruise=32,
                climbs=[(0, 64, 122, 4.5), (0, 198, 292, 7.4), (1, 18, 56, 3), (1, 104, 120, 1.2), (2, 18, 42, 1.8), (2, 154, 202, -3.5), (4, 18, 106, -6)]),
]


def look_objects():
    """The snow scene's ground (the pits' floor, under the levels' own land), sun and fog."""
    return [
        {"id": "ground", "name": "Ground", "position": [0, -PIT_DEPTH - 0.5, 0],
         "components": [{"type": "BoxCollider", "size": [1200, 1, 1200]}]},
        {"id": "sun", "name": "Sun", "rotation": [35, 150, 0],
         "components": [{"type": "Light", "color": [0.86, 0.92, 1.0, 1], "intensity": 0.7}]},
        {"id": "snow_look", "name": "SnowLook", "components": [{
            "type": "RenderSettings", "ambient_color": [0.62, 0.68, 0.78, 1], "fog": True,
            "fog_color": [0.86, 0.9, 0.96, 1], "fog_density": 0.014,
            "sky_color": [0.55, 0.66, 0.82, 1], "horizon_color": [0.88, 0.92, 0.97, 1]}]},
    ]


def write_all():
    write_prefabs()
    for plan in PLANS:
        write(plan, SnowLevel)
    modes.update("snow", {
        "objects": look_objects(),
        "levels": ["prefabs/levels/snow/level_%d.json" % s.number for s in PLANS],
        "time_budgets": [s.budget for s in PLANS],
        "instructions": [s.instruction for s in PLANS]})
