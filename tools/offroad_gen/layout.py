"""What a parking lot and a stunt course share: object naming, the start marker,
coins and the autopilot's route legs (format: app/autopilot.h). The minimap camera is the
gameplay scene's own, which follows the bus: a level brings none."""
from city_gen import coins
from city_gen.scene import obj
from . import paths2d as p2


class Layout:
    def __init__(self, number):
        self.number = number
        self.objects = []
        self.legs = []
        self.count = {}
        self.start = None

    def name(self, base):
        self.count[base] = self.count.get(base, 0) + 1
        return "%s%d" % (base, self.count[base])

    def add(self, o):
        self.objects.append(o)

    def coins(self, points, amount=20):
        """Coins hovering over the drive; points are (x, z) on the ground or (x, y, z) with y
        the deck under them."""
        spots = [(p[0], 0.0, p[1]) if len(p) == 2 else tuple(p) for p in points]
        self.add(coins.group([(spots, amount)], name=self.name("Coins")))

    # ---- the drive -----------------------------------------------------------------------
    def start_at(self, at, yaw, height=0.6):
        self.start = (at, yaw, height)

    def forward(self, points, then="drive_on", slow=(), checkpoints=(), **extra):
        self.legs.append(dict(gear="forward", points=points, then=then, slow_near=list(slow),
                              checkpoints=list(checkpoints), **extra))

    def reverse(self, points, slow=()):
        self.legs.append(dict(gear="reverse", points=points, then="stop", slow_near=list(slow),
                              checkpoints=[]))

    # ---- output --------------------------------------------------------------------------
    def level_prefab(self, root_name, comment):
        at, yaw, height = self.start
        marker = obj("StartMarker", (at[0], height, at[1]), (0, yaw, 0), id="start")
        return {"id": "root", "name": root_name, "comment": comment,
                "children": [marker] + self.objects}

    def route(self, mode, comment, cruise_kmh, slow_kmh):
        legs = []
        for leg in self.legs:
            out = {"gear": leg["gear"], "points": p2.rounded(leg["points"])}
            for key in ("slow_near", "checkpoints"):
                if leg[key]:
                    out[key] = p2.rounded(leg[key])
            for key in ("cruise_kmh", "slow_kmh", "wait_s"):
                if key in leg:
                    out[key] = leg[key]
            out["then"] = leg["then"]
            legs.append(out)
        return {"comment": comment, "mode": mode, "level": self.number - 1,
                "cruise_kmh": cruise_kmh, "slow_kmh": slow_kmh, "legs": legs}
