#!/usr/bin/env python3
"""Takes a screenshot of every level of a mode at its start, halfway and three quarters of
the way along its route (offscreen, through QA scripts that open the level from the menu
and stand the bus on the ground there), and tiles them into one picture per mode:
OUT/<mode>.png, two levels a row in reading order, each as its three pictures side by side.
The start is seen from high above and behind the bus, so the level's layout shows; the
others from a raised chase view (the country levels all set off along a straight, so their
later pictures tell them apart).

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
TILE_W, TILE_H, COLUMNS = 320, 180, 6
ALONG = (0.5, 0.75)  # the shares of the route where the later pictures are taken
# The chase camera's height and distance (metres) for each shot: the start from high enough
# to see the mode's layout (a street grid, a lot, a course; in the snow's fog, lower), and
# below the minimap's own pins, which float some 85 m over the bus.
START_VIEWS = {"city": (70.0, 40.0), "snow": (45.0, 30.0), "desert": (70.0, 40.0),
               "parking": (26.0, 24.0), "stunt": (40.0, 30.0)}
CHASE_VIEW = (8.0, 15.0)
NEXT_TRY, TRIES = 6.0, 6  # metres on along the route, either way, where a spot will not do
STOP_CLEARANCE = 16.0  # metres from a stop or fuel point, whose fade would hide the picture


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


def along(route, share, further=0.0):
    """The point `share` of the way along all the route's legs plus `further` metres, the
    heading there (yaw, degrees) and the road's height (legs over hills give "heights" per
    point; elsewhere 0)."""
    points = [(p, y) for leg in route["legs"]
              for p, y in zip(leg["points"], leg.get("heights", [0.0] * len(leg["points"])))]
    pairs = list(zip(points, points[1:]))
    total = sum(math.dist(a, b) for (a, _), (b, _) in pairs)
    wanted = min(max(total * share + further, 0.0), total)
    gone = 0.0
    for (a, ya), (b, yb) in pairs:
        step = math.dist(a, b)
        if step and gone + step >= wanted:
            t = (wanted - gone) / step
            x, z = a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])
            return x, z, math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), ya + t * (yb - ya)
        gone += step
    (x, z), y = points[-1]
    return x, z, 0.0, y


def stands(route):
    """Where the bus may stand still on the route: the places it slows for (stops, fuel
    points, corners) and its legs' standing ends."""
    places = [p for leg in route["legs"] for p in leg.get("slow_near", [])]
    return places + [leg["points"][-1] for leg in route["legs"]
                     if leg.get("then", "drive_on") != "drive_on"]


def poses_near(route, share):
    """The point `share` of the way along the route, then points either side of it: first
    those clear of where the bus stands still, then the rest."""
    offsets = [0.0] + [sign * k * NEXT_TRY for k in range(1, TRIES) for sign in (1, -1)]
    poses = [along(route, share, d) for d in offsets]
    places = stands(route)
    clear = [p for p in poses if all(math.dist(p[:2], q) >= STOP_CLEARANCE for q in places)]
    return clear + [p for p in poses if p not in clear]


def script(mode, index, pose, view):
    lines = ["scene %d" % MENU_SCENE, "call ModeScreen mode_selection mode_index %d" % mode,
             "call LevelScreen level_manager load_level %d" % index,
             "scene %d" % (FIRST_GAMEPLAY_SCENE + mode), "seconds 1"]
    if pose:
        # Up at the road's height first: under a raised road lies the mode's flat ground
        # too, and place takes the surface nearest the bus.
        x, z, yaw, y = pose
        lines += ["move bus1 %.2f %.2f %.2f %.1f" % (x, y + 0.6, z, yaw),
                  "place bus1 %.2f %.2f %.1f" % (x, z, yaw)]
    lines += ["set DriveCamera CarCamera height %.1f" % view[0],
              "set DriveCamera CarCamera distance %.1f" % view[1], "seconds 2"]
    return "\n".join(lines) + "\n"


def shoot(busway, mode, index, pose, view, work):
    """The shot as a tile, or None when the game could not take it (no ground there)."""
    qa, out = os.path.join(work, "shot.qa"), os.path.join(work, "shot.png")
    with open(qa, "w") as f:
        f.write(script(mode, index, pose, view))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    run = subprocess.run([busway, "--script", qa, "--screenshot", out, "--frames", "1",
                          "--resolution", "%dx%d" % (2 * TILE_W, 2 * TILE_H), "--data-dir",
                          os.path.join(work, "data"), "--fresh-data"], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip().splitlines()[-1:] or ["exit %d" % run.returncode]
    return shrink(read_png(out), TILE_W, TILE_H), None


def level_tiles(busway, mode, name, index, work):
    """The level's start shot and its later shots (each a little either side where its spot
    is at a stop or over a gap)."""
    with open(os.path.join(CONTENT, "routes", "%s_%d.json" % (name, index + 1))) as f:
        route = json.load(f)
    start, why = shoot(busway, mode, index, None, START_VIEWS.get(name, (26.0, 24.0)), work)
    if start is None:
        sys.exit("%s level %d: %s" % (name, index + 1, why[0]))
    return [start] + [shot_along(busway, mode, name, index, route, share, work) for share in ALONG]


def shot_along(busway, mode, name, index, route, share, work):
    for pose in poses_near(route, share)[:TRIES]:
        tile, why = shoot(busway, mode, index, pose, CHASE_VIEW, work)
        if tile is not None:
            return tile
    sys.exit("%s level %d: no shot %d%% along: %s" % (name, index + 1, share * 100, why[0]))


def sheet(busway, mode, name, count, out_dir):
    tiles = []
    with tempfile.TemporaryDirectory() as work:
        for index in range(count):
            tiles += level_tiles(busway, mode, name, index, work)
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
