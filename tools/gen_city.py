#!/usr/bin/env python3
"""Writes the city's environment prefabs (content/prefabs/env/), their pictures
(content/textures/city/), their shared materials (the "city_" entries of
content/materials.json), the city levels (content/prefabs/levels/city/level_N.json), their
routes for the autopilot (content/routes/city_N.json) and the city's level list, countdowns
and instructions in content/modes.json (then run tools/gen_gameplay.py).
Run it from anywhere: python3 tools/gen_city.py. The output is the same on every run."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_gen import env, level1, levels, modes, scene  # noqa: E402

if __name__ == "__main__":
    env.write_all()
    level1.write()
    levels.write_all()
    modes.update("city", levels.mode_entry())
    scene.write_library()
