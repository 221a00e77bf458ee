#!/usr/bin/env python3
"""Takes a screenshot of every level of a mode at its start and halfway along its route
(offscreen, through QA scripts that open the level from the menu and move the bus), and
tiles them into one picture per mode: OUT/<mode>.png, levels in reading order, each as a
start and a halfway picture side by side.

  python3 tools/contact_sheet.py BUSWAY OUT [MODE...]   (modes by name; default all)

The routes come from content/routes/<mode>_<N>.json; modes and levels from content/modes.json."""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_gen import pngout  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
MENU_SCENE, FIRST_GAMEPLAY_SCENE = 1, 2
TILE_W, TILE_H, COLUMNS = 320, 180, 4


def read_png(path):
    """Rows of (r, g, b) from an 8-bit RGB or RGBA PNG, as the game writes them."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("%s: only 8-bit RGB or RGBA pictures" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def shrink(rows, w, h):
    sy, sx = len(rows) / h, len(rows[0]) / w
    return [[rows[int(y * sy)][int(x * sx)] for x in range(w)] for y in range(h)]


def halfway(route):
    """The point halfway along all the route's legs, the road's height there (legs over
    hills give "heights" per point) and the heading (yaw, degrees)."""
    points = [(p, y) for leg in route["legs"]
              for p, y in zip(leg["points"], leg.get("heights", [0.0] * len(leg["points"])))]
    pairs = list(zip(points, points[1:]))
    total = sum(math.dist(a, b) for (a, _), (b, _) in pairs)
    gone = 0.0
    for (a, ya), (b, yb) in pairs:
        step = math.dist(a, b)
        if step and gone + step >= total / 2:
            t = (total / 2 - gone) / step
            x, z = a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])
            return x, ya + t * (yb - ya), z, math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        gone += step
    return points[-1][0][0], points[-1][1], points[-1][0][1], 0.0


def script(mode, index, pose):
    lines = ["scene %d" % MENU_SCENE, "call ModeScreen mode_selection mode_index %d" % mode,
             "call LevelScreen level_manager load_level %d" % index,
             "scene %d" % (FIRST_GAMEPLAY_SCENE + mode), "seconds 1"]
    if pose:
        x, y, z, yaw = pose
        lines.append("move bus1 %.2f %.2f %.2f %.1f" % (x, y + 0.6, z, yaw))
    lines.append("seconds 2")
    return "\n".join(lines) + "\n"


def shoot(busway, mode, index, pose, out, work):
    qa = os.path.join(work, "shot.qa")
    with open(qa, "w") as f:
        f.write(script(mode, index, pose))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    subprocess.run([busway, "--script", qa, "--screenshot", out, "--frames", "1",
                    "--resolution", "%dx%d" % (2 * TILE_W, 2 * TILE_H), "--data-dir",
                    os.path.join(work, "data"), "--fresh-data"], check=True, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return shrink(read_png(out), TILE_W, TILE_H)


def sheet(busway, mode, name, count, out_dir):
    tiles = []
    with tempfile.TemporaryDirectory() as work:
        for index in range(count):
            with open(os.path.join(CONTENT, "routes", "%s_%d.json" % (name, index + 1))) as f:
                route = json.load(f)
            for pose in (None, halfway(route)):
                tiles.append(shoot(busway, mode, index, pose, os.path.join(work, "shot.png"), work))
    rows_of_tiles = math.ceil(len(tiles) / COLUMNS)
    width, height = COLUMNS * TILE_W, rows_of_tiles * TILE_H

    def pixel(x, y):
        k = (y // TILE_H) * COLUMNS + x // TILE_W
        if k >= len(tiles):
            return (0.1, 0.1, 0.1, 1)
        r, g, b = tiles[k][y % TILE_H][x % TILE_W]
        edge = x % TILE_W == 0 or y % TILE_H == 0
        return (0, 0, 0, 1) if edge else (r / 255, g / 255, b / 255, 1)

    path = os.path.join(out_dir, name + ".png")
    pngout.write(path, width, height, pixel)
    print("wrote", path)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    busway, out_dir, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(CONTENT, "modes.json")) as f:
        modes = json.load(f)["modes"]
    for mode, m in enumerate(modes):
        if wanted and m["name"] not in wanted:
            continue
        sheet(busway, mode, m["name"], len(m["levels"]), out_dir)


if __name__ == "__main__":
    main()
