"""The buildings every city starts with (parks, stock exchange, clicker building, mayor
mansion) and the ground tiles."""

import math

from shapes import (ASPHALT, BRICK, CONCRETE, FLOWER_PINK, FLOWER_YELLOW, FRAME_WHITE, GLASS_DARK, GOLD,
                    GOLD_DARK, GRASS, LEAF, LEAF_AUTUMN, LEAF_LIGHT, Model, PAD, PAVING, RED, TEAL, WATER)


# --- buildings the city starts with ----------------------------------------------------

def park(w, d, size="small"):
    m = Model()
    m.pad(w, d, GRASS)
    if size == "small":
        m.strip(-0.7, -d / 2, 0.7, d / 2, PAVING)
        m.strip(-w / 2, -0.7, w / 2, 0.7, PAVING)
        m.cylinder((3.0, 0.25, 3.0), (0, PAD, 0), CONCRETE, sides=12)
        m.cylinder((2.4, 0.28, 2.4), (0, PAD, 0), WATER, sides=12)
        m.cylinder((0.4, 1.2, 0.4), (0, PAD, 0), FRAME_WHITE, sides=8)
        for sx in (-1, 1):
            for sz in (-1, 1):
                m.tree(sx * 2.9, sz * 2.9, 0.9, kind="round" if sx == sz else "pine",
                       color=LEAF if sx > 0 else LEAF_LIGHT)
        m.bench(-2.6, 1.1, rot=180)
        m.bench(2.6, -1.1)
        m.flowers(1.5, 1.5, 4.2, 2.0)
        return m
    # the large park: a ring path, a pond with a fountain, a pavilion and a playground
    m.cylinder((13.0, 0.02, 13.0), (0, PAD, 0), PAVING, sides=20)
    m.cylinder((10.6, 0.03, 10.6), (0, PAD, 0), GRASS, sides=20)
    m.strip(-0.8, 5.3, 0.8, d / 2, PAVING)
    m.strip(-0.8, -d / 2, 0.8, -5.3, PAVING)
    m.box((1.6, 0.02, 7.0), (-6.5, PAD, 6.5), PAVING, rot=45)
    m.cylinder((6.0, 0.2, 4.6), (-1.0, PAD, -0.8), CONCRETE, sides=14)
    m.cylinder((5.4, 0.24, 4.0), (-1.0, PAD, -0.8), WATER, sides=14)
    m.cylinder((1.4, 0.6, 1.4), (-1.0, PAD, -0.8), FRAME_WHITE, sides=10)
    m.cylinder((0.5, 1.4, 0.5), (-1.0, PAD + 0.6, -0.8), WATER, sides=8)
    for i, (dx, dz) in enumerate([(0.9, 0.6), (-2.4, -1.4)]):
        m.box((0.35, 0.3, 0.5), (-1.0 + dx, PAD + 0.24, -0.8 + dz), FLOWER_YELLOW, rot=30 * i)
    # pavilion
    px, pz = 4.2, -3.8
    m.cylinder((2.8, 0.3, 2.8), (px, PAD, pz), CONCRETE, sides=8)
    for k in range(6):
        angle = math.radians(60 * k)
        m.cylinder((0.18, 2.0, 0.18), (px + 1.1 * math.cos(angle), PAD + 0.3, pz + 1.1 * math.sin(angle)),
                   FRAME_WHITE, sides=6)
    m.pyramid((3.2, 1.3, 3.2), (px, PAD + 2.3, pz), RED, rot=45)
    # playground: a slide and a sandpit
    m.box((3.0, 0.15, 3.0), (-6.0, PAD, -6.0), "#F2DFA7")
    m.box((0.9, 1.6, 0.9), (-6.6, PAD, -6.6), TEAL)
    m.prism((2.6, 1.6, 0.8), (-5.3, PAD, -6.6), FLOWER_YELLOW)
    trees = [(-8, 8), (-4, 8.3), (8, 8), (8.2, 3.5), (8, -8), (3, -8.3), (-8.3, -2.5), (-8.2, 2.5), (4.5, 6.8),
             (-3.5, -8.4)]
    for i, (tx, tz) in enumerate(trees):
        kind = "pine" if i % 3 == 2 else "round"
        color = [LEAF, LEAF_LIGHT, LEAF_AUTUMN][i % 3] if kind == "round" else LEAF
        m.tree(tx, tz, 1.1 if i % 2 else 0.9, kind=kind, color=color)
    for bx, bz, rot in [(2.2, 3.6, 180), (-3.6, 3.4, 180), (5.0, 0.8, 270)]:
        m.bench(bx, bz, rot=rot)
    for lx, lz in [(1.4, 8.0), (-1.4, -8.0), (6.0, 5.8)]:
        m.lamp(lx, lz)
    m.flowers(2.0, 8.5, 6.0, 9.2)
    m.flowers(-6.0, -9.2, -2.0, -8.6)
    return m


def stockExchange(w, d):
    m = Model()
    m.pad(w, d, PAVING)
    stone = "#F4EBD9"
    hw, hd = w - 3, d - 6.5
    hz = -d / 2 + 1 + hd / 2
    front = hz + hd / 2
    for i, grow in enumerate([1.2, 0.8, 0.4]):
        m.box((hw + grow * 2, 0.35, hd + 2.6 + grow * 2), (0, PAD + i * 0.35, hz + 1.3 + grow * 0.6), "#E2D6BF")
    base = PAD + 1.05
    m.box((hw, 6.5, hd), (0, base, hz), stone)
    m.windows(("x", -hw / 2, -1), hz, hd, base + 0.8, 2, 2.8, 3, glass="#5E7FA3", frame=stone, width=1.0, height=1.6)
    m.windows(("x", hw / 2, 1), hz, hd, base + 0.8, 2, 2.8, 3, glass="#5E7FA3", frame=stone, width=1.0, height=1.6)
    # portico: columns, entablature and pediment
    columns = 6
    for i in range(columns):
        cx = -hw / 2 + 1.0 + (hw - 2.0) * i / (columns - 1)
        m.cylinder((0.9, 5.8, 0.9), (cx, base, front + 2.0), FRAME_WHITE, sides=10)
        m.box((1.1, 0.3, 1.1), (cx, base + 5.8, front + 2.0), stone)
    m.box((hw + 0.4, 1.0, 3.2), (0, base + 6.1, front + 1.4), stone)
    m.box((hw + 0.6, 0.25, 3.4), (0, base + 6.1, front + 1.4), GOLD)
    m.prism((3.4, 2.2, hw + 0.4), (0, base + 7.1, front + 1.4), stone, rot=90)
    m.door(0, front, y=base, width=2.0, height=3.4, color="#6B4A2E", frame=GOLD)
    m.box((hw - 4, 0.6, 0.12), (0, base + 4.6, front + 0.06), "#1F2A36")  # the ticker
    for i in range(6):
        m.box((0.9, 0.3, 0.14), (-hw / 2 + 3.2 + i * (hw - 6.4) / 5, base + 4.75, front + 0.08),
              "#4CD07D" if i % 3 else "#F25C54")
    # a copper dome
    for i, diameter in enumerate([6.0, 5.0, 3.6, 1.8]):
        m.cylinder((diameter, 0.8, diameter), (0, base + 6.5 + i * 0.8, hz - 0.8), "#6DBFA6", sides=16)
    m.cylinder((0.2, 1.4, 0.2), (0, base + 9.7, hz - 0.8), GOLD, sides=6)
    # the golden bull on the forecourt
    bx, bz = 4.8, d / 2 - 1.8
    m.box((2.2, 0.4, 1.2), (bx, PAD, bz), "#8C8C8C")
    m.box((1.8, 0.8, 0.8), (bx, PAD + 0.9, bz), GOLD)
    for lx in (-0.7, 0.7):
        m.box((0.25, 0.5, 0.6), (bx + lx, PAD + 0.4, bz), GOLD_DARK)
    m.box((0.6, 0.6, 0.6), (bx + 1.0, PAD + 1.2, bz), GOLD)
    m.box((0.15, 0.15, 1.0), (bx + 1.3, PAD + 1.8, bz), FRAME_WHITE)
    for fx in (-w / 2 + 2.2, w / 2 - 2.2):
        m.flag(fx, d / 2 - 1.0, TEAL if fx < 0 else RED, height=6.0)
    m.tree(-5.0, d / 2 - 1.6, 0.8, kind="pine")
    return m


def clicker(w, d):
    m = Model()
    m.pad(w, d, "#F2E3C6")
    m.cylinder((w - 1, 0.03, w - 1), (0, PAD, 0), "#F7D9A8", sides=20)
    body = "#FFD36B"
    m.cylinder((11.0, 5.0, 11.0), (0, PAD, -0.6), body, sides=16)
    m.cylinder((11.4, 0.5, 11.4), (0, PAD + 1.6, -0.6), FLOWER_PINK, sides=16)
    m.cylinder((11.4, 0.5, 11.4), (0, PAD + 3.4, -0.6), TEAL, sides=16)
    m.cylinder((11.8, 0.4, 11.8), (0, PAD + 5.0, -0.6), FRAME_WHITE, sides=16)
    # the big red button on the roof
    m.cylinder((7.0, 0.8, 7.0), (0, PAD + 5.4, -0.6), "#D5D8DA", sides=16)
    m.cylinder((5.6, 1.4, 5.6), (0, PAD + 6.2, -0.6), RED, sides=16)
    m.cylinder((4.4, 0.3, 4.4), (0, PAD + 7.6, -0.6), "#F07A63", sides=16)
    m.box((3.0, 3.0, 1.6), (0, PAD, 4.9 - 0.6), GLASS_DARK)
    m.box((3.6, 0.5, 2.0), (0, PAD + 3.0, 4.9 - 0.6), FLOWER_PINK)
    # coin stacks beside the entrance
    for sx, count in [(-6.2, 4), (6.2, 6), (-5.2, 2)]:
        for i in range(count):
            m.cylinder((1.6, 0.3, 1.6), (sx + (0.08 if i % 2 else -0.08), PAD + i * 0.3, 5.6 if sx != -5.2 else 7.2),
                       GOLD if i % 2 else GOLD_DARK, sides=12)
    # a tower of coins behind the hall
    for i in range(14):
        m.cylinder((2.2, 0.45, 2.2), (6.0 + (0.12 if i % 3 == 1 else -0.06 * (i % 2)), PAD + i * 0.45, -6.0),
                   GOLD if i % 2 else GOLD_DARK, sides=14)
    for lx, lz in [(-7.5, -7.5), (-7.5, 7.5), (7.5, 7.5)]:
        m.lamp(lx, lz)
    return m


def mansion(w, d):
    m = Model()
    m.pad(w, d, GRASS)
    walls = "#F6E7C8"
    roof = "#5B6C8F"
    cw, cd = 8.0, 7.0
    cz = -d / 2 + 1.5 + cd / 2
    front = cz + cd / 2
    m.box((cw, 6.0, cd), (0, PAD, cz), walls)
    m.box((cw + 0.3, 0.35, cd + 0.3), (0, PAD + 6.0, cz), FRAME_WHITE)
    m.pyramid((cw + 0.8, 2.8, cd + 0.8), (0, PAD + 6.35, cz), roof)
    for sx in (-1, 1):
        wx = sx * (cw / 2 + 2.6)
        m.box((5.2, 4.2, cd - 1.4), (wx, PAD, cz - 0.2), walls)
        m.box((5.5, 0.3, cd - 1.1), (wx, PAD + 4.2, cz - 0.2), FRAME_WHITE)
        m.pyramid((5.8, 2.0, cd - 0.8), (wx, PAD + 4.5, cz - 0.2), roof)
        m.windows(("z", cz - 0.2 + (cd - 1.4) / 2, 1), wx, 5.2, PAD, 2, 2.1, 2, width=0.9, height=1.3)
        m.box((0.6, 1.5, 0.6), (wx + sx * 1.2, PAD + 5.2, cz - 1.2), BRICK)
    m.windows(("z", front, 1), 0, cw, PAD + 3.0, 1, 3.0, 3, width=1.0, height=1.6)
    m.windows(("z", front, 1), -cw * 0.33, cw * 0.33, PAD, 1, 3.0, 1, width=1.0, height=1.8)
    m.windows(("z", front, 1), cw * 0.33, cw * 0.33, PAD, 1, 3.0, 1, width=1.0, height=1.8)
    m.door(0, front, width=1.6, height=2.5, color="#6B4A2E", frame=GOLD)
    # portico with a balcony on top
    for px in (-1.6, 1.6):
        m.cylinder((0.45, 2.9, 0.45), (px, PAD, front + 1.6), FRAME_WHITE, sides=8)
    m.box((4.2, 0.35, 2.2), (0, PAD + 2.9, front + 1.0), FRAME_WHITE)
    m.box((4.2, 0.6, 0.1), (0, PAD + 3.25, front + 2.05), FRAME_WHITE)
    # the front garden: a gravel drive around a fountain, hedges and a flag
    m.strip(-1.5, front + 2.2, 1.5, d / 2, "#E8DCC2")
    m.cylinder((5.0, 0.03, 3.4), (0, PAD, front + 4.0), "#E8DCC2", sides=16)
    m.cylinder((2.4, 0.4, 2.4), (0, PAD, front + 4.0), CONCRETE, sides=12)
    m.cylinder((1.9, 0.44, 1.9), (0, PAD, front + 4.0), WATER, sides=12)
    m.cylinder((0.35, 1.4, 0.35), (0, PAD + 0.4, front + 4.0), FRAME_WHITE, sides=8)
    for sx in (-1, 1):
        m.hedge(sx * 3.6, d / 2 - 0.6, sx * (w / 2 - 0.5), d / 2 - 0.6)
        m.hedge(sx * (w / 2 - 0.6), front + 1.0, sx * (w / 2 - 0.6), d / 2 - 1.0)
        m.tree(sx * (w / 2 - 2.0), front + 2.5, 0.9, kind="pine")
        m.flowers(sx * 2.6 - 1.0, front + 4.8, sx * 2.6 + 1.0, front + 5.3)
    m.flag(-w / 2 + 1.6, -d / 2 + 1.2, "#2B6CB0", height=7.0)
    m.tree(w / 2 - 1.6, -d / 2 + 1.6, 1.0)
    return m


# --- ground tiles ------------------------------------------------------------------------

def ground_tiles():
    """Unit tiles the city is drawn with, scaled to each plot or street by the scene."""
    plot_tile = Model()
    plot_tile.box((1.0, 0.05, 1.0), (0, 0, 0), "#CFC6B4")
    plot_tile.box((0.94, 0.07, 0.94), (0, 0, 0), "#E6DDC8")
    street = Model()
    street.box((1.0, 0.04, 1.0), (0, 0, 0), ASPHALT)
    grass = Model()
    grass.box((1.0, 0.02, 1.0), (0, -0.02, 0), GRASS)
    return [("Ground/Plot", plot_tile), ("Ground/Street", street), ("Ground/Grass", grass)]
