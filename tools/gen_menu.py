#!/usr/bin/env python3
"""Writes content/scenes/menu.json: the menu where the player picks a mode and a level."""
import json
import pathlib

MODES = ["City", "Snow", "Desert", "Parking", "Stunt"]
MODE_COLOURS = [[0.95, 0.55, 0.15, 1], [0.45, 0.75, 0.95, 1], [0.9, 0.75, 0.35, 1],
                [0.35, 0.8, 0.45, 1], [0.8, 0.35, 0.85, 1]]
LEVELS = 7


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor),
            "pivot": list(pivot), "anchored_position": list(pos), "size_delta": list(size)}


def label(id_, text, pos, size, font=36, colour=(1, 1, 1, 1), anchor=(0.5, 0.5)):
    return {"id": id_, "name": id_, "components": [
        rect(anchor, pos, size),
        {"type": "Text", "text": text, "font_size": font, "colour": list(colour), "bold": True,
         "alignment": "middle_center", "raycast_target": False}]}


def button(id_, text, pos, size, colour, target, component, method, arg=None):
    binding = {"target": target, "component": component, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return {"id": id_, "name": id_, "components": [
        rect((0.5, 0.5), pos, size),
        {"type": "Image", "colour": colour},
        {"type": "Button", "on_click": [binding],
         "hovered_colour": [0.92, 0.92, 0.92, 1], "pressed_colour": [0.75, 0.75, 0.75, 1]}],
        "children": [label(id_ + "Label", text, (0, 0), size, 30, (0.1, 0.1, 0.15, 1))]}


def menu():
    ui = [{"id": "background", "name": "Background", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
         "anchored_position": [0, 0], "size_delta": [0, 0]},
        {"type": "Image", "colour": [0.12, 0.2, 0.32, 1], "raycast_target": False}]},
        label("Title", "BUSWAY", (0, 250), (900, 120), 96, (1, 0.8, 0.2, 1)),
        label("ModeHeading", "Pick a mode", (0, 140), (600, 50), 32)]
    for i, mode in enumerate(MODES):
        ui.append(button(f"Mode{mode}", mode, (-440 + i * 220, 70), (200, 80), MODE_COLOURS[i],
                         "mode_screen", "mode_selection", "mode_index", i))
    ui.append(label("LevelHeading", "Pick a level", (0, -30), (600, 50), 32))
    for n in range(LEVELS):
        ui.append(button(f"Level{n + 1}", str(n + 1), (-360 + n * 120, -100), (100, 80),
                         [0.95, 0.95, 0.95, 1], "level_screen", "level_manager", "load_level", n))
    ui.append(button("Play", "DRIVE", (0, -240), (320, 100), [1, 0.8, 0.2, 1],
                     "play_loader", "LoadSceneAfter", "load_now"))
    return {"name": "Menu", "objects": [
        {"id": "mode_screen", "name": "ModeScreen", "components": [{"type": "mode_selection"}]},
        {"id": "level_screen", "name": "LevelScreen", "components": [{"type": "level_manager"}]},
        {"id": "garage", "name": "Garage", "components": [{"type": "Bus_selection"}]},
        {"id": "play_loader", "name": "PlayLoader", "comment": "disabled: it loads only when asked",
         "components": [{"type": "LoadSceneAfter", "enabled": False, "build_index": 2}]},
        {"id": "menu_canvas", "name": "MenuCanvas", "components": [
            {"type": "Canvas", "reference_resolution": [1280, 720]},
            {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
             "anchored_position": [0, 0], "size_delta": [0, 0]}], "children": ui}]}


if __name__ == "__main__":
    out = pathlib.Path(__file__).resolve().parent.parent / "content/scenes/menu.json"
    out.write_text(json.dumps(menu(), indent=1) + "\n")
