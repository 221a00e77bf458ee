"""Writes a mode's level list, countdowns and instructions into content/modes.json,
leaving the rest of the file (other modes, looks, the QA scene) as it is."""
import json
import os

from . import paths


def update(name, entry):
    path = os.path.join(paths.CONTENT, "modes.json")
    with open(path) as f:
        data = json.load(f)
    mode = next(m for m in data["modes"] if m["name"] == name)
    mode.update(entry)
    text = json.dumps(data, indent=1) + "\n"
    with open(path) as f:
        if f.read() == text:
            return
    with open(path, "w") as f:
        f.write(text)
