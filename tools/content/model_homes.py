"""Homes and shops: houses, townhouses, apartment blocks, residential towers, shops,
supermarkets and malls."""

from shapes import (ASPHALT_LIGHT, BRICK, CAR_COLOURS, CONCRETE, FLOOR, FLOWER_RED, FLOWER_YELLOW, FRAME_WHITE,
                    GLASS, GLASS_DARK, GRASS, GRASS_DARK, HEDGE, LEAF_LIGHT, Model, OFFICE_FLOOR, PAD, PAVING,
                    STEEL, STEEL_DARK, WATER, shade)


# --- homes ------------------------------------------------------------------------------

def house(w, d, walls, roof, floors=1, bungalow=False, garage=False, porch=False):
    m = Model()
    m.pad(w, d, GRASS)
    garage_width = 2.8 if garage else 0
    bw = w - 2 - garage_width
    bd = d - 3.4
    bx = -garage_width / 2
    bz = -d / 2 + 1 + bd / 2
    front = bz + bd / 2
    storey = 2.1 if bungalow else FLOOR
    height = floors * storey
    m.box((bw, height, bd), (bx, PAD, bz), walls)
    m.box((bw + 0.1, 0.25, bd + 0.1), (bx, PAD, bz), shade(walls, 0.82))  # plinth
    roof_height = 1.2 if bungalow else 1.9
    if bungalow:
        m.pyramid((bw + 0.6, roof_height, bd + 0.6), (bx, PAD + height, bz), roof)
    elif bw <= bd:
        # Narrow houses turn their gable to the street.
        m.prism((bd + 0.6, roof_height, bw + 0.6), (bx, PAD + height, bz), roof, rot=90)
    else:
        m.prism((bw + 0.6, roof_height, bd + 0.6), (bx, PAD + height, bz), roof)
    m.box((0.55, 1.6, 0.55), (bx + bw / 4, PAD + height + 0.2, bz - bd / 5), BRICK)
    door_x = bx - bw / 4 if bw > 4.5 else bx
    m.door(door_x, front)
    if bw > 4.5:
        m.windows(("z", front, 1), bx + bw / 4, 1.2, PAD, 1, storey, 1)
    if floors > 1:
        m.windows(("z", front, 1), bx, bw, PAD + storey, floors - 1, storey, 3 if bw > 5.5 else 2)
    m.windows(("x", bx - bw / 2, -1), bz, bd, PAD, floors, storey, 2 if bd > 4.5 else 1)
    m.windows(("x", bx + bw / 2, 1), bz, bd, PAD, floors, storey, 2 if bd > 4.5 else 1)
    m.windows(("z", bz - bd / 2, -1), bx, bw, PAD, floors, storey, 2 if bw > 4.5 else 1)
    if porch:
        m.box((2.4, 0.15, 1.4), (door_x, PAD + 2.3, front + 0.7), shade(roof, 1.1))
        for px in (door_x - 1.05, door_x + 1.05):
            m.cylinder((0.16, 2.3, 0.16), (px, PAD, front + 1.25), FRAME_WHITE, sides=6)
    # path from the door to the pavement, a fence with a gap for it
    m.strip(door_x - 0.55, front + 0.7, door_x + 0.55, d / 2, PAVING)
    fence_z = d / 2 - 0.2
    m.box((door_x - 0.9 + w / 2 - 0.2, 0.5, 0.1), ((door_x - 0.9 - w / 2 + 0.2) / 2, PAD, fence_z), FRAME_WHITE)
    if garage:
        gx = w / 2 - 0.3 - garage_width / 2
        gd = 3.6
        gz = front - gd / 2
        m.box((garage_width - 0.2, 2.2, gd), (gx, PAD, gz), shade(walls, 0.92))
        m.box((garage_width, 0.2, gd + 0.2), (gx, PAD + 2.2, gz), shade(roof, 0.9))
        m.box((garage_width - 0.8, 1.8, 0.1), (gx, PAD, front + 0.02), "#E8E8E8")
        m.strip(gx - 1.1, front, gx + 1.1, d / 2, "#BDB6A8")
    else:
        m.box((w / 2 - 0.2 - (door_x + 0.9), 0.5, 0.1), ((door_x + 0.9 + w / 2 - 0.2) / 2, PAD, fence_z), FRAME_WHITE)
    m.bush(door_x + 1.5, front + 0.8, 0.9)
    if not garage:
        m.tree(w / 2 - 1.2, -d / 2 + 1.2, 0.8, kind="round", color=LEAF_LIGHT)
    else:
        m.bush(bx - bw / 2 + 0.6, front + 0.8, 0.8)
    return m


TOWN_WALLS = [["#F29E8E", "#F7E08A", "#BFD9F2", "#BFE3C0"], ["#F4C095", "#E8C9D9", "#D6E6F2", "#F6E7C8"]]
TOWN_ROOFS = [["#7A4B3A", "#5B6C8F", "#B4443A", "#3F8F8A"], ["#B4443A", "#7A4B3A", "#3F8F8A", "#5B6C8F"]]


def townhouses(w, d, units=3, floors=2, palette=0):
    m = Model()
    m.pad(w, d, GRASS)
    bd = d - 3.2
    bz = -d / 2 + 0.8 + bd / 2
    front = bz + bd / 2
    m.strip(-w / 2, front, w / 2, d / 2, PAVING)
    unit_width = (w - 1) / units
    for i in range(units):
        ux = -w / 2 + 0.5 + unit_width * (i + 0.5)
        walls = TOWN_WALLS[palette][i % 4]
        roof = TOWN_ROOFS[palette][i % 4]
        height = floors * FLOOR + (0.4 if i % 2 else 0)
        m.box((unit_width - 0.05, height, bd), (ux, PAD, bz), walls)
        m.prism((bd + 0.4, 1.6, unit_width + 0.05), (ux, PAD + height, bz), roof, rot=90)
        m.door(ux - unit_width / 4, front, width=0.9)
        m.windows(("z", front, 1), ux + unit_width / 4, 1.2, PAD, 1, FLOOR, 1, width=0.8)
        m.windows(("z", front, 1), ux, unit_width, PAD + FLOOR, floors - 1, FLOOR, 2, width=0.8)
        m.box((0.9, 0.35, 0.4), (ux + unit_width / 4, PAD + FLOOR - 0.15, front + 0.3), HEDGE)  # window box
        m.box((0.4, 1.3, 0.4), (ux + unit_width / 4, PAD + height + 0.3, bz - bd / 4), BRICK)
    m.windows(("z", bz - bd / 2, -1), 0, w - 1, PAD, floors, FLOOR, 2 * units, width=0.8)
    m.windows(("x", -w / 2 + 0.5, -1), bz, bd, PAD, floors, FLOOR, 2, width=0.8)
    m.windows(("x", w / 2 - 0.5, 1), bz, bd, PAD, floors, FLOOR, 2, width=0.8)
    for i in range(units):
        m.bush(-w / 2 + 0.5 + unit_width * (i + 0.5) + unit_width / 4, d / 2 - 0.6, 0.7)
    return m


def apartments(w, d, floors=3, walls="#F2D7B6", roofGarden=False):
    m = Model()
    m.pad(w, d, GRASS)
    bw = w - 2
    bd = d - 3.6
    bz = -d / 2 + 1 + bd / 2
    front = bz + bd / 2
    height = floors * 2.6
    m.box((bw, height, bd), (0, PAD, bz), walls)
    m.box((bw + 0.2, 0.6, bd + 0.2), (0, PAD, bz), shade(walls, 0.8))
    m.box((bw + 0.3, 0.3, bd + 0.3), (0, PAD + height, bz), shade(walls, 0.75))
    columns = max(3, int(bw / 2.2))
    m.windows(("z", front, 1), 0, bw, PAD, floors, 2.6, columns, skip={(0, columns // 2)})
    m.windows(("z", bz - bd / 2, -1), 0, bw, PAD, floors, 2.6, columns)
    m.windows(("x", -bw / 2, -1), bz, bd, PAD, floors, 2.6, max(2, int(bd / 2.4)))
    m.windows(("x", bw / 2, 1), bz, bd, PAD, floors, 2.6, max(2, int(bd / 2.4)))
    # balconies on every other column above the ground floor
    for floor in range(1, floors):
        for i in range(0, columns, 2):
            if i == columns // 2:
                continue
            bx = -bw / 2 + bw * (i + 0.5) / columns
            m.box((1.6, 0.15, 0.9), (bx, PAD + floor * 2.6, front + 0.45), CONCRETE)
            m.box((1.6, 0.7, 0.08), (bx, PAD + floor * 2.6 + 0.15, front + 0.86), FRAME_WHITE)
    m.door(0, front, width=1.6, height=2.1, color=GLASS_DARK)
    m.box((2.8, 0.2, 1.3), (0, PAD + 2.4, front + 0.65), shade(walls, 0.6))
    m.strip(-1.2, front + 0.7, 1.2, d / 2, PAVING)
    if roofGarden:
        m.box((bw - 1, 0.12, bd - 1), (0, PAD + height, bz), GRASS_DARK)
        for i in range(3):
            m.bush(-bw / 3 + i * bw / 3, bz - bd / 4, 1.0, y=PAD + height + 0.12)
        m.box((2.2, 2.2, 2.2), (bw / 4, PAD + height, bz + bd / 5), shade(walls, 0.7))
    else:
        m.roof_units(-bw / 5, bz - bd / 6, PAD + height, count=2, spread=bw / 3)
        m.box((2.0, 2.0, 2.0), (bw / 4, PAD + height, bz + bd / 6), shade(walls, 0.7))
    for x in (-w / 2 + 1.4, w / 2 - 1.4):
        m.tree(x, d / 2 - 1.3, 0.85)
    m.hedge(-w / 2 + 2.6, d / 2 - 0.5, -1.4, d / 2 - 0.5)
    m.hedge(1.4, d / 2 - 0.5, w / 2 - 2.6, d / 2 - 0.5)
    return m


def tower(w, d, floors=8, glass="#7DB7E3", frame="#F2EEE6", setback=False, spire=False):
    m = Model()
    m.pad(w, d, PAVING)
    # lobby podium, the tower above it
    pw, pd = w - 2, d - 4
    pz = -d / 2 + 1 + pd / 2
    front = pz + pd / 2
    m.box((pw, 4.0, pd), (0, PAD, pz), frame)
    m.box((pw - 2, 3.2, 0.2), (0, PAD + 0.2, front), GLASS_DARK)
    m.door(0, front + 0.1, width=2.0, height=2.6, color=glass)
    m.box((pw + 0.2, 0.3, pd + 0.2), (0, PAD + 4.0, pz), shade(frame, 0.85))
    tw, td = pw - 3, pd - 3
    lower = floors if not setback else floors * 2 // 3
    base = PAD + 4.3
    m.box((tw, lower * OFFICE_FLOOR, td), (0, base, pz), glass)
    m.bands(0, pz, tw, td, base, lower, OFFICE_FLOOR, frame)
    m.box((tw + 0.3, 0.3, td + 0.3), (0, base + lower * OFFICE_FLOOR, pz), frame)
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box((0.5, lower * OFFICE_FLOOR, 0.5), (sx * (tw / 2 - 0.1), base, pz + sz * (td / 2 - 0.1)), frame)
    top = base + lower * OFFICE_FLOOR + 0.3
    if setback:
        upper = floors - lower
        uw, ud = tw - 3, td - 3
        m.box((uw, upper * OFFICE_FLOOR, ud), (0, top, pz), glass)
        m.bands(0, pz, uw, ud, top, upper, OFFICE_FLOOR, frame)
        m.box((uw + 0.3, 0.3, ud + 0.3), (0, top + upper * OFFICE_FLOOR, pz), frame)
        # terrace gardens on the setback
        for sx in (-1, 1):
            m.bush(sx * (tw / 2 - 0.9), pz + td / 2 - 0.9, 0.9, y=top)
        top += upper * OFFICE_FLOOR + 0.3
        uw_top = uw
    else:
        uw_top = tw
        # rooftop pool
        m.box((tw * 0.5, 0.2, td * 0.35), (0, top, pz + td / 5), WATER)
    m.box((uw_top * 0.6, 1.4, uw_top * 0.6 if setback else td * 0.3), (0, top, pz - (0 if setback else td / 4)),
          shade(frame, 0.85))
    if spire:
        m.cylinder((0.8, 3.0, 0.8), (0, top + 1.4, pz), frame, sides=8)
        m.cylinder((0.25, 6.0, 0.25), (0, top + 4.4, pz), "#F7D67A", sides=6)
    # plaza
    for x in (-w / 2 + 1.5, w / 2 - 1.5):
        m.tree(x, d / 2 - 1.5, 0.9)
        m.lamp(x * 0.6, d / 2 - 1.0)
    m.flowers(-2.5, d / 2 - 1.4, 2.5, d / 2 - 0.8)
    return m


# --- shops ------------------------------------------------------------------------------

def shop(w, d, walls, awning, floors=1, wide=False):
    m = Model()
    m.pad(w, d, PAVING)
    bw = w - 1
    bd = d - 2.8
    bz = -d / 2 + 0.5 + bd / 2
    front = bz + bd / 2
    height = 3.0 + (floors - 1) * FLOOR
    m.box((bw, height, bd), (0, PAD, bz), walls)
    m.box((bw - 1.0, 1.9, 0.14), (0.5, PAD + 0.5, front + 0.07), GLASS)
    m.box((bw - 0.8, 0.3, 0.1), (0.5, PAD + 0.3, front + 0.05), shade(walls, 0.7))
    m.door(-bw / 2 + 0.9, front, width=0.9, height=2.2, color=GLASS_DARK)
    m.awning(0, bw, front, PAD + 2.45, awning, depth=2.0, drop=0.75)
    m.box((bw * 0.6, 0.55, 0.15), (0, PAD + 3.25 if floors > 1 else PAD + 2.95, front + 0.08), awning[0])
    if floors > 1:
        m.windows(("z", front, 1), 0, bw, PAD + 3.0 + 0.4, floors - 1, FLOOR, 3 if bw > 7 else 2)
        m.windows(("x", bw / 2, 1), bz, bd, PAD + 3.0 + 0.4, floors - 1, FLOOR, 2)
        m.windows(("z", bz - bd / 2, -1), 0, bw, PAD + 3.0 + 0.4, floors - 1, FLOOR, 3 if bw > 7 else 2)
    m.parapet(0, bz, bw + 0.1, bd + 0.1, PAD + height, shade(walls, 0.8), height=0.45)
    m.roof_units(0, bz - bd / 6, PAD + height, count=1)
    if wide:
        for i, color in enumerate([FLOWER_RED, "#7CC35B", FLOWER_YELLOW, "#F39A3D"]):
            m.box((0.8, 0.5, 0.6), (bw / 2 - 1.0 - i * 1.0, PAD, front + 1.5), "#C99A62")
            m.box((0.7, 0.2, 0.5), (bw / 2 - 1.0 - i * 1.0, PAD + 0.5, front + 1.5), color)
    m.bench(-bw / 2 + 2.6, d / 2 - 0.6, rot=180)
    m.box((0.7, 0.5, 0.7), (bw / 2 - 0.6, PAD, d / 2 - 0.6), "#B07A4A")
    m.bush(bw / 2 - 0.6, d / 2 - 0.6, 0.7, y=PAD + 0.5)
    return m


def market(w, d, walls, accent, parking=False, floors=1):
    m = Model()
    m.pad(w, d, ASPHALT_LIGHT if parking else PAVING)
    lot = 5.5 if parking else 2.5
    bw = w - 1
    bd = d - lot - 0.5
    bz = -d / 2 + 0.5 + bd / 2
    front = bz + bd / 2
    height = 4.2 + (floors - 1) * 3.0
    m.box((bw, height, bd), (0, PAD, bz), walls)
    m.box((bw + 0.1, 0.65, bd + 0.1), (0, PAD + height - 0.7, bz), accent)
    m.box((bw * 0.45, 1.2, 0.2), (0, PAD + height - 0.2, front - 0.1), accent)  # the sign
    m.box((bw * 0.35, 0.5, 0.22), (0, PAD + height + 0.15, front - 0.1), FRAME_WHITE)
    m.box((bw * 0.5, 2.6, 0.14), (0, PAD, front + 0.07), GLASS)
    m.box((bw * 0.55, 0.25, 2.0), (0, PAD + 2.9, front + 1.0), accent)  # entrance canopy
    for x in (-bw * 0.25, bw * 0.25):
        m.cylinder((0.2, 2.9, 0.2), (x, PAD, front + 1.8), FRAME_WHITE, sides=6)
    m.windows(("z", front, 1), -bw * 0.375, bw * 0.2, PAD + 0.5, 1, 2.5, 1, width=bw * 0.15, height=1.4)
    m.windows(("z", front, 1), bw * 0.375, bw * 0.2, PAD + 0.5, 1, 2.5, 1, width=bw * 0.15, height=1.4)
    if floors > 1:
        m.windows(("z", front, 1), 0, bw, PAD + 4.2, floors - 1, 3.0, max(3, int(bw / 2.5)))
    m.roof_units(-bw / 6, bz - bd / 5, PAD + height, count=3, spread=bw / 3)
    for i in range(max(2, int(bw / 5))):
        m.box((1.8, 0.08, 1.0), (bw / 2 - 1.5 - i * 2.2, PAD + height + 0.2, bz - bd / 6), "#34507A", rot=0)
    if parking:
        bays = max(3, int((w - 2) / 2.6))
        m.parking_lines(-w / 2 + 1, w / 2 - 1, d / 2 - 0.4, d / 2 - 4.4, bays)
        for i in range(bays):
            if i % 3 == 1:
                continue
            cx = -w / 2 + 1 + (w - 2) * (i + 0.5) / bays
            m.car(cx, d / 2 - 2.4, CAR_COLOURS[i % len(CAR_COLOURS)], rot=180 if i % 2 else 0)
    else:
        for x in (-w / 2 + 1.0, w / 2 - 1.0):
            m.tree(x, d / 2 - 1.0, 0.75)
    m.box((1.2, 1.1, 0.8), (-bw / 2 + 1.2, PAD, front + 0.9), STEEL)  # trolley shelter
    return m


def mall(w, d, accent, parking=False, floors=2, tower=False):
    m = Model()
    m.pad(w, d, ASPHALT_LIGHT if parking else PAVING)
    lot = 6.0 if parking else 2.5
    bw = w - 1.5
    bd = d - lot - 0.75
    bz = -d / 2 + 0.75 + bd / 2
    front = bz + bd / 2
    height = floors * 3.6
    body = "#F6E6CC"
    m.box((bw, height, bd), (0, PAD, bz), body)
    m.bands(0, bz, bw, bd, PAD, floors, 3.6, shade(body, 0.85), thickness=0.35, grow=0.2)
    m.box((bw + 0.2, 0.4, bd + 0.2), (0, PAD + height, bz), shade(body, 0.85))
    roof = PAD + height + 0.4
    atrium = bw * 0.35
    m.box((atrium, height + 2.0, 2.4), (0, PAD, front - 1.0), GLASS)
    m.prism((atrium + 0.4, 1.4, 2.8), (0, PAD + height + 2.0, front - 1.0), GLASS_DARK)
    m.bands(0, front - 1.0, atrium, 2.4, PAD, floors, 3.6, FRAME_WHITE, thickness=0.15, grow=0.1)
    m.box((atrium + 1.5, 0.3, 2.0), (0, PAD + 3.0, front + 1.0), accent)
    for side in (-1, 1):
        m.box((bw * 0.2, 1.2, 0.2), (side * bw * 0.32, PAD + height - 1.4, front + 0.1), accent)
        m.windows(("z", front, 1), side * bw * 0.32, bw * 0.25, PAD + 0.3, 1, 3.0, 2, width=1.6, height=2.2)
    # skylights
    for i in range(max(2, int(bw / 7))):
        sx = -bw / 2 + bw * (i + 0.5) / max(2, int(bw / 7))
        m.prism((3.0, 0.9, 1.8), (sx, roof, bz - bd / 4), GLASS_DARK)
    if tower:
        m.box((bw * 0.3, 12.0, bd * 0.3), (-bw * 0.25, roof, bz - bd * 0.15), GLASS_DARK)
        m.bands(-bw * 0.25, bz - bd * 0.15, bw * 0.3, bd * 0.3, roof, 4, 3.0, body)
        m.box((bw * 0.3 + 0.3, 0.4, bd * 0.3 + 0.3), (-bw * 0.25, roof + 12.0, bz - bd * 0.15), body)
    # the sign pylon by the entrance
    m.box((0.8, 7.0, 0.8), (w / 2 - 1.3, PAD, front + 1.2), STEEL_DARK)
    m.box((2.0, 1.6, 0.5), (w / 2 - 1.3, PAD + 7.0, front + 1.2), accent)
    if parking:
        bays = int((w - 3) / 2.6)
        m.parking_lines(-w / 2 + 1.5, w / 2 - 3.0, d / 2 - 0.5, d / 2 - 4.9, bays)
        for i in range(bays):
            if i % 4 == 2:
                continue
            cx = -w / 2 + 1.5 + (w - 4.5) * (i + 0.5) / bays
            m.car(cx, d / 2 - 2.7, CAR_COLOURS[i % len(CAR_COLOURS)], rot=0 if i % 3 else 180)
    else:
        for x in (-w / 2 + 1.2, -w / 4, w / 4):
            m.tree(x, d / 2 - 1.2, 0.8)
    return m
