"""Writes a mode's level list, instructions and time budgets into content/modes.json,
leaving the other modes as they are."""
import json
import os

from city_gen import paths, scene


def set_levels(mode_name, entries, time_budgets=()):
    """entries: (level prefab, instruction) in level order. The parking and stunt modes
    have no clock: an empty budget list."""
    path = os.path.join(paths.CONTENT, "modes.json")
    with open(path) as f:
        text = f.read()
    data = json.loads(text)
    mode = next(m for m in data["modes"] if m["name"] == mode_name)
    mode["levels"] = [prefab for prefab, _ in entries]
    mode["instructions"] = [instruction for _, instruction in entries]
    mode["time_budgets"] = list(time_budgets)
    out = json.dumps(data, indent=1) + "\n"
    if out != text:
        with open(path, "w") as f:
            f.write(out)


def write_levels(mode_name, levels):
    """Writes each level's prefab and autopilot route and the mode's level list. levels:
    builders in level order, each giving (layout with prefab() and route(), instruction)."""
    entries = []
    for number, build in enumerate(levels, start=1):
        layout, instruction = build()
        prefab = "prefabs/levels/%s/level_%d.json" % (mode_name, number)
        scene.write_json(prefab, layout.prefab(instruction))
        scene.write_json("routes/%s_%d.json" % (mode_name, number), layout.route())
        entries.append((prefab, instruction))
    set_levels(mode_name, entries)
