"""Writes a mode's level list, instructions and time budgets into content/modes.json,
leaving the other modes as they are."""
import json
import os

from city_gen import paths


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
