#!/usr/bin/env python3
"""Writes content/prefabs/ui/settings_panel.json: the sound settings a screen shows, a
sound slider for the loudness of everything and a music slider for the background
music. The screen that uses it points the panel's sound_manager at its music
(override of the root, "", sound_manager / bg_sound). The output is the same on every run."""
import json
import pathlib

ACCENT = [1, 0.8, 0.2, 1]
START = {"sound": 1.0, "music": 0.8}  # where each slider starts


def rect(pos, size, anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": list(anchor_min),
            "anchor_max": list(anchor_max), "anchored_position": list(pos),
            "size_delta": list(size)}


def text(id_, caption, pos, size, font, alignment="middle_left"):
    return {"id": id_, "name": id_, "components": [
        rect(pos, size),
        {"type": "Text", "text": caption, "font_size": font, "colour": [1, 1, 1, 1],
         "bold": True, "alignment": alignment, "raycast_target": False}]}


def slider(kind, y):
    """A caption and a slider dragged along a dark track, its fill and knob in the accent."""
    track = kind + "_slider"
    return [
        text(kind + "_label", kind.capitalize(), (-190, y), (150, 44), 30),
        {"id": track, "name": kind.capitalize() + "Slider", "components": [
            rect((70, y), (340, 22)),
            {"type": "Image", "colour": [0.15, 0.16, 0.2, 1]},
            {"type": "Slider", "value": START[kind], "fill_rect": kind + "_fill",
             "handle_rect": kind + "_handle"}], "children": [
            {"id": kind + "_fill", "name": "Fill", "components": [
                rect((0, 0), (0, 0), (0, 0), (1, 1)),
                {"type": "Image", "colour": ACCENT, "raycast_target": False}]},
            {"id": kind + "_handle", "name": "Handle", "components": [
                rect((0, 0), (30, 44), (1, 0.5), (1, 0.5)),
                {"type": "Image", "colour": [1, 1, 1, 1], "raycast_target": False}]}]},
    ]


def panel():
    return {"name": "SettingsPanel", "components": [
        rect((0, 0), (560, 190)),
        {"type": "Image", "colour": [0.05, 0.06, 0.1, 0.85]},
        {"type": "sound_manager", "sound_slider": "sound_slider",
         "music_slider": "music_slider", "bg_sound": None}], "children": [
        text("settings_title", "Settings", (0, 62), (520, 44), 32, "middle_center"),
        *slider("sound", 8),
        *slider("music", -52),
    ]}


if __name__ == "__main__":
    out = pathlib.Path(__file__).resolve().parent.parent / "content/prefabs/ui/settings_panel.json"
    out.write_text(json.dumps(panel(), indent=1) + "\n")
