"""The menu's icons and backgrounds, drawn as white-on-clear shapes (the UI tints
them) and written as PNGs under content/textures/ui/."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from city_gen import pngout  # noqa: E402

SIZE = 96
SAMPLES = 3  # per axis, for smooth edges


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[i - 1]
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                hit = not hit
        return hit
    return inside


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def coverage(shape, size):
    def pixel(px, py):
        n = 0
        for i in range(SAMPLES):
            for j in range(SAMPLES):
                x = (px + (i + 0.5) / SAMPLES) / size
                y = (py + (j + 0.5) / SAMPLES) / size
                n += shape(x, y)
        a = n / (SAMPLES * SAMPLES)
        return (1.0, 1.0, 1.0, a)
    return pixel


# Coordinates are 0..1 with y down, as the picture is read.
ICONS = {
    "lock": union(minus(ring(0.5, 0.36, 0.13, 0.22), rect(0, 0.4, 1, 1)),
                  rect(0.28, 0.36, 0.72, 0.4),
                  minus(rect(0.22, 0.42, 0.78, 0.86), union(circle(0.5, 0.58, 0.06),
                                                            rect(0.475, 0.6, 0.525, 0.74)))),
    "check": union(segment(0.2, 0.52, 0.42, 0.74, 0.13), segment(0.42, 0.74, 0.82, 0.28, 0.13)),
    "coin": union(minus(circle(0.5, 0.5, 0.46), ring(0.5, 0.5, 0.33, 0.38)),
                  ),
    "arrow_left": polygon([(0.66, 0.14), (0.26, 0.5), (0.66, 0.86), (0.74, 0.78),
                           (0.43, 0.5), (0.74, 0.22)]),
    "arrow_right": polygon([(0.34, 0.14), (0.74, 0.5), (0.34, 0.86), (0.26, 0.78),
                            (0.57, 0.5), (0.26, 0.22)]),
    "play": polygon([(0.3, 0.18), (0.82, 0.5), (0.3, 0.82)]),
    "star": polygon([(0.5 + 0.46 * math.sin(k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
                      0.54 - 0.46 * math.cos(k * math.pi / 5) * (1 if k % 2 == 0 else 0.45))
                     for k in range(10)]),
    "brush": union(segment(0.3, 0.72, 0.78, 0.2, 0.12), circle(0.26, 0.76, 0.13)),
    "city": union(rect(0.1, 0.45, 0.28, 0.9), rect(0.32, 0.2, 0.52, 0.9),
                  rect(0.56, 0.35, 0.72, 0.9), rect(0.76, 0.55, 0.9, 0.9)),
    "snow": union(*[segment(0.5 - 0.4 * math.cos(a), 0.5 - 0.4 * math.sin(a),
                            0.5 + 0.4 * math.cos(a), 0.5 + 0.4 * math.sin(a), 0.08)
                    for a in (0, math.pi / 3, 2 * math.pi / 3)],
                  *[segment(0.5 + 0.28 * math.cos(a), 0.5 + 0.28 * math.sin(a),
                            0.5 + 0.28 * math.cos(a) + 0.12 * math.cos(a + s),
                            0.5 + 0.28 * math.sin(a) + 0.12 * math.sin(a + s), 0.06)
                    for a in [k * math.pi / 3 for k in range(6)] for s in (0.8, -0.8)]),
    "desert": union(circle(0.68, 0.3, 0.16),
                    minus(circle(0.35, 1.25, 0.62), rect(0, 0, 1, 0.62)),
                    minus(circle(0.85, 1.3, 0.5), rect(0, 0, 1, 0.7)), rect(0, 0.88, 1, 0.92)),
    "parking": union(rect(0.3, 0.16, 0.42, 0.86),
                     minus(union(circle(0.52, 0.38, 0.24), rect(0.36, 0.14, 0.52, 0.62)),
                           union(circle(0.52, 0.38, 0.12), rect(0.42, 0.26, 0.52, 0.5)))),
    "stunt": union(polygon([(0.08, 0.86), (0.62, 0.86), (0.62, 0.42)]),
                   ring(0.74, 0.3, 0.12, 0.2), rect(0.08, 0.86, 0.92, 0.92)),
    # The HUD: a fuel pump beside the fuel gauge and the speedometer's dial ring.
    "fuel": union(minus(rect(0.2, 0.14, 0.6, 0.88), rect(0.28, 0.22, 0.52, 0.42)),
                  rect(0.12, 0.84, 0.68, 0.92), segment(0.6, 0.3, 0.8, 0.42, 0.07),
                  segment(0.8, 0.42, 0.8, 0.72, 0.07), segment(0.8, 0.72, 0.68, 0.76, 0.07)),
    "dial": ring(0.5, 0.5, 0.38, 0.47),
    "back": polygon([(0.55, 0.18), (0.2, 0.5), (0.55, 0.82), (0.55, 0.62), (0.84, 0.62),
                     (0.84, 0.38), (0.55, 0.38)]),
}


def gradient(top, bottom, glow):
    """A background: a vertical gradient with a soft glow low in the middle."""
    def pixel(x, y):
        t = y / 63.0
        c = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
        d = math.hypot((x - 32) / 40.0, (y - 44) / 26.0)
        g = max(0.0, 1.0 - d) ** 2 * 0.35
        return tuple(min(1.0, c[i] + glow[i] * g) for i in range(3)) + (1.0,)
    return pixel


BACKGROUNDS = {
    "bg_menu": gradient((0.05, 0.09, 0.18), (0.1, 0.2, 0.36), (0.3, 0.45, 0.7)),
    "bg_title": gradient((0.06, 0.1, 0.2), (0.98, 0.62, 0.2), (0.6, 0.4, 0.1)),
}


def write_all(folder):
    folder.mkdir(parents=True, exist_ok=True)
    for name, shape in ICONS.items():
        pngout.write(str(folder / (name + ".png")), SIZE, SIZE, coverage(shape, SIZE))
    for name, pixel in BACKGROUNDS.items():
        pngout.write(str(folder / (name + ".png")), 64, 64, pixel)


def sprite(name):
    return "textures/ui/%s.png" % name
