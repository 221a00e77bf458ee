#!/usr/bin/env python3
"""Plays the first city level with the keyboard, as a player would, under Xvfb.

Starts busway in a window, clicks City, level 1 and DRIVE in the menu, then
holds and releases the arrow keys (through xdotool) to follow the route past
both stops and the fuel point to the depot gate, taking screenshots on the way.
It reads where the bus is from busway's --trace file.

    xvfb-run -a -s "-screen 0 1280x720x24" python3 tools/keyboard_drive.py build/busway OUT_DIR
"""
import math
import os
import pathlib
import subprocess
import sys
import tempfile
import time

# Lane centre line of the route: west avenue north, north street east, east avenue south.
ROUTE = [(-57, -140), (-57, 66), (-54, 74), (-46, 77), (46, 77), (54, 74), (57, 66), (57, -100)]
# Where the player slows down: the stops, the fuel point and the corners.
SLOW_NEAR = [(-57, 40), (26, 77), (57, 20), (-57, 77), (57, 77), (57, -90)]
MENU_CLICKS = [(200, 290), (280, 460), (640, 600)]  # City, level 1, DRIVE at 1280x720


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout.strip()


def shot(out_dir, name):
    path = os.path.join(out_dir, name + ".png")
    subprocess.run(["import", "-window", "root", path], check=False)
    print("screenshot", path, flush=True)


class Keys:
    def __init__(self):
        self.held = set()

    def hold(self, wanted):
        for k in self.held - wanted:
            xdo("keyup", k)
        for k in wanted - self.held:
            xdo("keydown", k)
        self.held = set(wanted)


def last_pose(trace):
    try:
        lines = pathlib.Path(trace).read_text().splitlines()
    except FileNotFoundError:
        return None
    if not lines:
        return None
    t, x, _y, z, heading, speed, scene, paused = lines[-1].split()
    return float(t), float(x), float(z), float(heading), float(speed), int(scene), paused == "1"


def look_ahead(x, z, distance=14.0):
    """The point `distance` metres further along the route from the nearest point on it."""
    best = None
    for i in range(len(ROUTE) - 1):
        (ax, az), (bx, bz) = ROUTE[i], ROUTE[i + 1]
        dx, dz = bx - ax, bz - az
        length = math.hypot(dx, dz)
        u = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (length * length)))
        px, pz = ax + u * dx, az + u * dz
        d = math.hypot(x - px, z - pz)
        if best is None or d < best[0]:
            best = (d, i, u * length)
    _, i, along = best
    remaining = distance
    while i < len(ROUTE) - 1:
        (ax, az), (bx, bz) = ROUTE[i], ROUTE[i + 1]
        length = math.hypot(bx - ax, bz - az)
        if along + remaining <= length:
            f = (along + remaining) / length
            return ax + f * (bx - ax), az + f * (bz - az)
        remaining -= length - along
        along = 0.0
        i += 1
    return ROUTE[-1]


def drive(out_dir, trace, deadline):
    keys = Keys()
    taken = set()
    paused_since = None
    stuck_since = None
    while time.time() < deadline:
        pose = last_pose(trace)
        if not pose or pose[5] != 2:
            time.sleep(0.2)
            continue
        _t, x, z, heading, speed, _scene, paused = pose
        if "start" not in taken:
            taken.add("start")
            shot(out_dir, "1_start")
        tx, tz = look_ahead(x, z)
        want = math.degrees(math.atan2(tx - x, tz - z))
        error = (want - heading + 180) % 360 - 180
        near = min(math.hypot(x - sx, z - sz) for sx, sz in SLOW_NEAR)
        target = 14 if near < 18 else 26
        wanted = set()
        if error > 3:
            wanted.add("Right")
        elif error < -3:
            wanted.add("Left")
        if speed < target:
            wanted.add("Up")
        elif speed > target + 6:
            wanted.add("Down")
        # Wedged against a pole or a kerb: back off a little, the way a driver would.
        moving_freely = speed > 1 or paused or near < 6
        stuck_since = None if moving_freely else (stuck_since or time.time())
        if stuck_since and time.time() - stuck_since > 2:
            keys.hold({"Down", "Left" if error > 0 else "Right"})
            time.sleep(2.5)
            stuck_since = None
            continue
        keys.hold(wanted)
        if paused and paused_since is None:
            paused_since = time.time()
        if not paused:
            paused_since = None
        if paused_since and time.time() - paused_since > 2.5 and "stop" not in taken:
            taken.add("stop")
            shot(out_dir, "2_stop")
        if math.hypot(x - 57, z - 20) < 4 and speed < 1 and "fuel" not in taken:
            time.sleep(3)
            taken.add("fuel")
            shot(out_dir, "3_refuelling")
        if z < -88 and x > 50 and "end" not in taken:
            taken.add("end")
            keys.hold(set())
            time.sleep(12)  # the depot completes the level 10 s after arrival
            shot(out_dir, "4_win_panel")
            return True
        time.sleep(0.1)
    keys.hold(set())
    return False


def main():
    exe, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    data = tempfile.mkdtemp(prefix="busway-drive-")
    trace = os.path.join(data, "trace.txt")
    game = subprocess.Popen([exe, "--windowed", "--resolution", "1280x720", "--data-dir", data,
                             "--trace", trace, "--log", os.path.join(out_dir, "game.log")],
                            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    try:
        time.sleep(4)  # start scene, then the menu
        window = xdo("search", "--sync", "--name", "Busway").split()[0]
        xdo("windowfocus", "--sync", window)
        shot(out_dir, "0_menu")
        for x, y in MENU_CLICKS:
            xdo("mousemove", "--window", window, x, y, "click", "1")
            time.sleep(0.5)
        ok = drive(out_dir, trace, time.time() + 300)
        print("route finished" if ok else "route not finished in time", flush=True)
        return 0 if ok else 1
    finally:
        game.terminate()
        game.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
