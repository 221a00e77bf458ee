"""The parking levels in order: each adds one thing to the one before."""
from . import paths2d as p2
from .parking import Lot


def level_1():
    lot = Lot(1, (0, 2), (56, 64))
    lot.ground()
    lot.start_at((0, -24), 0)
    lot.bay((0, 20), 0, 8, goal=True)
    lot.row((-22, 20), 0, 4.5, 3, skip=(1,))
    lot.row((9, 20), 0, 4.5, 3, skip=(2,))
    lot.arrow((0, -12), 0)
    lot.coins([(0, -8), (0, 2)])
    lot.forward([(0, -24)] + lot.into_bay((0, 20), 0, False), then="stop")
    return lot, "Drive forward into the wide coloured bay ahead."


def level_2():
    lot = Lot(2, (8, 2), (70, 64))
    lot.ground()
    lot.start_at((-12, -24), 0)
    lot.bay((26, 22), 90, 8, goal=True)
    lot.row((26, 33), 90, 4.5, 2, skip=())
    lot.row((-20, 24), 0, 4.5, 2)
    lot.hatch((14, -14), 90, 6, 20)
    lot.arrow((-12, -12), 0)
    lot.coins([(-12, -6), (4, 22)])
    lot.forward([(-12, -24), (-12, 8)] + p2.arc((2, 8), 14, -90, 0) +
                lot.into_bay((26, 22), 90, False), then="stop", slow=[(-12, 8)])
    return lot, "Turn right at the end of the lane and pull into the bay."


def level_3():
    lot = Lot(3, (0, 6), (50, 80))
    lot.ground()
    lot.start_at((0, -28), 0)
    lot.cone_lane((0, -18), (0, 16), 7.5)
    lot.bay((0, 32), 0, 8, goal=True)
    lot.row((-19, 32), 0, 4.5, 3, skip=(0,))
    lot.row((9, 32), 0, 4.5, 3, skip=(1,))
    lot.coins([(0, -10), (0, 4)])
    lot.forward([(0, -28)] + lot.into_bay((0, 32), 0, False), then="stop")
    return lot, "Stay inside the lane of cones: touching a cone fails the level."


def level_4():
    lot = Lot(4, (0, 2), (56, 72))
    lot.ground()
    lot.start_at((-6, -28), 0)
    lot.bay((6, 24), 0, 5.2, goal=True, cones=True)
    lot.bay((-0.4, 24), 0, 4.5, parked="out")
    lot.bay((12.4, 24), 0, 4.5, parked="out")
    lot.row((-18, 24), 0, 4.5, 2, skip=(1,))
    lot.hatch((-14, -8), 0, 5, 18)
    lot.coins([(-6, -18), (6, 2)])
    lot.forward([(-6, -28), (-6, -14), (-4, -8), (0, -3), (4, 2), (6, 6)] +
                lot.into_bay((6, 24), 0, False, run_in=15), then="stop", slow=[(0, -3)])
    return lot, "The bay is narrower now: line the bus up before you pull in."


def level_5():
    lot = Lot(5, (0, 2), (50, 92))
    lot.ground()
    lot.start_at((0, -36), 0)
    lot.cone_lane((0, -26), (0, 18), 12.5, spacing=5.0)
    for x in (-4.6, -1.8):
        lot.barrier((x, -16), 0)
    for x in (1.8, 4.6):
        lot.barrier((x, 6), 0)
    lot.bay((0, 36), 0, 8, goal=True)
    lot.row((-18, 36), 0, 4.5, 3, skip=(2,))
    lot.coins([(3, -16), (-3, 6)])
    lot.forward([(0, -36), (0, -30), (3, -24), (3, -10), (-3, 0), (-3, 12), (0, 18)] +
                lot.into_bay((0, 36), 0, False, run_in=16), then="stop",
                slow=[(3, -16), (-3, 6)])
    return lot, "Weave between the striped barriers: they fail the level on touch."


def level_6():
    lot = Lot(6, (0, -4), (50, 60))
    lot.ground()
    lot.start_at((0, 2), 0)
    lot.bay((0, -18), 0, 8, goal=True, reverse=True)
    lot.row((-19, -18), 0, 4.5, 3, skip=(1,))
    lot.row((9, -18), 0, 4.5, 3)
    lot.arrow((0, 16), 180)
    lot.coins([(0, -4)])
    lot.reverse([(0, 2)] + lot.into_bay((0, -18), 0, True)[1:])
    return lot, "Hold the brake to reverse straight back into the bay behind you."


def level_7():
    lot = Lot(7, (0, -4), (50, 66))
    lot.ground()
    lot.start_at((0, 12), 0)
    lot.bay((0, -20), 0, 5.6, goal=True, reverse=True)
    lot.bay((-5.6, -20), 0, 5.6, parked="out")
    lot.bay((5.6, -20), 0, 5.6, parked="out")
    lot.row((-20, -20), 0, 4.5, 2)
    lot.row((13, -20), 0, 4.5, 2, skip=(0,))
    lot.hatch((0, 22), 90, 6, 24)
    lot.coins([(0, 2)])
    lot.reverse([(0, 12)] + lot.into_bay((0, -20), 0, True)[1:])
    return lot, "Back the bus between the two parked buses without touching them."


def level_8():
    lot = Lot(8, (0, -2), (72, 56))
    lot.ground()
    lot.start_at((-28, 10), 90)
    lot.bay((0, -12), 0, 8, goal=True, reverse=True)
    lot.row((-22, -12), 0, 4.5, 3)
    lot.row((11, -12), 0, 4.5, 3, skip=(1,))
    lot.arrow((-14, 10), 90)
    lot.coins([(-18, 10), (6, 10)])
    lot.forward([(-28, 10), (18, 10)], then="stop")
    lot.reverse([(18, 10), (11, 10)] + p2.arc((11, -1), 11, 0, -90) +
                lot.into_bay((0, -12), 0, True)[1:])
    return lot, "Drive past the bay, stop, and reverse round the corner into it."


def level_9():
    lot = Lot(9, (0, -6), (72, 60))
    lot.ground()
    lot.start_at((28, -27), -90)
    lot.bay((0, 2), 180, 6.4, goal=True, reverse=True, cones=True)
    lot.row((18, 2), 180, 4.5, 3, skip=(2,))
    lot.row((-13, 2), 180, 4.5, 2)
    lot.arrow((16, -27), -90)
    lot.coins([(18, -27), (-6, -27)])
    lot.forward([(28, -27), (-22, -27)], then="stop")
    lot.reverse([(-22, -27), (-14, -27)] + p2.arc((-14, -13), 14, 180, 90) +
                lot.into_bay((0, 2), 180, True)[1:])
    return lot, "Reverse round the corner into a bay lined with cones."


def level_10():
    lot = Lot(10, (14, -6), (76, 80))
    lot.ground()
    lot.start_at((0, -40), 0)
    lot.gate((2, -28), 0, 9)
    lot.gate((-2, -10), 0, 9)
    lot.bay((28, 0), 0, 7, goal=True, reverse=True)
    lot.row((36, 0), 0, 4.5, 3, skip=(1,))
    lot.row((8, 0), 0, 4.5, 2)
    lot.coins([(2, -28), (-2, -10)])
    lot.forward([(0, -40), (2, -28), (-2, -10), (0, 2), (0, 10)] +
                p2.arc((11, 10), 11, -90, 0)[1:] + [(46, 21)], then="stop",
                slow=[(0, -28), (0, 10)])
    lot.reverse([(46, 21), (38, 21)] + p2.arc((38, 11), 10, 0, -90) +
                lot.into_bay((28, 0), 0, True)[1:])
    return lot, "Steer through two offset gates of cones, then reverse into the bay."


def level_11():
    lot = Lot(11, (0, -6), (50, 66))
    lot.ground()
    lot.start_at((0, 12), 0)
    lot.bay((0, -20), 0, 4.6, goal=True, reverse=True)
    for side in (-1, 1):
        for z in (-25.5, -22.3, -19.1, -15.9):
            lot.barrier((side * 2.75, z), 90)
    lot.bay((-12, -20), 0, 4.5, parked="out")
    lot.bay((12, -20), 0, 4.5, parked="out")
    lot.hatch((0, 24), 90, 6, 20)
    lot.coins([(0, 0)], amount=30)
    lot.reverse([(0, 12)] + lot.into_bay((0, -20), 0, True)[1:])
    return lot, "A tight bay between barriers: back in straight with half a metre each side."


def level_12():
    lot = Lot(12, (2, -2), (76, 56))
    lot.ground()
    lot.start_at((30, 10), -90)
    lot.bay((0, -12), 0, 5.8, goal=True, reverse=True)
    lot.bay((-5.8, -12), 0, 5.8, parked="out")
    lot.bay((5.8, -12), 0, 5.8, parked="out")
    lot.row((-22, -12), 0, 4.5, 2, skip=(0,))
    lot.row((15, -12), 0, 4.5, 3)
    lot.coins([(20, 10), (-4, 10)])
    lot.forward([(30, 10), (-18, 10)], then="stop")
    lot.reverse([(-18, 10), (-11, 10)] + p2.arc((-11, -1), 11, 0, 90) +
                lot.into_bay((0, -12), 0, True)[1:])
    return lot, "Reverse round the corner between two parked buses."


def level_13():
    lot = Lot(13, (0, -6), (80, 60))
    lot.ground()
    lot.start_at((-32, -27), 90)
    lot.cones([(-14, -23.5), (-14, -30.5)])
    lot.bay((2, 2), 180, 5.6, goal=True, reverse=True, cones=True)
    lot.row((-8, 2), 180, 4.5, 3, skip=(2,))
    lot.row((12, 2), 180, 4.5, 2)
    lot.coins([(-14, -27), (10, -27)])
    lot.forward([(-32, -27), (24, -27)], then="stop", slow=[(-14, -27)])
    lot.reverse([(24, -27), (16, -27)] + p2.arc((16, -13), 14, 180, 270) +
                lot.into_bay((2, 2), 180, True)[1:])
    return lot, "Pass between the gate cones, then reverse round into the coned bay."


def level_14():
    lot = Lot(14, (0, -14), (50, 92))
    lot.ground()
    lot.start_at((0, 22), 0)
    lot.cone_lane((0, 10), (0, -30), 6.6)
    lot.bay((0, -46), 0, 5.4, goal=True, reverse=True, cones=True)
    lot.row((-18, -46), 0, 4.5, 2)
    lot.row((9, -46), 0, 4.5, 3, skip=(2,))
    lot.coins([(0, 6), (0, -10), (0, -26)], amount=30)
    lot.reverse([(0, 22), (0, 0)] + lot.into_bay((0, -46), 0, True)[1:])
    return lot, "Reverse the whole length of the coned lane into the bay at its end."


def level_15():
    lot = Lot(15, (12, -8), (84, 84))
    lot.ground()
    lot.start_at((0, -44), 0)
    lot.gate((2, -32), 0, 8.5)
    lot.gate((-2, -14), 0, 8.5)
    lot.cone_lane((0, -40), (0, 2), 16, spacing=6.0)
    lot.bay((30, -4), 0, 5.0, goal=True, reverse=True, cones=True)
    lot.bay((24.2, -4), 0, 4.6, parked="out")
    lot.bay((35.8, -4), 0, 4.6, parked="out")
    lot.row((42, -4), 0, 4.5, 2)
    lot.coins([(2, -32), (-2, -14)], amount=50)
    lot.forward([(0, -44), (2, -32), (-2, -14), (0, -2), (0, 10)] +
                p2.arc((11, 13), 11, -90, 0)[1:] + [(46, 24)], then="stop",
                slow=[(0, -32), (0, 10)])
    lot.reverse([(46, 24), (44, 24)] + p2.arc((44, 10), 14, 0, -90) +
                lot.into_bay((30, -4), 0, True)[1:])
    return lot, "Steer through the gates, then reverse round the corner into the tightest bay of all."


LEVELS = [level_1, level_2, level_3, level_4, level_5, level_6, level_7, level_8, level_9,
          level_10, level_11, level_12, level_13, level_14, level_15]
