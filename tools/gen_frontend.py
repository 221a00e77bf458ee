#!/usr/bin/env python3
"""Writes the front end: the start scene (content/scenes/start.json: consent and the title
card), the menu scene (content/scenes/menu.json: main menu, mode screen, level screen,
garage with its showroom, and the loading screens between them) and the menu's icons
(content/textures/ui/). Run it from anywhere: python3 tools/gen_frontend.py. The output is
the same on every run. Bus prices and looks are set here; each mode's level list has one
button per level of content/modes.json, so run this again after levels are added."""
import copy
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from frontend_gen import icons  # noqa: E402
from frontend_gen.ui import (CARD, GOLD, GREEN, GREY, INK, NAVY, WHITE, back_button,  # noqa: E402
                             button, call, canvas, full, hide, image, label, obj, pill, rect,
                             screen_title, show, switchable, text)

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"

MODE_LOOKS = [  # name, accent colour, unlock key, in mode-number order
    ("City", [0.98, 0.55, 0.13, 1], "levels_unlocked"),
    ("Snow", [0.3, 0.68, 0.95, 1], "levels_unlocked_snow"),
    ("Desert", [0.9, 0.64, 0.24, 1], "levels_unlocked_desert"),
    ("Parking", [0.26, 0.74, 0.4, 1], "levels_unlocked_parking"),
    ("Stunt", [0.84, 0.3, 0.8, 1], "levels_unlocked_stunt"),
]


def read_modes():
    """Each mode's look with its number of levels, counted in content/modes.json (the list
    the gameplay scenes are written from), so the level screen offers every level there is."""
    counts = {m["name"]: len(m["levels"])
              for m in json.loads((CONTENT / "modes.json").read_text())["modes"]}
    return [(name, accent, counts[name.lower()], key) for name, accent, key in MODE_LOOKS]


MODES = read_modes()  # name, accent colour, number of levels, unlock key
# Lock i follows mode i's progress and covers the mode after it.
LOCKS = [(0, "Win 9 city levels"), (1, "Win 9 snow levels"), (2, "Win 9 desert levels"),
         (3, "Win 14 parking levels")]
BUSES = [  # prefab, name in the garage, price
    ("bus1", "CITY BUS", 0), ("bus2", "COACH", 1500), ("bus3", "SCHOOL BUS", 4000),
    ("bus4", "ARTICULATED", 8000), ("bus5", "DOUBLE-DECKER", 15000)]
PAINTS = ["CLASSIC", "COLOUR 2", "COLOUR 3", "STRIPE", "TWO-TONE", "CITY"]  # by paint number
FIRST_GAMEPLAY_SCENE = 2  # build index of mode 0's scene; mode m is 2 + m
PRIVACY_PAGE = "https://play.busway.example/privacy"

LEVEL_SIZE = (190, 230)
LEVEL_PITCH = 214
LIST_VIEW = (1160, 300)


# --- loading screens ------------------------------------------------------------------

def loading_screen(id_, name, caption, accent, scene_number=None, panel_on=None):
    """A full-screen loading panel: scene mode loads a build index, panel mode opens a panel."""
    screen = {"type": "loading_with_scene", "slider_": id_ + "_slider",
              "load_scene": scene_number is not None}
    if scene_number is not None:
        screen["scene_number"] = scene_number
    else:
        screen["panel_on"] = panel_on
    track = obj(id_ + "_slider", [rect((0, -60), (640, 30)), image([0, 0, 0, 0.5], radius=15),
                                  {"type": "Slider", "interactable": False, "navigable": False,
                                   "fill_rect": id_ + "_fill"}],
                [obj(id_ + "_fill", [full(), image(accent, radius=15, raycast=False)],
                     name="Fill")], name="Progress")
    percent = label(id_ + "_percent", "Loading: 0%", (0, -120), (400, 44), 30, name="Percent")
    percent["components"].append({"type": "Loadper"})
    return obj(id_, [canvas(10), full(), image(WHITE, "bg_menu"), screen], [
        label(id_ + "_title", caption, (0, 60), (1000, 90), 64, accent, name="Title"),
        label(id_ + "_tip", "Tip: stop inside the marked bay and wait for every passenger.",
              (0, -200), (1000, 40), 24, [1, 1, 1, 0.7], bold=False, name="Tip"),
        track, percent], name=name, active=False)


# --- start scene ------------------------------------------------------------------------

def toy_bus(id_, pos, scale, colour):
    """A flat picture of a bus for the title card, from rounded rects."""
    def part(suffix, p, s, c, r):
        return obj(id_ + suffix, [rect((p[0] * scale, p[1] * scale), (s[0] * scale, s[1] * scale)),
                                  image(c, radius=r * scale, raycast=False)])
    windows = [part("_w%d" % i, (-150 + i * 62, 22), (50, 44), [0.75, 0.88, 0.98, 1], 8)
               for i in range(5)]
    return obj(id_, [rect(pos, (440 * scale, 200 * scale))], [
        part("_body", (0, 10), (420, 130), colour, 28),
        part("_skirt", (0, -40), (420, 24), [0, 0, 0, 0.25], 6),
        *windows,
        part("_door", (176, 2), (40, 96), [0.2, 0.3, 0.4, 1], 6),
        part("_lamp", (206, -30), (12, 18), [1, 0.97, 0.7, 1], 4),
        part("_wheel_a", (-120, -62), (64, 64), INK, 32),
        part("_wheel_b", (120, -62), (64, 64), INK, 32),
        part("_hub_a", (-120, -62), (26, 26), [0.75, 0.78, 0.82, 1], 13),
        part("_hub_b", (120, -62), (26, 26), [0.75, 0.78, 0.82, 1], 13)])


def start_scene():
    bar = obj("title_bar", [rect((0, -200), (560, 22)), image([0, 0, 0, 0.45], radius=11,
                                                                raycast=False)],
              [obj("title_bar_fill", [full(), image(GOLD, radius=11, raycast=False,
                                                    image_type="filled"),
                                      ], name="Fill")], name="LoadingBar")
    bar["components"].append({"type": "loadingbar", "LoadingImage": "title_bar_fill"})
    percent = label("title_percent", "Loading: 0%", (0, -245), (400, 40), 26, name="Percent")
    percent["components"].append({"type": "Loadper"})
    title_card = obj("title_card", [full(), image(WHITE, "bg_title")], [
        label("title_shadow", "BUSWAY", (6, 164), (1000, 170), 150, [0, 0, 0, 0.35], name="Shadow"),
        label("title_logo", "BUSWAY", (0, 170), (1000, 170), 150, GOLD, name="Logo"),
        label("title_tagline", "CITY  \u00b7  SNOW  \u00b7  DESERT  \u00b7  PARKING  \u00b7  STUNT",
              (0, 70), (1000, 40), 28, WHITE, name="Tagline"),
        toy_bus("title_bus", (0, -70), 0.9, GOLD), bar, percent], name="TitleCard", active=False)
    consent = obj("consent_panel", [full(), image([0.03, 0.05, 0.1, 0.92])], [
        obj("consent_card", [rect((0, 0), (760, 380)), image(CARD, radius=34)], [
            label("consent_title", "Before you drive", (0, 120), (700, 60), 44, GOLD,
                  name="Title"),
            label("consent_body", "Busway keeps your coins, levels and buses on this device "
                  "and counts anonymous play events to make the game better.",
                  (0, 20), (660, 120), 26, WHITE, bold=False, name="Body"),
            *button("consent_accept", "ACCEPT", (0, -115), (300, 86), GOLD,
                    [call("privacy", "privacy_panel", "AcceptPrivacy")], name="AcceptButton",
                    default_focus=True)], name="Card")], name="ConsentPanel")
    return {"name": "Start", "objects": [
        obj("start_camera", [{"type": "Camera", "clear_flags": "solid_color",
                              "background": NAVY}], name="StartCamera"),
        obj("privacy", [{"type": "privacy_panel", "privacyPanal": "consent_panel",
                         "loadingPanal": "title_card"}], name="Privacy"),
        obj("starter", [{"type": "AAA"}], name="Starter"),
        obj("start_canvas", [canvas(), full()], [title_card, consent], name="StartCanvas")]}


# --- showroom ---------------------------------------------------------------------------

BAY_SPACING = 18.0  # wider than the largest stage, so the stages stand apart
WAIT_Z = -4.0
SHOW_Z = 3.0


def bay_x(i):
    return (i - 2) * BAY_SPACING


def look_rotation(eye, at):
    dx, dy, dz = (at[k] - eye[k] for k in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


def bus_length(prefab):
    """Length and middle along the bus of its sections' bodies: the first box collider of
    the bus and of each child section with a body of its own."""
    ends = []

    def gather(entry, z):
        kinds = [c["type"] for c in entry.get("components", [])]
        if "RigidBody" in kinds:
            box = next(c for c in entry["components"] if c["type"] == "BoxCollider")
            half = box["size"][2] / 2
            ends.extend([z + box["center"][2] - half, z + box["center"][2] + half])
        for child in entry.get("children", []):
            gather(child, z + child.get("position", [0, 0, 0])[2])

    gather(prefab, 0.0)
    return max(ends) - min(ends), (max(ends) + min(ends)) / 2


def view_point(i, prefab):
    length, centre = bus_length(prefab)
    reach = max(length, 12.0) / 12.0
    at = (bay_x(i), 1.9, SHOW_Z + centre)
    eye = (bay_x(i) + 11.5 * reach, 4.6 * reach, SHOW_Z + centre + 14.5 * reach)
    return obj("view_%d" % (i + 1), [], name="ViewPoint%d" % (i + 1)) | {
        "position": [round(v, 3) for v in eye], "rotation": look_rotation(eye, at)}


def strip(entry):
    """A prefab object as a display model: its look only (no physics, sounds or ids)."""
    out = {k: v for k, v in entry.items() if k not in ("id", "tag", "components", "children")}
    looks = [c for c in entry.get("components", []) if c["type"] == "MeshRenderer"]
    if looks:
        out["components"] = copy.deepcopy(looks)
    kids = [strip(c) for c in entry.get("children", [])
            if c.get("name") not in ("engine_sound", "horn_sound", "water_tyres")]
    if kids:
        out["children"] = kids
    return out


def head_beams(id_, front_z):
    beam = {"shader": "Transparent/Diffuse", "color": [1, 0.95, 0.7, 0.22]}
    lamp = {"shader": "Unlit/Color", "color": [1, 1, 0.9, 1]}
    parts = []
    for side, x in (("l", -0.9), ("r", 0.9)):
        parts.append({"name": "lamp_" + side, "position": [x, 0.8, front_z + 0.04], "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.42, 0.22, 0.04]},
             "materials": [lamp]}]})
        # Above the stage top (0.03), so the pool never fights with it for the same pixels.
        parts.append({"name": "pool_" + side, "position": [x * 1.3, 0.06, front_z + 3.0],
                      "scale": [1, 1, 2.2], "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "cylinder", "radius": 1.1,
                                              "height": 0.02, "segments": 32},
             "materials": [beam]}]})
    return obj(id_, [], parts, name="HeadLights")


def paints_of(prefab):
    return next(c for c in prefab["components"] if c["type"] == "collision_manager")["textures"]


def display_bus(i, bus, prefab):
    id_ = "show_bus_%d" % (i + 1)
    look = strip(prefab)
    lights = next(c for c in prefab["children"] if c.get("name") == "lights")
    front = max(l["position"][2] for l in lights["children"])
    manager = next(c for c in prefab["components"] if c["type"] == "collision_manager")
    model = {"id": id_, "name": "ShowBus%d" % (i + 1), "position": [bay_x(i), 0, WAIT_Z],
             "components": [{"type": "bus_material", "bus_materials": manager["materials_"],
                             "head_lights": id_ + "_lights", "bus_textures": manager["textures"],
                             "horn_sound": id_ + "_horn", "first_bus": i == 0,
                             "posStart": "wait_%d" % (i + 1), "posEnd": "stage_%d" % (i + 1)}],
             "children": look["children"] + [
                 head_beams(id_ + "_lights", front),
                 obj(id_ + "_horn", [{"type": "AudioSource", "clip": "horn",
                                      "play_on_awake": False}], name="Horn")]}
    return model


def mesh(name, shape, pos, material, rotation=None, scale=None, **params):
    o = {"name": name, "position": [round(v, 3) for v in pos], "components": [
        {"type": "MeshRenderer", "mesh": dict({"shape": shape}, **params),
         "materials": [material]}]}
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    return o


def showroom(prefabs):
    floor = {"color": [0.2, 0.22, 0.26, 1]}
    wall = {"color": [0.16, 0.2, 0.3, 1]}
    stage = {"color": [0.34, 0.37, 0.44, 1]}
    rim = {"shader": "Unlit/Color", "color": [1, 0.78, 0.2, 1]}
    lamp = {"shader": "Unlit/Color", "color": [1, 0.98, 0.9, 1]}
    parts = [mesh("floor", "box", (0, -0.1, 0), floor, size=[110, 0.2, 70]),
             mesh("back_wall", "box", (0, 7, -18), wall, size=[110, 14, 0.4]),
             mesh("wall_stripe", "box", (0, 3.2, -17.7), rim, size=[110, 0.3, 0.1]),
             mesh("ceiling", "box", (0, 14, 0), wall, size=[110, 0.4, 70])]
    bays = []
    for i, (bus, _, _) in enumerate(BUSES):
        x = bay_x(i)
        length, centre = bus_length(prefabs[bus])
        r = max(length, 12.0) / 2 + 1.2
        parts += [mesh("stage_rim_%d" % i, "cylinder", (x, -0.09, SHOW_Z + centre), rim,
                       radius=r + 0.25, height=0.2, segments=48),
                  mesh("stage_%d" % i, "cylinder", (x, -0.07, SHOW_Z + centre), stage,
                       radius=r, height=0.2, segments=48),
                  mesh("lamp_bar_%d" % i, "box", (x, 13.7, SHOW_Z), lamp, size=[1.2, 0.2, 14]),
                  mesh("bay_line_%d" % i, "box", (x + BAY_SPACING / 2, 0.005, -8), lamp,
                       size=[0.15, 0.02, 16])]
        bays += [obj("wait_%d" % (i + 1), [], name="Waiting%d" % (i + 1)) |
                 {"position": [x, 0, WAIT_Z]},
                 obj("stage_%d" % (i + 1), [], name="ShowPlace%d" % (i + 1)) |
                 {"position": [x, 0, SHOW_Z]}]
    models = [display_bus(i, bus, prefabs[bus]) for i, (bus, _, _) in enumerate(BUSES)]
    views = [view_point(i, prefabs[bus]) for i, (bus, _, _) in enumerate(BUSES)]
    first = views[0]
    sparkles = obj("paint_fx", [{"type": "ParticleEmitter", "kind": "sparkle", "rate": 90,
                                 "lifetime": 1.4, "speed": 2.5, "spread": 2.5,
                                 "color": [1, 0.85, 0.3, 1], "size": 0.25, "duration": 2.5,
                                 "looping": False, "play_on_awake": True}],
                   name="PaintEffect", active=False) | {"position": [0, 0, 9]}
    camera = obj("garage_camera", [{"type": "Camera", "fov": 52, "near": 0.3, "far": 300,
                                    "clear_flags": "solid_color",
                                    "background": [0.05, 0.07, 0.12, 1]},
                                   {"type": "StoreCamera"}], [sparkles],
                 name="GarageCamera") | {"position": first["position"],
                                         "rotation": first["rotation"], "tag": "MainCamera"}
    world = [obj("showroom", [], parts, name="Showroom"),
             obj("showroom_look", [{"type": "RenderSettings",
                                    "ambient_color": [0.5, 0.52, 0.6, 1], "fog": False,
                                    "sky_color": [0.08, 0.1, 0.16, 1],
                                    "horizon_color": [0.14, 0.17, 0.26, 1]}],
                 name="ShowroomLook"),
             obj("showroom_key", [{"type": "Light", "color": [1, 0.96, 0.9, 1],
                                   "intensity": 0.95}], name="KeyLight") |
             {"rotation": [50, 210, 0]},
             obj("bays", [], bays + models, name="Bays"),
             obj("views", [], views, name="ViewPoints"), camera,
             obj("menu_music", [{"type": "AudioSource", "clip": "music_menu", "loop": True,
                                 "play_on_awake": True, "volume": 0.5}], name="MenuMusic"),
             obj("click_sound", [{"type": "AudioSource", "clip": "button_click",
                                  "play_on_awake": True}], name="ClickSound", active=False)]
    return world


# --- main menu --------------------------------------------------------------------------

def main_menu():
    side = obj("menu_side", [rect((290, 0), (580, 720), anchor=(0, 0.5)),
                             image([0.03, 0.06, 0.13, 0.86], raycast=False)], name="SidePanel")
    row = [("menu_more", "MORE GAMES", 112, 190, WHITE,
            [call("main_menu", "MainMenu_Manager", "open_link")], "MoreGamesButton"),
           ("menu_privacy", "PRIVACY", 292, 150, WHITE,
            [call("main_menu", "MainMenu_Manager", "open_link_privacy", PRIVACY_PAGE)],
            "PrivacyButton"),
           ("menu_quit", "QUIT", 449, 140, [0.9, 0.3, 0.28, 1],
            [call("main_menu", "MainMenu_Manager", "close_app")], "QuitButton")]
    children = [side,
                label("menu_logo_shadow", "BUSWAY", (296, 196), (560, 130), 108,
                      [0, 0, 0, 0.4], anchor=(0, 0.5), name="LogoShadow"),
                label("menu_logo", "BUSWAY", (290, 202), (560, 130), 108, GOLD, anchor=(0, 0.5),
                      name="Logo"),
                label("menu_tagline", "Five ways to drive a bus", (290, 118), (560, 40), 28,
                      [1, 1, 1, 0.8], anchor=(0, 0.5), bold=False, name="Tagline"),
                *button("menu_play", "PLAY", (290, 10), (400, 116), GOLD,
                        [call("main_menu", "MainMenu_Manager", "play_game"), hide("main_menu")],
                        anchor=(0, 0.5), name="PlayButton", default_focus=True, font=56),
                *button("menu_settings", "SETTINGS", (290, -110), (400, 80), WHITE,
                        [show("settings_popup")], anchor=(0, 0.5), name="SettingsButton",
                        font=32),
                pill("menu_coins_pill", (-150, -56), (240, 68), (1, 1), "coin", GOLD,
                     "menu_coins", "0", "MenuCoins")]
    for id_, caption, x, w, colour, click, name in row:
        children += button(id_, caption, (x, -230), (w, 64), colour, click, anchor=(0, 0.5),
                           name=name, font=24, radius=22)
    children.append(settings_popup())
    return obj("main_menu", [full(), switchable("main_menu"),
                             {"type": "MainMenu_Manager", "coins": "menu_coins",
                              "loading": "play_loading"}], children, name="MainMenu")


def settings_popup():
    """The sound settings over the dimmed menu; their music slider sets the menu music."""
    panel = {"id": "menu_settings_panel", "prefab": "prefabs/ui/settings_panel.json",
             "overrides": {"": {"components": {
                 "RectTransform": {"anchored_position": [0, 40]},
                 "sound_manager": {"bg_sound": "menu_music"}}}}}
    more = button("settings_more", "MORE SETTINGS", (-140, -120), (260, 80), WHITE,
                  [show("menu_options")], name="SettingsMore", font=26)
    close = button("settings_close", "CLOSE", (140, -120), (240, 80), GOLD,
                   [hide("settings_popup")], name="SettingsClose", cancel=True,
                   default_focus=True)
    # The full settings screen (display, play and bindings) over everything; its Back closes it.
    options = {"id": "menu_options", "prefab": "prefabs/ui/options_panel.json"}
    return obj("settings_popup", [full(), image([0, 0, 0, 0.62]), switchable("settings_popup")],
               [panel, *more, *close, options], name="SettingsPopup", active=False)


# --- mode screen ------------------------------------------------------------------------

def mode_card(i, name, accent, levels):
    x = -500 + i * 250
    chip = obj("mode_chip_%d" % i, [rect((0, -140), (140, 50)), image([0, 0, 0, 0.28], radius=25,
                                                                      raycast=False)],
               [label("mode_chip_text_%d" % i, "PLAY", (0, 0), (140, 50), 26, WHITE,
                      name="Caption")], name="Chip")
    return button("mode_%s" % name.lower(), None, (x, -20), (230, 400), accent,
                  [call("mode_screen", "mode_selection", "mode_index", i), hide("mode_screen"),
                   show("level_screen")], radius=36, name="Mode" + name,
                  default_focus=i == 0,
                  children=[obj("mode_icon_%d" % i, [rect((0, 80), (120, 120)),
                                                     image(WHITE, name.lower(), raycast=False)],
                                name="Icon"),
                            label("mode_name_%d" % i, name.upper(), (0, -20), (220, 60), 40,
                                  WHITE, name="Name"),
                            label("mode_levels_%d" % i, "%d LEVELS" % levels, (0, -68),
                                  (220, 40), 22, [1, 1, 1, 0.85], name="Levels"),
                            chip])


def mode_lock(mode, caption):
    covered = mode + 1
    x = -500 + covered * 250
    name = MODES[covered][0]
    return obj("lock_%s" % name.lower(), [rect((x, -20), (230, 400)),
                                           image([0.03, 0.05, 0.1, 0.8], radius=36)], [
        obj("lock_icon_%d" % covered, [rect((0, 80), (96, 96)),
                                       image(WHITE, "lock", raycast=False)], name="Icon"),
        # A solid plate over the card's level count and PLAY chip, so no text shows through.
        obj("lock_plate_%d" % covered, [rect((0, -110), (210, 150)),
                                        image([0.05, 0.07, 0.14, 1], radius=26, raycast=False)],
            [label("lock_text_%d" % covered, caption, (0, 0), (190, 120), 26, WHITE,
                   name="Caption")], name="Plate")], name="Lock" + name)


def mode_screen():
    cards = []
    for i, (name, accent, levels, _) in enumerate(MODES):
        cards += mode_card(i, name, accent, levels)
    locks = [mode_lock(mode, caption) for mode, caption in LOCKS]
    return obj("mode_screen", [full(), image(WHITE, "bg_menu"), switchable("mode_screen"),
                               {"type": "mode_selection",
                                "locks": ["lock_" + MODES[m + 1][0].lower() for m, _ in LOCKS]}],
               [*back_button("mode_back", "ModeBack", [hide("mode_screen"), show("main_menu")]),
                screen_title("mode_title", "CHOOSE A MODE"), *cards, *locks],
               name="ModeScreen", active=False)


# --- level screen -----------------------------------------------------------------------

def level_button(mode_name, accent, i):
    lo = mode_name.lower()
    id_ = "%s_level_%d" % (lo, i + 1)
    x = 24 + LEVEL_SIZE[0] / 2 + i * LEVEL_PITCH
    done = obj(id_ + "_done", [rect((-26, -26), (52, 52), anchor=(1, 1)),
                               image(GREEN, radius=26, raycast=False)],
               [obj(id_ + "_check", [rect((0, 0), (34, 34)), image(WHITE, "check",
                                                                   raycast=False)],
                    name="Icon")], name="Done", active=False)
    lock = obj(id_ + "_lock", [full(), image([0.04, 0.06, 0.12, 0.6], radius=32, raycast=False)],
               [obj(id_ + "_lock_icon", [rect((0, -62), (56, 56)),
                                         image(WHITE, "lock", raycast=False)], name="Icon")],
               name="Lock")
    number = obj(id_ + "_label", [rect((0, 28), (180, 110)), text(str(i + 1), 88)],
                 [label(id_ + "_word", "LEVEL", (0, 64), (180, 30), 20, [1, 1, 1, 0.85],
                        name="Word")], name="Label")
    current = obj(id_ + "_current", [rect((0, 40), (140, 50), anchor=(0.5, 0)),
                                      image(WHITE, radius=25, raycast=False)],
                  [label(id_ + "_play", "PLAY", (0, 0), (140, 50), 26, INK, name="Caption")],
                  name="Current", active=False)
    click = {"type": "Button", "interactable": False,
             "on_click": [call("level_screen", "level_manager", "load_level", i),
                          hide("level_screen")],
             "hovered_colour": [1.08, 1.08, 1.08, 1], "pressed_colour": [0.8, 0.8, 0.8, 1],
             "disabled_colour": [0.45, 0.48, 0.56, 1]}
    if i == 0:
        click["default_focus"] = True  # always open, so the keys start on a level
    return obj(id_, [rect((x, 0), LEVEL_SIZE, anchor=(0, 0.5)), image(accent, radius=32), click],
               [done, lock, number, current], name="%sLevel%d" % (mode_name, i + 1))


def level_list(mode_name, accent, count, key):
    lo = mode_name.lower()
    width = 48 + count * LEVEL_PITCH - (LEVEL_PITCH - LEVEL_SIZE[0])
    span = width - LIST_VIEW[0]
    # One level further moves the list by one pitch; 0 shows the first levels.
    factor = round(LEVEL_PITCH / span, 6) if span > 0 else 0
    buttons = [level_button(mode_name, accent, i) for i in range(count)]
    content = obj(lo + "_content", [{"type": "RectTransform", "anchor_min": [0, 0.5],
                                     "anchor_max": [0, 0.5], "pivot": [0, 0.5],
                                     "anchored_position": [0, 0],
                                     "size_delta": [width, LIST_VIEW[1]]}],
                  buttons, name="Content")
    scroll = obj(lo + "_scroll", [rect((0, 0), LIST_VIEW), image([1, 1, 1, 0.05], radius=30),
                                  {"type": "ScrollRect", "content": lo + "_content",
                                   "horizontal": True, "vertical": False,
                                   "horizontal_scrollbar": lo + "_bar"}],
                 [content], name=mode_name + "Scroll")
    bar = obj(lo + "_bar", [rect((0, -200), (720, 18)), image([1, 1, 1, 0.14], radius=9),
                            {"type": "Scrollbar", "handle_rect": lo + "_handle",
                             "navigable": False},
                            {"type": "ScrollChecker"}],
              [obj(lo + "_handle", [full(), image(accent, radius=9)], name="Handle")],
              name=mode_name + "ScrollBar")
    heading = screen_title(lo + "_title", mode_name.upper(), accent)
    sub = label(lo + "_sub", "Pick a level", (0, -112), (600, 40), 26, [1, 1, 1, 0.8],
                anchor=(0.5, 1), bold=False, name="Subtitle")
    return obj(lo + "_levels", [full(), switchable(lo + "_levels"),
                                {"type": "moveScroll", "my_scrol": lo + "_scroll",
                                 "factor": factor, "playerpref": key}],
               [heading, sub, scroll, bar], name=mode_name + "Levels", active=False)


def level_screen():
    lists = [level_list(name, accent, count, key) for name, accent, count, key in MODES]
    fields = {"type": "level_manager", "level_to_active": [l["id"] for l in lists],
              "button_sound": "click_sound", "loading": "level_loading"}
    for (name, _, count, _), field in zip(MODES, ["levels", "levels_snow", "levels_desert",
                                                  "levels_parking", "levels_stunt"]):
        fields[field] = ["%s_level_%d" % (name.lower(), i + 1) for i in range(count)]
    back = [hide(l["id"]) for l in lists] + [hide("level_screen"), show("mode_screen")]
    return obj("level_screen", [full(), image(WHITE, "bg_menu"), switchable("level_screen"),
                                fields],
               [*back_button("level_back", "LevelBack", back), *lists],
               name="LevelScreen", active=False)


# --- garage -----------------------------------------------------------------------------

def garage_call(method, arg=None):
    return call("garage", "Bus_selection", method, arg)


def bus_tabs():
    tabs = []
    for i, (_, name, _) in enumerate(BUSES):
        x = (i - 2) * 212
        badge = []
        if 1 <= i <= 4:
            badge = [obj("bus_lock_%d" % i, [rect((-8, -8), (40, 40), anchor=(1, 1)),
                                             image([0.1, 0.12, 0.2, 1], radius=20,
                                                   raycast=False)],
                         [obj("bus_lock_icon_%d" % i, [rect((0, 0), (26, 26)),
                                                       image(WHITE, "lock", raycast=False)],
                              name="Icon")], name="LockBadge")]
        tabs += button("bus_tab_%d" % i, name, (x, 0), (200, 56), [1, 1, 1, 0.9],
                       [garage_call("active_bus", i)], name="BusTab%d" % (i + 1), font=22,
                       radius=20, children=badge)
    return obj("bus_tabs", [rect((0, 52), (1080, 64), anchor=(0.5, 0))], tabs, name="BusTabs")


def paint_panel(first_textures):
    """The paint buttons; each sample shows its paint on the bus being shown (the first
    bus's paints until the garage has run a frame)."""
    swatches = []
    for n, caption in enumerate(PAINTS):
        x = -400 + n * 140
        swatch = obj("paint_chip_%d" % n, [rect((0, 12), (96, 44)),
                                           {"type": "Image", "colour": WHITE,
                                            "sprite": first_textures[n], "corner_radius": 10,
                                            "raycast_target": False},
                                           {"type": "paint_swatch", "garage": "garage",
                                            "paint": n}],
                     name="Swatch")
        swatches += button("paint_%d" % n, None, (x, -12), (124, 110), [0.22, 0.29, 0.45, 1],
                           [garage_call("bus_color_change", n)], name="Paint%d" % (n + 1),
                           radius=22, default_focus=n == 0,
                           children=[swatch, label("paint_name_%d" % n, caption, (0, -34),
                                                   (120, 30), 18, WHITE, name="Caption")])
    done = button("paint_done", "DONE", (430, -12), (150, 110), GOLD,
                  [garage_call("color_panel_off")], name="PaintDone", cancel=True, font=30,
                  radius=22)
    return obj("paint_panel", [rect((0, 120), (1100, 190), anchor=(0.5, 0)),
                               image(CARD, radius=34)],
               [label("paint_title", "PAINT SHOP", (-90, 72), (700, 40), 28, GOLD,
                      name="Title"), *swatches, *done], name="PaintPanel", active=False)


def not_enough_coins():
    card = obj("no_coins_card", [rect((0, 0), (620, 330)), image(CARD, radius=36)], [
        obj("no_coins_icon", [rect((0, 100), (90, 90)), image(GOLD, "coin", raycast=False)],
            name="Icon"),
        label("no_coins_title", "Not enough coins", (0, 20), (580, 60), 44, WHITE,
              name="Title"),
        label("no_coins_body", "Win levels to earn coins, then come back for this bus.",
              (0, -40), (560, 60), 24, [1, 1, 1, 0.8], bold=False, name="Body"),
        *button("no_coins_ok", "OK", (0, -110), (220, 76), GOLD, [hide("no_coins")],
                name="NoCoinsOK", cancel=True, default_focus=True)], name="Card")
    return obj("no_coins", [full(), image([0, 0, 0, 0.62]), switchable("no_coins")], [card],
               name="NotEnoughCoins", active=False)


def garage(first_textures):
    top = obj("garage_top", [{"type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [1, 1],
                              "pivot": [0.5, 1], "anchored_position": [0, 0],
                              "size_delta": [0, 118]},
                             image([0.02, 0.04, 0.1, 0.6], raycast=False)], name="TopBar")
    prices = [label("price_%d" % i, str(price), (28, 0), (180, 64), 36, WHITE,
                    name="Price%d" % (i + 1)) | ({} if i == 0 else {"active": False})
              for i, (_, _, price) in enumerate(BUSES)]
    price_tag = obj("price_tag", [rect((0, 160), (250, 68), anchor=(0.5, 0)),
                                  image([0, 0, 0, 0.55], radius=34, raycast=False)],
                    [obj("price_coin", [rect((40, 0), (44, 44), anchor=(0, 0.5)),
                                        image(GOLD, "coin", raycast=False)], name="Coin"),
                     *prices], name="PriceTag", active=False)
    owned = obj("owned_badge", [rect((0, 160), (250, 68), anchor=(0.5, 0)),
                                image(GREEN, radius=34, raycast=False)],
                [obj("owned_check", [rect((40, 0), (40, 40), anchor=(0, 0.5)),
                                     image(WHITE, "check", raycast=False)], name="Icon"),
                 label("owned_text", "OWNED", (22, 0), (180, 64), 32, WHITE, name="Caption")],
                name="OwnedBadge")
    left = button("browse_left", None, (90, 40), (112, 112), [1, 1, 1, 0.92],
                  [garage_call("left")], anchor=(0, 0.5), radius=56, name="BrowseLeft",
                  icon_name="arrow_left")
    right = button("browse_right", None, (-90, 40), (112, 112), [1, 1, 1, 0.92],
                   [garage_call("right")], anchor=(1, 0.5), radius=56, name="BrowseRight",
                   icon_name="arrow_right")
    paint = button("paint_button", "PAINT", (140, 196), (210, 80), WHITE,
                   [garage_call("customise_")], anchor=(0, 0), name="PaintButton", font=30)
    hint = obj("paint_hint", [rect((140, 262), (240, 44), anchor=(0, 0)),
                              image(GOLD, radius=22, raycast=False)],
               [label("paint_hint_text", "New paints inside!", (0, 0), (230, 44), 20, INK,
                      name="Caption")], name="PaintHint")
    buy_shadow, buy = button("buy_button", "BUY", (-160, 196), (240, 92), GREEN,
                             [garage_call("buy_")], anchor=(1, 0), name="BuyButton",
                             caption_colour=WHITE, font=40, active=False)
    _, select = button("select_button", "DRIVE", (-160, 196), (240, 92), GOLD,
                       [garage_call("select_btn")], anchor=(1, 0), name="SelectButton", font=40,
                       default_focus=True)
    # Buy and Drive take turns in one place, so they share one shadow that is always shown.
    buy_shadow.pop("active", None)
    actions = obj("garage_actions", [full()], [price_tag, owned, buy_shadow, buy, select],
                  name="GarageActions")
    tabs = bus_tabs()
    # The paint panel takes the bottom of the screen while it is open.
    hidden_while_painting = [o["id"] for o in left + right + paint] + [tabs["id"], actions["id"]]
    fields = {"type": "Bus_selection", "notenough_coins": "no_coins", "color_s": ["paint_panel"],
              "buses": hidden_while_painting,
              "bus_models": ["show_bus_%d" % (i + 1) for i in range(len(BUSES))],
              "particles_": "paint_fx", "back_color": "paint_hint",
              "bus_locks": [None] + ["bus_lock_%d" % i for i in range(1, 5)],
              "price_parent": "price_tag", "owned": "owned_badge",
              "loading": ["%s_loading" % m[0].lower() for m in MODES],
              "coins": "garage_coins", "loading_back": "garage_back_loading",
              "sel_btn": "select_button", "buy_btn": "buy_button",
              "price": ["price_%d" % i for i in range(len(BUSES))],
              "cam_pos": ["view_%d" % (i + 1) for i in range(len(BUSES))],
              "camera_": "garage_camera"}
    return obj("garage", [full(), switchable("garage"), fields], [
        top, *back_button("garage_back", "GarageBack",
                          [garage_call("back_btn"), hide("garage")]),
        screen_title("garage_title", "GARAGE"),
        pill("garage_coins_pill", (-150, -56), (240, 68), (1, 1), "coin", GOLD, "garage_coins",
             " 0", "GarageCoins"),
        *left, *right, hint, *paint, actions, tabs, paint_panel(first_textures),
        not_enough_coins()], name="Garage", active=False)


def menu_scene(prefabs):
    ui = obj("menu_canvas", [canvas(), full()],
             [main_menu(), mode_screen(), level_screen(), garage(paints_of(prefabs[BUSES[0][0]]))],
             name="MenuCanvas")
    loadings = [loading_screen("play_loading", "PlayLoading", "GET READY", GOLD,
                               panel_on="mode_screen"),
                loading_screen("level_loading", "LevelLoading", "TO THE GARAGE", GOLD,
                               panel_on="garage"),
                loading_screen("garage_back_loading", "GarageBackLoading", "BACK TO THE LEVELS",
                               GOLD, panel_on="level_screen")]
    for m, (name, accent, _, _) in enumerate(MODES):
        loadings.append(loading_screen("%s_loading" % name.lower(), name + "Loading",
                                       name.upper(), accent,
                                       scene_number=FIRST_GAMEPLAY_SCENE + m))
    return {"name": "Menu", "comment": "Written by tools/gen_frontend.py.",
            "objects": showroom(prefabs) + [ui] + loadings}


def write_json(path, data):
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main():
    icons.write_all(CONTENT / "textures/ui")
    prefabs = {bus: json.loads((CONTENT / "prefabs" / (bus + ".json")).read_text())
               for bus, _, _ in BUSES}
    write_json(CONTENT / "scenes/start.json", start_scene())
    write_json(CONTENT / "scenes/menu.json", menu_scene(prefabs))


if __name__ == "__main__":
    main()
