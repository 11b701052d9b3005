#!/usr/bin/env python3
"""Writes the ten airplane models under assets/Models/Buildings/Airplanes/.

Three silhouettes (M1 a high-wing turboprop, M2 a twin-engine jet, M3 a four-engine wide-body)
in their liveries. Noses point along +z; the origin is the ground under the middle of the
fuselage; every airplane fits a stand 5 units wide. Format: docs/models.md.
"""

import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Models" / "Buildings" / "Airplanes"

GREY_METAL = "#8E969C"
DARK = "#2E3438"
GLASS = "#30475E"
WHITE = "#F4F4F2"

# asset name: (model, body colour, accent colour, tail colour)
LIVERIES = {
    "m1 green": ("M1", "#EEF2EA", "#3E9B4F", "#2F7A3C"),
    "m1 grey": ("M1", "#B9BEC2", "#5E666C", "#43494E"),
    "plane 1": ("M2", WHITE, "#2F6FD0", "#1F4E9C"),
    "plane 2": ("M2", WHITE, "#3E9B4F", "#2F7A3C"),
    "plane 3": ("M2", WHITE, "#9AA3A8", "#C8102E"),
    "plane 4": ("M2", "#F6C945", WHITE, "#E08A1E"),
    "plane 5": ("M2", "#D8322B", WHITE, "#A31F1A"),
    "plane 6": ("M3", WHITE, "#B9C2C8", "#D8322B"),
    "plane 7": ("M3", "#1F2F5E", WHITE, "#F2C94C"),
    "plane 8": ("M3", "#1D5A36", "#F4F1EA", "#C9A227"),
}


def part(shape, size, offset, color, **extra):
    p = {"shape": shape, "size": [round(v, 3) for v in size], "offset": [round(v, 3) for v in offset], "color": color}
    p.update(extra)
    return p


def along_z(shape, diameter_x, diameter_y, length, centre, z_from, color, sides=None, name=None):
    """A shape lying along +z from z_from; its cross-section is diameter_x by diameter_y."""
    extra = {"rotationX": 90}
    if sides:
        extra["sides"] = sides
    if name:
        extra["name"] = name
    # Laid down, the shape's z extent becomes its height (y before turning).
    return part(shape, [diameter_x, length, diameter_y], [centre[0], centre[1], z_from], color, **extra)


def fuselage(length, diameter, belly, body, accent, sides=10):
    centre_y = belly + diameter / 2
    tail = -length / 2
    parts = [
        along_z("cylinder", diameter, diameter, length * 0.78, (0, centre_y), tail + length * 0.1, body, sides, "fuselage"),
        along_z("pyramid", diameter * 0.92, diameter * 0.92, length * 0.12, (0, centre_y), tail + length * 0.88, body,
                name="nose"),
        along_z("pyramid", diameter * 0.8, diameter * 0.8, length * 0.1, (0, centre_y + diameter * 0.05),
                tail + length * 0.1, body, name="tail cone"),
        part("box", [diameter * 1.01, diameter * 0.12, length * 0.7], [0, centre_y - diameter * 0.05, tail + length * 0.15],
             accent, name="cheat line"),
        part("box", [diameter * 1.02, diameter * 0.16, length * 0.05], [0, centre_y + diameter * 0.12, tail + length * 0.84],
             GLASS, name="cockpit"),
    ]
    # The cylinder's axis sits at centre_y: the laid-down base is centred on offset, so lift the
    # pyramids and boxes to match.
    for p in parts[3:]:
        p["offset"][2] += p["size"][2] / 2
    return parts, centre_y


def gear(xs, zs, belly):
    return [part("box", [0.12, belly, 0.16], [x, 0, z], DARK, name="gear") for x in xs for z in zs]


def wing(span, chord, y, z, sweep, color, thickness=0.08):
    half = span / 2
    return [
        part("box", [half, thickness, chord], [side * half / 2, y, z - sweep * half / 2 * 0.3], color,
             rotationY=side * sweep * 18, name="wing")
        for side in (-1, 1)
    ]


def tail(z, y, fin_height, fin_chord, plane_span, color, body):
    return [
        part("box", [0.08, fin_height, fin_chord], [0, y, z], color, name="fin"),
        part("box", [plane_span, 0.06, fin_chord * 0.6], [0, y + 0.05, z - fin_chord * 0.1], body, name="stabiliser"),
    ]


def engine(x, y, z, diameter, length, color, sides=8):
    return along_z("cylinder", diameter, diameter, length, (x, y), z, color, sides, "engine")


def m1(body, accent, tail_color):
    belly = 0.35
    parts, cy = fuselage(4.2, 0.62, belly, body, accent)
    parts += [part("box", [4.4, 0.07, 0.62], [0, cy + 0.3, 0.25], body, name="high wing")]
    for x in (-1.05, 1.05):
        parts.append(engine(x, cy + 0.12, -0.1, 0.32, 1.0, accent))
        parts.append(part("box", [0.9, 0.06, 0.04], [x, cy + 0.12, 0.92], DARK, name="propeller"))
        parts.append(part("box", [0.06, 0.9, 0.04], [x, cy - 0.33, 0.92], DARK, name="propeller"))
    parts += tail(-1.95, cy + 0.2, 0.8, 0.55, 1.6, tail_color, body)
    parts += gear((-0.35, 0.35), (-0.2,), belly) + gear((0,), (1.4,), belly)
    return parts


def m2(body, accent, tail_color):
    belly = 0.4
    parts, cy = fuselage(5.2, 0.72, belly, body, accent)
    parts += wing(4.5, 0.85, cy - 0.2, 0.1, 1.0, GREY_METAL if body == WHITE else body)
    for x in (-0.95, 0.95):
        parts.append(engine(x, cy - 0.45, 0.2, 0.38, 0.85, accent))
    parts += tail(-2.35, cy + 0.15, 1.0, 0.7, 1.8, tail_color, body)
    parts += gear((-0.4, 0.4), (-0.1,), belly) + gear((0,), (1.8,), belly)
    return parts


def m3(body, accent, tail_color):
    belly = 0.45
    parts, cy = fuselage(5.8, 0.95, belly, body, accent, sides=12)
    parts += wing(4.6, 1.1, cy - 0.3, 0.1, 1.2, GREY_METAL if body == WHITE else accent)
    for x in (-1.05, -1.75, 1.05, 1.75):
        parts.append(engine(x, cy - 0.55, 0.35 - abs(x) * 0.25, 0.34, 0.8, tail_color))
    parts += tail(-2.6, cy + 0.25, 1.25, 0.85, 2.0, tail_color, body)
    parts.append(part("box", [0.6, 0.25, 1.1], [0, cy + 0.35, 1.2], body, name="upper deck"))
    parts += gear((-0.5, 0.5), (-0.3, 0.1), belly) + gear((0,), (2.1,), belly)
    return parts


BUILDERS = {"M1": m1, "M2": m2, "M3": m3}


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (model, body, accent, tail_color) in LIVERIES.items():
        parts = BUILDERS[model](body, accent, tail_color)
        doc = {"comment": f"Airplane {model}, livery {name!r}. Generated by tools/airports/make_airplane_models.py.",
               "parts": parts}
        lines = ['{', f'  "comment": {json.dumps(doc["comment"])},', '  "parts": [']
        lines += ["    " + json.dumps(p, ensure_ascii=False) + ("," if i + 1 < len(parts) else "") for i, p in enumerate(parts)]
        lines += ["  ]", "}"]
        (OUT / f"{name}.json").write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {len(LIVERIES)} airplanes to {OUT}")


if __name__ == "__main__":
    main()
