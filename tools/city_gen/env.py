"""Environment prefabs of the city: buildings, trees, hedges, street furniture, the
bus stop, the fuel point, the depot gate and the route markers.

Frames: a prefab's origin sits on the ground (y = 0). Roadside prefabs (the stop,
the fuel point, the sign) stand on a kerb running along +Z at x = 0, with the road
at x < 0 (the bus lane centre at x = -3, traffic going +Z) and the pavement
(0.15 m high) at x > 0. The depot gate spans a road centred on x = 0."""
import math

from . import textures
from .scene import (box, box_mesh, glass, instance, mat, obj, renderer, shape, trigger, unlit,
                    vec, write_json)

ENV = "prefabs/env/"
KERB = 0.15  # pavement height

STONE = (0.78, 0.77, 0.74)
METAL = (0.32, 0.34, 0.38)
WHITE = (0.95, 0.95, 0.93)
TRUNK = (0.42, 0.28, 0.18)
WOOD = (0.62, 0.42, 0.24)
ROUTE_GREEN = (0.2, 1.0, 0.45)
FUEL_ORANGE = (1.0, 0.55, 0.1)
END_BLUE = (0.25, 0.6, 1.0)
SHELTER_BLUE = (0.1, 0.38, 0.78)

# Buildings: footprint, floors and the look of their facades. The facade picture
# covers each side of the body, so its columns are the window bays of a side.
BUILDINGS = {
    "apartment": dict(width=14, depth=12, floors=5, columns=4, ground="shop", style="punched",
                      ground_h=4.2, floor_h=3.1, roof="flat"),
    "office": dict(width=16, depth=16, floors=11, columns=5, ground="lobby", style="bands",
                   ground_h=4.6, floor_h=3.4, roof="flat"),
    "tower": dict(width=14, depth=14, floors=8, columns=4, ground="plain", style="grid",
                  ground_h=3.4, floor_h=3.2, roof="flat"),
    "shop": dict(width=12, depth=10, floors=2, columns=3, ground="shop", style="punched",
                 ground_h=4.2, floor_h=3.1, roof="flat"),
    "brick": dict(width=18, depth=12, floors=4, columns=5, ground="shop", style="brick",
                  ground_h=4.2, floor_h=3.1, roof="flat"),
    "house": dict(width=9, depth=8, floors=2, columns=3, ground="plain", style="house",
                  ground_h=3.0, floor_h=2.9, roof="gable"),
    "small_office": dict(width=12, depth=12, floors=4, columns=3, ground="lobby", style="bands",
                         ground_h=4.2, floor_h=3.3, roof="flat"),
}

# Wall and accent (awning) colours of each building's facade variants.
PALETTES = {
    "apartment": [((0.95, 0.88, 0.74), (0.85, 0.2, 0.2)), ((0.86, 0.58, 0.45), (0.15, 0.5, 0.3)),
                  ((0.70, 0.80, 0.88), (0.9, 0.55, 0.1))],
    "office": [((0.85, 0.87, 0.90), (0.2, 0.4, 0.7)), ((0.62, 0.66, 0.72), (0.2, 0.4, 0.7)),
               ((0.90, 0.84, 0.72), (0.2, 0.4, 0.7))],
    "tower": [((0.93, 0.93, 0.90), (0.2, 0.4, 0.7)), ((0.95, 0.78, 0.66), (0.2, 0.4, 0.7)),
              ((0.74, 0.86, 0.80), (0.2, 0.4, 0.7))],
    "shop": [((0.98, 0.80, 0.55), (0.1, 0.45, 0.75)), ((0.78, 0.90, 0.78), (0.85, 0.2, 0.25)),
             ((0.95, 0.72, 0.70), (0.2, 0.55, 0.3))],
    "brick": [((0.70, 0.34, 0.26), (0.12, 0.35, 0.2)), ((0.60, 0.30, 0.24), (0.75, 0.6, 0.1)),
              ((0.76, 0.48, 0.34), (0.2, 0.3, 0.6))],
    "house": [((0.97, 0.93, 0.82), (0.3, 0.3, 0.3)), ((0.80, 0.88, 0.95), (0.3, 0.3, 0.3)),
              ((0.98, 0.85, 0.70), (0.3, 0.3, 0.3))],
    "small_office": [((0.80, 0.84, 0.88), (0.2, 0.4, 0.7)), ((0.92, 0.90, 0.86), (0.2, 0.4, 0.7)),
                     ((0.68, 0.74, 0.70), (0.2, 0.4, 0.7))],
}

ROOF_COLOURS = {"flat": (0.56, 0.56, 0.58), "gable": (0.66, 0.30, 0.22)}


def building_height(kind):
    s = BUILDINGS[kind]
    return s["ground_h"] + (s["floors"] - 1) * s["floor_h"] + 0.6


def facade_material(kind, variant):
    s = BUILDINGS[kind]
    wall, accent = PALETTES[kind][variant]
    name = textures.facade("facade_%s_%d" % (kind, variant), s, wall, accent)
    return mat((1, 1, 1), texture=name)


def building_prefab(kind):
    s = BUILDINGS[kind]
    w, d, h = s["width"], s["depth"], building_height(kind)
    parts = [obj("Body", (0, h / 2, 0), id="body",
                 components=[renderer(box_mesh((w, h, d)), facade_material(kind, 0))])]
    roof = mat(ROOF_COLOURS[s["roof"]])
    if s["roof"] == "gable":
        side = (d + 0.8) / math.sqrt(2)
        parts.append(box("Roof", (0, h, 0), (w + 0.6, side, side), roof, rotation=(45, 0, 0)))
        parts.append(box("Chimney", (w * 0.28, h + d * 0.45, d * 0.12), (0.7, 1.6, 0.7),
                         mat((0.55, 0.3, 0.25))))
    else:
        parts.append(box("Roof", (0, h + 0.18, 0), (w + 0.3, 0.36, d + 0.3), roof))
        parts.append(box("RoofUnit", (-w * 0.2, h + 0.95, -d * 0.15), (w * 0.3, 1.2, d * 0.25),
                         mat((0.72, 0.73, 0.75))))
        if h > 15:
            parts.append(shape("WaterTank", (w * 0.22, h + 1.5, d * 0.2),
                               {"shape": "cylinder", "radius": 1.1, "height": 2.4, "segments": 10},
                               mat((0.52, 0.42, 0.34))))
    return obj("Building_" + kind, components=[
        {"type": "BoxCollider", "center": vec((0, h / 2, 0)), "size": vec((w, h, d))}],
        children=parts)


def cone(r, h, seg=7):
    return {"shape": "cone", "radius": r, "height": h, "segments": seg}


def cylinder(r, h, seg=8):
    return {"shape": "cylinder", "radius": r, "height": h, "segments": seg}


def tree_cone():
    return obj("ConeTree", components=[
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [0.5, 3, 0.5]}], children=[
        shape("Trunk", (0, 0.9, 0), cylinder(0.2, 1.8, 6), mat(TRUNK)),
        shape("Crown", (0, 1.3, 0), cone(1.7, 3.0), mat((0.22, 0.55, 0.25)), id="crown"),
        shape("Top", (0, 3.2, 0), cone(1.2, 2.4), mat((0.30, 0.63, 0.29)), id="top"),
    ])


def tree_pine():
    return obj("PineTree", components=[
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [0.5, 3, 0.5]}], children=[
        shape("Trunk", (0, 1.0, 0), cylinder(0.22, 2.0, 6), mat(TRUNK)),
        shape("Low", (0, 1.4, 0), cone(1.9, 2.8, 8), mat((0.14, 0.42, 0.26))),
        shape("Mid", (0, 3.0, 0), cone(1.5, 2.6, 8), mat((0.17, 0.47, 0.28))),
        shape("High", (0, 4.6, 0), cone(1.0, 2.4, 8), mat((0.2, 0.52, 0.3))),
    ])


def tree_round():
    return obj("RoundTree", components=[
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [0.5, 3, 0.5]}], children=[
        shape("Trunk", (0, 1.2, 0), cylinder(0.2, 2.4, 6), mat(TRUNK)),
        shape("Crown", (0, 3.6, 0), {"shape": "sphere", "radius": 1.9, "rings": 5, "segments": 8},
              mat((0.35, 0.62, 0.25)), scale=(1, 0.9, 1)),
    ])


def hedge():
    return obj("Hedge", components=[
        {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [3, 1.2, 1.2]}], children=[
        shape("Bush", (0, 0.6, 0), {"shape": "sphere", "radius": 0.5, "rings": 6, "segments": 10},
              mat((0.2, 0.46, 0.2)), scale=(3.2, 1.3, 1.3)),
    ])


def street_light():
    """A lamp post whose arm reaches over the road (-X)."""
    return obj("StreetLight", components=[
        {"type": "BoxCollider", "center": [0, 3.5, 0], "size": [0.3, 7, 0.3]}], children=[
        shape("Base", (0, 0.3, 0), cylinder(0.2, 0.6, 8), mat((0.25, 0.27, 0.3))),
        shape("Pole", (0, 3.6, 0), cylinder(0.09, 7.2, 8), mat(METAL)),
        box("Arm", (-0.9, 7.1, 0), (1.9, 0.12, 0.12), mat(METAL)),
        box("Head", (-1.75, 7.0, 0), (0.9, 0.2, 0.42), mat((0.22, 0.24, 0.27))),
        box("Lamp", (-1.75, 6.88, 0), (0.7, 0.06, 0.3), unlit((1.0, 0.96, 0.82))),
    ])


def unit_block(name, colour, texture=None, walkable=False):
    """A 1 m cube with a collider, scaled by its instance into kerbs and pavements;
    passengers find their way over the walkable ones."""
    comps = [renderer(box_mesh((1, 1, 1)), mat(colour, texture=texture)),
             {"type": "BoxCollider", "size": [1, 1, 1]}]
    if walkable:
        comps.append({"type": "NavWalkable"})
    return obj(name, components=comps)


def bench():
    return obj("Bench", children=[
        box("Seat", (0, 0.47, 0), (0.5, 0.08, 2.4), mat(WOOD)),
        box("Back", (0.24, 0.78, 0), (0.06, 0.42, 2.4), mat(WOOD)),
        box("LegA", (0, 0.22, -1.0), (0.45, 0.44, 0.08), mat(METAL)),
        box("LegB", (0, 0.22, 1.0), (0.45, 0.44, 0.08), mat(METAL)),
    ])


def route_marker(colour, icon):
    """The beacon over the next place to drive to: a spinning arrow above a glowing
    bay, and (high above, seen only from the minimap camera) its round icon."""
    return obj("RouteMarker", children=[
        obj("Spin", (0, 7.8, 0), components=[{"type": "Rotate"}], children=[
            shape("Arrow", (0, 0.9, 0), cone(1.0, 1.8, 4), unlit(colour), rotation=(180, 0, 0),
                  id="arrow")]),
        shape("Column", (0, 3.0, 0), cylinder(2.6, 6.0, 16), glass(colour, 0.12), id="column"),
        box("Bay", (0, 0.07, 0), (6.0, 0.04, 13.0), glass(colour, 0.35), id="bay"),
        shape("MapIcon", (0, 40, 0), {"shape": "plane", "size": [22, 22]},
              mat((1, 1, 1, 1), texture=textures.icons()[icon], shader="Transparent/Diffuse"),
              id="map_icon"),
    ])


def fade_view(caption):
    """What the player sees while passengers get on or off: the view dims and a caption shows."""
    stretch = {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
               "anchored_position": [0, 0], "size_delta": [0, 0]}
    return obj("Fade", id="fade", active=False, components=[
        {"type": "Canvas", "reference_resolution": [1280, 720], "sort_order": 5}], children=[
        obj("Shade", components=[stretch, {"type": "Image", "colour": [0.02, 0.03, 0.08, 0.82],
                                           "raycast_target": False}]),
        obj("Caption", components=[
            {"type": "RectTransform", "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5],
             "anchored_position": [0, 0], "size_delta": [900, 80]},
            {"type": "Text", "text": caption, "font_size": 44, "bold": True,
             "alignment": "middle_center", "colour": [1, 1, 1, 1]}]),
    ])


SHIRTS = [(0.85, 0.25, 0.25), (0.2, 0.45, 0.85), (0.95, 0.75, 0.2), (0.3, 0.65, 0.35),
          (0.6, 0.3, 0.7), (0.95, 0.5, 0.2)]
SKIN = [(0.96, 0.80, 0.66), (0.80, 0.60, 0.45), (0.55, 0.38, 0.26)]


TROUSERS = [(0.18, 0.2, 0.3), (0.3, 0.25, 0.2), (0.35, 0.36, 0.4)]


def limb(name, pivot, length, width, colour, hand=None):
    """An arm or a leg hanging from its pivot (shoulder or hip), which RunCycle swings."""
    parts = [box("Limb", (0, -length / 2, 0), (width, length, width * 1.1), mat(colour))]
    if hand:
        parts.append(shape("Hand", (0, -length - 0.04, 0),
                           {"shape": "sphere", "radius": 0.055, "rings": 4, "segments": 6},
                           mat(hand)))
    return obj(name, pivot, children=parts)


def person(name, position, index, walking_to=None, tag=None, id=None, components=None,
           extra=None, part_ids=False):
    """A low-poly passenger standing on its feet (the origin): body, head, arms and
    legs that swing as it moves. Waiting ones walk to `walking_to` when a stop lets them."""
    comps = list(components or [])
    if walking_to:
        comps += [{"type": "Animation", "clip": "walk", "enabled": False},
                  {"type": "Passengers", "des": walking_to, "enabled": False}]
    comps.append({"type": "RunCycle"})
    shirt = SHIRTS[index % len(SHIRTS)]
    skin = SKIN[index % len(SKIN)]
    trousers = TROUSERS[index % len(TROUSERS)]
    return obj(name, position, id=id, tag=tag, components=comps, children=[
        box("Body", (0, 1.17, 0), (0.42, 0.62, 0.24), mat(shirt), id=part_ids and "body"),
        box("Hips", (0, 0.9, 0), (0.38, 0.14, 0.22), mat(trousers)),
        shape("Head", (0, 1.65, 0), {"shape": "sphere", "radius": 0.15, "rings": 5,
                                     "segments": 8}, mat(skin), id=part_ids and "head"),
        shape("Hair", (0, 1.72, -0.02), {"shape": "sphere", "radius": 0.14, "rings": 4,
                                         "segments": 8}, mat((0.15, 0.1, 0.06))),
        limb("LegL", (-0.1, 0.86, 0), 0.84, 0.15, trousers),
        limb("LegR", (0.1, 0.86, 0), 0.84, 0.15, trousers),
        limb("ArmL", (-0.27, 1.44, 0), 0.6, 0.1, shirt, hand=skin),
        limb("ArmR", (0.27, 1.44, 0), 0.6, 0.1, shirt, hand=skin),
    ] + list(extra or []))


def walker():
    """A passenger who runs over the pavement to the stop zone of the current stop,
    around the shelter and whatever else stands there, showing the rest of its way
    on the ground and a ring where it is going; when the bus stands there with its doors
    open, it runs to the nearest door and gets on."""
    ring = obj("Goal", id="goal", active=False, children=[
        shape("Ring", (0, 0.03, 0), {"shape": "cylinder", "radius": 0.45, "height": 0.04,
                                     "segments": 16}, glass(ROUTE_GREEN, 0.6)),
        shape("Pin", (0, 1.2, 0), cone(0.2, 0.45, 6), unlit(ROUTE_GREEN), rotation=(180, 0, 0)),
    ])
    runner = person("Person", (0, 0, 0), 0, id="person", components=[
        {"type": "NavMeshAgent", "speed": 2.6, "stopping_distance": 0.6},
        {"type": "Animator", "states": ["idle", "run"], "transitions": [
            {"from": "idle", "to": "run", "when": "isrun", "is": True},
            {"from": "run", "to": "idle", "when": "isrun", "is": False}]},
        {"type": "playercontoller", "mylineRender": "path", "Clickmarkobject": "goal",
         "visualobject": "visual"},
        {"type": "StartEvents", "on_start": [
            {"target": "person", "component": "playercontoller", "method": "ClickToMove"}]},
        {"type": "Boarding", "group": "walker"},
    ], extra=[ring], part_ids=True)
    return obj("Walker", id="walker", children=[
        runner,
        obj("Visual", id="visual"),
        obj("Path", id="path", components=[
            {"type": "LineRenderer", "width": 0.16, "color": vec(ROUTE_GREEN + (0.8,))}]),
    ])


# Walkers of a stop: where each starts on the pavement along the kerb (the
# shelter's walls stand between them and the stand zone, so they go round into
# its open front) and how far from the stop zone each stops.
STOP_WALKERS = [((1.8, -8.0), 0.5), ((2.2, 8.5), 1.0), ((2.6, -6.0), 1.5)]


def stop_walker(i, start, stopping):
    look = SHIRTS[(i + 3) % len(SHIRTS)], SKIN[(i + 1) % len(SKIN)]
    return instance(ENV + "walker.json", (start[0], KERB, start[1]), name="Walker%d" % i,
                    overrides={"person": {"components": {"NavMeshAgent": {
                        "stopping_distance": stopping}}},
                        "body": {"components": {"MeshRenderer": {
                            "materials": [mat(look[0])]}}},
                        "head": {"components": {"MeshRenderer": {
                            "materials": [mat(look[1])]}}}})


def stop_platform():
    """The stop's own paved platform, a little above the pavement, that its passengers
    walk on: a stop placed where there is no pavement (a country road) still stands on
    walkable ground."""
    top = KERB + 0.02
    size = (4.0, top, 17.5)  # within the strip a street generator keeps clear (z -8.5..9)
    return obj("Platform", (size[0] / 2, top / 2, 0.25), components=[
        renderer(box_mesh(size), mat((0.78, 0.77, 0.74))),
        {"type": "BoxCollider", "size": vec(size)}, {"type": "NavWalkable"}])


def bus_stop():
    """A stop at the kerb: the trigger that starts the stop, the fade view, and, shown
    while it is the stop to drive to (its marker group), the route marker, the stand
    zone whose dwell fills while the bus waits, the waiting passengers who walk to the
    front door, the passengers who run to the stand and get on, and one who gets off; a shelter, a sign, a bench and a
    bin; the platform they stand on and the navigation mesh over it."""
    y = KERB
    waiting = [person("Passenger%d" % i, p, i + 1, walking_to="door", tag="station1")
               for i, p in enumerate([(1.5, y, -1.6), (2.3, y, 0.4), (1.2, y, 1.9)])]
    waiting += [stop_walker(i, start, stopping)
                for i, (start, stopping) in enumerate(STOP_WALKERS)]
    shelter = obj("Shelter", children=[
        shape("PostA", (1.0, y + 1.3, -3.0), cylinder(0.06, 2.6, 6), mat(METAL)),
        shape("PostB", (1.0, y + 1.3, 3.0), cylinder(0.06, 2.6, 6), mat(METAL)),
        shape("PostC", (3.4, y + 1.3, -3.0), cylinder(0.06, 2.6, 6), mat(METAL)),
        shape("PostD", (3.4, y + 1.3, 3.0), cylinder(0.06, 2.6, 6), mat(METAL)),
        box("Fascia", (2.2, y + 2.62, 0), (2.9, 0.3, 6.6), mat(SHELTER_BLUE)),
        box("Roof", (2.2, y + 2.83, 0), (3.0, 0.12, 6.7), mat(WHITE)),
        box("BackGlass", (3.4, y + 1.35, 0), (0.05, 2.2, 5.9), glass((0.75, 0.88, 0.95), 0.35),
            collider=True),
        box("SideGlass", (2.2, y + 1.35, 3.0), (2.3, 2.2, 0.05), glass((0.75, 0.88, 0.95), 0.35),
            collider=True),
        box("Advert", (2.2, y + 1.35, -3.0), (2.3, 2.2, 0.12),
            mat((1, 1, 1), texture=textures.poster()), collider=True),
        instance(ENV + "bench.json", (2.9, y, 0.2)),
        shape("Bin", (0.7, y + 0.4, 4.4), cylinder(0.25, 0.8, 10), mat((0.2, 0.5, 0.3))),
    ])
    sign_icon = mat((1, 1, 1, 1), texture=textures.icons()["stop"], shader="Transparent/Diffuse")
    sign = obj("Sign", (0.45, y, -4.2), children=[
        shape("Pole", (0, 1.5, 0), cylinder(0.05, 3.0, 6), mat(METAL)),
        shape("Front", (0, 2.95, -0.03), {"shape": "quad", "size": [0.9, 0.9]}, sign_icon),
        shape("Back", (0, 2.95, 0.03), {"shape": "quad", "size": [0.9, 0.9]}, sign_icon,
              rotation=(0, 180, 0)),
        box("Timetable", (0, 1.7, 0), (0.06, 0.7, 0.45), mat((0.95, 0.95, 0.9))),
    ])
    # Only the current stop's stand is active, so its walkers find it as the stand.
    current = obj("Marker", id="marker", children=[
        instance(ENV + "route_marker.json", (-3, 0, 0), id="beacon", name="Beacon"),
        # On the road surface: the runners' destination marker goes to this point.
        obj("Stand", (-3, 0, 0), id="stand", tag="stand", components=[
            trigger((7, 4, 14), center=(0, 2, 0)), {"type": "MapMarker", "icon": "stand"}]),
        obj("Waiting", id="waiting", children=waiting),
        alighting(),
    ])
    return obj("BusStop", children=[
        obj("Trigger", (-3, 2, 6.5), id="trigger", components=[
            trigger((7, 4, 3)),
            {"type": "MapMarker", "icon": "stop", "color": vec(ROUTE_GREEN + (1,))},
            {"type": "pick_drop_point", "StandPasengers": "waiting", "fadecamera": "fade",
             "currentpoint": "marker", "nextpoint": None, "drop_": True, "garage_level": False,
             "change_rotation": False, "new_position": None},
            # The bus that pulls in opens its doors; they close again by themselves.
            {"type": "TriggerMessage", "tag": "Player", "on_enter": "AnimPLay"}]),
        obj("Door", (-0.3, y, 3.6), id="door"),
        fade_view("Passengers boarding"),
        current,
        shelter,
        sign,
        box("KerbPaint", (-0.25, 0.045, 0), (0.3, 0.02, 16), mat((0.98, 0.82, 0.1))),
        stop_platform(),
        obj("WalkArea", (4.5, 1.5, 0), components=[{"type": "NavMesh", "size": [12, 5, 26],
                                                      "cell_size": 0.2, "agent_radius": 0.25}]),
    ])


def alighting():
    """A passenger who gets off here: aboard until the bus stands at the stop with its
    doors open, then down from the doorway nearest its spot on the pavement and over to
    it, past the bin and clear of the passengers walking to the front door. The route's
    first stop has nobody to get off (its generator switches this off)."""
    rider = person("Rider", (0, 0, 0), 5, id="rider")
    rider["active"] = False
    return obj("Alighting", id="alighting", components=[
        {"type": "Alighting", "rider": "rider", "spot": [2.6, KERB, 7.5]}], children=[rider])


def sound_zone():
    """A sound zone across a 12 m road: the bus driving through it hears a direction
    prompt, and the camera may switch, rise or drop, as each placed zone's flags say."""
    return obj("SoundZone", components=[
        trigger((12, 4, 3), center=(0, 2, 0)),
        {"type": "AudioSource", "play_on_awake": False},
        {"type": "sound_collider", "sounds": ["prompt_forward", "prompt_left", "prompt_right"]}])


def fuel_point():
    """A roadside fuel point: its trigger (tagged "refuelpoint") over the bus lane
    under a canopy, pumps on an island at the kerb, a kiosk and a price board."""
    y = KERB
    pumps = []
    for i, z in enumerate((-3.2, 3.2)):
        pumps += [
            box("Pump%d" % i, (1.3, y + 0.25 + 0.9, z), (0.8, 1.8, 0.65), mat(WHITE)),
            box("PumpTop%d" % i, (1.3, y + 0.25 + 1.95, z), (0.86, 0.3, 0.7), mat(FUEL_ORANGE)),
            box("PumpScreen%d" % i, (0.88, y + 0.25 + 1.35, z), (0.04, 0.35, 0.42),
                unlit((0.3, 0.85, 1.0))),
            shape("Hose%d" % i, (0.86, y + 0.25 + 0.9, z + 0.25), cylinder(0.04, 1.1, 6),
                  mat((0.1, 0.1, 0.1))),
        ]
    fascia = [box("FasciaFront", (-3.2, 7.05, 7.2), (9.9, 0.6, 0.2), mat(FUEL_ORANGE)),
              box("FasciaBack", (-3.2, 7.05, -7.2), (9.9, 0.6, 0.2), mat(FUEL_ORANGE)),
              box("FasciaRoad", (-8.15, 7.05, 0), (0.2, 0.6, 14.6), mat(FUEL_ORANGE)),
              box("FasciaKerb", (1.75, 7.05, 0), (0.2, 0.6, 14.6), mat(FUEL_ORANGE))]
    canopy = obj("Canopy", children=[
        shape("PostA", (1.3, 3.5, -5.2), cylinder(0.28, 7.0, 10), mat(WHITE)),
        shape("PostB", (1.3, 3.5, 5.2), cylinder(0.28, 7.0, 10), mat(WHITE)),
        box("Top", (-3.2, 7.1, 0), (9.7, 0.5, 14.2), mat(WHITE)),
        # The ceiling reads as lit by the canopy's own lamps.
        box("Ceiling", (-3.2, 6.84, 0), (9.6, 0.02, 14.1), unlit((0.86, 0.86, 0.84))),
        box("LightA", (-3.2, 6.82, -3.5), (2.2, 0.03, 0.5), unlit((1, 1, 0.95))),
        box("LightB", (-3.2, 6.82, 3.5), (2.2, 0.03, 0.5), unlit((1, 1, 0.95))),
        box("LightC", (-3.2, 6.82, 0), (2.2, 0.03, 0.5), unlit((1, 1, 0.95))),
        *fascia,
    ])
    kiosk = obj("Kiosk", (9.5, y, 0), children=[
        box("Walls", (0, 1.8, 0), (8, 3.6, 10), mat((0.96, 0.96, 0.94))),
        box("Window", (-4.02, 1.6, 1.0), (0.06, 1.9, 6.0), mat((0.3, 0.42, 0.55))),
        box("Door", (-4.02, 1.2, -3.5), (0.06, 2.3, 1.4), mat((0.25, 0.35, 0.45))),
        box("Band", (0, 3.9, 0), (8.3, 0.6, 10.3), mat(FUEL_ORANGE)),
        box("Roof", (0, 4.25, 0), (8.4, 0.12, 10.4), mat((0.9, 0.9, 0.9))),
    ])
    board = obj("PriceBoard", (3.0, y, -9.0), children=[
        box("Post", (0, 2.0, 0), (0.3, 4.0, 0.3), mat(METAL)),
        box("Board", (0, 4.6, 0), (0.3, 2.4, 1.4), mat((1, 1, 1), texture=textures.fuel_sign()),
            rotation=(0, 90, 0)),
    ])
    marker = instance(ENV + "route_marker.json", (-3, 0, 0), id="marker", name="Marker",
                      active=False, overrides=_marker_colour(FUEL_ORANGE, "fuel"))
    return obj("RoadsideFuelPoint", children=[
        obj("Trigger", (-3, 2, 6.0), id="trigger", tag="refuelpoint", components=[
            trigger((7, 4, 4)),
            {"type": "MapMarker", "icon": "fuel", "color": vec(FUEL_ORANGE + (1,))}]),
        marker,
        canopy,
        box("Island", (1.3, y + 0.125, 0), (1.6, 0.25, 12), mat(STONE)),
        obj("Pumps", children=pumps),
        kiosk,
        board,
        box("Forecourt", (-0.25, 0.045, 0), (0.3, 0.02, 16), mat((0.98, 0.55, 0.1))),
    ])


def _marker_colour(colour, icon):
    return {
        "arrow": {"components": {"MeshRenderer": {"materials": [unlit(colour)]}}},
        "column": {"components": {"MeshRenderer": {"materials": [glass(colour, 0.12)]}}},
        "bay": {"components": {"MeshRenderer": {"materials": [glass(colour, 0.35)]}}},
        "map_icon": {"components": {"MeshRenderer": {"materials": [
            mat((1, 1, 1, 1), texture=textures.icons()[icon], shader="Transparent/Diffuse")]}}},
    }


def parked_bus(colour):
    return obj("ParkedBus", components=[
        {"type": "BoxCollider", "center": [0, 1.6, 0], "size": [2.55, 3.2, 12]}], children=[
        box("Body", (0, 1.25, 0), (2.55, 1.9, 12), mat(colour)),
        box("Windows", (0, 2.45, 0.2), (2.58, 1.0, 11.2), mat((0.2, 0.28, 0.38))),
        box("Roof", (0, 3.05, 0), (2.5, 0.25, 11.9), mat(WHITE)),
        shape("WheelFront", (0, 0.5, 4.0), {"shape": "wheel", "radius": 0.5, "width": 2.3,
                                            "segments": 10}, mat((0.1, 0.1, 0.1))),
        shape("WheelRear", (0, 0.5, -3.6), {"shape": "wheel", "radius": 0.5, "width": 2.3,
                                            "segments": 10}, mat((0.1, 0.1, 0.1))),
    ])


def depot_gate():
    """The end of the route: the bus depot's gate across the road, with its trigger in
    front (the end point), the passengers who get off, a yard with parked buses and
    the depot hall."""
    fence = []
    for side in (-1, 1):
        fence += [
            box("Wall%d" % side, (side * 18.9, 0.4, 10), (21, 0.8, 0.4), mat((0.62, 0.32, 0.26)),
                collider=True),
            box("Mesh%d" % side, (side * 18.9, 1.6, 10), (21, 1.6, 0.06),
                glass((0.15, 0.3, 0.2), 0.55)),
            box("Rail%d" % side, (side * 18.9, 2.42, 10), (21, 0.08, 0.12), mat(METAL)),
        ]
    arrivals = [person("Arrival%d" % i, (7.6 + 0.6 * i, KERB, -2.5 + 2.2 * i), i + 3)
                for i in range(3)]
    yard = obj("Yard", children=[
        shape("Ground", (0, 0.03, 33), {"shape": "plane", "size": [44, 46]},
              mat((0.75, 0.75, 0.75), texture="asphalt", tiling=(4, 4))),
        *[box("BayLine%d" % i, (-13 + 6.5 * i, 0.05, 26), (0.2, 0.02, 14), mat(WHITE))
          for i in range(5)],
        *[instance(ENV + "parked_bus.json", (-9.75 + 6.5 * i, 0, 26), id="parked%d" % i,
                   overrides={"Body": {"components": {"MeshRenderer": {"materials": [mat(c)]}}}})
          for i, c in enumerate([(0.13, 0.42, 0.78), (0.85, 0.2, 0.15), (0.98, 0.75, 0.1)])],
        box("Hall", (0, 5, 49), (40, 10, 10), mat((0.82, 0.82, 0.8)), collider=True),
        box("HallRoof", (0, 10.3, 49), (41, 0.6, 11), mat((0.45, 0.47, 0.5))),
        *[box("HallDoor%d" % i, (-12 + 8 * i, 3.2, 43.96), (6, 6.4, 0.1), mat((0.35, 0.38, 0.42)))
          for i in range(4)],
        box("HallBand", (0, 8.2, 43.9), (40.2, 1.2, 0.2), mat(SHELTER_BLUE)),
    ])
    marker = instance(ENV + "route_marker.json", (3, 0, 0), id="marker", name="Marker",
                      active=False, overrides=_marker_colour(END_BLUE, "end"))
    return obj("DepotGate", children=[
        obj("Trigger", (0, 2, 2.0), id="trigger", components=[
            trigger((12, 4, 3)),
            {"type": "end_point", "pasngerdrop": "arrivals", "fadecamera": "fade"},
            {"type": "MapMarker", "icon": "end", "color": vec(END_BLUE + (1,))}]),
        obj("Arrivals", id="arrivals", active=False, children=arrivals),
        fade_view("Passengers getting off"),
        marker,
        box("PillarL", (-7.4, 3.6, 10), (1.2, 7.2, 1.2), mat((0.62, 0.32, 0.26)), collider=True),
        box("PillarR", (7.4, 3.6, 10), (1.2, 7.2, 1.2), mat((0.62, 0.32, 0.26)), collider=True),
        box("Beam", (0, 8.1, 10), (16, 2.2, 0.9), mat(SHELTER_BLUE)),
        shape("Board", (0, 8.1, 9.5), {"shape": "quad", "size": [11, 2.0]},
              mat((1, 1, 1), texture=textures.depot_sign())),
        box("BarrierPost", (6.2, 0.6, 9.0), (0.4, 1.2, 0.4), mat((0.95, 0.8, 0.1))),
        box("Boom", (6.2, 3.9, 9.0), (0.16, 5.6, 0.16), mat((0.9, 0.15, 0.15))),
        obj("Fence", children=fence),
        yard,
    ])


def direction_sign():
    """A blue board on a post at the kerb, over the pavement, facing the traffic, with an
    arrow showing the way (right by default; turn the "Arrow" about Z for another way)."""
    yellow = unlit((1.0, 0.86, 0.12))
    return obj("DirectionSign", components=[
        {"type": "BoxCollider", "center": [0, 2, 0], "size": [0.3, 4, 0.3]}], children=[
        shape("Pole", (0, 2.2, 0), cylinder(0.08, 4.4, 6), mat(METAL)),
        box("Board", (1.2, 4.2, 0.05), (3.4, 1.8, 0.1), mat(SHELTER_BLUE)),
        obj("Arrow", (1.2, 4.2, -0.03), id="arrow", children=[
            box("Shaft", (-0.35, 0, 0), (1.7, 0.36, 0.04), yellow),
            box("HeadUp", (0.55, 0.28, 0), (0.95, 0.34, 0.04), yellow, rotation=(0, 0, -40)),
            box("HeadDown", (0.55, -0.28, 0), (0.95, 0.34, 0.04), yellow, rotation=(0, 0, 40)),
        ]),
    ])


def car():
    return obj("Car", components=[
        {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.8, 1.5, 4.2]}], children=[
        box("Body", (0, 0.62, 0), (1.8, 0.66, 4.2), mat((0.8, 0.15, 0.15)), id="body"),
        box("Cabin", (0, 1.22, -0.25), (1.6, 0.56, 2.2), mat((0.2, 0.26, 0.34))),
        shape("WheelsFront", (0, 0.33, 1.35), {"shape": "wheel", "radius": 0.33, "width": 1.7,
                                               "segments": 10}, mat((0.08, 0.08, 0.08))),
        shape("WheelsRear", (0, 0.33, -1.35), {"shape": "wheel", "radius": 0.33, "width": 1.7,
                                               "segments": 10}, mat((0.08, 0.08, 0.08))),
    ])


def traffic_car():
    """A car of the town's traffic (tagged "car1"), waiting at a junction: a solid body
    the bus must not drive into, and four wheels that spin until a hold zone stills them."""
    tyre = {"shape": "wheel", "radius": 0.33, "width": 0.24, "segments": 10}
    wheels = [obj("Wheel%d" % i, (x, 0.33, z), components=[
                  renderer(tyre, mat((0.08, 0.08, 0.08))), {"type": "WheelRotation"}])
              for i, (x, z) in enumerate(((-0.8, 1.35), (0.8, 1.35), (-0.8, -1.35), (0.8, -1.35)))]
    return obj("TrafficCar", tag="car1", components=[
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.8, 1.5, 4.2]}], children=[
        box("Body", (0, 0.62, 0), (1.8, 0.66, 4.2), mat((0.8, 0.15, 0.15)), id="body"),
        box("Cabin", (0, 1.22, -0.25), (1.6, 0.56, 2.2), mat((0.2, 0.26, 0.34))),
        box("Lights", (0, 0.7, 2.11), (1.5, 0.14, 0.02), unlit((1.0, 0.95, 0.8))),
        box("RearLights", (0, 0.7, -2.11), (1.5, 0.14, 0.02), unlit((0.9, 0.1, 0.1))),
    ] + wheels)


def fountain():
    return obj("Fountain", components=[
        {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [6, 0.8, 6]}], children=[
        shape("Basin", (0, 0.35, 0), cylinder(3.0, 0.7, 16), mat(STONE)),
        shape("Water", (0, 0.66, 0), cylinder(2.75, 0.06, 16), mat((0.3, 0.55, 0.8))),
        shape("Column", (0, 1.3, 0), cylinder(0.3, 1.6, 10), mat(STONE)),
        shape("Bowl", (0, 2.1, 0), cylinder(1.0, 0.25, 12), mat(STONE)),
        shape("Spray", (0, 2.6, 0), {"shape": "sphere", "radius": 0.45, "rings": 5, "segments": 8},
              glass((0.7, 0.85, 1.0), 0.6)),
    ])


PAINT_PURPLE = (0.7, 0.3, 0.95)


def paint_garage():
    """A paint booth over the bus lane at the kerb: shown while the garage is the place to
    drive to (its marker group), the stop trigger of a garage stop (the bus is held there
    and the paint panel opens once the stand's dwell is full), the stand zone and the
    route marker; and the booth itself with its spray heads, a striped fascia and an
    up-and-over door that swings up under the roof when its animator starts (a sound zone
    on the way in starts it). Placed like the bus stop: kerb along +Z, the lane at x = -3."""
    stripes = [(0.9, 0.2, 0.2), (0.98, 0.78, 0.1), (0.15, 0.45, 0.9), (0.3, 0.75, 0.35)]
    booth = obj("Booth", children=[
        *[box("Post%d" % i, (x, 3.0, z), (0.4, 6.0, 0.4), mat(METAL), collider=True)
          for i, (x, z) in enumerate([(-7.6, -8), (-7.6, 8), (1.4, -8), (1.4, 8)])],
        box("Roof", (-3.1, 6.2, 0), (9.8, 0.4, 17), mat(WHITE)),
        box("BackWall", (1.6, 3.0, 0), (0.15, 6.0, 16), glass((0.85, 0.85, 0.95), 0.55)),
        *[box("Fascia%d" % i, (-3.1, 5.55 - 0.3 * i, -8.55), (9.8, 0.3, 0.12), mat(c))
          for i, c in enumerate(stripes)],
        *[shape("Nozzle%d" % i, (-3 + dx, 5.6, dz), cylinder(0.18, 0.8, 8), mat(METAL))
          for i, (dx, dz) in enumerate([(-1.6, -4), (1.6, -4), (-1.6, 4), (1.6, 4)])],
        box("Floor", (-3.1, 0.03, 0), (9.0, 0.02, 16), mat((0.78, 0.74, 0.82))),
        box("KerbPaint", (-0.25, 0.045, 0), (0.3, 0.02, 16), mat(PAINT_PURPLE)),
        garage_door(stripes),
    ])
    # The garage stop and its stand zone live in the marker group: before the route
    # reaches the garage, a bus driving through the booth is neither held nor painted.
    marker = obj("Marker", id="marker", children=[
        instance(ENV + "route_marker.json", (-3, 0, 0), id="beacon", name="Beacon",
                 overrides=_marker_colour(PAINT_PURPLE, "stop")),
        obj("Trigger", (-3, 2, 6.5), id="trigger", components=[
            trigger((7, 4, 3)),
            {"type": "MapMarker", "icon": "stop", "color": vec(PAINT_PURPLE + (1,))},
            {"type": "pick_drop_point", "StandPasengers": "waiting", "fadecamera": None,
             "currentpoint": "marker", "nextpoint": None, "drop_": False, "garage_level": True,
             "change_rotation": False, "new_position": None}]),
        # The stand zone is the stop zone itself: a bus cannot fill its dwell before the
        # garage stop has it, which would leave the bus held there with no panel to open.
        obj("Stand", (-3, 2, 6.5), id="stand", tag="stand", components=[
            trigger((7, 4, 3)), {"type": "MapMarker", "icon": "stand"}]),
        obj("Waiting", id="waiting"),
    ])
    return obj("PaintGarage", children=[marker, booth])


def garage_door(stripes):
    """The booth's door across its entrance: shut until its animator starts, then it
    swings up and in to lie under the roof. It has no collider, so a bus never hangs on it."""
    h = 5.5
    slats = [box("Slat%d" % i, (0, -h / 2 + 0.7 + 1.4 * i, -0.06), (8.4, 0.12, 0.02),
                 mat(stripes[i % len(stripes)])) for i in range(4)]
    return obj("Door", (-3.1, h / 2 + 0.3, -8.3), id="door", components=[
        {"type": "Animator", "states": ["shut", "open"], "enabled": False,
         "transitions": [{"from": "shut", "to": "open", "when": "shut", "is": False}]},
        {"type": "AnimatorPose", "state": "open", "position": [-3.1, 5.85, -8.3 + h / 2],
         "rotation": [90, 0, 0], "seconds": 1.6}], children=[
        box("Leaf", (0, 0, 0), (8.6, h, 0.08), mat((0.86, 0.86, 0.88))),
        *slats])


def coin(amount=20):
    """A coin over the road: a spinning gold disc that pays `amount_` when the bus drives
    through it, with a sparkle and a chime."""
    gold = mat((1.0, 0.78, 0.15))
    return obj("Coin", components=[
        trigger((3.0, 3.0, 3.0)),
        {"type": "Coins_pickup", "amount_": amount, "paricles_": "sparkle"},
        {"type": "AudioSource", "clip": "coin", "play_on_awake": False}], children=[
        obj("Spin", components=[{"type": "Rotate"}], children=[
            shape("Disc", (0, 0, 0), cylinder(0.8, 0.16, 16), gold, rotation=(0, 0, 90)),
            shape("Face", (0, 0, 0), cylinder(0.55, 0.2, 16), unlit((1.0, 0.9, 0.35)),
                  rotation=(0, 0, 90))]),
        obj("Sparkle", id="sparkle", active=False, components=[
            {"type": "ParticleEmitter", "kind": "sparkle", "rate": 60, "lifetime": 0.6,
             "speed": 3, "color": [1, 0.9, 0.3, 1], "size": 0.3, "duration": 0.3,
             "looping": False, "play_on_awake": True, "max_particles": 40}]),
    ])


def write_all():
    """Writes every environment prefab; returns the building kinds."""
    for kind in BUILDINGS:
        write_json(ENV + "building_%s.json" % kind, building_prefab(kind))
        for variant in range(len(PALETTES[kind])):
            facade_material(kind, variant)
    write_json(ENV + "tree_cone.json", tree_cone())
    write_json(ENV + "tree_pine.json", tree_pine())
    write_json(ENV + "tree_round.json", tree_round())
    write_json(ENV + "hedge.json", hedge())
    write_json(ENV + "street_light.json", street_light())
    write_json(ENV + "curb.json", unit_block("Curb", (0.86, 0.86, 0.83), walkable=True))
    write_json(ENV + "pavement.json", unit_block("Pavement", (0.70, 0.69, 0.66), walkable=True))
    write_json(ENV + "walker.json", walker())
    write_json(ENV + "lawn.json", unit_block("Lawn", (0.8, 0.95, 0.75), texture="grass"))
    write_json(ENV + "bench.json", bench())
    write_json(ENV + "route_marker.json", route_marker(ROUTE_GREEN, "stop"))
    write_json(ENV + "bus_stop.json", bus_stop())
    write_json(ENV + "fuel_point.json", fuel_point())
    write_json(ENV + "sound_zone.json", sound_zone())
    write_json(ENV + "parked_bus.json", parked_bus((0.13, 0.42, 0.78)))
    write_json(ENV + "depot_gate.json", depot_gate())
    write_json(ENV + "direction_sign.json", direction_sign())
    write_json(ENV + "car.json", car())
    write_json(ENV + "traffic_car.json", traffic_car())
    write_json(ENV + "fountain.json", fountain())
    write_json(ENV + "coin.json", coin())
    write_json(ENV + "paint_garage.json", paint_garage())
    textures.crossing()
    textures.ring()
