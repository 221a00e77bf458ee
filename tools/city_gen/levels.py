"""The city levels in order. Each teaches or tests one thing more than the one before it;
its instruction sentence says what. Level 1 (tools/city_gen/level1.py) is the demo level."""
from . import grid
from .grid import LevelPlan

LEVEL1 = ("Serve both stops, refuel on the east avenue and end your route at the depot gate.",
          120)

PLANS = [
    LevelPlan(2, [-35, 35], [0], 110, [(-35, -95), (-35, 95)], [(0, 120)],
         "Drive up the avenue and pull in at the bus stop.", 120, park=(0, 50), lot=(70, -50)),
    LevelPlan(3, [-40, 40], [-40, 40], 120, [(-40, -105), (-40, 40), (40, 40)], [(0, 70), (1, 45)],
         "Turn right at the junction and serve both stops.", 150, park=(80, 80)),
    LevelPlan(4, [-50, 50], [-50, 50], 130, [(50, -115), (50, 50), (-50, 50)], [(0, 35), (1, 55)],
         "Turn left across the junction where cars wait, then serve the second stop.", 180,
         traffic=[(50, -50), (50, 50)], lot=(0, 0)),
    LevelPlan(5, [-50, 50], [-60, 0, 60], 140, [(-50, -125), (-50, 60), (50, 60), (50, -60)],
         [(0, 95), (1, 50), (2, 90)],
         "Your tank is nearly empty: refuel at the first fuel point, then serve three stops.",
         210, fuel=(0, 40), traffic=[(50, 60)], park=(0, -100)),
    LevelPlan(6, [-60, 0, 60], [-60, 60], 150, [(0, -135), (0, 60), (-60, 60), (-60, -60)],
         [(0, 40), (1, 30), (2, 50)],
         "Serve three stops past the waiting traffic, then drive into the paint garage and "
         "pick a new colour.", 250,
         traffic=[(0, -60), (0, 60)], park=(30, 0), lot=(100, -100), garage=(2, 95)),
    LevelPlan(7, [-70, 0, 70], [-70, 0, 70], 160,
         [(-70, -145), (-70, 70), (70, 70), (70, -70), (0, -70)],
         [(0, 45), (1, 105), (2, 110), (3, 40)],
         "Four stops round a long loop: top up the tank at the fuel point on the way.", 270,
         fuel=(2, 40), traffic=[(-70, 0), (0, 70)], park=(-35, -35), lot=(35, 35)),
    LevelPlan(8, [-75, 0, 75], [-75, 0, 75], 165,
         [(75, -150), (75, 0), (-75, 0), (-75, 75), (0, 75), (0, -75)],
         [(0, 40), (1, 110), (3, 40), (4, 110)],
         "Four stops through the busy centre: a left turn and three right turns in traffic.", 300,
         traffic=[(75, 0), (-75, 75), (0, 75), (75, -75)], park=(40, 40), lot=(-40, -40)),
    LevelPlan(9, [-80, 0, 80], [-80, 0, 80], 170,
         [(-80, -155), (-80, 80), (80, 80), (80, -80), (0, -80), (0, 0)],
         [(0, 50), (0, 175), (1, 120), (2, 120), (4, 45)],
         "Five stops round the whole town: keep an eye on the clock.", 330,
         traffic=[(-80, 0), (80, 0), (0, 80), (0, -80)], park=(-40, -40), lot=(40, 40)),
    LevelPlan(10, [-90, 0, 90], [-90, 0, 90], 180,
         [(90, -170), (90, 90), (0, 90), (0, -90), (-90, -90), (-90, 90)],
         [(0, 40), (1, 45), (2, 130), (3, 45), (4, 130)],
         "The whole line: five stops, a fuel stop and traffic at every junction.", 360,
         fuel=(0, 125), traffic=[(90, 0), (0, 0), (-90, 0), (0, -90)], park=(45, -45),
         lot=(-45, 45)),
]


def write_all():
    for plan in PLANS:
        grid.write(plan)


def mode_entry():
    """The city's level list, countdowns and instructions, in level order."""
    return {"levels": ["prefabs/levels/city/level_%d.json" % n for n in range(1, 2 + len(PLANS))],
            "time_budgets": [LEVEL1[1]] + [s.budget for s in PLANS],
            "instructions": [LEVEL1[0]] + [s.instruction for s in PLANS]}
