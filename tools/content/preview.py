#!/usr/bin/env python3
"""Renders model files to a PNG contact sheet, for looking at content without the game.

    python3 tools/content/preview.py OUT.png Models/Buildings/Suburbs_1_a Models/Default/Park_Large ...
    python3 tools/content/preview.py OUT.png --all Buildings/Skyline
    python3 tools/content/preview.py OUT.png --layout current --city-view

A plain z-buffer rasteriser in pure Python (slow, but needs nothing installed); each model is
drawn from the front-right, from above, on its own tile.
"""

import argparse
import json
import math
import pathlib
import struct
import zlib

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"
TILE = 320
YAW = math.radians(35)
PITCH = math.radians(32)
LIGHT = (0.45, 0.8, 0.4)


def normalize(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / length for c in v)


def part_faces(part):
    sx, sy, sz = part["size"]
    ox, oy, oz = part.get("offset", [0, 0, 0])
    hx, hz, h = sx / 2, sz / 2, sy
    shape = part["shape"]
    faces = []
    if shape == "box":
        b = [(-hx, 0, -hz), (hx, 0, -hz), (hx, 0, hz), (-hx, 0, hz)]
        t = [(x, h, z) for x, _, z in b]
        faces = [b, t] + [[b[i], b[(i + 1) % 4], t[(i + 1) % 4], t[i]] for i in range(4)]
    elif shape in ("prism", "pyramid"):
        swap = False
        if shape == "pyramid" and hz > hx:
            hx, hz, swap = hz, hx, True
        rx = hx if shape == "prism" else hx - hz
        faces = [[(-hx, 0, -hz), (hx, 0, -hz), (hx, 0, hz), (-hx, 0, hz)],
                 [(-hx, 0, hz), (hx, 0, hz), (rx, h, 0), (-rx, h, 0)],
                 [(-hx, 0, -hz), (hx, 0, -hz), (rx, h, 0), (-rx, h, 0)],
                 [(hx, 0, -hz), (hx, 0, hz), (rx, h, 0)],
                 [(-hx, 0, -hz), (-hx, 0, hz), (-rx, h, 0)]]
        if swap:
            faces = [[(z, y, x) for x, y, z in face] for face in faces]
    elif shape == "cylinder":
        n = part.get("sides", 12)
        ring = [(hx * math.cos(2 * math.pi * (i + 0.5) / n), hz * math.sin(2 * math.pi * (i + 0.5) / n)) for i in range(n)]
        b = [(x, 0, z) for x, z in ring]
        t = [(x, h, z) for x, z in ring]
        faces = [b, t] + [[b[i], b[(i + 1) % n], t[(i + 1) % n], t[i]] for i in range(n)]
    rot = math.radians(part.get("rotationY", 0))
    c, s = math.cos(rot), math.sin(rot)
    out = []
    for face in faces:
        out.append([(ox + x * c + z * s, oy + y, oz - x * s + z * c) for x, y, z in face])
    return out


def colour(hex_text):
    return tuple(int(hex_text[i:i + 2], 16) for i in (1, 3, 5))


def render(document, size=TILE):
    right = (math.cos(YAW), 0.0, -math.sin(YAW))
    up = (-math.sin(YAW) * math.sin(PITCH), math.cos(PITCH), -math.cos(YAW) * math.sin(PITCH))
    toward = (math.sin(YAW) * math.cos(PITCH), math.sin(PITCH), math.cos(YAW) * math.cos(PITCH))
    light = normalize(LIGHT)
    triangles = []
    for part in document["parts"]:
        faces = part_faces(part)
        centre = [sum(p[i] for f in faces for p in f) / sum(len(f) for f in faces) for i in range(3)]
        base = colour(part["color"])
        for face in faces:
            a, b, c = face[0], face[1], face[2]
            n = normalize((((b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1])),
                           ((b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2])),
                           ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]))))
            fc = [sum(p[i] for p in face) / len(face) for i in range(3)]
            if sum(n[i] * (fc[i] - centre[i]) for i in range(3)) < 0:
                n = tuple(-v for v in n)
            if sum(n[i] * toward[i] for i in range(3)) <= 0:
                continue
            lit = 0.55 + 0.45 * max(0.0, sum(n[i] * light[i] for i in range(3)))
            shade = tuple(min(255, int(v * lit)) for v in base)
            projected = [(sum(p[i] * right[i] for i in range(3)), sum(p[i] * up[i] for i in range(3)),
                          sum(p[i] * toward[i] for i in range(3))) for p in face]
            for k in range(1, len(projected) - 1):
                triangles.append((projected[0], projected[k], projected[k + 1], shade))
    if not triangles:
        return [[(245, 242, 235)] * size for _ in range(size)]
    xs = [p[0] for t in triangles for p in t[:3]]
    ys = [p[1] for t in triangles for p in t[:3]]
    span = max(max(xs) - min(xs), max(ys) - min(ys)) or 1.0
    scale = (size - 16) / span
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    pixels = [[(245, 242, 235)] * size for _ in range(size)]
    depth = [[-1e30] * size for _ in range(size)]
    for a, b, c, shade in triangles:
        pts = [((p[0] - cx) * scale + size / 2, size / 2 - (p[1] - cy) * scale, p[2]) for p in (a, b, c)]
        x0 = max(0, int(min(p[0] for p in pts)))
        x1 = min(size - 1, int(max(p[0] for p in pts)) + 1)
        y0 = max(0, int(min(p[1] for p in pts)))
        y1 = min(size - 1, int(max(p[1] for p in pts)) + 1)
        (ax, ay, az), (bx, by, bz), (qx, qy, qz) = pts
        area = (bx - ax) * (qy - ay) - (by - ay) * (qx - ax)
        if abs(area) < 1e-9:
            continue
        for y in range(y0, y1 + 1):
            py = y + 0.5
            row = pixels[y]
            zrow = depth[y]
            for x in range(x0, x1 + 1):
                px = x + 0.5
                w0 = ((bx - px) * (qy - py) - (by - py) * (qx - px)) / area
                w1 = ((qx - px) * (ay - py) - (qy - py) * (ax - px)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * az + w1 * bz + w2 * qz
                if z > zrow[x]:
                    zrow[x] = z
                    row[x] = shade
    return pixels


def write_png(path, rows):
    """Rows of (r, g, b) or (r, g, b, a) pixels."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    colour_type = 6 if len(rows[0][0]) == 4 else 2
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(png)


def city_document(layout_name):
    """A whole layout: ground, streets, plots, default buildings and a sample building per plot."""
    records = [json.loads(line) for line in (ASSETS / "Scenes" / f"CityView_{layout_name}.jsonl").read_text().splitlines()
               if line.strip() and not line.startswith("#")]
    catalogue = [json.loads(p.read_text()) for p in sorted((ASSETS / "BuildingPrefabProperties").glob("*.json"))]
    parts = []

    def place(document, x, z, rotation):
        r = math.radians(rotation)
        c, s = math.cos(r), math.sin(r)
        for part in document["parts"]:
            ox, oy, oz = part.get("offset", [0, 0, 0])
            moved = dict(part)
            moved["offset"] = [x + ox * c + oz * s, oy, z - ox * s + oz * c]
            moved["rotationY"] = (part.get("rotationY", 0) + rotation) % 360
            parts.append(moved)

    def load(path):
        return json.loads((ASSETS / f"{path}.json").read_text())

    def footprint(document, rotation):
        xs, zs = [], []
        for face_list in (part_faces(dict(part, rotationY=(part.get("rotationY", 0) + rotation) % 360))
                          for part in document["parts"]):
            for face in face_list:
                xs += [p[0] for p in face]
                zs += [p[2] for p in face]
        return max(xs) - min(xs), max(zs) - min(zs)

    counter = 0
    for record in records:
        if record["type"] == "ground":
            (x0, z0), (x1, z1) = record["min"], record["max"]
            parts.append({"shape": "box", "size": [x1 - x0, 0.05, z1 - z0], "offset": [(x0 + x1) / 2, -0.1, (z0 + z1) / 2],
                          "color": "#8CC865"})
        elif record["type"] == "street":
            (ax, az), (bx, bz) = record["from"], record["to"]
            width = record["width"]
            parts.append({"shape": "box", "size": [abs(bx - ax) + width, 0.04, abs(bz - az) + width],
                          "offset": [(ax + bx) / 2, -0.05, (az + bz) / 2], "color": "#5E6266"})
        elif record["type"] == "plot":
            parts.append({"shape": "box", "size": [record["sizeX"], 0.05, record["sizeZ"]],
                          "offset": [record["x"], -0.05, record["z"]], "color": "#E6DDC8"})
            if "model" in record:
                place(load(record["model"]), record["x"], record["z"], record["rotationY"])
                continue
            # a sample building: cycle through the stage models that fill at least 40% of the plot
            candidates = []
            for entry in catalogue:
                for stage in entry["buildingUpgradeLevels"]:
                    for path in stage["assetPath"]:
                        document = load(path)
                        width, depth = footprint(document, record["rotationY"])
                        if width <= record["sizeX"] and depth <= record["sizeZ"] and \
                                width * depth >= 0.4 * record["sizeX"] * record["sizeZ"]:
                            candidates.append(document)
            if candidates:
                place(candidates[counter % len(candidates)], record["x"], record["z"], record["rotationY"])
                counter += 1
    return {"parts": parts}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("models", nargs="*", help="asset paths such as Models/Buildings/Suburbs_1_a")
    parser.add_argument("--all", metavar="PREFIX", help="every model whose path below Models/ starts with PREFIX")
    parser.add_argument("--columns", type=int, default=4)
    parser.add_argument("--layout", help="draw a whole layout (current or legacy) with sample buildings")
    parser.add_argument("--size", type=int, default=1400, help="picture size for --layout")
    parser.add_argument("--city-view", action="store_true",
                        help="look from where the city camera looks (toward +x and +z), seeing the south-west sides")
    arguments = parser.parse_args()
    global YAW
    if arguments.city_view:
        YAW = math.radians(225)
    if arguments.layout:
        write_png(arguments.output, render(city_document(arguments.layout), size=arguments.size))
        return
    paths = list(arguments.models)
    if arguments.all is not None:
        paths += sorted(str(p.relative_to(ASSETS).with_suffix("")) for p in (ASSETS / "Models").rglob("*.json")
                        if str(p.relative_to(ASSETS / "Models")).startswith(arguments.all))
    tiles = [render(json.loads((ASSETS / f"{p}.json").read_text())) for p in paths]
    columns = min(arguments.columns, len(tiles))
    rows_count = math.ceil(len(tiles) / columns)
    sheet = [[(255, 255, 255)] * (columns * TILE) for _ in range(rows_count * TILE)]
    for index, tile in enumerate(tiles):
        ox, oy = (index % columns) * TILE, (index // columns) * TILE
        for y in range(TILE):
            sheet[oy + y][ox:ox + TILE] = tile[y]
    write_png(arguments.output, sheet)
    print("\n".join(f"{i}: {p}" for i, p in enumerate(paths)))


if __name__ == "__main__":
    main()
