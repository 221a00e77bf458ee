"""The lie of the land in the open-country levels: the road's height along the route (its
profile) and the ground's height round it, on one rectilinear grid. The level's ground is
drawn from that grid and collides as the very same mesh, so the bus drives on what the
player sees; everything standing on the land takes its height from `Terrain.ground`, the
grid's own triangles.

The profile is a sum of climbs (a steady grade over a stretch, eased in and out over EASE
metres; a negative rise descends) and crests (a hump the road rides over). It is level at
the corners, at the stops and fuel points (the bus stands there, passengers walk on flat
ground) and over slippery stretches, which no climb or crest may reach."""
import bisect
import math

MAX_GRADE = 0.08        # the steepest climb a loaded bus takes at cruise
EASE = 16.0             # a change of grade is spread over this many metres
RUN_OUT = 60.0          # the road runs on, level, before the start and past the end
MAX_HEIGHT = 80.0       # the minimap camera looks down from 90 m


class Profile:
    """Road height against s, the distance along the route from its first corner."""

    def __init__(self, length, climbs, humps, levels, where):
        self.where = where
        self.start, self.length = -RUN_OUT, length
        ease = EASE / 2
        for kind, runs, grow in (("climb", climbs, ease), ("crest", humps, 0.0)):
            for s0, s1, _ in runs:
                if s1 <= s0 or any(a - grow < s1 and s0 < b + grow for a, b in levels):
                    raise ValueError("%s: the %s from %g m to %g m along the route runs into a "
                                     "level stretch (a corner, stop, fuel point or slippery "
                                     "stretch)" % (where, kind, s0, s1))
        n = int(length + 2 * RUN_OUT) + 1
        raw = [sum(rise * min(1.0, max(0.0, (self.start + i - s0) / (s1 - s0)))
                   for s0, s1, rise in climbs) for i in range(n)]
        half = int(ease)
        # A running mean over EASE metres turns each bend in the grade into a smooth curve.
        padded = [raw[0]] * half + raw + [raw[-1]] * half
        sums = [0.0]
        for v in padded:
            sums.append(sums[-1] + v)
        self.samples = [(sums[i + 2 * half + 1] - sums[i]) / (2 * half + 1) for i in range(n)]
        for s0, s1, rise in humps:
            for i in range(n):
                s = self.start + i
                if s0 < s < s1:
                    self.samples[i] += rise * math.sin(math.pi * (s - s0) / (s1 - s0)) ** 2

    def at(self, s):
        f = min(max(s - self.start, 0.0), len(self.samples) - 1.0)
        i = min(int(f), len(self.samples) - 2)
        return self.samples[i] + (self.samples[i + 1] - self.samples[i]) * (f - i)

    def check(self):
        """Refuses a road steeper anywhere than a bus can climb."""
        for i in range(len(self.samples) - 1):
            steep = abs(self.samples[i + 1] - self.samples[i])
            if steep > MAX_GRADE + 1e-6:
                raise ValueError("%s: %g m along the route the road climbs at %.1f%%, steeper "
                                 "than a bus can take (%.0f%%)" % (
                                     self.where, self.start + i, 100 * steep, 100 * MAX_GRADE))


class Feature:
    """Ground that lies exactly at a known height: the road and its verges (a band round a
    stretch of the route, following the profile) or a flat pad. Outside it, the land
    blends towards it with the inverse square of the distance."""

    def __init__(self, rect=None, height=None, a=None, b=None, s_a=0.0, profile=None,
                 reach=0.0):
        self.rect, self.flat = rect, height
        self.a, self.b, self.s_a, self.profile, self.reach = a, b, s_a, profile, reach

    def _along(self, x, z):
        dx, dz = self.b[0] - self.a[0], self.b[1] - self.a[1]
        n2 = dx * dx + dz * dz
        t = max(0.0, min(1.0, ((x - self.a[0]) * dx + (z - self.a[1]) * dz) / n2))
        return t, math.sqrt(n2)

    def distance(self, x, z):
        if self.rect is not None:
            r = self.rect
            return math.hypot(max(r.x0 - x, 0.0, x - r.x1), max(r.z0 - z, 0.0, z - r.z1))
        t, length = self._along(x, z)
        px, pz = self.a[0] + t * (self.b[0] - self.a[0]), self.a[1] + t * (self.b[1] - self.a[1])
        return max(0.0, math.hypot(x - px, z - pz) - self.reach)

    def height(self, x, z):
        if self.flat is not None:
            return self.flat
        t, length = self._along(x, z)
        return self.profile.at(self.s_a + t * length)


def lines(core, outer, must, step=10.0):
    """Grid lines: every `step` metres within `core` of the middle, wider apart out to
    `outer`, and every line in `must` (the road's edges, pads and pits) exactly."""
    out = set()
    v = -core
    while v <= core + 1e-6:
        out.add(round(v, 2))
        v += step
    for sign in (-1, 1):
        v, gap = core, step
        while v < outer - 1e-6:
            gap = min(gap * 1.6, 40.0)
            v = min(outer, v + gap)
            out.add(round(sign * v, 2))
    must = sorted({round(m, 2) for m in must})
    kept = [v for v in out if all(abs(v - m) > 2.5 for m in must)]
    return sorted(kept + must)


class Terrain:
    """The ground's height on a rectilinear grid: exact on the features, blended between
    them, with the mode's own relief rising away from them."""

    def __init__(self, features, relief, xs, zs, holes):
        self.features, self.relief, self.xs, self.zs, self.holes = features, relief, xs, zs, holes
        self.heights = [round(self.height(x, z), 2) for z in zs for x in xs]

    def height(self, x, z):
        num = den = 0.0
        nearest = 1e9
        for f in self.features:
            d = f.distance(x, z)
            if d <= 1e-9:
                return f.height(x, z)
            w = 1.0 / (d * d)
            num += w * f.height(x, z)
            den += w
            nearest = min(nearest, d)
        return min(MAX_HEIGHT, num / den + self.relief(x, z, nearest))

    def ground(self, x, z):
        """The height of the drawn (and colliding) ground at (x, z): the grid's triangles."""
        xs, zs, nx = self.xs, self.zs, len(self.xs)
        i = max(0, min(nx - 2, bisect.bisect_right(xs, x) - 1))
        j = max(0, min(len(zs) - 2, bisect.bisect_right(zs, z) - 1))
        u = (x - xs[i]) / (xs[i + 1] - xs[i])
        v = (z - zs[j]) / (zs[j + 1] - zs[j])
        h = self.heights
        a, c = h[j * nx + i], h[j * nx + i + 1]
        b, d = h[(j + 1) * nx + i], h[(j + 1) * nx + i + 1]
        # Each cell is split along its diagonal from (x1, z0) to (x0, z1), as the mesh is.
        if u + v <= 1.0:
            return a + (c - a) * u + (b - a) * v
        return d + (b - d) * (1.0 - u) + (c - d) * (1.0 - v)

    def lowest(self, x, z, radius):
        """The lowest ground under a footprint, so nothing stands on air."""
        return min(self.ground(x + dx * radius, z + dz * radius)
                   for dx, dz in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)))

    def mesh(self):
        desc = {"shape": "heightfield", "xs": self.xs, "zs": self.zs, "heights": self.heights}
        if self.holes:
            desc["holes"] = [[r.x0, r.x1, r.z0, r.z1] for r in self.holes]
        return desc


def smooth(t):
    """0 up to t = 0, 1 from t = 1, an S-curve between."""
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)
