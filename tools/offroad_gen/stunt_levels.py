"""The stunt levels in order: each adds one thing to the one before."""
import math

from . import paths2d as p2
from .stunt import DECK, Course


class Path:
    """A centre line walked piece by piece: straights that may climb, bends of a radius."""

    def __init__(self, at=(0.0, -10.0), yaw=0.0, height=DECK):
        self.points, self.heights, self.yaws = [at], [height], [yaw]
        self.yaw = yaw

    @property
    def end(self):
        return self.points[-1]

    def straight(self, length, rise=0.0):
        self.points.append(p2.offset(self.end, self.yaw, length))
        self.heights.append(self.heights[-1] + rise)
        self.yaws.append(self.yaw)
        return self

    def turn(self, radius, degrees, steps=None):
        """A bend, right for positive degrees."""
        side = 1 if degrees > 0 else -1
        centre = p2.offset(self.end, self.yaw, 0, side * radius)
        start = self.yaw - 90 * side
        steps = steps or max(2, int(abs(degrees) // 15))
        for k, (x, z) in enumerate(p2.arc(centre, radius, start, start + degrees, steps)[1:]):
            self.points.append((x, z))
            self.heights.append(self.heights[-1])
            self.yaws.append(self.yaw + degrees * (k + 1) / steps)
        self.yaw += degrees
        return self

    def at(self, forward, right=0.0):
        """A point ahead of the path's end along its heading."""
        return p2.offset(self.end, self.yaw, forward, right)


def ring_at(course, path, index):
    return course.ring(path.points[index], path.yaws[index], height=path.heights[index])


def lay(course, path, width=9.0, start=0, stop=None):
    """Deck along the path's points start..stop (both included)."""
    stop = len(path.points) - 1 if stop is None else stop
    course.deck(path.points[start:stop + 1], width, path.heights[start:stop + 1])


def coins_over(course, path, indices, amount=20):
    course.coins([(path.points[i][0], path.heights[i], path.points[i][1]) for i in indices],
                 amount)


def run(course, path, finish_back=12.0, **leg):
    """The finish gate near the path's end and a leg from the start to the end."""
    course.start_at((0, 0), 0, DECK + 0.6)
    course.finish(path.at(-finish_back), path.yaw, height=path.heights[-1])
    course.forward([(0, 0)] + path.points[1:], then="stop", **leg)


def level_1():
    c = Course(1)
    path = Path().straight(130)
    lay(c, path)
    c.start_at((0, 0), 0, DECK + 0.6)
    c.finish((0, 110), 0)
    c.coins([(0, DECK, z) for z in (30, 55, 80)])
    c.buoys([(-30, 40), (25, 70), (-20, 100)])
    c.forward([(0, 0), (0, 118)], then="stop")
    return c, "Drive along the deck high over the sea to the finish gate."


def level_2():
    c = Course(2)
    path = Path().straight(60).turn(28, 90).straight(70)
    lay(c, path)
    c.start_at((0, 0), 0, DECK + 0.6)
    c.finish(path.at(-12), path.yaw)
    c.coins([(0, DECK, 35)] + [(x, DECK, z) for x, z in (path.at(-40),)])
    c.buoys([(20, 20), (60, 40), (-15, 80)])
    c.forward(path.points[:1] + [(0, 0)] + path.points[1:], then="stop", slow=[path.points[1]])
    return c, "Follow the deck round the bend: a fall into the sea ends the run."


def level_3():
    c = Course(3)
    path = Path().straight(40).turn(30, -60).straight(20).turn(30, 120).straight(20).turn(30, -60).straight(40)
    lay(c, path)
    c.start_at((0, 0), 0, DECK + 0.6)
    rings = [c.ring((0, 20), 0), ring_at(c, path, len(path.points) // 2), c.ring(path.at(-25), path.yaw)]
    c.finish(path.at(-8), path.yaw)
    c.coins([(x, DECK, z) for x, z in (path.points[3], path.points[-5])])
    c.buoys([(30, 30), (-40, 60), (10, 120)])
    c.forward([(0, 0)] + path.points[1:], then="stop", checkpoints=rings)
    return c, "Drive through every checkpoint ring on the way to the finish."


def level_4():
    c = Course(4)
    path = Path().straight(40).straight(40, rise=4).straight(30).straight(40, rise=-4).turn(30, 60).straight(40)
    lay(c, path)
    rings = [ring_at(c, path, 3)]
    coins_over(c, path, [2, 4])
    c.buoys([(-25, 50), (30, 90), (5, 160)])
    run(c, path, checkpoints=rings, slow=[path.points[4]])
    return c, "Climb the ramp to the high deck and roll down the far side."


def level_5():
    c = Course(5)
    path = Path().straight(40).straight(45).straight(30).turn(30, -75).straight(45)
    lay(c, path, start=0, stop=1)
    lay(c, path, width=4.6, start=1, stop=2)
    lay(c, path, start=2)
    rings = [c.ring(path.points[1], 0, width=4.6), ring_at(c, path, 5)]
    coins_over(c, path, [2, 6])
    c.buoys([(20, 30), (-40, 90), (-70, 140)])
    run(c, path, checkpoints=rings, slow=[path.points[1], path.points[2]])
    return c, "The deck narrows to a single plank: keep the bus straight along it."


def level_6():
    c = Course(6)
    path = Path().straight(45).straight(24).straight(30).turn(30, 90).straight(40)
    lay(c, path, stop=1)
    c.falling_bridge(path.points[1], path.points[2])
    lay(c, path, start=2)
    rings = [c.ring((0, 25), 0), ring_at(c, path, 5)]
    coins_over(c, path, [3, 6])
    c.buoys([(-20, 60), (40, 50), (70, 110)])
    run(c, path, checkpoints=rings)
    return c, "The wooden bridge falls away behind you: keep moving across it."


def level_7():
    c = Course(7)
    path = Path().turn(40, -30).straight(40).straight(10).straight(30).turn(30, 75).straight(40)
    hinge = 3  # the end of the first straight, where the gap opens
    lay(c, path, stop=hinge)
    c.drawbridge(path.points[hinge], path.yaws[hinge], 11, p2.offset(path.points[hinge], path.yaws[hinge], -25))
    lay(c, path, start=hinge + 1)
    wait_at = p2.offset(path.points[hinge], path.yaws[hinge], -2)
    rings = [ring_at(c, path, hinge + 3)]
    coins_over(c, path, [1, hinge + 2])
    c.buoys([(-30, 20), (-10, 90), (40, 120)])
    c.start_at((0, 0), 0, DECK + 0.6)
    c.finish(path.at(-12), path.yaw)
    c.forward([(0, 0)] + path.points[1:hinge] + [wait_at], then="wait", wait_s=3)
    c.forward([wait_at] + path.points[hinge + 1:], then="stop", checkpoints=rings)
    return c, "Stop at the gap and wait for the drawbridge to swing down before you cross."


def level_8():
    c = Course(8)
    path = Path().straight(30).straight(80).turn(26, -120).straight(50)
    lay(c, path, width=10)
    jets = [(-2.6, z) for z in (52, 64, 76)]
    c.fire_jets((0, 32), 0, jets, width=10)
    lane = [(0, 0), (0, 30), (2.3, 44), (2.3, 80), (0, 96)] + path.points[2:]
    rings = [ring_at(c, path, 4)]
    coins_over(c, path, [3, 5])
    c.buoys([(-30, 40), (20, 130), (70, 100)])
    c.start_at((0, 0), 0, DECK + 0.6)
    c.finish(path.at(-12), path.yaw)
    c.forward(lane, then="stop", checkpoints=rings, slow=[(2.3, 64)])
    return c, "Fire jets burst on as you pass their marker: keep to the right, clear of the flames."


def level_9():
    c = Course(9)
    path = Path().turn(40, 40).straight(80).straight(14, rise=1.5).straight(10, rise=-4.5) \
        .straight(20, rise=-1).straight(30).turn(30, -90).straight(40)
    takeoff, landing = 4, 5
    lay(c, path, stop=takeoff)
    lay(c, path, start=landing)
    rings = [ring_at(c, path, 2), ring_at(c, path, landing + 2)]
    coins_over(c, path, [3, landing + 2])
    c.buoys([(30, 20), (60, 90), (20, 170)])
    run(c, path, checkpoints=rings, slow=[path.points[landing + 2]], cruise_kmh=40)
    return c, "Take the ramp at speed and jump the gap to the lower deck."


def level_10():
    c = Course(10)
    path = Path().straight(40).straight(40, rise=3).straight(24).straight(30).straight(10) \
        .straight(70).turn(30, -90).straight(40)
    lay(c, path, stop=2)
    c.falling_bridge(path.points[2], path.points[3], height=path.heights[2])
    lay(c, path, start=3, stop=4)
    c.drawbridge(path.points[4], 0, 11, p2.offset(path.points[4], 0, -22), height=path.heights[4])
    lay(c, path, width=10, start=5)
    jets = [(-2.6, z) for z in (path.points[5][1] + 24, path.points[5][1] + 36, path.points[5][1] + 48)]
    c.fire_jets((0, path.points[5][1] + 6), 0, jets, width=10, height=path.heights[5])
    z5 = path.points[5][1]
    wait_at = p2.offset(path.points[4], 0, -2)
    rings = [ring_at(c, path, 1), c.ring((0, z5 + 8), 0, height=path.heights[5]),
             ring_at(c, path, len(path.points) - 2)]
    coins_over(c, path, [2, 3, 6], amount=50)
    c.buoys([(-30, 60), (30, 140), (-60, 200)])
    c.start_at((0, 0), 0, DECK + 0.6)
    c.finish(path.at(-12), path.yaw, height=path.heights[-1])
    c.forward([(0, 0)] + path.points[1:4] + [wait_at], then="wait", wait_s=3, checkpoints=rings[:1])
    c.forward([wait_at, path.points[5], (0, z5 + 10), (2.3, z5 + 18), (2.3, z5 + 54), (0, z5 + 66)] +
              path.points[6:], then="stop", checkpoints=rings[1:], slow=[(2.3, z5 + 36)])
    return c, "The whole course at once: rings, a climb, a falling bridge, a drawbridge and fire jets."


LEVELS = [level_1, level_2, level_3, level_4, level_5, level_6, level_7, level_8, level_9,
          level_10]
