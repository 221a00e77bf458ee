#!/usr/bin/env python3
"""Writes the stunt levels (content/prefabs/levels/stunt/level_N.json), their
autopilot routes (content/routes/stunt_N.json), the courses' shared materials
(the "stunt_" entries of content/materials.json) and the stunt mode's level list
and instructions in content/modes.json. Run it from anywhere:
python3 tools/gen_stunt.py, then python3 tools/gen_gameplay.py. The output is the
same on every run."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_gen import scene  # noqa: E402
from offroad_gen import modes, stunt_levels  # noqa: E402

if __name__ == "__main__":
    scene.LIBRARY_PREFIX = "stunt_"
    modes.write_levels("stunt", stunt_levels.LEVELS)
    scene.write_library()
