"""The city's look in the gameplay scene: the afternoon sun, sky and haze, the
driving camera's picture, and the round minimap in the HUD. Each step adds only
what is missing, so the edit can be applied to the scene again at any time."""
import json

SUN = {"id": "sun", "name": "Sun", "rotation": [40, 28, 0], "components": [
    {"type": "Light", "color": [1.0, 0.93, 0.8, 1], "intensity": 0.85}]}

LOOK = {"id": "city_look", "name": "CityLook", "components": [
    {"type": "RenderSettings", "ambient_color": [0.47, 0.49, 0.57, 1], "fog": True,
     "fog_color": [0.78, 0.85, 0.93, 1], "fog_density": 0.0042,
     "sky_color": [0.27, 0.52, 0.9, 1], "horizon_color": [0.8, 0.87, 0.95, 1]}]}

DRIVE_CAMERA = {"type": "Camera", "fov": 58, "near": 0.3, "far": 900, "clear_flags": "skybox"}

MINIMAP = {"id": "mini_map", "name": "MiniMap", "components": [
    {"type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1],
     "anchored_position": [-24, -165], "size_delta": [200, 200], "pivot": [1, 1]},
    {"type": "Image", "sprite": "minimap", "raycast_target": False}], "children": [
    {"name": "Ring", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
         "anchored_position": [0, 0], "size_delta": [8, 8]},
        {"type": "Image", "sprite": "textures/city/minimap_ring.png", "raycast_target": False}]}]}


def _find(objects, id):
    for i, o in enumerate(objects):
        if o.get("id") == id:
            return i, o
    return None, None


def apply(doc):
    objects = doc["objects"]
    ground, _ = _find(objects, "ground")
    for extra in (LOOK, SUN):
        if _find(objects, extra["id"])[1] is None:
            objects.insert(ground + 1, json.loads(json.dumps(extra)))

    _, cam = _find(objects, "drive_cam")
    if not any(c["type"] == "Camera" for c in cam.get("components", [])):
        cam.setdefault("components", []).insert(0, dict(DRIVE_CAMERA))
    cam.setdefault("tag", "MainCamera")

    # The minimap lives in the HUD, drawn under the panels, and goes with the gauges at the end.
    i, old = _find(objects, "mini_map")
    _, hud = _find(objects, "hud")
    if old is not None:
        del objects[i]
        children = hud["children"]
        at, _ = _find(children, "coin_label")
        children.insert(at + 1, json.loads(json.dumps(MINIMAP)))
    _, manager = _find(objects, "game_manager")
    gm = next(c for c in manager["components"] if c["type"] == "Game_Manager")
    if "mini_map" not in gm["things_off"]:
        gm["things_off"].append("mini_map")
    return doc


def apply_text(text):
    return json.dumps(apply(json.loads(text)), indent=1)


if __name__ == "__main__":
    import sys
    path = sys.argv[1]
    with open(path) as f:
        text = f.read()
    with open(path, "w") as f:
        f.write(apply_text(text))
