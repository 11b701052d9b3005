#!/usr/bin/env python3
"""Draws the 21 chief executive portraits as small PNG files.

Each face is built from simple shapes (background, shoulders in a suit, collar and tie, head,
hair, eyes, brows, mouth, sometimes glasses) whose colours and sizes come from a generator
seeded with the candidate's number, so running the tool again gives the same pictures.

Usage: tools/ceo_faces.py [output folder]   (default: assets/Images/CeoFaces)
"""

import os
import random
import struct
import sys
import zlib

SIZE = 96
COUNT = 21

SKIN = [(255, 224, 196), (241, 194, 150), (224, 172, 122), (198, 134, 86), (141, 85, 54), (99, 62, 39)]
HAIR = [(40, 30, 25), (90, 60, 35), (160, 110, 60), (220, 190, 120), (120, 120, 120), (200, 200, 205), (150, 50, 30)]
SUIT = [(40, 48, 70), (60, 60, 64), (30, 30, 34), (90, 70, 50), (50, 80, 90), (110, 40, 50)]
TIE = [(180, 30, 40), (30, 90, 170), (40, 140, 80), (200, 150, 30), (120, 50, 140), (230, 230, 235)]
BACKGROUND = [(200, 220, 235), (230, 215, 190), (210, 230, 205), (235, 205, 210), (215, 210, 235), (225, 225, 225)]


def png(width, height, pixels):
    """PNG bytes of an RGB picture given as rows of (r, g, b) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


class Canvas:
    def __init__(self, size, color):
        self.size = size
        self.pixels = [[color] * size for _ in range(size)]

    def put(self, x, y, color):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = color

    def ellipse(self, cx, cy, rx, ry, color):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, color)

    def rect(self, x0, y0, x1, y1, color):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, color)

    def triangle(self, a, b, c, color):
        xs = [p[0] for p in (a, b, c)]
        ys = [p[1] for p in (a, b, c)]

        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                px, py = x + 0.5, y + 0.5
                s1, s2, s3 = side(a, b, px, py), side(b, c, px, py), side(c, a, px, py)
                if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                    self.put(x, y, color)


def darker(color, factor=0.75):
    return tuple(int(c * factor) for c in color)


def face(number):
    rng = random.Random(number * 7919)
    s = SIZE
    canvas = Canvas(s, rng.choice(BACKGROUND))
    skin = rng.choice(SKIN)
    hair = rng.choice(HAIR)
    suit = rng.choice(SUIT)
    tie = rng.choice(TIE)
    head_rx = s * rng.uniform(0.19, 0.23)
    head_ry = s * rng.uniform(0.24, 0.28)
    cx, cy = s / 2, s * 0.42
    long_hair = rng.random() < 0.45

    if long_hair:
        canvas.ellipse(cx, cy + s * 0.06, head_rx * 1.25, head_ry * 1.2, hair)
    # Shoulders in a suit, a white collar and the tie.
    canvas.ellipse(cx, s * 1.02, s * 0.42, s * 0.3, suit)
    canvas.triangle((cx - s * 0.1, s * 0.74), (cx + s * 0.1, s * 0.74), (cx, s * 0.9), (245, 245, 245))
    canvas.triangle((cx - s * 0.025, s * 0.76), (cx + s * 0.025, s * 0.76), (cx, s * 0.97), tie)
    # Neck, ears and head.
    canvas.rect(cx - s * 0.07, cy + head_ry * 0.6, cx + s * 0.07, s * 0.78, darker(skin, 0.9))
    canvas.ellipse(cx - head_rx, cy, s * 0.035, s * 0.05, darker(skin, 0.92))
    canvas.ellipse(cx + head_rx, cy, s * 0.035, s * 0.05, darker(skin, 0.92))
    canvas.ellipse(cx, cy, head_rx, head_ry, skin)
    # Hair on top, a parting on one side.
    if rng.random() < 0.85:
        canvas.ellipse(cx, cy - head_ry * 0.62, head_rx * 1.05, head_ry * 0.5, hair)
        canvas.rect(cx - head_rx * 1.02, cy - head_ry * 0.75, cx + head_rx * 1.02, cy - head_ry * 0.45, hair)
        part = cx + rng.choice((-1, 1)) * head_rx * 0.35
        canvas.rect(part, cy - head_ry * 0.95, part + 1, cy - head_ry * 0.5, darker(hair, 0.8))
    # Eyes and brows.
    eye_y = cy - head_ry * rng.uniform(0.02, 0.12)
    eye_dx = head_rx * 0.42
    for side in (-1, 1):
        ex = cx + side * eye_dx
        canvas.ellipse(ex, eye_y, s * 0.03, s * 0.022, (255, 255, 255))
        canvas.ellipse(ex, eye_y, s * 0.014, s * 0.018, (40, 40, 50))
        canvas.rect(ex - s * 0.035, eye_y - s * 0.05, ex + s * 0.035, eye_y - s * 0.035, darker(hair, 0.9))
    if rng.random() < 0.35:
        frame = (30, 30, 30)
        for side in (-1, 1):
            ex = cx + side * eye_dx
            canvas.rect(ex - s * 0.05, eye_y - s * 0.035, ex + s * 0.05, eye_y - s * 0.028, frame)
            canvas.rect(ex - s * 0.05, eye_y + s * 0.028, ex + s * 0.05, eye_y + s * 0.035, frame)
            canvas.rect(ex - s * 0.05, eye_y - s * 0.035, ex - s * 0.043, eye_y + s * 0.035, frame)
            canvas.rect(ex + s * 0.043, eye_y - s * 0.035, ex + s * 0.05, eye_y + s * 0.035, frame)
        canvas.rect(cx - eye_dx + s * 0.05, eye_y - s * 0.01, cx + eye_dx - s * 0.05, eye_y, frame)
    # Nose and a smile.
    canvas.rect(cx - 1, eye_y + s * 0.03, cx + 1, eye_y + s * 0.09, darker(skin, 0.8))
    mouth_y = cy + head_ry * 0.5
    width = head_rx * rng.uniform(0.35, 0.55)
    canvas.ellipse(cx, mouth_y, width, s * 0.018, (170, 70, 70))
    canvas.rect(cx - width - 1, mouth_y - s * 0.02, cx + width + 1, mouth_y - s * 0.004, skin)
    if not long_hair and rng.random() < 0.3:
        canvas.ellipse(cx, cy + head_ry * 0.72, head_rx * 0.7, head_ry * 0.3, darker(hair, 1.0))
        canvas.ellipse(cx, mouth_y, width, s * 0.018, (170, 70, 70))
    return canvas.pixels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Images", "CeoFaces")
    os.makedirs(folder, exist_ok=True)
    for number in range(1, COUNT + 1):
        with open(os.path.join(folder, "ceo%d.png" % number), "wb") as out:
            out.write(png(SIZE, SIZE, face(number)))


if __name__ == "__main__":
    main()
