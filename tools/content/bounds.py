"""Footprints of generated models, computed the way the engine measures them."""

import math


def part_corners(part):
    sx, sy, sz = part["size"]
    ox, oy, oz = part["offset"]
    rot = math.radians(part.get("rotationY", 0))
    if part["shape"] == "cylinder":
        sides = part.get("sides", 12)
        local = [(sx / 2 * math.cos(2 * math.pi * (i + 0.5) / sides), sz / 2 * math.sin(2 * math.pi * (i + 0.5) / sides))
                 for i in range(sides)]
    else:
        local = [(-sx / 2, -sz / 2), (sx / 2, -sz / 2), (sx / 2, sz / 2), (-sx / 2, sz / 2)]
    # Rotation about y: +z turns toward +x.
    c, s = math.cos(rot), math.sin(rot)
    return [(ox + x * c + z * s, oz - x * s + z * c) for x, z in local]


def footprint(document):
    xs, zs = [], []
    for part in document["parts"]:
        for x, z in part_corners(part):
            xs.append(x)
            zs.append(z)
    return (min(xs), max(xs)), (min(zs), max(zs))
