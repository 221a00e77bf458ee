#!/usr/bin/env python3
"""Writes content/prefabs/ui/options_panel.json: the player's settings screen, opened
from the pause panel and the main menu. Display (full screen, resolution, vsync,
frame rate), play (on-screen controls, camera distance, promotions) and the key and
pad binding of every driving control; each change is saved at once. The screen
that uses it opens it by activating its root and closes it with its Back button.
The output is the same on every run."""
import json
import pathlib

WHITE = [1, 1, 1, 1]
DARK_TEXT = [0.1, 0.1, 0.15, 1]
BUTTON = [0.95, 0.95, 0.95, 1]
ACCENT = [1, 0.8, 0.2, 1]
RESOLUTIONS = ["1280x720", "1600x900", "1920x1080", "2560x1080", "2560x1440", "1024x768"]
# The driving controls in the order the player reads them.
CONTROLS = ["accelerate", "brake", "steer left", "steer right", "handbrake", "horn", "camera",
            "pause"]
ROW = 52


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor),
            "anchored_position": list(pos), "size_delta": list(size)}


def text(id_, caption, pos, size, font=24, alignment="middle_left", colour=WHITE):
    return {"id": id_, "name": id_, "components": [
        rect(pos, size),
        {"type": "Text", "text": caption, "font_size": font, "colour": colour, "bold": True,
         "alignment": alignment, "raycast_target": False}]}


def button(id_, pos, size, component, method, extra=None, colour=BUTTON):
    """A light button whose click calls method on its own component, with a centred label."""
    label_id = id_ + "_label"
    own = {"type": component, "label": label_id, **(extra or {})}
    return {"id": id_, "name": id_, "components": [
        rect(pos, size),
        {"type": "Image", "colour": colour},
        own,
        {"type": "Button", "on_click": [{"target": id_, "component": component,
                                         "method": method}],
         "hovered_colour": [0.92, 0.92, 0.92, 1], "pressed_colour": [0.75, 0.75, 0.75, 1]}],
        "children": [text(label_id, "", (0, 0), size, 22, "middle_center", DARK_TEXT)]}


def row(id_, caption, y, widget):
    return [text(id_ + "_caption", caption, (-420, y), (300, 44)), widget]


def switch(id_, key, default, on, off, y, caption):
    return row(id_, caption, y, button(id_, (-140, y), (240, 44), "SettingSwitch", "flip", {
        "key": key, "default_value": default, "on_caption": on, "off_caption": off}))


def choice(id_, key, values, captions, y, caption):
    return row(id_, caption, y, button(id_, (-140, y), (240, 44), "SettingChoice", "next", {
        "key": key, "values": values, "captions": captions}))


def camera_slider(y):
    return row("camera_distance", "Camera distance", y, {
        "id": "camera_distance", "name": "camera_distance", "components": [
            rect((-170, y), (180, 20)),
            {"type": "Image", "colour": [0.15, 0.16, 0.2, 1]},
            {"type": "Slider", "min_value": 0.6, "max_value": 1.6, "value": 1.0,
             "fill_rect": "camera_distance_fill", "handle_rect": "camera_distance_handle",
             "on_value_changed": [{"target": "camera_distance", "component": "SettingSlider",
                                   "method": "save"}]},
            {"type": "SettingSlider", "key": "camera_distance", "default_value": 1.0,
             "suffix": "x", "label": "camera_distance_value"}], "children": [
            {"id": "camera_distance_fill", "name": "Fill", "components": [
                {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
                 "size_delta": [0, 0]},
                {"type": "Image", "colour": ACCENT, "raycast_target": False}]},
            {"id": "camera_distance_handle", "name": "Handle", "components": [
                rect((0, 0), (24, 40), (1, 0.5)),
                {"type": "Image", "colour": WHITE, "raycast_target": False}]},
            text("camera_distance_value", "", (130, 0), (70, 40), 22)]})


def left_column():
    y = 190
    items = [text("display_heading", "Display", (-300, y + ROW), (540, 44), 28, colour=ACCENT)]
    items += switch("fullscreen", "fullscreen", False, "Full screen", "Window", y, "Screen")
    items += choice("resolution", "resolution", RESOLUTIONS, [], y - ROW, "Window size")
    items += switch("vsync", "vsync", True, "On", "Off", y - 2 * ROW, "Vsync")
    items += switch("show_fps", "show_fps", False, "Shown", "Hidden", y - 3 * ROW, "Frame rate")
    y -= 5 * ROW
    items.append(text("play_heading", "Play", (-300, y + ROW), (540, 44), 28, colour=ACCENT))
    items += choice("touch_controls", "touch_controls", ["auto", "always", "never"],
                    ["After a touch", "Always", "Never"], y, "On-screen buttons")
    items += camera_slider(y - ROW)
    items += switch("promotions", "promotions", True, "On", "Off", y - 2 * ROW, "Promotions")
    return items


def bindings():
    items = [text("controls_heading", "Controls", (250, 190 + ROW), (520, 44), 28,
                  colour=ACCENT),
             text("keys_heading", "Key", (250, 190 + ROW), (190, 44), 22, "middle_center"),
             text("pads_heading", "Pad", (440, 190 + ROW), (150, 44), 22, "middle_center")]
    for i, control in enumerate(CONTROLS):
        y = 190 - i * ROW * 0.92
        slug = control.replace(" ", "_")
        items.append(text("control_" + slug, control.capitalize(), (70, y), (150, 44), 22))
        for pad, x, width in ((False, 250, 190), (True, 440, 150)):
            id_ = ("pad_" if pad else "key_") + slug
            items.append(button(id_, (x, y), (width, 42), "KeyBindButton", "listen", {
                "control": control, "pad": pad, "status": "bind_status"}))
    items.append(text("bind_status", "", (250, 190 - 8 * ROW * 0.92), (520, 40), 20,
                      "middle_center", ACCENT))
    return items


def back_button():
    return {"id": "options_back", "name": "OptionsBack", "components": [
        rect((0, -285), (220, 60)),
        {"type": "Image", "colour": ACCENT},
        {"type": "Button", "on_click": [{"target": "options_root", "component": "ActivateObject",
                                         "method": "deactivate"}],
         "cancel": True, "default_focus": True,
         "hovered_colour": [0.92, 0.92, 0.92, 1], "pressed_colour": [0.75, 0.75, 0.75, 1]}],
        "children": [text("options_back_label", "BACK", (0, 0), (220, 60), 28, "middle_center",
                          DARK_TEXT)]}


def panel():
    return {"id": "options_root", "name": "OptionsPanel", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
         "size_delta": [0, 0]},
        {"type": "Image", "colour": [0.04, 0.05, 0.09, 0.97]},
        {"type": "ActivateObject", "target": "options_root"}], "children": [
        text("options_title", "Settings", (0, 300), (600, 60), 40, "middle_center"),
        *left_column(),
        *bindings(),
        back_button(),
    ], "active": False}


if __name__ == "__main__":
    out = pathlib.Path(__file__).resolve().parent.parent / "content/prefabs/ui/options_panel.json"
    out.write_text(json.dumps(panel(), indent=1) + "\n")
