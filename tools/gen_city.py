#!/usr/bin/env python3
"""Writes the city's environment prefabs (content/prefabs/env/), their pictures
(content/textures/city/), their shared materials (the "city_" entries of
content/materials.json) and the first city level (content/prefabs/levels/city/level_1.json).
Run it from anywhere: python3 tools/gen_city.py. The output is the same on every run."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_gen import env, level1, scene  # noqa: E402

if __name__ == "__main__":
    env.write_all()
    level1.write()
    scene.write_library()
