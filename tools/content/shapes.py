"""A small builder for procedural low-poly models and the shared pieces of the city's look.

Model space: y up, the footprint centred on the origin, the front of a building toward +z.
Every part stands on its base: `at` is the centre of the base, `size` the full extent before
the part turns by `rot` degrees about the vertical. A prism is a gable roof with its ridge
along x; a pyramid a hip roof; a cylinder an n-sided column whose x/z sizes are diameters.
"""

import math

# The toy-city palette: warm, bright, a little chalky.
GRASS = "#8CC865"
GRASS_DARK = "#74B457"
HEDGE = "#5FA84A"
LEAF = "#4E9F3D"
LEAF_LIGHT = "#6BBF59"
LEAF_AUTUMN = "#E9A23B"
TRUNK = "#8B5A2B"
PAVING = "#E3D9C6"
CONCRETE = "#C9C4B8"
ASPHALT = "#5E6266"
ASPHALT_LIGHT = "#7A7F84"
LINE_WHITE = "#F4F1EA"
LINE_YELLOW = "#F2C94C"
GLASS = "#9FD3F0"
GLASS_DARK = "#6FA8D6"
FRAME_WHITE = "#FBF8F1"
DOOR = "#8B5A2B"
STEEL = "#9AA3A8"
STEEL_DARK = "#6B7378"
BRICK = "#A34A32"
WATER = "#6EC6E8"
GOLD = "#F5B83D"
GOLD_DARK = "#E09F1F"
RED = "#E4573D"
TEAL = "#2BA39A"
FLOWER_RED = "#F25C54"
FLOWER_YELLOW = "#F7D046"
FLOWER_PINK = "#F28AB3"
CAR_COLOURS = ["#E4573D", "#2BA39A", "#F5B83D", "#5B8FD6", "#F2EEE6", "#8E6CC9"]


FLOOR = 2.4   # storey height of homes and shops
OFFICE_FLOOR = 3.0
PAD = 0.1     # height of the lot under every building


def shade(color, factor):
    """The colour made darker (factor < 1) or lighter (factor > 1)."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    if factor < 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (factor - 1)) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


class Model:
    def __init__(self):
        self.parts = []

    def _add(self, shape, size, at, color, rot=0, sides=None):
        part = {"shape": shape, "size": [float(v) for v in size], "offset": [float(v) for v in at]}
        if rot % 360:
            part["rotationY"] = rot % 360
        part["color"] = color
        if sides is not None:
            part["sides"] = sides
        self.parts.append(part)
        return part

    def box(self, size, at, color, rot=0):
        return self._add("box", size, at, color, rot)

    def prism(self, size, at, color, rot=0):
        return self._add("prism", size, at, color, rot)

    def pyramid(self, size, at, color, rot=0):
        return self._add("pyramid", size, at, color, rot)

    def cylinder(self, size, at, color, sides=12, rot=0):
        return self._add("cylinder", size, at, color, rot, sides)

    # --- ground -------------------------------------------------------------------------

    def pad(self, width, depth, color=GRASS, height=0.1):
        """The lot itself: it spans exactly the footprint, so the bounds are the footprint."""
        self.box((width, height, depth), (0, 0, 0), color)
        return height

    def strip(self, x0, z0, x1, z1, color, y=0.1, height=0.02):
        """A flat patch (path, parking, flower bed) from corner to corner on top of the pad."""
        self.box((abs(x1 - x0), height, abs(z1 - z0)), ((x0 + x1) / 2, y, (z0 + z1) / 2), color)

    # --- greenery -----------------------------------------------------------------------

    def tree(self, x, z, scale=1.0, y=0.1, kind="round", color=LEAF):
        self.cylinder((0.35 * scale, 1.1 * scale, 0.35 * scale), (x, y, z), TRUNK, sides=6)
        top = y + 1.1 * scale
        if kind == "pine":
            self.pyramid((1.9 * scale, 1.5 * scale, 1.9 * scale), (x, top - 0.2 * scale, z), color, rot=45)
            self.pyramid((1.4 * scale, 1.3 * scale, 1.4 * scale), (x, top + 0.9 * scale, z), color, rot=0)
        else:
            self.cylinder((1.9 * scale, 1.3 * scale, 1.9 * scale), (x, top - 0.1 * scale, z), color, sides=7)
            self.cylinder((1.3 * scale, 0.6 * scale, 1.3 * scale), (x, top + 1.2 * scale, z), color, sides=7)

    def bush(self, x, z, size=1.0, y=0.1, color=HEDGE):
        self.cylinder((size, 0.7 * size, size), (x, y, z), color, sides=7)

    def hedge(self, x0, z0, x1, z1, y=0.1, height=0.7):
        self.box((max(abs(x1 - x0), 0.5), height, max(abs(z1 - z0), 0.5)), ((x0 + x1) / 2, y, (z0 + z1) / 2), HEDGE)

    def flowers(self, x0, z0, x1, z1, y=0.1):
        self.strip(x0, z0, x1, z1, "#8A5A3C", y, 0.08)
        count = max(2, int(abs(x1 - x0) / 0.7))
        for i in range(count):
            fx = x0 + (x1 - x0) * (i + 0.5) / count
            fz = (z0 + z1) / 2 + (0.15 if i % 2 else -0.15)
            self.box((0.3, 0.25, 0.3), (fx, y + 0.08, fz), [FLOWER_RED, FLOWER_YELLOW, FLOWER_PINK][i % 3])

    # --- facades ------------------------------------------------------------------------

    def windows(self, face, centre, span, y0, floors, floor_height, count, glass=GLASS, frame=FRAME_WHITE,
                width=0.9, height=1.1, skip=()):
        """Windows on one face of a block. face: (axis, position, outward sign), e.g. ("z", 3.0, 1)
        for the front wall at z = 3. centre/span run along the wall."""
        axis, position, sign = face
        for floor in range(floors):
            y = y0 + floor * floor_height + (floor_height - height) / 2
            for i in range(count):
                if (floor, i) in skip:
                    continue
                along = centre - span / 2 + span * (i + 0.5) / count
                self._window(axis, position, sign, along, y, width, height, glass, frame)

    def _window(self, axis, position, sign, along, y, width, height, glass, frame):
        if axis == "z":
            self.box((width + 0.24, height + 0.24, 0.08), (along, y - 0.12, position + sign * 0.04), frame)
            self.box((width, height, 0.12), (along, y, position + sign * 0.06), glass)
        else:
            self.box((0.08, height + 0.24, width + 0.24), (position + sign * 0.04, y - 0.12, along), frame)
            self.box((0.12, height, width), (position + sign * 0.06, y, along), glass)

    def door(self, x, front_z, y=0.1, width=1.0, height=1.9, color=DOOR, frame=FRAME_WHITE):
        self.box((width + 0.3, height + 0.15, 0.08), (x, y, front_z + 0.04), frame)
        self.box((width, height, 0.14), (x, y, front_z + 0.07), color)
        self.box((width + 0.6, 0.15, 0.7), (x, y, front_z + 0.35), CONCRETE)

    def awning(self, x_centre, width, front_z, y, colours, stripes=None, depth=1.6, drop=0.7):
        """A striped awning: a gable prism whose ridge sits on the wall, so one slope shows."""
        stripes = stripes or max(3, int(width / 0.8))
        for i in range(stripes):
            sx = x_centre - width / 2 + width * (i + 0.5) / stripes
            self.prism((width / stripes, drop, depth), (sx, y, front_z), colours[i % len(colours)])

    def bands(self, x, z, width, depth, y0, floors, floor_height, color, thickness=0.25, grow=0.16):
        """Floor slabs showing through a glass body: a ring between floors (the roof is the caller's)."""
        for floor in range(1, floors):
            self.box((width + grow, thickness, depth + grow), (x, y0 + floor * floor_height - thickness, z), color)

    def parapet(self, x, z, width, depth, y, color, height=0.5, wall=0.3):
        self.box((width, height, wall), (x, y, z + depth / 2 - wall / 2), color)
        self.box((width, height, wall), (x, y, z - depth / 2 + wall / 2), color)
        self.box((wall, height, depth - 2 * wall), (x + width / 2 - wall / 2, y, z), color)
        self.box((wall, height, depth - 2 * wall), (x - width / 2 + wall / 2, y, z), color)

    def roof_units(self, x, z, y, count=2, spread=2.0):
        for i in range(count):
            self.box((1.2, 0.8, 1.0), (x - spread / 2 + spread * i / max(1, count - 1) if count > 1 else x, y, z),
                     "#D5D8DA")

    # --- street furniture ---------------------------------------------------------------

    def car(self, x, z, color, rot=0, y=0.1):
        """A small toy car, 1.7 wide and 3.6 long, nose toward +z before turning."""
        r = math.radians(rot)

        def at(dz):
            return (x + math.sin(r) * dz, y, z + math.cos(r) * dz)

        self.box((1.7, 0.7, 3.6), at(0), color, rot)
        cab = at(-0.2)
        self.box((1.5, 0.6, 1.9), (cab[0], y + 0.7, cab[2]), GLASS_DARK, rot)
        self.box((1.54, 0.12, 1.7), (cab[0], y + 1.3, cab[2]), color, rot)

    def truck(self, x, z, color, rot=0, y=0.1):
        """A delivery truck, 2.2 wide, from 3 behind to 2.7 ahead of (x, z)."""
        r = math.radians(rot)

        def at(dz):
            return (x + math.sin(r) * dz, y, z + math.cos(r) * dz)

        self.box((2.2, 2.4, 4.0), at(-1.0), "#F2EEE6", rot)
        self.box((2.2, 1.7, 1.6), at(1.9), color, rot)
        cab = at(2.45)
        self.box((1.9, 0.6, 0.6), (cab[0], y + 1.0, cab[2]), GLASS_DARK, rot)

    def parking_lines(self, x0, x1, z_front, z_back, bays, y=0.12):
        for i in range(bays + 1):
            lx = x0 + (x1 - x0) * i / bays
            self.box((0.12, 0.02, abs(z_back - z_front)), (lx, y, (z_front + z_back) / 2), LINE_WHITE)

    def bench(self, x, z, rot=0, y=0.1):
        self.box((1.4, 0.45, 0.5), (x, y, z), "#B07A4A", rot)
        r = math.radians(rot)
        self.box((1.4, 0.5, 0.12), (x - math.sin(r) * 0.2, y + 0.45, z - math.cos(r) * 0.2), "#B07A4A", rot)

    def lamp(self, x, z, y=0.1, height=3.0):
        self.cylinder((0.15, height, 0.15), (x, y, z), STEEL_DARK, sides=6)
        self.box((0.4, 0.3, 0.4), (x, y + height, z), "#FFF2B3")

    def flag(self, x, z, color, y=0.1, height=6.0):
        self.cylinder((0.15, height, 0.15), (x, y, z), FRAME_WHITE, sides=6)
        self.box((1.6, 1.0, 0.06), (x + 0.8, y + height - 1.1, z), color)

    def document(self):
        return {"parts": self.parts}
