#!/usr/bin/env python3
"""Draws the game's icon from its own models: a tower and a suburban house on a green plot, on a
rounded sky-blue tile. Writes the desktop icon set and the window icon:

    python3 tools/content/app_icon.py

packaging/icons/<size>.png for 16, 24, 32, 48, 64, 128, 256 and 512 pixels, and
assets/Images/AppIcon.png (128 pixels) for the game window. Needs nothing installed.
"""

import json
import math
import pathlib

import preview

ROOT = pathlib.Path(__file__).resolve().parents[2]
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
MASTER = 1024
KEY = (1, 2, 3)  # background colour the scene is drawn on, keyed out afterwards


def model(name, dx, dz):
    document = json.loads((ROOT / "assets" / "Models" / "Buildings" / f"{name}.json").read_text())
    parts = []
    for part in document["parts"]:
        moved = dict(part)
        ox, oy, oz = part.get("offset", [0, 0, 0])
        moved["offset"] = [ox + dx, oy, oz + dz]
        parts.append(moved)
    return parts


def scene():
    parts = [{"shape": "box", "size": [17, 0.3, 14], "offset": [0, -0.3, 0], "color": "#7DBE57"}]
    parts += model("Skyline_1_a", -3.5, -2.5)
    parts += model("Suburbs_1_a", 4.5, 2.5)
    return {"parts": parts}


def rgba_master():
    pixels = render_keyed(scene(), MASTER)
    radius = MASTER * 0.18
    out = []
    for y, row in enumerate(pixels):
        line = []
        for x, pixel in enumerate(row):
            # Rounded square: distance outside the inner rectangle against the corner radius.
            qx = max(abs(x + 0.5 - MASTER / 2) - (MASTER / 2 - radius), 0.0)
            qy = max(abs(y + 0.5 - MASTER / 2) - (MASTER / 2 - radius), 0.0)
            if math.hypot(qx, qy) > radius:
                line.append((0, 0, 0, 0))
                continue
            if pixel == KEY:
                t = y / MASTER
                line.append((int(120 + 60 * t), int(190 + 35 * t), 245, 255))
            else:
                line.append(pixel + (255,))
        out.append(line)
    return out


def render_keyed(document, size):
    # The shared rasteriser paints its background in a fixed light colour; draw with a margin and
    # find the background as every pixel of exactly that colour.
    pixels = preview.render(document, size)
    background = pixels[0][0]
    return [[KEY if p == background else p for p in row] for row in pixels]


def downsample(pixels, size):
    factor = len(pixels) // size
    out = []
    for y in range(size):
        line = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for yy in range(y * factor, (y + 1) * factor):
                for p in pixels[yy][x * factor:(x + 1) * factor]:
                    a = p[3]
                    acc[0] += p[0] * a
                    acc[1] += p[1] * a
                    acc[2] += p[2] * a
                    acc[3] += a
            alpha = acc[3] / (factor * factor)
            if acc[3] == 0:
                line.append((0, 0, 0, 0))
            else:
                line.append((acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], int(round(alpha))))
        out.append(line)
    return out


def main():
    master = rgba_master()
    for size in SIZES:
        preview.write_png(ROOT / "packaging" / "icons" / f"{size}.png", downsample(master, size))
    preview.write_png(ROOT / "assets" / "Images" / "AppIcon.png", downsample(master, 128))


if __name__ == "__main__":
    main()
