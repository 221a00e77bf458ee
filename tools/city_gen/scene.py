"""Small builders for scene and prefab objects as the scene loader reads them."""
import json
import os
import re

from . import paths


def _num(v):
    r = round(float(v), 3)
    return int(r) if r == int(r) else r


def vec(v):
    return [_num(x) for x in v]


LIBRARY = {}  # shared materials by name, written to content/materials.json
LIBRARY_PREFIX = "city_"


def _hex(c):
    return "".join("%02x" % max(0, min(255, int(round(x * 255)))) for x in c[:3])


def mat(color, texture=None, tiling=None, shader=None, inline=False):
    """A material; colours are RGB or RGBA. Shared by name through the material
    library, so every object using it draws in one batch; `inline` gives the object
    a material of its own (a one-off tiling)."""
    c = list(color) + ([1.0] if len(color) == 3 else [])
    m = {"color": vec(c)}
    if shader:
        m["shader"] = shader
    if texture:
        m["texture"] = texture
    if tiling:
        m["tiling"] = vec(tiling)
    if inline:
        return m
    kind = {None: "lit", "Unlit/Color": "unlit", "Transparent/Diffuse": "glass"}[shader]
    name = LIBRARY_PREFIX + kind + "_" + _hex(c)
    if c[3] < 1:
        name += "_a%d" % round(c[3] * 100)
    if texture:
        name += "_" + texture.rsplit("/", 1)[-1].split(".")[0]
    if tiling:
        name += "_t%gx%g" % tuple(round(t, 2) for t in tiling)
    LIBRARY[name] = m
    return name


def unlit(color):
    return mat(color, shader="Unlit/Color")


def glass(color, alpha):
    return mat(list(color) + [alpha], shader="Transparent/Diffuse")


def write_library():
    """Puts this generator's shared materials into content/materials.json next to
    the others there, one material a line."""
    path = os.path.join(paths.CONTENT, "materials.json")
    with open(path) as f:
        existing = json.load(f)
    entries = {k: v for k, v in existing.items() if not k.startswith(LIBRARY_PREFIX)}
    entries.update(LIBRARY)
    # Sorted by name, so the file is the same whichever generator ran last.
    lines = ["  %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in sorted(entries.items())]
    text = "{\n" + ",\n".join(lines) + "\n}\n"
    with open(path) as f:
        if f.read() == text:
            return
    with open(path, "w") as f:
        f.write(text)


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [material]}


def box_mesh(size):
    return {"shape": "box", "size": vec(size)}


def obj(name, position=None, rotation=None, scale=None, components=None, children=None,
        id=None, tag=None, active=None):
    o = {}
    if id:
        o["id"] = id
    o["name"] = name
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(position)
    if rotation is not None and any(abs(r) > 1e-9 for r in rotation):
        o["rotation"] = vec(rotation)
    if scale is not None:
        o["scale"] = vec(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, position, size, material, rotation=None, collider=False, **kw):
    comps = [renderer(box_mesh(size), material)]
    if collider:
        comps.append({"type": "BoxCollider", "size": vec(size)})
    return obj(name, position, rotation, components=comps, **kw)


def shape(name, position, mesh, material, rotation=None, scale=None, **kw):
    return obj(name, position, rotation, scale, components=[renderer(mesh, material)], **kw)


def trigger(size, center=None):
    c = {"type": "BoxCollider", "size": vec(size), "is_trigger": True}
    if center is not None:
        c["center"] = vec(center)
    return c


def instance(prefab, position, yaw=0.0, id=None, name=None, overrides=None, scale=None,
             active=None):
    o = {}
    if id:
        o["id"] = id
    o["prefab"] = prefab
    if name:
        o["name"] = name
    if active is not None:
        o["active"] = active
    o["position"] = vec(position)
    if abs(yaw) > 1e-9:
        o["rotation"] = vec([0, yaw, 0])
    if scale is not None:
        o["scale"] = vec(scale)
    if overrides:
        o["overrides"] = overrides
    return o


NUMBER_LIST = re.compile(r"\[\s*(-?[0-9.e+-]+(?:,\s*-?[0-9.e+-]+)*)\s*\]")


def write_json(rel_path, data, number_rows=False):
    """Writes content/<rel_path>, leaving the file alone when nothing changed;
    `number_rows` puts each list of numbers on one line (long height grids)."""
    path = os.path.join(paths.CONTENT, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1) + "\n"
    if number_rows:
        text = NUMBER_LIST.sub(lambda m: "[" + re.sub(r"\s+", "", m.group(1)) + "]", text)
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w") as f:
        f.write(text)
