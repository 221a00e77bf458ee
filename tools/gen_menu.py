#!/usr/bin/env python3
"""Writes content/scenes/menu.json: the menu where the player picks a mode and a level."""
import json
import pathlib

MODES = ["City", "Snow", "Desert", "Parking", "Stunt"]
MODE_COLOURS = [[0.95, 0.55, 0.15, 1], [0.45, 0.75, 0.95, 1], [0.9, 0.75, 0.35, 1],
                [0.35, 0.8, 0.45, 1], [0.8, 0.35, 0.85, 1]]
LEVELS = 7
GAMEPLAY_SCENE = 2  # build index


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


def loading_panel(id_, name, scene_number):
    """A full-screen panel, hidden until activated, that loads a scene behind a progress bar."""
    full = {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
            "anchored_position": [0, 0], "size_delta": [0, 0]}
    percent = label(id_ + "Percent", "Loading: 0%", (0, -80), (400, 50), 32)
    percent["name"] = "Percent"
    percent["components"].append({"type": "Loadper"})
    title = label(id_ + "Title", "Loading...", (0, 90), (800, 90), 56)
    title["name"] = "Title"
    return {"id": id_, "name": name, "active": False, "components": [
        {"type": "Canvas", "reference_resolution": [1280, 720], "sort_order": 10}, full,
        {"type": "Image", "colour": [0.08, 0.13, 0.22, 1]},
        {"type": "loading_with_scene", "scene_number": scene_number, "slider_": id_ + "Slider",
         "load_scene": True}], "children": [
        title,
        {"id": id_ + "Slider", "name": "Progress", "components": [
            rect((0.5, 0.5), (0, -10), (720, 36)),
            {"type": "Image", "colour": [0, 0, 0, 0.6]},
            {"type": "Slider", "interactable": False, "fill_rect": id_ + "Fill"}], "children": [
            {"id": id_ + "Fill", "name": "Fill", "components": [
                full, {"type": "Image", "colour": [1, 0.8, 0.2, 1], "raycast_target": False}]}]},
        percent]}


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
    play = button("Play", "DRIVE", (0, -240), (320, 100), [1, 0.8, 0.2, 1],
                  "Play", "ActivateObject", "activate")
    play["components"].append({"type": "ActivateObject", "target": "play_loading"})
    ui.append(play)
    return {"name": "Menu", "objects": [
        {"id": "mode_screen", "name": "ModeScreen", "components": [{"type": "mode_selection"}]},
        {"id": "level_screen", "name": "LevelScreen", "components": [{"type": "level_manager"}]},
        {"id": "garage", "name": "Garage", "components": [{"type": "Bus_selection"}]},
        {"id": "menu_canvas", "name": "MenuCanvas", "components": [
            {"type": "Canvas", "reference_resolution": [1280, 720]},
            {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
             "anchored_position": [0, 0], "size_delta": [0, 0]}], "children": ui},
        loading_panel("play_loading", "PlayLoading", GAMEPLAY_SCENE)]}


if __name__ == "__main__":
    out = pathlib.Path(__file__).resolve().parent.parent / "content/scenes/menu.json"
    out.write_text(json.dumps(menu(), indent=1) + "\n")
