"""The two plot layouts of the city (current and legacy) as scene data lines.

A layout is a grid of streets; the blocks between them hold two rows of plots, one facing
the street to the north and one facing the street to the south. Plots at the end of a row
may face the side street instead. The airport plot "Plot (110)" lies south of the city with
its runway along the x axis.
"""

import math

from jsonfmt import line

STREET_WIDTH = 8
HALF_STREET = STREET_WIDTH / 2
MARGIN = 1            # pavement between a street's edge and the plots
LANE_OFFSET = 2       # cars keep to the right, this far from the centre line
WAYPOINT_SPACING = 20
INTERSECTION_SIZE = STREET_WIDTH + 2

S, M, L, XL = 10, 14, 20, 30
AIRPORT_PLOT = "Plot (110)"
AIRPORT_SIZE = (48, 36)

# Where the airport's runway and apron lie, relative to the airport's origin (the centre of
# its footprint). Every stage of the airport model keeps them in place.
RUNWAY_Z = -8
RUNWAY_HALF_LENGTH = 16
TOUCHDOWN_X = -12
APPROACH_X = -150
APPROACH_HEIGHT = 45
RUNWAY_HEIGHT = 0.2
PARKING_Z = 0.5
PARKING_X = (-14.5, -9.5, -4.5, 0.5, 5.5, 10.5)


def plot(size, kind=None, model=None, face=None):
    return {"size": size, "kind": kind, "model": model, "face": face}


def houses(count, size):
    return [plot(size) for _ in range(count)]


SMALL_PARK = plot(S, "Park", "Models/Default/Park_Small")
LARGE_PARK = plot(L, "Park", "Models/Default/Park_Large")
MANSION = plot(L, "MayorMansion", "Models/Default/MayorMansion")
STOCK_EXCHANGE = plot(L, "StockExchange", "Models/Default/StockExchange")
CLICKER = plot(L, "ClickerBuilding", "Models/Default/ClickerBuilding")


def works(order):
    """A row of the industrial district: one big plot and one plot facing a side street."""
    if order == "big-first":
        return [plot(XL), plot(M, face="east")]
    return [plot(M, face="west"), plot(XL)]


CURRENT = {
    "name": "current",
    "columns": [48, 48, 48, 48, 48],
    "rows": [
        # Maple Heights: family homes on small plots, a pocket park in the middle.
        (24, [
            (houses(4, S), houses(4, S)),
            (houses(4, S), houses(4, S)),
            ([plot(S), SMALL_PARK, plot(S), plot(S)], houses(4, S)),
            (houses(4, S), houses(4, S)),
            (houses(4, S), houses(4, S)),
        ]),
        # Downtown: shops and offices around the civic square.
        (44, [
            (houses(3, M), houses(3, M)),
            (houses(2, L), houses(2, L)),
            ([MANSION, LARGE_PARK], [STOCK_EXCHANGE, CLICKER]),
            (houses(2, L), houses(3, M)),
            (houses(3, M), houses(2, L)),
        ]),
        # Riverside Works: the industrial district beside the airfield.
        (64, [
            (works("side-first"), works("side-first")),
            (works("big-first"), works("big-first")),
            (works("big-first"), works("side-first")),
            (works("side-first"), works("big-first")),
            (works("big-first"), works("big-first")),
        ]),
    ],
    "airportColumn": 3,
}

LEGACY = {
    "name": "legacy",
    "columns": [48, 48, 48, 48],
    "rows": [
        (24, [
            (houses(4, S), houses(4, S)),
            (houses(4, S), houses(4, S)),
            (houses(4, S), houses(4, S)),
            (houses(4, S), houses(4, S)),
        ]),
        (44, [
            (houses(3, M), houses(3, M)),
            ([MANSION, STOCK_EXCHANGE], [LARGE_PARK, CLICKER]),
            (houses(2, L), houses(2, L)),
            (houses(3, M), houses(2, L)),
        ]),
        (64, [
            (works("big-first"), works("side-first")),
            (works("side-first"), works("big-first")),
            (works("big-first"), works("side-first")),
            (works("side-first"), works("big-first")),
        ]),
    ],
    "airportColumn": 2,
}


def street_lines(widths):
    """Centre lines of the streets across one axis, centred on 0."""
    span = sum(widths) + STREET_WIDTH * len(widths)
    positions = [-span / 2]
    for width in widths:
        positions.append(positions[-1] + STREET_WIDTH + width)
    return positions


class Numbers:
    """Plot numbers in order of generation; 110 belongs to the airport plot."""

    def __init__(self):
        self.next = 1

    def take(self):
        if self.next == 110:
            self.next += 1
        number = self.next
        self.next += 1
        return f"Plot ({number})"


def place_row(row, x0, x1, front_z, facing_north, numbers):
    sizes = [entry["size"] for entry in row]
    free = (x1 - x0) - 2 * MARGIN - sum(sizes)
    if free < 0:
        raise ValueError(f"row of {sizes} does not fit a block {x1 - x0} wide")
    gap = free / (len(row) - 1) if len(row) > 1 else 0
    cursor = x0 + MARGIN if len(row) > 1 else (x0 + x1) / 2 - sizes[0] / 2
    plots = []
    for entry in row:
        size = entry["size"]
        rotation = 0 if facing_north else 180
        if entry["face"] == "east":
            rotation = 90
        elif entry["face"] == "west":
            rotation = 270
        z = front_z - MARGIN - size / 2 if facing_north else front_z + MARGIN + size / 2
        record = {
            "type": "plot",
            "name": numbers.take(),
            "x": cursor + size / 2,
            "z": z,
            "rotationY": rotation,
            "sizeX": size,
            "sizeZ": size,
        }
        if entry["kind"]:
            record["defaultBuilding"] = entry["kind"]
            record["model"] = entry["model"]
        plots.append(record)
        cursor += size + gap
    return plots


def build_plots(layout, xs, zs):
    numbers = Numbers()
    plots = []
    for row_index, (depth, blocks) in enumerate(layout["rows"]):
        north_edge = zs[row_index] - HALF_STREET
        south_edge = zs[row_index + 1] + HALF_STREET
        if abs((north_edge - south_edge) - depth) > 1e-6:
            raise ValueError("row depth and street lines disagree")
        for column, (north_row, south_row) in enumerate(blocks):
            x0 = xs[column] + HALF_STREET
            x1 = xs[column + 1] - HALF_STREET
            plots += place_row(north_row, x0, x1, north_edge, True, numbers)
            plots += place_row(south_row, x0, x1, south_edge, False, numbers)
    return plots


def airport_plot(layout, xs, zs):
    column = layout["airportColumn"]
    width, depth = AIRPORT_SIZE
    x = (xs[column] + xs[column + 1]) / 2
    z = zs[-1] - HALF_STREET - MARGIN - depth / 2
    return {"type": "plot", "name": AIRPORT_PLOT, "x": x, "z": z, "rotationY": 0, "sizeX": width, "sizeZ": depth}


def airport_points(centre):
    cx, cz = centre["x"], centre["z"]

    def at(x, y, z):
        return [cx + x, y, cz + z]

    runway = {
        "type": "runway",
        "index": 0,
        # Departures roll toward decreasing x, arrivals approach and roll out toward increasing x.
        "runwayStart": {"position": at(RUNWAY_HALF_LENGTH, RUNWAY_HEIGHT, RUNWAY_Z), "rotationY": 270},
        "runwayEnd": {"position": at(-RUNWAY_HALF_LENGTH, RUNWAY_HEIGHT, RUNWAY_Z), "rotationY": 270},
        "landingPosition": {"position": at(APPROACH_X, APPROACH_HEIGHT, RUNWAY_Z), "rotationY": 90},
        "touchdownPosition": {"position": at(TOUCHDOWN_X, RUNWAY_HEIGHT, RUNWAY_Z), "rotationY": 90},
    }
    spots = [
        {"type": "parkingSpot", "index": index, "position": at(x, RUNWAY_HEIGHT, PARKING_Z), "rotationY": 180}
        for index, x in enumerate(PARKING_X)
    ]
    return [runway] + spots


def build_streets(xs, zs):
    nodes = [(x, z) for x in xs for z in zs]
    edges = []
    for z in zs:
        edges += [((xs[i], z), (xs[i + 1], z)) for i in range(len(xs) - 1)]
    for x in xs:
        edges += [((x, zs[j]), (x, zs[j + 1])) for j in range(len(zs) - 1)]
    streets = [{"type": "street", "from": list(a), "to": list(b), "width": STREET_WIDTH} for a, b in edges]
    return nodes, edges, streets


def lane_waypoints(start, end):
    dx, dz = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    rx, rz = uz, -ux  # the right-hand side of the direction of travel
    first = (start[0] + ux * (HALF_STREET + 1) + rx * LANE_OFFSET, start[1] + uz * (HALF_STREET + 1) + rz * LANE_OFFSET)
    last = (end[0] - ux * (HALF_STREET + 1) + rx * LANE_OFFSET, end[1] - uz * (HALF_STREET + 1) + rz * LANE_OFFSET)
    run = math.hypot(last[0] - first[0], last[1] - first[1])
    pieces = max(1, math.ceil(run / WAYPOINT_SPACING))
    return [[first[0] + (last[0] - first[0]) * k / pieces, first[1] + (last[1] - first[1]) * k / pieces] for k in range(pieces + 1)]


def heading(a, b):
    """Rotation about y that turns the forward axis (+z) toward b."""
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360


def build_traffic(nodes, edges):
    lanes = []
    for a, b in edges:
        lanes.append({"from": a, "to": b})
        lanes.append({"from": b, "to": a})
    for index, lane in enumerate(lanes):
        lane["id"] = index
        lane["waypoints"] = lane_waypoints(lane["from"], lane["to"])
    for lane in lanes:
        onward = [other["id"] for other in lanes if other["from"] == lane["to"] and other["to"] != lane["from"]]
        if not onward:
            onward = [other["id"] for other in lanes if other["from"] == lane["to"]]
        lane["next"] = onward

    intersections = []
    for node in nodes:
        incoming = [lane for lane in lanes if lane["to"] == node]
        if len(incoming) < 3:
            continue
        along_x = [lane["id"] for lane in incoming if lane["from"][1] == node[1]]
        along_z = [lane["id"] for lane in incoming if lane["from"][0] == node[0]]
        record = {"type": "intersection", "id": len(intersections), "x": node[0], "z": node[1],
                  "sizeX": INTERSECTION_SIZE, "sizeZ": INTERSECTION_SIZE}
        if len(incoming) == 4:
            record.update({"kind": "TRAFFIC_LIGHT", "priority": [], "lights1": along_x, "lights2": along_z})
        else:
            # A T-junction: the street that runs straight through has the right of way.
            through = along_x if len(along_x) == 2 else along_z
            record.update({"kind": "STOP", "priority": through, "lights1": [], "lights2": []})
        intersections.append(record)

    spawns = []
    xs = sorted({node[0] for node in nodes})
    zs = sorted({node[1] for node in nodes})
    # One spawn point on each side of the city, on a lane running along that side.
    wanted = [
        lambda lane: lane["from"][1] == zs[-1] and lane["to"][1] == zs[-1] and lane["to"][0] > lane["from"][0],
        lambda lane: lane["from"][0] == xs[-1] and lane["to"][0] == xs[-1] and lane["to"][1] < lane["from"][1],
        lambda lane: lane["from"][1] == zs[0] and lane["to"][1] == zs[0] and lane["to"][0] < lane["from"][0],
        lambda lane: lane["from"][0] == xs[0] and lane["to"][0] == xs[0] and lane["to"][1] > lane["from"][1],
    ]
    for test in wanted:
        lane = next(lane for lane in lanes if lane["id"] != 0 and test(lane))
        first, second = lane["waypoints"][0], lane["waypoints"][1]
        spawns.append({"type": "carSpawn", "x": first[0], "z": first[1], "rotationY": heading(first, second),
                       "lane": lane["id"], "waypoint": 0})

    lane_records = [{"type": "lane", "id": lane["id"], "waypoints": lane["waypoints"], "next": lane["next"]} for lane in lanes]
    return lane_records, intersections, spawns


def ground_extent(plots, xs, zs):
    xs_all = [p["x"] - p["sizeX"] / 2 for p in plots] + [p["x"] + p["sizeX"] / 2 for p in plots] + xs
    zs_all = [p["z"] - p["sizeZ"] / 2 for p in plots] + [p["z"] + p["sizeZ"] / 2 for p in plots] + zs
    border = 40
    return {"type": "ground", "min": [min(xs_all) - border, min(zs_all) - border],
            "max": [max(xs_all) + border, max(zs_all) + border]}


def generate(layout):
    xs = street_lines(layout["columns"])
    depths = [depth for depth, _ in layout["rows"]]
    # Rows run from north (high z) to south.
    zs = [-z for z in street_lines(depths)]
    plots = build_plots(layout, xs, zs)
    airport = airport_plot(layout, xs, zs)
    plots.append(airport)
    nodes, edges, streets = build_streets(xs, zs)
    lanes, intersections, spawns = build_traffic(nodes, edges)

    lines = [
        f"# Brightmill city layout \"{layout['name']}\". Generated by tools/content/generate_content.py; edit the",
        "# generator, not this file. One JSON object per line; blank lines and lines starting with # are skipped.",
        line({"type": "layout", "name": layout["name"]}),
        line(ground_extent(plots, xs, zs)),
        "# Plots: centre x/z, rotation about y (the side facing the street), collider size along world x/z.",
    ]
    lines += [line(record) for record in plots]
    lines.append("# Streets between junctions, for drawing.")
    lines += [line(record) for record in streets]
    lines.append("# Traffic: one lane per direction of every street; a lane's id is its position in this list.")
    lines += [line(record) for record in lanes]
    lines += [line(record) for record in intersections]
    lines += [line(record) for record in spawns]
    lines.append(f"# The airport on {AIRPORT_PLOT}: world positions of its runway points and parking spots.")
    lines += [line(record) for record in airport_points(airport)]
    return "\n".join(lines) + "\n", plots


LAYOUTS = {"current": CURRENT, "legacy": LEGACY}
