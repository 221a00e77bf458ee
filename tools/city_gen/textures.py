"""Picture files of the city: building facades with their window grids, crossings,
signs and minimap icons. Every picture is drawn from numbers alone, so running the
generator twice writes the same bytes."""
import math
import os

from . import paths, pngout

PIXELS_PER_METRE = 14
TEXTURE_DIR = "textures/city"  # under content/


def _hash(*values):
    h = 2166136261
    for v in values:
        h = ((h ^ (int(v) & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFFFF) / float(0xFFFFFF)


def _mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def _scale(c, k):
    return tuple(min(1.0, x * k) for x in c)


GLASS_TOP = (0.46, 0.60, 0.74)
GLASS_BOTTOM = (0.20, 0.28, 0.40)
CURTAIN = (0.93, 0.86, 0.70)
LIGHT = (1.0, 0.93, 0.70)
FRAME = (0.96, 0.96, 0.94)


def _glass(u, v, key):
    """A window pane: sky reflected at the top, darker below, a diagonal glint,
    and now and then a curtain."""
    c = _mix(GLASS_BOTTOM, GLASS_TOP, v)
    glint = (u * 0.8 + v * 0.5 + _hash(key, 7) * 0.6) % 1.0
    if 0.15 < glint < 0.27:
        c = _scale(c, 1.25)
    r = _hash(key, 3)
    if r < 0.18 and v > 0.55:
        c = _mix(c, CURTAIN, 0.7)
    elif r > 0.93:
        c = _mix(c, LIGHT, 0.55)
    return c


# Building styles: how one floor of one bay is drawn, in metres of that cell.
def _punched(wall, u_m, v_m, bay_w, floor_h, key):
    """Apartment windows: a framed pane with a middle bar and a stone sill."""
    win_w, bottom, top = min(1.7, bay_w * 0.55), 0.85, floor_h - 0.55
    left = (bay_w - win_w) / 2
    if bottom - 0.14 <= v_m < bottom and left - 0.12 <= u_m < left + win_w + 0.12:
        return _scale(wall, 1.18)
    if left <= u_m < left + win_w and bottom <= v_m < top:
        if (u_m - left < 0.08 or left + win_w - u_m < 0.08 or v_m - bottom < 0.08 or
                top - v_m < 0.08 or abs(u_m - bay_w / 2) < 0.04):
            return FRAME
        return _glass((u_m - left) / win_w, (v_m - bottom) / (top - bottom), key)
    if v_m < 0.16:
        return _scale(wall, 0.86)
    return wall


def _bands(wall, u_m, v_m, bay_w, floor_h, key):
    """Office floors: a continuous glass band over a spandrel, thin mullions."""
    if v_m < 0.9:
        return _scale(wall, 0.92) if v_m > 0.12 else _scale(wall, 0.75)
    mullion = (u_m % (bay_w / 2)) < 0.07
    if mullion:
        return (0.32, 0.35, 0.40)
    return _glass((u_m % (bay_w / 2)) / (bay_w / 2), (v_m - 0.9) / (floor_h - 0.9), key)


def _grid(wall, u_m, v_m, bay_w, floor_h, key):
    """Tower floors: pilasters between tall windows."""
    pil = 0.35
    if u_m < pil / 2 or bay_w - u_m < pil / 2:
        return _scale(wall, 1.05)
    if v_m < 0.45:
        return _scale(wall, 0.88)
    if v_m > floor_h - 0.2:
        return _scale(wall, 0.95)
    if abs(u_m - bay_w / 2) < 0.05:
        return (0.30, 0.32, 0.36)
    return _glass((u_m - pil / 2) / (bay_w - pil), (v_m - 0.45) / (floor_h - 0.65), key)


def _brick(wall, u_m, v_m, bay_w, floor_h, key, column=0, floor=0):
    """Brick walls with white framed windows under a stone lintel."""
    win_w, bottom, top = min(1.5, bay_w * 0.5), 0.9, floor_h - 0.6
    left = (bay_w - win_w) / 2
    if top <= v_m < top + 0.22 and left - 0.15 <= u_m < left + win_w + 0.15:
        return (0.86, 0.83, 0.76)
    if left <= u_m < left + win_w and bottom <= v_m < top:
        if (u_m - left < 0.09 or left + win_w - u_m < 0.09 or v_m - bottom < 0.09 or
                top - v_m < 0.09 or abs(v_m - (bottom + top) / 2) < 0.04):
            return FRAME
        return _glass((u_m - left) / win_w, (v_m - bottom) / (top - bottom), key)
    course = int((v_m + floor * floor_h) / 0.3)
    shift = 0.3 if course % 2 else 0.0
    gx = (u_m + column * bay_w + shift) / 0.6
    if (v_m % 0.3) < 0.06 or (gx % 1.0) < 0.1:
        return (0.80, 0.76, 0.70)
    return _scale(wall, 0.9 + 0.2 * _hash(course, int(gx), 11))


def _house(wall, u_m, v_m, bay_w, floor_h, key):
    """Town house windows with coloured shutters."""
    win_w, bottom, top = 1.2, 0.9, floor_h - 0.6
    left = (bay_w - win_w) / 2
    if left - 0.55 <= u_m < left - 0.05 or left + win_w + 0.05 <= u_m < left + win_w + 0.55:
        if bottom <= v_m < top:
            return (0.25, 0.45, 0.35) if ((v_m * 8) % 1.0) > 0.2 else (0.18, 0.33, 0.26)
    if left <= u_m < left + win_w and bottom <= v_m < top:
        if (u_m - left < 0.08 or left + win_w - u_m < 0.08 or v_m - bottom < 0.08 or
                top - v_m < 0.08 or abs(u_m - bay_w / 2) < 0.04):
            return FRAME
        return _glass((u_m - left) / win_w, (v_m - bottom) / (top - bottom), key)
    return wall


STYLES = {"punched": _punched, "bands": _bands, "grid": _grid, "house": _house}


def _ground_floor(kind, wall, accent, u_m, v_m, bay_w, ground_h, column, columns, key):
    door_column = columns // 2
    if kind == "shop":
        # Display windows under an awning band in the shop's colour.
        if ground_h - 1.0 <= v_m < ground_h - 0.35:
            stripe = int((u_m + column * bay_w) / 0.5) % 2
            return accent if stripe else (0.97, 0.96, 0.92)
        if v_m >= ground_h - 0.35:
            return _scale(wall, 0.85)
        if column == door_column and abs(u_m - bay_w / 2) < 0.75:
            if v_m < 2.4:
                edge = abs(u_m - bay_w / 2) > 0.68 or v_m > 2.32 or abs(u_m - bay_w / 2) < 0.03
                return (0.25, 0.25, 0.27) if edge else _glass(u_m / bay_w, v_m / 2.4, key + 1)
            return _scale(wall, 0.8)
        if 0.25 <= u_m < bay_w - 0.25 and 0.45 <= v_m < ground_h - 1.15:
            if u_m < 0.33 or bay_w - u_m < 0.33 or v_m < 0.53 or ground_h - 1.15 - v_m < 0.08:
                return (0.22, 0.23, 0.25)
            return _glass((u_m - 0.25) / (bay_w - 0.5), (v_m - 0.45) / (ground_h - 1.6), key)
        return _scale(wall, 0.78) if v_m < 0.45 else wall
    if kind == "lobby":
        if v_m >= ground_h - 0.5:
            return _scale(wall, 0.8)
        if 0.1 <= u_m < bay_w - 0.1 and v_m < ground_h - 0.6:
            if u_m < 0.18 or bay_w - u_m < 0.18 or abs(u_m - bay_w / 2) < 0.04:
                return (0.30, 0.32, 0.36)
            return _glass(u_m / bay_w, v_m / (ground_h - 0.6), key)
        return _scale(wall, 0.85)
    # A plain ground floor with a door in the middle bay.
    if column == door_column and abs(u_m - bay_w / 2) < 0.6 and v_m < 2.3:
        if abs(u_m - bay_w / 2) > 0.52 or v_m > 2.22:
            return FRAME
        return (0.42, 0.26, 0.18) if abs(u_m - bay_w / 2) > 0.03 else (0.3, 0.18, 0.12)
    return None


def facade(name, style, wall, accent):
    """Writes one facade picture covering a whole face of a building; returns its
    texture name. The picture is as many metres tall as the building."""
    columns, floors = style["columns"], style["floors"]
    width_m, ground_h, floor_h = style["width"], style["ground_h"], style["floor_h"]
    top_band = 0.6
    height_m = ground_h + (floors - 1) * floor_h + top_band
    bay_w = width_m / columns
    w = int(round(width_m * PIXELS_PER_METRE))
    h = int(round(height_m * PIXELS_PER_METRE))
    draw = STYLES.get(style["style"])

    def pixel(x, y):
        mx = (x + 0.5) / w * width_m
        up = height_m - (y + 0.5) / h * height_m
        column = min(int(mx / bay_w), columns - 1)
        u_m = mx - column * bay_w
        if up >= height_m - top_band:
            return (*(_scale(wall, 1.12) if up < height_m - top_band + 0.15 else
                      _scale(wall, 0.9)), 1.0)
        if up < ground_h:
            c = _ground_floor(style["ground"], wall, accent, u_m, up, bay_w, ground_h, column,
                              columns, _hash(column, 99))
            if c is not None:
                return (*c, 1.0)
            floor, v_m = 0, up * floor_h / ground_h
        else:
            floor = 1 + int((up - ground_h) / floor_h)
            v_m = up - ground_h - (floor - 1) * floor_h
        key = int(_hash(column, floor, len(name)) * 1e6)
        if style["style"] == "brick":
            c = _brick(wall, u_m, v_m, bay_w, floor_h, key, column, floor)
        else:
            c = draw(wall, u_m, v_m, bay_w, floor_h, key)
        return (*c, 1.0)

    return _write(name, w, h, pixel)


_WRITTEN = set()  # pictures already written by this run


def _write(name, w, h, pixel):
    rel = TEXTURE_DIR + "/" + name + ".png"
    if rel in _WRITTEN:
        return rel
    _WRITTEN.add(rel)
    os.makedirs(os.path.join(paths.CONTENT, TEXTURE_DIR), exist_ok=True)
    pngout.write(os.path.join(paths.CONTENT, rel), w, h, pixel)
    return rel


ASPHALT = (0.20, 0.205, 0.215)


def crossing():
    """A zebra crossing over a 12 m road, 3 m deep: stripes run along the traffic."""
    width_m, depth_m = 12.0, 3.0
    w, h = int(width_m * 16), int(depth_m * 16)

    def pixel(x, y):
        mx = (x + 0.5) / 16.0
        inside = 0.6 < mx < width_m - 0.6 and 2 <= y < h - 2
        if inside and ((mx - 0.6) % 1.2) < 0.6:
            return (0.93, 0.93, 0.90, 1.0)
        n = _hash(x, y, 5) * 0.04 - 0.02
        return (ASPHALT[0] + n, ASPHALT[1] + n, ASPHALT[2] + n, 1.0)

    return _write("crossing", w, h, pixel)


def _disc(size, inner, ring, symbol):
    """A round icon: a white ring around a coloured disc with a white symbol."""
    def pixel(x, y):
        cx = (x + 0.5) / size * 2 - 1
        cy = 1 - (y + 0.5) / size * 2
        r = math.hypot(cx, cy)
        if r > 1.0:
            return (1, 1, 1, 0)
        alpha = min(1.0, (1.0 - r) * size * 0.5)
        if r > 0.82:
            return (*ring, alpha)
        if symbol(cx, cy):
            return (1, 1, 1, 1)
        return (*inner, 1.0)
    return pixel


def _bus_symbol(cx, cy):
    body = -0.45 < cx < 0.45 and -0.3 < cy < 0.42
    windows = -0.36 < cx < 0.36 and 0.05 < cy < 0.32 and abs(cx) > 0.03
    wheels = (math.hypot(cx + 0.25, cy + 0.36) < 0.11 or math.hypot(cx - 0.25, cy + 0.36) < 0.11)
    return (body and not windows) or wheels


def _pump_symbol(cx, cy):
    body = -0.32 < cx < 0.12 and -0.45 < cy < 0.45
    screen = -0.24 < cx < 0.04 and 0.12 < cy < 0.35
    hose = 0.12 <= cx < 0.34 and (0.25 < cy < 0.33 or (0.26 < cx < 0.34 and -0.2 < cy < 0.33))
    return (body and not screen) or hose


def _flag_symbol(cx, cy):
    pole = -0.36 < cx < -0.26 and -0.5 < cy < 0.5
    flag = -0.26 <= cx < 0.42 and 0.02 < cy < 0.46
    checks = flag and (int((cx + 0.26) / 0.17) + int((cy - 0.02) / 0.11)) % 2 == 0
    return pole or (flag and not checks)


def icons():
    """Minimap and sign icons; returns their texture names by purpose."""
    size, white = 64, (1, 1, 1)
    looks = {"stop": ((0.10, 0.45, 0.85), _bus_symbol), "fuel": ((0.95, 0.45, 0.08), _pump_symbol),
             "end": ((0.15, 0.65, 0.25), _flag_symbol)}
    return {purpose: _write("icon_" + purpose, size, size, _disc(size, colour, white, symbol))
            for purpose, (colour, symbol) in looks.items()}


def poster():
    """The advert in the bus shelter: a bright travel poster."""
    w, h = 48, 96

    def pixel(x, y):
        u, v = x / w, 1 - y / h
        if u < 0.06 or u > 0.94 or v < 0.04 or v > 0.96:
            return (0.95, 0.95, 0.95, 1)
        if v > 0.62:
            sun = math.hypot(u - 0.7, v - 0.82) < 0.12
            return (1.0, 0.85, 0.25, 1) if sun else (0.35, 0.70, 0.95, 1)
        if v > 0.42:
            wave = ((u * 6 + v * 20) % 1.0) > 0.3
            return (0.15, 0.55, 0.80, 1) if wave else (0.25, 0.65, 0.88, 1)
        if 0.14 < v < 0.3 and 0.15 < u < 0.85:
            return (0.95, 0.95, 0.95, 1) if (int(u * 14) % 2 == 0) else (0.85, 0.2, 0.25, 1)
        return (0.92, 0.78, 0.55, 1)

    return _write("poster", w, h, pixel)


def fuel_sign():
    """The price board of the fuel station."""
    w, h = 40, 80

    def pixel(x, y):
        u, v = x / w, 1 - y / h
        if v > 0.72:
            logo = 0.2 < u < 0.8 and 0.78 < v < 0.94
            return (1, 1, 1, 1) if logo else (0.95, 0.45, 0.08, 1)
        row = int(v / 0.18)
        if 0.1 < u < 0.9 and (v % 0.18) > 0.04:
            digit = 0.55 < u < 0.85 and int(u * 20 + row) % 3 != 0
            return (1.0, 0.85, 0.2, 1) if digit else (0.08, 0.08, 0.1, 1)
        return (0.95, 0.95, 0.95, 1)

    return _write("fuel_board", w, h, pixel)


def depot_sign():
    """The board over the depot gate: a blue panel with a white bus and stripes."""
    w, h = 160, 32

    def pixel(x, y):
        u, v = x / w, 1 - y / h
        if v < 0.12 or v > 0.88 or u < 0.03 or u > 0.97:
            return (1, 1, 1, 1)
        cx, cy = (u - 0.18) * 5 * 2 - 0, (v - 0.5) * 2
        if abs(cx) < 1 and _bus_symbol(cx, cy):
            return (1, 1, 1, 1)
        if 0.35 < u < 0.92 and (0.32 < v < 0.42 or 0.58 < v < 0.68):
            return (1, 1, 1, 1)
        return (0.10, 0.35, 0.75, 1)

    return _write("depot_sign", w, h, pixel)


def ring():
    """The frame around the round minimap: a white rim with a soft shadow."""
    size = 128

    def pixel(x, y):
        cx = (x + 0.5) / size * 2 - 1
        cy = 1 - (y + 0.5) / size * 2
        r = math.hypot(cx, cy)
        if 0.9 <= r <= 0.985:
            return (1, 1, 1, 1)
        if 0.985 < r <= 1.0:
            return (0.1, 0.1, 0.1, 0.5)
        if 0.86 <= r < 0.9:
            return (0.1, 0.1, 0.1, 0.35)
        return (1, 1, 1, 0)

    return _write("minimap_ring", size, size, pixel)
