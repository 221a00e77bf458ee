#!/usr/bin/env python3
"""Writes the parking levels (content/prefabs/levels/parking/level_N.json), their
autopilot routes (content/routes/parking_N.json), the lot props
(content/prefabs/offroad/), the lots' shared materials (the "parking_" entries of
content/materials.json) and the parking mode's level list and instructions in
content/modes.json. Run it from anywhere: python3 tools/gen_parking.py, then
python3 tools/gen_gameplay.py. The output is the same on every run."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_gen import scene  # noqa: E402
from offroad_gen import modes, parking_levels, props  # noqa: E402

if __name__ == "__main__":
    scene.LIBRARY_PREFIX = "parking_"
    props.write_all()
    modes.write_levels("parking", parking_levels.LEVELS)
    scene.write_library()
