#!/usr/bin/env python3
"""Writes the snow mode: its scenery prefabs (content/prefabs/env/snow_*.json, snowfall.json), its levels
(content/prefabs/levels/snow/level_N.json), their routes for the autopilot
(content/routes/snow_N.json), their shared materials (the "snow_" entries of
content/materials.json) and the snow's look, level list, countdowns and instructions in
content/modes.json (then run tools/gen_gameplay.py).
Run it from anywhere: python3 tools/gen_snow.py. The output is the same on every run."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_gen import scene, snow  # noqa: E402

if __name__ == "__main__":
    scene.LIBRARY_PREFIX = "snow_"
    snow.write_all()
    scene.write_library()
