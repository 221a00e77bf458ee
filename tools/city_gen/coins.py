"""Coins along a level's route, for any level generator.

    from city_gen import coins
    spots = coins.along([(-57, -110), (-57, 10), (40, 10)], every=30, skip=10)
    level_children.append(coins.group([(spots, 10), (coins.along([(57, -20)]), 30)]))

`along` walks a polyline of (x, z) points (or (x, y, z), y being the ground there)
and returns a spot every `every` metres, leaving `skip` metres free at both ends;
`group` makes one "Coins" object holding an instance of the coin prefab over each
spot, `height` metres above the ground, paying the amount given with its spots.
Keep spots out of stop zones and fuel points: the bus stands still there."""
import math

from .scene import instance, obj

COIN = "prefabs/env/coin.json"


def _ground(p):
    return (p[0], 0.0, p[1]) if len(p) == 2 else tuple(p)


def along(points, every=30.0, skip=0.0):
    """Spots (x, y, z) every `every` metres along the polyline, `skip` metres in from its ends."""
    pts = [_ground(p) for p in points]
    if len(pts) == 1:
        return pts
    legs = [(a, b, math.dist((a[0], a[2]), (b[0], b[2]))) for a, b in zip(pts, pts[1:])]
    total = sum(length for _, _, length in legs)
    spots, at = [], skip
    while at <= total - skip + 1e-6:
        spots.append(_point_at(legs, at))
        at += every
    return spots


def _point_at(legs, distance):
    for a, b, length in legs:
        if distance <= length + 1e-6 or (a, b, length) == legs[-1]:
            t = 0.0 if length == 0 else min(distance / length, 1.0)
            return tuple(round(a[i] + (b[i] - a[i]) * t, 3) for i in range(3))
        distance -= length
    raise ValueError("a route needs at least one point")


def group(runs, height=1.6, name="Coins"):
    """One object holding a coin over every spot of each (spots, amount) run, named Coin1, Coin2..."""
    children, n = [], 0
    for spots, amount in runs:
        for x, y, z in spots:
            n += 1
            children.append(instance(COIN, (x, y + height, z), name="Coin%d" % n, overrides={
                "": {"components": {"Coins_pickup": {"amount_": amount}}}}))
    return obj(name, children=children)
