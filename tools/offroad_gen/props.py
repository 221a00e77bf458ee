"""Props of the parking lots and the stunt course, written as prefabs under
content/prefabs/offroad/. A prop's origin sits on what it stands on (y = 0)."""
from city_gen import env
from city_gen.scene import box, mat, obj, shape, trigger, unlit, write_json

OFFROAD = "prefabs/offroad/"
CONE_ORANGE = (1.0, 0.42, 0.05)
WHITE = (0.97, 0.97, 0.95)
RED = (0.86, 0.1, 0.1)
YELLOW = (1.0, 0.82, 0.1)
DARK = (0.12, 0.12, 0.14)


def fail_zone(size, center):
    """A volume the bus must not touch: its entry fails the level (tag "isfailed")."""
    return obj("FailZone", center, tag="isfailed", components=[trigger(size)])


def cone():
    """A traffic cone with a reflective band; touching it fails the level."""
    return obj("Cone", children=[
        shape("Base", (0, 0.03, 0), {"shape": "box", "size": [0.62, 0.06, 0.62]}, mat(CONE_ORANGE)),
        shape("Body", (0, 0.42, 0), env.cone(0.26, 0.78, 10), mat(CONE_ORANGE)),
        shape("Band", (0, 0.46, 0), env.cylinder(0.2, 0.12, 10), mat(WHITE)),
        fail_zone((0.7, 1.2, 0.7), (0, 0.6, 0)),
    ])


def barrier():
    """A 3 m red and white striped barrier on two feet; touching it fails the level."""
    stripes = [box("Stripe%d" % i, (-1.25 + i * 0.5, 0.85, 0), (0.5, 0.3, 0.12),
                   mat(RED if i % 2 == 0 else WHITE)) for i in range(6)]
    feet = [box("Foot%d" % i, (x, 0.35, 0), (0.12, 0.7, 0.12), mat(DARK))
            for i, x in enumerate((-1.2, 1.2))]
    soles = [box("Sole%d" % i, (x, 0.04, 0), (0.18, 0.08, 0.9), mat(DARK))
             for i, x in enumerate((-1.2, 1.2))]
    return obj("Barrier", children=stripes + feet + soles +
               [fail_zone((3.1, 1.4, 0.5), (0, 0.7, 0))])


def bollard():
    """A yellow post at the lot's edge; solid, it stops the bus without failing the level."""
    return obj("Bollard", components=[{"type": "BoxCollider", "center": [0, 0.5, 0],
                                       "size": [0.3, 1.0, 0.3]}], children=[
        shape("Post", (0, 0.5, 0), env.cylinder(0.15, 1.0, 10), mat(YELLOW)),
        shape("Cap", (0, 1.02, 0), env.cylinder(0.16, 0.06, 10), mat(DARK)),
    ])


def booth():
    """The attendant's booth by the lot's gate."""
    return obj("Booth", components=[{"type": "BoxCollider", "center": [0, 1.4, 0],
                                     "size": [2.4, 2.8, 2.4]}], children=[
        box("Walls", (0, 1.1, 0), (2.4, 2.2, 2.4), mat((0.2, 0.45, 0.85))),
        box("Window", (0, 1.5, 1.21), (1.8, 0.8, 0.02), mat((0.55, 0.8, 0.95))),
        box("Roof", (0, 2.35, 0), (2.8, 0.3, 2.8), mat(WHITE)),
        box("Sign", (0, 2.75, 0), (1.6, 0.5, 0.1), unlit(YELLOW)),
    ])


def goal_sign():
    """The blue parking sign at the head of the bay the bus must park in."""
    return obj("ParkingSign", children=[
        shape("Pole", (0, 1.6, 0), env.cylinder(0.06, 3.2, 8), mat((0.6, 0.62, 0.66))),
        box("Board", (0, 3.3, 0), (1.1, 1.1, 0.08), unlit((0.1, 0.35, 0.9))),
        box("LetterStem", (-0.18, 3.3, 0.05), (0.16, 0.8, 0.02), unlit(WHITE)),
        box("LetterBowlTop", (0.02, 3.62, 0.05), (0.4, 0.16, 0.02), unlit(WHITE)),
        box("LetterBowlMid", (0.02, 3.3, 0.05), (0.4, 0.16, 0.02), unlit(WHITE)),
        box("LetterBowlSide", (0.2, 3.46, 0.05), (0.16, 0.48, 0.02), unlit(WHITE)),
    ])


def write_all():
    for name, build in (("cone", cone), ("barrier", barrier), ("bollard", bollard),
                        ("booth", booth), ("parking_sign", goal_sign)):
        write_json(OFFROAD + name + ".json", build())
