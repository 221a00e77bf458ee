#!/usr/bin/env python3
"""Writes each mode's gameplay scene (content/scenes/gameplay_<mode>.json) from the
objects every level shares (content/gameplay/shared.json) and the mode's own ground,
light and levels (content/modes.json), with the mode's countdowns (`time_budgets`) and
instructions per level where the mode gives them. The QA scene (modes.json "qa") is the
city's scene with the small test layouts the QA scripts drive.
Run it from anywhere: python3 tools/gen_gameplay.py. The output is the same on every run."""
import copy
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"


def level_id(index):
    # Every mode has a scene of its own, so the level prefabs' paths ("level_1/stop2/...")
    # resolve in each of them.
    return "level_%d" % (index + 1)


def prefab_name(path):
    return json.loads((CONTENT / path).read_text())["name"]


def reload_here(objects, ids, build_index):
    """Points the loading screens that replay the level at the mode's own scene."""
    for o in objects:
        if o.get("id") in ids:
            screen = next(c for c in o["components"] if c["type"] == "loading_with_scene")
            screen["scene_number"] = build_index


def components(objects):
    for o in objects:
        yield from o.get("components", [])
        yield from components(o.get("children", []))


def build_scene(shared, mode, build_index):
    objects = copy.deepcopy(shared["objects"])
    reload_here(objects, shared.get("reload_scene", []), build_index)
    ids = [o.get("id") for o in objects]
    at = ids.index(shared["insert_after"]) + 1
    names = [level_id(i) for i in range(len(mode["levels"]))]
    # The loading screen chooses the level to play; each of the others is left as an empty
    # object by the level's name, so the level prefabs are named here too.
    levels = {"id": "levels", "name": "Levels", "choice": "level",
              "children": [{"id": n, "name": prefab_name(p), "prefab": p}
                           for n, p in zip(names, mode["levels"])]}
    objects[at:at] = copy.deepcopy(mode["objects"]) + [levels]
    per_level = {"TimeController": ("timeToCompleteLevel", "time_budgets"),
                 "instruction_per_level": ("instructions", "instructions")}
    for component in components(objects):
        field, key = per_level.get(component["type"], (None, None))
        if key in mode:
            component[field] = copy.deepcopy(mode[key])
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
    # The test layouts keep the countdowns and instructions every scene shares.
    city = next(m for m in modes["modes"] if m["name"] == "city")
    qa = {k: v for k, v in city.items() if k not in ("time_budgets", "instructions")}
    qa.update(modes["qa"])
    for mode in modes["modes"] + [qa]:
        scene = build_scene(shared, mode, build.index(mode["scene"]))
        (CONTENT / mode["scene"]).write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
