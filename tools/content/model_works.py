"""Workplaces: factories, warehouses, offices, laboratories and the airport."""

from shapes import (ASPHALT, ASPHALT_LIGHT, BRICK, CAR_COLOURS, CONCRETE, FRAME_WHITE, GLASS, GLASS_DARK, GOLD,
                    GRASS, LINE_WHITE, LINE_YELLOW, Model, OFFICE_FLOOR, PAD, PAVING, RED, STEEL, STEEL_DARK,
                    TEAL, shade)


# --- industry ---------------------------------------------------------------------------

def chimney(m, x, z, height, sides=10):
    """A red-and-white striped stack with a puff of smoke."""
    bands = 5
    for i in range(bands):
        m.cylinder((1.4, height / bands, 1.4), (x, PAD + i * height / bands, z), BRICK if i % 2 == 0 else FRAME_WHITE,
                   sides=sides)
    m.cylinder((1.6, 0.4, 1.6), (x, PAD + height, z), STEEL_DARK, sides=sides)
    m.cylinder((1.6, 1.0, 1.4), (x + 0.4, PAD + height + 1.0, z), "#EFEFEF", sides=7)
    m.cylinder((1.2, 0.8, 1.1), (x + 1.2, PAD + height + 2.1, z), "#F7F7F7", sides=7)


def silo(m, x, z, height=6.0, color="#D5D8DA"):
    m.cylinder((2.6, height, 2.6), (x, PAD, z), color, sides=12)
    m.cylinder((2.8, 0.3, 2.8), (x, PAD + height, z), STEEL_DARK, sides=12)
    m.pyramid((1.9, 0.9, 1.9), (x, PAD + height + 0.3, z), color, rot=45)


def factory(w, d, walls, chimneys=1, silos=0, roofColor="#7A8790"):
    m = Model()
    m.pad(w, d, CONCRETE)
    yard = 5.0
    hw = w - 2 - (3.4 if silos else 0)
    hd = d - yard - 1
    hx = -w / 2 + 1 + hw / 2
    hz = -d / 2 + 1 + hd / 2
    front = hz + hd / 2
    height = 5.5
    m.box((hw, height, hd), (hx, PAD, hz), walls)
    m.box((hw + 0.1, 0.5, hd + 0.1), (hx, PAD + height - 0.5, hz), shade(walls, 0.75))
    # north-light roof: a row of gables across the hall
    ridges = max(2, int(hd / 4))
    for i in range(ridges):
        rz = hz - hd / 2 + hd * (i + 0.5) / ridges
        m.prism((hw + 0.3, 1.6, hd / ridges), (hx, PAD + height, rz), roofColor if i % 2 == 0 else shade(roofColor, 1.15))
        m.box((hw * 0.8, 0.5, 0.16), (hx, PAD + height + 0.2, rz + hd / ridges / 2 - 0.25), GLASS)
    doors = max(2, int(hw / 6))
    for i in range(doors):
        dx = hx - hw / 2 + hw * (i + 0.5) / doors
        if i == 0:
            # the office corner
            m.box((4.2, 3.6, 2.6), (dx, PAD, front + 1.3), "#F2EEE6")
            m.windows(("z", front + 2.6, 1), dx, 4.2, PAD + 0.2, 2, 1.7, 2, width=1.2, height=0.9)
            continue
        m.box((3.0, 3.4, 0.16), (dx, PAD, front + 0.08), STEEL)
        m.box((3.4, 0.3, 0.18), (dx, PAD + 3.4, front + 0.09), LINE_YELLOW)
    m.windows(("x", hx - hw / 2, -1), hz, hd, PAD + 1.8, 1, 3.0, max(2, int(hd / 3)), width=1.4, height=1.2)
    stack_x = [hx + hw / 2 - 2.2 - i * 3.4 for i in range(chimneys)]
    for i, x in enumerate(stack_x):
        chimney(m, x, hz - hd / 2 + 1.8, 10.0 + 2.0 * (i % 2))
    if silos:
        for i in range(silos):
            silo(m, w / 2 - 1 - 1.4, -d / 2 + 2.4 + i * 3.2, 6.5)
        m.box((0.6, 0.6, min(hd, silos * 3.2)), (w / 2 - 1 - 2.9, PAD + 5.0, -d / 2 + 1 + min(hd, silos * 3.2) / 2), STEEL)
    # the yard: a truck at the dock, crates on pallets
    m.strip(-w / 2 + 0.5, d / 2 - 0.5, w / 2 - 0.5, d / 2 - 0.3, LINE_YELLOW)
    dock_x = hx - hw / 2 + hw * 1.5 / doors
    m.truck(dock_x + 1.0, front + 1.8, RED if walls != "#9AA3A8" else TEAL, rot=90)
    for i in range(3):
        cx = w / 2 - 2.0 - i * 1.6
        m.box((1.3, 1.0 + 0.3 * (i % 2), 1.3), (cx, PAD, d / 2 - 1.1), ["#C99A62", "#2BA39A", "#F5B83D"][i])
    return m


def warehouse(w, d, walls, docks=3, halls=1, crane=False):
    m = Model()
    m.pad(w, d, ASPHALT_LIGHT)
    yard = 6.0
    hd = d - yard - 1
    hz = -d / 2 + 1 + hd / 2
    front = hz + hd / 2
    height = 6.0
    hall_width = (w - 2) / halls
    for h in range(halls):
        hx = -w / 2 + 1 + hall_width * (h + 0.5)
        color = walls if h % 2 == 0 else shade(walls, 0.88)
        m.box((hall_width - 0.2, height, hd), (hx, PAD, hz), color)
        m.prism((hall_width + 0.2, 1.2, hd + 0.4), (hx, PAD + height, hz), shade(walls, 0.7), rot=0)
        # corrugated ribs
        ribs = int(hall_width / 1.6)
        for i in range(ribs):
            rx = hx - hall_width / 2 + hall_width * (i + 0.5) / ribs
            m.box((0.25, height - 0.4, 0.1), (rx, PAD, front + 0.05), shade(color, 1.12))
    # loading docks on the left of the front, the container yard on the right
    dock_span = (w - 2) * 0.6
    for i in range(docks):
        dx = -w / 2 + 1 + dock_span * (i + 0.5) / docks
        m.box((2.2, 3.0, 0.2), (dx, PAD, front + 0.1), STEEL_DARK)
        m.box((2.6, 0.25, 0.22), (dx, PAD + 3.0, front + 0.11), LINE_YELLOW)
        m.box((2.6, 1.0, 1.0), (dx, PAD, front + 0.5), CONCRETE)
        if i % 2 == 0:
            m.truck(dx, front + 3.1, CAR_COLOURS[(i // 2) % len(CAR_COLOURS)])
    # the office on the back corner of the hall
    m.box((4.0, 3.2, 3.0), (-w / 2 + 3.0, PAD + height - 3.2, hz - hd / 2 + 1.5 + 0.01), "#F2EEE6")
    colours = ["#E4573D", "#2BA39A", "#F5B83D", "#5B6C8F", "#8E6CC9"]
    yard_x0 = -w / 2 + 1 + dock_span + 0.6
    columns = max(1, int((w / 2 - 0.6 - yard_x0) / 2.7))
    for i in range(columns):
        cx = yard_x0 + 1.2 + i * 2.7
        m.box((2.4, 2.4, 5.0), (cx, PAD, front + 3.2), colours[i % 5])
        if i % 2 == 0:
            m.box((2.4, 2.4, 5.0), (cx, PAD + 2.4, front + 3.2), colours[(i + 2) % 5])
    if crane:
        cx = yard_x0 + columns * 2.7 / 2 - 0.15
        for side in (-1, 1):
            m.box((0.6, 7.5, 0.6), (cx + side * (columns * 1.35 + 0.2), PAD, front + 3.2), LINE_YELLOW)
        m.box((columns * 2.7 + 1.0, 0.8, 0.9), (cx, PAD + 7.5, front + 3.2), LINE_YELLOW)
        m.box((1.4, 0.9, 1.4), (cx + 1.0, PAD + 6.6, front + 3.2), STEEL_DARK)
    m.strip(-w / 2 + 0.5, d / 2 - 0.6, -w / 2 + 1 + dock_span, d / 2 - 0.45, LINE_WHITE)
    return m


# --- offices and laboratories ----------------------------------------------------------

def office(w, d, floors=4, glass=GLASS_DARK, frame="#E8E3D8", podium=False, helipad=False):
    m = Model()
    m.pad(w, d, PAVING)
    tw = w - (5 if podium else 3)
    td = d - (6 if podium else 4)
    tz = -d / 2 + (1.5 if podium else 1) + td / 2
    base = PAD
    if podium:
        pw, pd = w - 1.5, d - 3.5
        pz = -d / 2 + 0.75 + pd / 2
        m.box((pw, 6.0, pd), (0, PAD, pz), frame)
        m.box((pw - 2, 4.6, 0.16), (0, PAD + 0.4, pz + pd / 2 + 0.08), glass)
        m.bands(0, pz, pw, pd, PAD, 2, 3.0, shade(frame, 0.85))
        base = PAD + 6.0
    m.box((tw, floors * OFFICE_FLOOR, td), (0, base, tz), glass)
    m.bands(0, tz, tw, td, base, floors, OFFICE_FLOOR, frame)
    for sx in (-1, 1):
        # stone side walls with a column of windows per floor
        m.box((0.6, floors * OFFICE_FLOOR, td + 0.2), (sx * (tw / 2 - 0.2), base, tz), frame)
        m.windows(("x", sx * (tw / 2 + 0.1), sx), tz, td, base + 0.3, floors, OFFICE_FLOOR, max(2, int(td / 3)),
                  glass=glass, frame=shade(frame, 0.9), width=1.2, height=1.6)
    top = base + floors * OFFICE_FLOOR
    m.box((tw + 0.3, 0.5, td + 0.3), (0, top, tz), frame)
    front = tz + td / 2
    if not podium:
        m.door(0, front, width=2.2, height=2.6, color=GLASS)
        m.box((4.0, 0.25, 1.6), (0, PAD + 2.9, front + 0.8), GOLD)
    # the company sign on the crown
    m.box((tw * 0.6, 1.4, 0.3), (0, top + 0.5, front - 0.2), "#3A4A68")
    m.box((tw * 0.5, 0.8, 0.34), (0, top + 0.8, front - 0.2), GOLD)
    if helipad:
        m.cylinder((tw * 0.55, 0.3, tw * 0.55), (0, top + 0.5, tz - td / 6), "#4A4F55", sides=16)
        m.box((0.4, 0.05, 2.2), (-0.8, top + 0.8, tz - td / 6), LINE_WHITE)
        m.box((0.4, 0.05, 2.2), (0.8, top + 0.8, tz - td / 6), LINE_WHITE)
        m.box((1.2, 0.05, 0.4), (0, top + 0.8, tz - td / 6), LINE_WHITE)
    else:
        m.roof_units(0, tz - td / 5, top + 0.5, count=2, spread=tw / 3)
    for i, color in enumerate([RED, TEAL, GOLD]):
        m.flag(-w / 2 + 1.0 + i * 1.0, d / 2 - 0.7, color, height=5.0)
    m.tree(w / 2 - 1.3, d / 2 - 1.3, 0.8)
    m.flowers(w / 2 - 5.0, d / 2 - 0.9, w / 2 - 2.6, d / 2 - 0.4)
    return m


def lab(w, d, dome=False, floors=2, greenhouse=False):
    m = Model()
    m.pad(w, d, GRASS)
    white = "#F2F4F5"
    bw = w - 2 - (5.0 if greenhouse else 0)
    bd = d - 4.5
    bx = -w / 2 + 1 + bw / 2
    bz = -d / 2 + 1 + bd / 2
    front = bz + bd / 2
    height = floors * 3.2
    m.box((bw, height + 0.05, bd), (bx, PAD, bz), white)
    for floor in range(floors):
        m.box((bw + 0.14, 1.2, bd + 0.14), (bx, PAD + 1.0 + floor * 3.2, bz), GLASS_DARK)  # ribbon windows
    m.box((bw + 0.2, 0.35, bd + 0.2), (bx, PAD + height - 0.35, bz), TEAL)
    m.box((3.6, 3.0, 1.6), (bx, PAD, front + 0.8), GLASS)  # glass entrance
    m.box((4.0, 0.3, 2.0), (bx, PAD + 3.0, front + 0.8), TEAL)
    m.strip(bx - 1.2, front + 1.6, bx + 1.2, d / 2, PAVING)
    roof = PAD + height + 0.05
    if dome:
        dx, dz = bx - bw / 4, bz - bd / 8
        for i, diameter in enumerate([5.2, 4.6, 3.6, 2.2]):
            m.cylinder((diameter, 0.7, diameter), (dx, roof + i * 0.7, dz), "#E6EAEC" if i % 2 else FRAME_WHITE,
                       sides=16)
        m.box((0.5, 2.4, 0.3), (dx, roof + 0.7, dz + 1.9), "#3A4A68")  # the observatory slit
    # antenna with a dish
    ax, az = bx + bw / 2 - 1.5, bz - bd / 2 + 1.5
    m.cylinder((0.25, 4.0, 0.25), (ax, roof, az), STEEL, sides=6)
    m.cylinder((1.8, 0.3, 1.8), (ax, roof + 4.0, az), FRAME_WHITE, sides=12)
    for i in range(2):
        m.box((2.0, 0.1, 1.2), (bx + bw / 6 + i * 2.3, roof + 0.3, bz + bd / 4), "#34507A")
    if greenhouse:
        gx = w / 2 - 1 - 2.3
        gd = bd * 0.7
        m.box((4.4, 2.2, gd), (gx, PAD, bz - bd / 2 + gd / 2), "#BFE8E0")
        m.prism((gd, 1.2, 4.6), (gx, PAD + 2.2, bz - bd / 2 + gd / 2), "#A6DED3", rot=90)
        m.bush(gx, bz - bd / 2 + gd + 1.0, 1.0)
    for x in (-w / 2 + 1.3, w / 2 - 1.3):
        m.tree(x, d / 2 - 1.3, 0.85, kind="pine")
    m.bench(bx + 3.0, d / 2 - 0.8, rot=180)
    return m


# --- the airport ------------------------------------------------------------------------

def airport(w, d, hangars=1, bigTerminal=False):
    import layouts  # the runway and parking spots must match the scene data points

    m = Model()
    m.pad(w, d, GRASS)
    rz = layouts.RUNWAY_Z
    m.box((w - 1, 0.06, 5.0), (0, PAD, rz), ASPHALT)
    for i in range(int((w - 8) / 3)):
        m.box((1.4, 0.02, 0.2), (-w / 2 + 4.5 + i * 3.0, PAD + 0.06, rz), LINE_WHITE)
    for end in (-1, 1):
        for k in range(4):
            m.box((1.6, 0.02, 0.35), (end * (w / 2 - 2.0), PAD + 0.06, rz - 1.6 + k * 1.05), LINE_WHITE)
    # apron with a marked stand for every parking spot, a taxiway to the runway
    spots = layouts.PARKING_X
    apron_x0, apron_x1 = min(spots) - 3.0, max(spots) + 2.5
    pz = layouts.PARKING_Z
    m.box((apron_x1 - apron_x0, 0.06, 9.0), ((apron_x0 + apron_x1) / 2, PAD, pz), CONCRETE)
    m.box((4.0, 0.06, 3.2), (apron_x1 - 2.0, PAD, rz + 3.9), CONCRETE)
    for x in spots:
        m.box((0.18, 0.02, 6.0), (x, PAD + 0.06, pz), LINE_YELLOW)
    # terminal behind the apron
    tx0, tx1 = apron_x0 + 1.0, (apron_x1 - 4.0 if not bigTerminal else apron_x1 - 1.0)
    t_depth = 4.6 if not bigTerminal else 6.0
    tz = pz + 4.5 + 0.5 + t_depth / 2
    t_height = 4.0 if not bigTerminal else 6.5
    m.box((tx1 - tx0, t_height, t_depth), ((tx0 + tx1) / 2, PAD, tz), GLASS)
    m.bands((tx0 + tx1) / 2, tz, tx1 - tx0, t_depth, PAD, 2 if bigTerminal else 1, t_height / (2 if bigTerminal else 1),
            FRAME_WHITE, thickness=0.35, grow=0.3)
    m.box((tx1 - tx0 + 1.0, 0.4, t_depth + 1.2), ((tx0 + tx1) / 2, PAD + t_height, tz), FRAME_WHITE)
    m.box((4.0, 0.9, 0.3), ((tx0 + tx1) / 2, PAD + t_height + 0.4, tz + t_depth / 2 - 0.2), RED)
    if bigTerminal:
        m.prism((tx1 - tx0 - 2.0, 1.6, t_depth - 1.0), ((tx0 + tx1) / 2, PAD + t_height + 0.4, tz), GLASS_DARK)
        park_z = d / 2 - 1.6
        for i in range(6):
            m.car(tx0 + 1.5 + i * 2.4, park_z, CAR_COLOURS[i % len(CAR_COLOURS)], rot=90)
    # control tower
    tower_x = apron_x1 + 3.0 if hangars == 1 else -w / 2 + 2.4
    tower_z = d / 2 - 3.0
    m.cylinder((1.8, 10.0, 1.8), (tower_x, PAD, tower_z), FRAME_WHITE, sides=10)
    m.cylinder((2.4, 0.4, 2.4), (tower_x, PAD + 10.0, tower_z), RED, sides=10)
    m.cylinder((3.4, 1.8, 3.4), (tower_x, PAD + 10.4, tower_z), GLASS_DARK, sides=8)
    m.cylinder((3.8, 0.35, 3.8), (tower_x, PAD + 12.2, tower_z), FRAME_WHITE, sides=8)
    m.cylinder((0.15, 2.0, 0.15), (tower_x, PAD + 12.55, tower_z), STEEL_DARK, sides=6)
    # hangars with rounded roofs (stacked prisms make the curve)
    hangar_places = [(apron_x1 + 2.55, pz), (apron_x1 + 2.55, tz + 0.5), (apron_x0 - 2.4, pz)]
    for i in range(hangars):
        hx, hz = hangar_places[i]
        width = 4.6 if i < 2 else 4.2
        m.box((width, 3.2, 5.6), (hx, PAD, hz), "#D9DDE0")
        m.prism((5.8, 1.6, width + 0.2), (hx, PAD + 3.2, hz), STEEL, rot=90)
        m.box((width - 1.4, 2.7, 0.1), (hx, PAD, hz - 2.85), STEEL_DARK)
    # windsock
    m.cylinder((0.12, 3.0, 0.12), (w / 2 - 1.0, PAD, rz - 3.5), FRAME_WHITE, sides=6)
    m.box((0.9, 0.35, 0.35), (w / 2 - 1.45, PAD + 2.6, rz - 3.5), "#F39A3D")
    return m
