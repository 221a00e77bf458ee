#!/usr/bin/env python3
"""Writes the garage's paints and the two big buses:
- content/textures/buses/<bus>_<n>.png: six paints per bus (three plain colours, a stripe
  livery, a two-tone livery and a city livery with a route number), listed in each bus
  prefab's collision_manager "textures" and used by the garage and the paint station;
- content/materials.json: each bus's paint material ("busN_paint"), white, wearing paint 0;
- content/prefabs/bus4.json (articulated city bus: the front section, the bellows and the rear
  section, a body of its own on the joint with its own axle)
  and content/prefabs/bus5.json (double-decker).
The output is the same on every run: python3 tools/gen_buses.py."""
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from city_gen import pngout  # noqa: E402

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"

# Each bus's own colour first, then two more plain colours and the livery colours.
PAINTS = {
    "bus1": {"base": (0.13, 0.42, 0.78), "plain": [(0.85, 0.16, 0.14), (0.16, 0.6, 0.32)],
             "accent": (0.98, 0.78, 0.12), "route": 24},
    "bus2": {"base": (0.72, 0.1, 0.12), "plain": [(0.12, 0.14, 0.2), (0.92, 0.92, 0.9)],
             "accent": (0.95, 0.7, 0.1), "route": 7},
    "bus3": {"base": (1.0, 0.76, 0.05), "plain": [(0.95, 0.45, 0.08), (0.2, 0.5, 0.85)],
             "accent": (0.1, 0.1, 0.12), "route": 12},
    "bus4": {"base": (0.1, 0.62, 0.45), "plain": [(0.55, 0.2, 0.7), (0.85, 0.85, 0.82)],
             "accent": (0.98, 0.85, 0.2), "route": 55},
    "bus5": {"base": (0.82, 0.08, 0.1), "plain": [(0.1, 0.3, 0.6), (0.18, 0.45, 0.22)],
             "accent": (0.97, 0.95, 0.88), "route": 9},
}
PAINT_NAMES = ["plain", "plain_2", "plain_3", "stripe", "two_tone", "city"]

DIGITS = [["###", "#.#", "#.#", "#.#", "###"], [".#.", "##.", ".#.", ".#.", "###"],
          ["###", "..#", "###", "#..", "###"], ["###", "..#", "###", "..#", "###"],
          ["#.#", "#.#", "###", "..#", "..#"], ["###", "#..", "###", "..#", "###"],
          ["###", "#..", "###", "#.#", "###"], ["###", "..#", ".#.", ".#.", ".#."],
          ["###", "#.#", "###", "#.#", "###"], ["###", "#.#", "###", "..#", "###"]]


def shade(c, f):
    return tuple(min(1.0, v * f) for v in c)


def on_number(x, y, number, left, top, cell):
    for d, ch in enumerate(str(number)):
        cx = (x - left) // cell - d * 4
        cy = (y - top) // cell
        if x < left or y < top or not (0 <= cx <= 2 and 0 <= cy <= 4):
            continue
        if DIGITS[int(ch)][cy][cx] == "#":
            return True
    return False


def paint_pixel(kind, p, size):
    """A paint as a function of the pixel; v = 0 at the skirt, v = 1 at the roof line."""
    base, accent = p["base"], p["accent"]

    def pixel(x, y):
        v = 1.0 - (y + 0.5) / size
        if kind == "plain":
            c = base
        elif kind in ("plain_2", "plain_3"):
            c = p["plain"][0 if kind == "plain_2" else 1]
        elif kind == "stripe":
            c = accent if 0.30 < v < 0.44 else shade(accent, 0.75) if 0.47 < v < 0.51 else base
        elif kind == "two_tone":
            c = shade(base, 0.45) if v < 0.45 else accent if v < 0.49 else base
        else:
            if on_number(x, y, p["route"], size * 5 // 8, size // 8, size // 26):
                c = (0.97, 0.97, 0.95)
            elif v < 0.22:
                c = shade(base, 0.5)
            elif 0.26 < v < 0.34:
                c = accent
            else:
                c = base
        return c + (1.0,)
    return pixel


def texture_path(bus, n):
    return "textures/buses/%s_%s.png" % (bus, PAINT_NAMES[n])


def write_paints():
    folder = CONTENT / "textures/buses"
    folder.mkdir(parents=True, exist_ok=True)
    for bus, p in PAINTS.items():
        for n, kind in enumerate(PAINT_NAMES):
            size = 16 if kind.startswith("plain") else 128
            pngout.write(str(CONTENT / texture_path(bus, n)), size, size,
                         paint_pixel(kind, p, size))


def write_materials():
    path = CONTENT / "materials.json"
    entries = json.loads(path.read_text())
    for bus in PAINTS:
        entries[bus + "_paint"] = {"texture": texture_path(bus, 0), "color": [1, 1, 1, 1]}
    lines = ["  %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in entries.items()]
    text = "{\n" + ",\n".join(lines) + "\n}\n"
    if path.read_text() != text:
        path.write_text(text)


def textures_of(bus):
    return [texture_path(bus, n) for n in range(len(PAINT_NAMES))]


def add_textures_to_prefab(bus):
    """Lists the paints in an existing prefab's collision_manager, keeping its layout."""
    path = CONTENT / "prefabs" / (bus + ".json")
    text = path.read_text()
    text = re.sub(r'\n\s*"textures": \[[^\]]*\],', "", text)
    paints = json.dumps(textures_of(bus))
    text = text.replace('"materials_": ["%s_paint"],' % bus,
                        '"materials_": ["%s_paint"],\n      "textures": %s,' % (bus, paints))
    path.write_text(text)


# --- the two new buses, built from boxes and wheels like the others -------------------

DARK = {"color": [0.07, 0.07, 0.08, 1]}
TRIM = {"color": [0.62, 0.64, 0.67, 1]}
RUBBER = {"color": [0.09, 0.09, 0.1, 1]}
HUB = {"color": [0.78, 0.8, 0.83, 1]}
SEAT = {"color": [0.2, 0.24, 0.3, 1]}
HEAD = {"shader": "Unlit/Color", "color": [1.0, 0.96, 0.82, 1]}
TAIL = {"shader": "Unlit/Color", "color": [0.85, 0.06, 0.04, 1]}
SIGN = {"shader": "Unlit/Color", "color": [1.0, 0.7, 0.15, 1]}
DOOR = {"color": [0.1, 0.13, 0.16, 1]}
DOORWAY = {"color": [0.62, 0.62, 0.58, 1]}
GLASS = [{"name": "glass_unused_pass", "shader": "Transparent/Diffuse", "color": [1, 1, 1, 0]},
         {"name": "glass_unused_pass", "shader": "Transparent/Diffuse", "color": [1, 1, 1, 0]},
         {"name": "glass", "shader": "Legacy Shaders/Diffuse", "color": [0.3, 0.42, 0.52, 0.4]}]


def r3(v):
    return [round(x, 3) for x in v]


def box(name, pos, size, material):
    return {"name": name, "position": r3(pos), "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "box", "size": r3(size)},
         "materials": [material]}]}


def door(name, pos, size):
    """A door leaf over its lit doorway. A stop the bus pulls into starts its AnimControl:
    the leaf slides back along the side and returns 3 s later."""
    x, y, z = pos
    leaf = box(name, pos, size, DOOR)
    leaf["components"] += [
        {"type": "Animator", "states": ["open", "close"], "transitions": [
            {"to": "close", "when": "reverseAnim", "is": True},
            {"to": "open", "when": "reverseAnim", "is": False}]},
        {"type": "AnimControl"},
        {"type": "SlidingDoor", "open_offset": r3((0.06, 0, -(size[2] - 0.1)))}]
    doorway = box(name.replace("door", "doorway", 1), (x - 0.012, y, z),
                  (0.01, size[1], size[2]), DOORWAY)
    return [doorway, leaf]


def wheel(id_, pos):
    return {"id": id_, "name": id_, "position": r3(pos), "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "wheel", "radius": 0.5, "width": 0.3},
         "materials": [RUBBER]}], "children": [
        {"name": "hub", "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "wheel", "radius": 0.28, "width": 0.32},
             "materials": [HUB]}]},
        box("hub_mark", (0, 0.185, 0), (0.33, 0.09, 0.1), {"color": [0.11, 0.11, 0.12, 1]})]}


def tyres(name, prefix, axles):
    children = []
    for label, z in axles:
        for side, x in (("l", -1.05), ("r", 1.05)):
            children.append(wheel("%s%s%s" % (prefix, label, side), (x, 0.5, z)))
    return {"id": name, "name": name, "children": children}


def pillars(name, y, height, z_from, z_to, count):
    out = []
    for i in range(count):
        z = z_from + (z_to - z_from) * i / (count - 1)
        for side, x in (("l", -1.278), ("r", 1.278)):
            out.append(box("%s_%d_%s" % (name, i, side), (x, y, z), (0.017, height, 0.12), DARK))
    return out


def lights(front, rear, y=0.8):
    """Head lights at z = front and, unless rear is None, tail lights at z = rear."""
    boxes = []
    for side, x in (("l", -0.9), ("r", 0.9)):
        boxes.append(box("head_light_" + side, (x, y, front), (0.36, 0.18, 0.04), HEAD))
        if rear is not None:
            boxes.append(box("tail_light_" + side, (x, y, rear), (0.24, 0.24, 0.04), TAIL))
    return {"id": "lights", "name": "lights", "children": boxes}


def sounds():
    return [{"id": "engine_sound", "name": "engine_sound", "components": [
        {"type": "AudioSource", "clip": "engine_loop", "loop": True, "play_on_awake": True,
         "volume": 0.5}]},
        {"id": "horn_sound", "name": "horn_sound", "active": False, "components": [
            {"type": "AudioSource", "clip": "horn", "play_on_awake": True}]}]


def bus_root(name, collider_centre, collider_size, wheels, top_speed, camera, children,
             weight_height=None, mass=10000, start_ahead=None, engine_torque=None):
    """weight_height: how high the bus's weight acts (m), where it differs from the
    controller's default; a taller bus rolls more and tips sooner. engine_torque: the peak
    (N·m), where the bus pulls more than the controller's default. start_ahead: how far
    ahead of a level's start the bus stands, so a long bus's tail starts where the city
    bus's does."""
    paint = name + "_paint"
    controller = {"type": "CarController", "wheel_objects": wheels, "wheel_radius": 0.5,
                  "engine_sound": "engine_sound", "horn_sound": "horn_sound", "top_speed": top_speed}
    if weight_height is not None:
        controller["centre_of_mass_height"] = weight_height
    if engine_torque is not None:
        controller["engine_torque"] = engine_torque
    bus = {"name": name, "tag": "Player", "components": [
        {"type": "RigidBody", "mass": mass, "angular_drag": 0.05},
        {"type": "BoxCollider", "center": r3(collider_centre), "size": r3(collider_size)},
        controller,
        {"type": "collision_manager", "road_tyre": "road_tyres", "water_tyre": "water_tyres",
         "materials_": [paint], "textures": textures_of(name), "distance_": camera[0],
         "height_": camera[1]}], "children": children}
    if start_ahead is not None:
        bus["components"][-1]["start_ahead"] = start_ahead
    return bus


def wheel_list(axles):
    names = ["wheel_%s%s" % (a, s) for a, _ in axles for s in "lr"]
    return names + ["ice_" + n for n in names]


def section(prefix, z_mid, length, paint, doors):
    """One passenger section: skirt, window band, roof, doors and seats."""
    half = length / 2
    parts = [box(prefix + "body", (0, 0.76, z_mid), (2.55, 0.88, length), paint),
             box(prefix + "roof", (0, 2.925, z_mid), (2.55, 0.35, length), paint),
             {"name": prefix + "glass", "tag": "Glass", "position": r3((0, 1.975, z_mid)),
              "components": [{"type": "MeshRenderer",
                              "mesh": {"shape": "box", "size": r3((2.53, 1.55, length))},
                              "materials": GLASS}]}]
    parts += pillars(prefix + "pillar", 1.975, 1.55, z_mid - half + 0.2, z_mid + half - 0.2,
                     max(3, int(length / 1.6)))
    for i, z in enumerate(doors):
        parts += door(prefix + "door_%d" % i, (1.29, 1.535, z), (0.03, 2.33, 1.25))
    parts += [box(prefix + "seat_%d_%s" % (i, s), (x, 1.45, z_mid - half + 1.2 + i * 1.3),
                  (0.875, 0.5, 0.6), SEAT)
              for i in range(int(length / 1.3) - 1) for s, x in (("l", -0.688), ("r", 0.688))]
    return parts


def shifted(z, by):
    return round(z - by, 3)


# The articulated bus, measured along it from the joint (z = 0): the front section runs
# from the joint to 11.8 m ahead with its axles at 9.6 and 2.6 m, the rear section from 0.9
# to 7.7 m behind with its axle at 4.2 m. Each section is a body whose origin is its centre
# of mass: the bus's own at FRONT_MASS_Z, the rear section's at REAR_MASS_Z, just ahead of
# its axle, so the joint carries a little of the rear's weight.
FRONT_MASS_Z = 5.6
REAR_MASS_Z = -3.8
REAR_WHEELS = ["wheel_rl", "wheel_rr", "ice_wheel_rl", "ice_wheel_rr"]


def rear_section():
    """The rear section: its own body on the joint, with its axle, door, tail and engine."""
    def at(z):
        return shifted(z, REAR_MASS_Z)
    tail = [box("bumper_rear", (0, 0.4, at(-7.65)), (2.45, 0.3, 0.1), TRIM),
            box("rear_engine_grille", (0, 0.9, at(-7.62)), (2.2, 0.5, 0.04), DARK),
            box("tail_light_l", (-0.9, 0.8, at(-7.62)), (0.24, 0.24, 0.04), TAIL),
            box("tail_light_r", (0.9, 0.8, at(-7.62)), (0.24, 0.24, 0.04), TAIL)]
    return {"id": "rear_section", "name": "rear_section",
            "position": [0, 0, shifted(REAR_MASS_Z, FRONT_MASS_Z)], "components": [
                {"type": "RigidBody", "mass": 5000, "angular_drag": 0.05},
                {"type": "BoxCollider", "center": r3((0, 1.71, at(-4.3))),
                 "size": r3((2.55, 2.78, 6.8))},
                {"type": "ArticulatedSection", "joint_z": at(0), "max_angle": 55,
                 "brake_force": 35000, "wheels": REAR_WHEELS, "bellows": "bellows"}],
            "children": section("rear_", at(-4.3), 6.6, "bus4_paint", [at(-2.6)]) + tail}


def bellows():
    """The folds between the sections, turned half the joint's swing about the joint."""
    folds = [box("bellows_%d" % i, (0, 1.7, 0.6 - i * 0.3), (2.45 - 0.08 * (i % 2), 2.5, 0.3),
                 {"color": [0.14, 0.14, 0.15, 1]}) for i in range(5)]
    return {"id": "bellows", "name": "bellows", "position": [0, 0, shifted(0, FRONT_MASS_Z)],
            "children": folds}


def articulated_bus():
    def at(z):
        return shifted(z, FRONT_MASS_Z)
    axles = [("f", at(9.6)), ("m", at(2.6)), ("r", at(-4.2))]
    front = section("front_", at(6.2), 11.0, "bus4_paint", [at(10.9), at(5.2)])
    head = lights(at(11.72), None)
    children = front + [bellows(), rear_section(),
                        box("roof_unit", (0, 3.24, at(7.0)), (1.6, 0.28, 2.4), TRIM),
                        box("bumper_front", (0, 0.4, at(11.75)), (2.45, 0.3, 0.1), TRIM),
                        box("destination_sign", (0, 2.62, at(11.715)), (1.6, 0.18, 0.03), SIGN),
                        head,
                        tyres("road_tyres", "wheel_", axles),
                        tyres("water_tyres", "ice_wheel_", axles)] + sounds()
    front_wheels = [w for w in wheel_list(axles) if w not in REAR_WHEELS]
    return bus_root("bus4", (0, 1.71, at(5.9)), (2.55, 2.78, 11.8), front_wheels, 85, (22, 7),
                    children, start_ahead=round(city_bus_tail() - at(-7.65), 3),
                    engine_torque=1100)


def city_bus_tail():
    """Where the city bus's rear bumper is along it (m from its origin)."""
    bus1 = json.loads((CONTENT / "prefabs" / "bus1.json").read_text())
    bumper = next(c for c in bus1["children"] if c.get("name") == "bumper_rear")
    return bumper["position"][2]


def glass_band(id_, y, height):
    return {"id": id_, "name": id_, "tag": "Glass", "position": r3((0, y, 0.3)),
            "components": [{"type": "MeshRenderer",
                            "mesh": {"shape": "box", "size": r3((2.53, height, 10.98))},
                            "materials": GLASS}]}


def double_decker():
    axles = [("f", 3.4), ("r", -2.9)]
    paint = "bus5_paint"
    lower = 1.975
    upper = 3.95
    children = [
        box("body", (0, 0.76, 0.3), (2.55, 0.88, 11.0), paint),
        box("deck_band", (0, 2.95, 0.3), (2.55, 0.5, 11.0), paint),
        box("roof", (0, 4.9, 0.3), (2.55, 0.32, 11.0), paint),
        glass_band("glass", lower, 1.55),
        glass_band("glass_upper", upper, 1.4),
        box("stairs_window", (1.285, upper - 0.6, -4.2), (0.02, 1.6, 0.9),
            {"color": [0.25, 0.3, 0.36, 1]}),
        *door("door_front", (1.29, 1.535, 4.85), (0.03, 2.33, 1.2)),
        *door("door_middle", (1.29, 1.535, 0.2), (0.03, 2.33, 1.2)),
        box("bumper_front", (0, 0.4, 5.85), (2.45, 0.3, 0.1), TRIM),
        box("bumper_rear", (0, 0.4, -5.25), (2.45, 0.3, 0.1), TRIM),
        box("destination_sign", (0, 2.85, 5.815), (1.6, 0.22, 0.03), SIGN),
        lights(5.82, -5.22),
        tyres("road_tyres", "wheel_", axles),
        tyres("water_tyres", "ice_wheel_", axles)]
    children += pillars("pillar", lower, 1.55, -4.9, 5.5, 7)
    children += pillars("upper_pillar", upper, 1.4, -4.9, 5.5, 7)
    for deck, y in (("lower", 1.45), ("upper", 3.55)):
        children += [box("%s_seat_%d_%s" % (deck, i, s), (x, y, -4.0 + i * 1.2),
                         (0.875, 0.5, 0.6), SEAT) for i in range(7)
                     for s, x in (("l", -0.688), ("r", 0.688))]
    children += sounds()
    return bus_root("bus5", (0, 2.55, 0.3), (2.55, 4.5, 11.0), wheel_list(axles), 80,
                    (14, 7), children, weight_height=2.3)


def write_prefab(name, data):
    (CONTENT / "prefabs" / (name + ".json")).write_text(json.dumps(data, indent=1) + "\n")


def main():
    write_paints()
    write_materials()
    for bus in ("bus1", "bus2", "bus3"):
        add_textures_to_prefab(bus)
    write_prefab("bus4", articulated_bus())
    write_prefab("bus5", double_decker())


if __name__ == "__main__":
    main()
