#!/usr/bin/env python3
"""Writes the desktop icon: data/icons/busway.svg and the PNG sizes the desktop menu
asks for (data/icons/<size>/busway.png), all from one list of shapes: the front of a
city bus on the game's blue sky. Run it from anywhere: python3 tools/gen_icon.py.
The output is the same on every run."""
import os
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_gen import pngout  # noqa: E402

OUT = pathlib.Path(__file__).resolve().parent.parent / "data/icons"
SIZES = (16, 32, 48, 64, 128, 256)

# In a 64 x 64 box, drawn in order: ("rect", x, y, w, h, radius, colour) or
# ("circle", cx, cy, r, colour); colours are RGB hex.
SHAPES = [
    ("rect", 0, 0, 64, 64, 14, "2f7fe0"),    # sky tile
    ("rect", 0, 46, 64, 18, 0, "3a3f47"),    # road
    ("rect", 28, 55, 8, 2, 0, "f2f2f2"),     # lane mark
    ("rect", 12, 8, 40, 44, 7, "f5b82e"),    # bus body
    ("rect", 16, 11, 32, 6, 2, "222831"),    # destination sign
    ("rect", 21, 12.5, 22, 3, 1, "ffd35c"),  # its lit number strip
    ("rect", 15, 19, 34, 17, 3, "9fd3f5"),   # windscreen
    ("rect", 15, 19, 34, 5, 3, "c9e8fb"),    # sky reflection
    ("rect", 12, 38, 40, 4, 0, "e09a1c"),    # bumper line
    ("circle", 19, 44, 3, "fff6d8"),         # head lights
    ("circle", 45, 44, 3, "fff6d8"),
    ("rect", 14, 50, 8, 6, 2, "1d1f24"),     # wheels
    ("rect", 42, 50, 8, 6, 2, "1d1f24"),
]


def _rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _inside(shape, x, y):
    if shape[0] == "circle":
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    _, rx, ry, w, h, rad, _ = shape
    if not (rx <= x <= rx + w and ry <= y <= ry + h):
        return False
    # Distance into the rounded corner, if the point lies in one.
    dx = max(rx + rad - x, x - (rx + w - rad), 0)
    dy = max(ry + rad - y, y - (ry + h - rad), 0)
    return dx * dx + dy * dy <= rad * rad


def _sample(x, y):
    # The first shape is the tile; nothing is drawn outside it.
    colour, alpha = (0.0, 0.0, 0.0), 0.0
    if not _inside(SHAPES[0], x, y):
        return colour, alpha
    for shape in SHAPES:
        if _inside(shape, x, y):
            colour, alpha = _rgb(shape[-1]), 1.0
    return colour, alpha


def _pixel_fn(size):
    grid = 4 if size <= 64 else 2
    step = 64.0 / size

    def pixel(px, py):
        r = g = b = a = 0.0
        for sy in range(grid):
            for sx in range(grid):
                (cr, cg, cb), ca = _sample((px + (sx + 0.5) / grid) * step,
                                           (py + (sy + 0.5) / grid) * step)
                r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
        n = grid * grid
        if a == 0:
            return (0, 0, 0, 0)
        return (r / a, g / a, b / a, a / n)

    return pixel


def _svg():
    _, x, y, w, h, rad, _ = SHAPES[0]
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
             '  <clipPath id="tile"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>' %
             (x, y, w, h, rad), '  <g clip-path="url(#tile)">']
    for shape in SHAPES:
        if shape[0] == "circle":
            _, cx, cy, r, c = shape
            parts.append('  <circle cx="%g" cy="%g" r="%g" fill="#%s"/>' % (cx, cy, r, c))
        else:
            _, x, y, w, h, rad, c = shape
            parts.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="#%s"/>' %
                         (x, y, w, h, rad, c))
    parts += ["  </g>", "</svg>"]
    return "\n".join(parts) + "\n"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "busway.svg").write_text(_svg())
    for size in SIZES:
        folder = OUT / str(size)
        folder.mkdir(exist_ok=True)
        pngout.write(str(folder / "busway.png"), size, size, _pixel_fn(size))


if __name__ == "__main__":
    main()
