"""Plane geometry for laying out lots and courses: headings, arcs and offsets in
the world's (x, z) plane. A yaw turns +Z towards +X (degrees)."""
import math


def heading(yaw):
    a = math.radians(yaw)
    return (math.sin(a), math.cos(a))


def right_of(yaw):
    a = math.radians(yaw)
    return (math.cos(a), -math.sin(a))


def offset(p, yaw, forward=0.0, right=0.0):
    f, r = heading(yaw), right_of(yaw)
    return (p[0] + f[0] * forward + r[0] * right, p[1] + f[1] * forward + r[1] * right)


def arc(centre, radius, from_deg, to_deg, steps=8):
    """Points on a circle; an angle a gives centre + radius * (sin a, cos a)."""
    out = []
    for i in range(steps + 1):
        a = math.radians(from_deg + (to_deg - from_deg) * i / steps)
        out.append((centre[0] + radius * math.sin(a), centre[1] + radius * math.cos(a)))
    return out


def line(a, b, spacing):
    """Points from a to b, about `spacing` apart, both ends included."""
    n = max(1, int(round(math.dist(a, b) / spacing)))
    return [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n + 1)]


def rounded(points):
    return [[round(x, 2), round(z, 2)] for x, z in points]
