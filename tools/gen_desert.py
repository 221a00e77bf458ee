#!/usr/bin/env python3
"""Writes the desert mode: its scenery prefabs (content/prefabs/env/desert_*.json, heat_haze.json), its levels
(content/prefabs/levels/desert/level_N.json), their routes for the autopilot
(content/routes/desert_N.json), their shared materials (the "desert_" entries of
content/materials.json) and the desert's look, level list, countdowns and instructions in
content/modes.json (then run tools/gen_gameplay.py).
Run it from anywhere: python3 tools/gen_desert.py. The output is the same on every run."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_gen import scene, desert  # noqa: E402

if __name__ == "__main__":
    scene.LIBRARY_PREFIX = "desert_"
    desert.write_all()
    scene.write_library()
