"""Sound zones along a generated route (prefabs/env/sound_zone.json, one across the road
at each place): the driver hears which way to go before every turn and every junction
the route crosses straight on; the chase camera rises over the cars waiting at a
junction with traffic and comes down again past it; before the paint garage the view
goes back to the driving camera, which circles the bus while it is painted, and the
booth's door swings open."""
from . import env
from .scene import instance

# m before a junction where its prompt may sound, in order of preference: before the
# direction sign (18 m), and not where the bus is pulling in at a stop or a fuel point.
AHEADS = (30.0, 42.0, 24.0)
CLEAR = 14.0       # m from a stop's or fuel point's kerb point that zones keep away from
PAST = 20.0        # m past a junction with traffic, where the chase camera comes down
GARAGE_AHEAD = 25.0  # m before the paint garage's kerb point


def turn_prompt(d, d2):
    """The prompt flag for a bus heading d that leaves the junction heading d2 (unit
    (x, z) vectors, +X east, +Z north, seen from above with north up)."""
    turn = d[0] * d2[1] - d[1] * d2[0]  # > 0 left, < 0 right
    if abs(turn) < 0.5:
        return "forward"
    return "left_" if turn > 0 else "right_"


def _at(p, k, d):
    return (p[0] + k * d[0], p[1] + k * d[1])


def _junctions_passed(level, a, b):
    return sorted((j for j in level.junctions() if level.passes(a, b, j)),
                  key=lambda j: abs(j[0] - a[0]) + abs(j[1] - a[1]))


def _route_junctions(level):
    """Each junction the route meets, in order: (where, heading in, heading out)."""
    out = []
    segments = level.segments
    for i, (a, b, d) in enumerate(segments):
        out += [(j, d, d) for j in _junctions_passed(level, a, b)]
        if i + 1 < len(segments):
            out.append((b, d, segments[i + 1][2]))
    return out


def _length_before(level, junction, d):
    """How far the route runs towards `junction` on the segment that ends at or crosses it."""
    for a, b, d1 in level.segments:
        if d1 == d and (b == junction or level.passes(a, b, junction)):
            return abs(junction[0] - a[0]) + abs(junction[1] - a[1])
    return 0.0


def _length_after(level, junction, d2):
    for a, b, d1 in level.segments:
        if d1 == d2 and (a == junction or level.passes(a, b, junction)):
            return abs(b[0] - junction[0]) + abs(b[1] - junction[1])
    return 0.0


def zone_flags(level):
    """(where, heading, flags) of every zone of the level's route, in route order."""
    zones = []
    traffic = set(map(tuple, level.plan.traffic))
    places = [level.kerb_place(segment, along)[0] for _, (segment, along) in level.items()]

    def clear(p):
        return all(abs(p[0] - q[0]) + abs(p[1] - q[1]) > CLEAR for q in places)

    for junction, d, d2 in _route_junctions(level):
        run = _length_before(level, junction, d)
        spots = [_at(junction, -a, d) for a in AHEADS if a + 5 < run]
        spot = next((p for p in spots if clear(p)), None)
        if spot is None:
            continue  # the route starts too near it, or a stop stands there
        flags = {turn_prompt(d, d2): True}
        lower = tuple(junction) in traffic and _length_after(level, junction, d2) > PAST + 5
        if lower:
            flags["cam_height_set"] = True
        zones.append((spot, d, flags))
        if lower:
            zones.append((_at(junction, PAST, d2), d2, {"cam_hight_reset": True}))
    for k, (kind, (segment, along)) in enumerate(level.items()):
        if kind == "garage":
            a, _, d = level.segments[segment]
            door = "%s/%s/door" % (level.level_id, level.item_id(k))
            zones.append((_at(a, along - GARAGE_AHEAD, d), d, {
                "reset_cam": True, "anim_trigger": True, "animation_object": door}))
    return zones


def zones(level):
    """The route's sound zones as instances, each across the road's full width."""
    out = []
    for (x, z), d, flags in zone_flags(level):
        yaw = 0 if abs(d[1]) > 0.5 else 90
        out.append(instance(env.ENV + "sound_zone.json", (x, 0, z), yaw,
                            name=level.name("SoundZone"),
                            overrides={"": {"components": {"sound_collider": flags}}}))
    return out
