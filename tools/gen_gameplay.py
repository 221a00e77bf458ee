#!/usr/bin/env python3
"""Writes each mode's gameplay scene (content/scenes/gameplay_<mode>.json) from the
objects every level shares (content/gameplay/shared.json) and the mode's own ground,
light and levels (content/modes.json). The next and restart loading screens reload the
mode's own scene. The QA scene (modes.json "qa") is the city's scene with the small test
layouts the QA scripts drive. Run it from anywhere: python3 tools/gen_gameplay.py.
The output is the same on every run."""
import copy
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"


def level_id(index):
    # Every mode has a scene of its own, so the level prefabs' paths ("level_1/stop2/...")
    # resolve in each of them.
    return "level_%d" % (index + 1)


def reload_here(objects, ids, build_index):
    """Points the loading screens that replay the level at the mode's own scene."""
    for o in objects:
        if o.get("id") in ids:
            screen = next(c for c in o["components"] if c["type"] == "loading_with_scene")
            screen["scene_number"] = build_index


def components_of_type(node, type_name):
    if isinstance(node, dict):
        if node.get("type") == type_name:
            yield node
        for value in node.values():
            yield from components_of_type(value, type_name)
    elif isinstance(node, list):
        for value in node:
            yield from components_of_type(value, type_name)


def set_mode_texts(objects, mode):
    """A mode's own level instructions and time budgets (an empty list: no clock),
    where modes.json gives them."""
    for key, type_name, field in (("instructions", "instruction_per_level", "instructions"),
                                  ("time_budgets", "TimeController", "timeToCompleteLevel")):
        if key in mode:
            for component in components_of_type(objects, type_name):
                component[field] = mode[key]


def build_scene(shared, mode, build_index):
    objects = copy.deepcopy(shared["objects"])
    reload_here(objects, shared.get("reload_scene", []), build_index)
    ids = [o.get("id") for o in objects]
    at = ids.index(shared["insert_after"]) + 1
    names = [level_id(i) for i in range(len(mode["levels"]))]
    levels = {"id": "levels", "name": "Levels",
              "children": [{"id": n, "prefab": p} for n, p in zip(names, mode["levels"])]}
    objects[at:at] = copy.deepcopy(mode["objects"]) + [levels]
    set_mode_texts(objects, mode)
    manager = next(c for c in objects[0]["components"] if c["type"] == "Game_Manager")
    manager["levels"] = names
    manager["position"] = [n + "/start" for n in names]
    comment = ("The %s mode's gameplay scene, written by tools/gen_gameplay.py from "
               "content/gameplay/shared.json and content/modes.json." % mode["name"])
    return {"name": "Gameplay", "comment": comment, "objects": objects}


def main():
    shared = json.loads((CONTENT / "gameplay/shared.json").read_text())
    build = json.loads((CONTENT / "build.json").read_text())["scenes"]
    modes = json.loads((CONTENT / "modes.json").read_text())
    qa = dict(next(m for m in modes["modes"] if m["name"] == "city"), **modes["qa"])
    for mode in modes["modes"] + [qa]:
        scene = build_scene(shared, mode, build.index(mode["scene"]))
        (CONTENT / mode["scene"]).write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
