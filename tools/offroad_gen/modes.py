"""Writes a mode's level list, instructions and time budgets into content/modes.json,
leaving the other modes as they are."""
from city_gen import modes, scene


def write_levels(mode_name, levels):
    """Writes each level's prefab and autopilot route and the mode's level list. levels:
    builders in level order, each giving (layout with prefab() and route(), instruction)."""
    entries = []
    for number, build in enumerate(levels, start=1):
        layout, instruction = build()
        prefab = "prefabs/levels/%s/level_%d.json" % (mode_name, number)
        scene.write_json(prefab, layout.prefab(instruction))
        scene.write_json("routes/%s_%d.json" % (mode_name, number), layout.route())
        entries.append((prefab, instruction))
    # The parking and stunt modes have no clock: an empty budget list.
    modes.update(mode_name, {"levels": [prefab for prefab, _ in entries],
                             "instructions": [instruction for _, instruction in entries],
                             "time_budgets": []})
