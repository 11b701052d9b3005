"""The building catalogue: entries, their stages and the models of every stage.

Each model is (name, builder, width, depth, options): the builder in models.py draws it on a
footprint of width (x) by depth (z) units, the front toward +z. Footprints decide which plots
an entry fits (plots are 10, 14, 20 and 30 units square; the airport plot is 48 by 36). The
largest footprint of a plot class stays 0.2 below the plot size: a model turned by 90 degrees
is measured through a rotation and may come out a hair larger than it is.

Real-estate stages never outgrow the plot class of their first stage: their automatic
upgrades do not test the plot. Shops, factories, offices and the warehouse may outgrow a
small plot at a later stage; such a building then stops at the last stage that fits.
"""

REAL_ESTATE, COMMERCIAL, FACTORY, STOCK_EXCHANGE, COMPANY_HQ, RESEARCH, CLICKER, AIRPORT, MANSION, PARK, WAREHOUSE = range(11)

TYPE_NAMES = ["RealEstate", "Commercial", "Factory", "StockExchange", "CompanyHQ", "ResearchDepartment",
              "ClickerBuilding", "Airport", "MayorMansion", "Park", "Warehouse"]


def entry(asset, kind, price, max_level, stages, requirements=None, summary=""):
    return {"asset": asset, "kind": kind, "price": price, "maxBuildingLevel": max_level,
            "stages": stages, "requirements": requirements or [], "summary": summary}


def m(name, builder, width, depth, **options):
    return {"name": name, "builder": builder, "width": width, "depth": depth, "options": options}


ENTRIES = [
    entry("01_ResidentialSuburbs", REAL_ESTATE, 1500, 5, [
        (1, [m("Suburbs_1_a", "house", 7, 8, walls="#F6E7C8", roof="#C8553D"),
             m("Suburbs_1_b", "house", 8, 7, walls="#BFD9F2", roof="#5B6C8F", bungalow=True)]),
        (3, [m("Suburbs_3_a", "house", 9, 9, walls="#F4C095", roof="#B4443A", floors=2),
             m("Suburbs_3_b", "house", 9.8, 8, walls="#BFE3C0", roof="#7A4B3A", floors=2, garage=True)]),
        (5, [m("Suburbs_5_a", "house", 9.8, 9.8, walls="#F7E08A", roof="#3F8F8A", floors=2, garage=True, porch=True)]),
    ], summary="Family homes for small plots; the tutorial's first building."),
    entry("02_ResidentialTownhouses", REAL_ESTATE, 3000, 6, [
        (1, [m("Townhouses_1_a", "townhouses", 12, 9, units=3),
             m("Townhouses_1_b", "townhouses", 11, 10, units=3, palette=1)]),
        (3, [m("Townhouses_3_a", "townhouses", 13, 10, units=4, floors=3)]),
        (5, [m("Townhouses_5_a", "townhouses", 13.8, 12, units=4, floors=4, palette=1)]),
    ], summary="A row of narrow houses in bright colours."),
    entry("03_ResidentialApartments", REAL_ESTATE, 6000, 8, [
        (1, [m("Apartments_1_a", "apartments", 12, 12, floors=3, walls="#F2D7B6"),
             m("Apartments_1_b", "apartments", 13, 11, floors=3, walls="#D6E6F2")]),
        (3, [m("Apartments_3_a", "apartments", 13, 13, floors=4, walls="#F2D7B6"),
             m("Apartments_3_b", "apartments", 13, 13, floors=4, walls="#E8C9D9")]),
        (5, [m("Apartments_5_a", "apartments", 13.8, 13.8, floors=6, walls="#F6E7C8")]),
        (7, [m("Apartments_7_a", "apartments", 13.8, 13.8, floors=8, walls="#D6E6F2", roofGarden=True)]),
    ], summary="Apartment blocks that grow upward on medium plots."),
    entry("04_ResidentialSkyline", REAL_ESTATE, 12000, 10, [
        (1, [m("Skyline_1_a", "tower", 16, 16, floors=8, glass="#7DB7E3", frame="#F2EEE6")]),
        (4, [m("Skyline_4_a", "tower", 18, 18, floors=12, glass="#7DB7E3", frame="#F2EEE6"),
             m("Skyline_4_b", "tower", 18, 17, floors=12, glass="#8FD0C8", frame="#F7F2E4")]),
        (7, [m("Skyline_7_a", "tower", 19.8, 19.8, floors=16, glass="#6FA8D6", frame="#F2EEE6", setback=True)]),
        (9, [m("Skyline_9_a", "tower", 19.8, 19.8, floors=20, glass="#6FA8D6", frame="#F7D67A", setback=True, spire=True)]),
    ], requirements=["buildCompanyHQ"], summary="Luxury residential towers; up to level 10."),
    entry("05_CommercialCornerShop", COMMERCIAL, 2500, 5, [
        (1, [m("CornerShop_1_a", "shop", 8, 8, walls="#F4C095", awning=("#E4573D", "#FFF6E8")),
             m("CornerShop_1_b", "shop", 9, 7, walls="#BFE3C0", awning=("#2BA39A", "#FFF6E8"))]),
        (3, [m("CornerShop_3_a", "shop", 9.8, 9, walls="#F7E08A", awning=("#E4573D", "#FFF6E8"), floors=2)]),
        (5, [m("CornerShop_5_a", "shop", 12, 12, walls="#F2D7B6", awning=("#F5B83D", "#FFF6E8"), floors=2, wide=True)]),
    ], requirements=["buildWarehouse"], summary="Sells a company's products; small plots."),
    entry("06_CommercialSupermarket", COMMERCIAL, 6000, 7, [
        (1, [m("Supermarket_1_a", "market", 13, 11, walls="#F2EEE6", accent="#2BA39A"),
             m("Supermarket_1_b", "market", 12, 12, walls="#FFF1D6", accent="#E4573D")]),
        (4, [m("Supermarket_4_a", "market", 18, 14, walls="#F2EEE6", accent="#2BA39A", parking=True)]),
        (6, [m("Supermarket_6_a", "market", 19.8, 18, walls="#F2EEE6", accent="#F5B83D", parking=True, floors=2)]),
    ], requirements=["buildWarehouse"], summary="A larger shop that moves to a 20-plot from level 4."),
    entry("07_CommercialMall", COMMERCIAL, 14000, 10, [
        (1, [m("Mall_1_a", "mall", 19, 18, accent="#E4573D")]),
        (4, [m("Mall_4_a", "mall", 24, 22, accent="#E4573D", parking=True)]),
        (7, [m("Mall_7_a", "mall", 28, 26, accent="#2BA39A", parking=True, floors=3)]),
        (9, [m("Mall_9_a", "mall", 29.8, 29.8, accent="#F5B83D", parking=True, floors=4, tower=True)]),
    ], requirements=["buildFactory"], summary="A shopping centre; its later stages need a 30-plot."),
    entry("08_FactoryWorkshop", FACTORY, 5000, 6, [
        (1, [m("Workshop_1_a", "factory", 22, 16, walls="#C0673F", chimneys=1),
             m("Workshop_1_b", "factory", 21, 18, walls="#D98E4A", chimneys=1, silos=1)]),
        (3, [m("Workshop_3_a", "factory", 24, 20, walls="#C0673F", chimneys=2)]),
        (5, [m("Workshop_5_a", "factory", 26, 24, walls="#C0673F", chimneys=2, silos=2)]),
    ], requirements=["buildWarehouse"], summary="Makes one product of a production company."),
    entry("09_FactoryPlant", FACTORY, 12000, 10, [
        (1, [m("Plant_1_a", "factory", 26, 22, walls="#9AA3A8", roofColor="#5B6C8F", chimneys=2, silos=2)]),
        (4, [m("Plant_4_a", "factory", 28, 26, walls="#9AA3A8", roofColor="#5B6C8F", chimneys=3, silos=2)]),
        (7, [m("Plant_7_a", "factory", 29.8, 28, walls="#B7BEC2", roofColor="#3F6E8F", chimneys=3, silos=3)]),
        (9, [m("Plant_9_a", "factory", 29.8, 29.8, walls="#B7BEC2", roofColor="#3F6E8F", chimneys=4, silos=3)]),
    ], requirements=["buildWarehouse", "buildResearchDepartment"], summary="Heavy industry with a higher ceiling."),
    entry("10_Warehouse", WAREHOUSE, 4000, 10, [
        (1, [m("Warehouse_1_a", "warehouse", 22, 16, walls="#7FA7C9"),
             m("Warehouse_1_b", "warehouse", 21, 18, walls="#D4A24C")]),
        (3, [m("Warehouse_3_a", "warehouse", 24, 20, walls="#7FA7C9", docks=4)]),
        (6, [m("Warehouse_6_a", "warehouse", 28, 24, walls="#7FA7C9", docks=5, halls=2)]),
        (9, [m("Warehouse_9_a", "warehouse", 29.8, 28, walls="#6C93B8", docks=6, halls=2, crane=True)]),
    ], summary="Home of a production company; its level sets the storage."),
    entry("11_CompanyHQ", COMPANY_HQ, 7000, 9, [
        (1, [m("CompanyHQ_1_a", "office", 12, 12, floors=4, glass="#6FA8D6", frame="#E8E3D8"),
             m("CompanyHQ_1_b", "office", 13, 11, floors=4, glass="#8FD0C8", frame="#F2EEE6")]),
        (3, [m("CompanyHQ_3_a", "office", 13, 13, floors=7, glass="#6FA8D6", frame="#E8E3D8")]),
        (5, [m("CompanyHQ_5_a", "office", 18, 18, floors=10, glass="#5E9BCF", frame="#E8E3D8", podium=True)]),
        (8, [m("CompanyHQ_8_a", "office", 19.8, 19.8, floors=14, glass="#5E9BCF", frame="#F4E7CF", podium=True, helipad=True)]),
    ], summary="Home of a service company; moves to a 20-plot from level 5."),
    entry("12_ResearchDepartment", RESEARCH, 9000, 9, [
        (1, [m("Research_1_a", "lab", 16, 14)]),
        (4, [m("Research_4_a", "lab", 18, 16, dome=True)]),
        (7, [m("Research_7_a", "lab", 19.8, 19.8, dome=True, floors=3, greenhouse=True)]),
    ], requirements=["buildWarehouse"], summary="Raises the development level of products."),
    entry("13_Airport", AIRPORT, 2500000, 5, [
        (1, [m("Airport_1_a", "airport", 36, 26)]),
        (3, [m("Airport_3_a", "airport", 42, 30, hangars=2)]),
        (5, [m("Airport_5_a", "airport", 46, 34, hangars=3, bigTerminal=True)]),
    ], requirements=["buildWarehouse", "unique"], summary="One per city, on the airfield plot; absolute price."),
]

# Buildings the plots carry from the start, and the ground tiles.
DEFAULT_MODELS = [
    ("Default/Park_Small", "park", 9.6, 9.6, {"size": "small"}),
    ("Default/Park_Large", "park", 19.6, 19.6, {"size": "large"}),
    ("Default/StockExchange", "stockExchange", 19, 18, {}),
    ("Default/ClickerBuilding", "clicker", 18, 18, {}),
    ("Default/MayorMansion", "mansion", 19.6, 19, {}),
]


def entry_id(asset):
    return [piece for piece in asset.split("_") if piece][1]


def catalogue_json(item):
    """The text asset of one entry: only the fields the catalogue format reads."""
    document = {
        "price": item["price"],
        "maxBuildingLevel": item["maxBuildingLevel"],
        "buildingType": item["kind"],
        "buildingUpgradeLevels": [
            {"level": level, "assetPath": [f"Models/Buildings/{model['name']}" for model in models]}
            for level, models in item["stages"]
        ],
    }
    if item["requirements"]:
        document["requirements"] = item["requirements"]
    return document


def check():
    seen = set()
    for item in ENTRIES:
        levels = [level for level, _ in item["stages"]]
        assert levels == sorted(levels) and levels[0] == 1, item["asset"]
        assert levels[-1] <= item["maxBuildingLevel"], item["asset"]
        assert 2 <= len(levels) <= 4, item["asset"]
        for _, models in item["stages"]:
            assert 1 <= len(models) <= 3, item["asset"]
            for model in models:
                assert model["name"] not in seen, model["name"]
                seen.add(model["name"])


def two_digits(value):
    """The price rounding of the money ledger: two significant digits, halves to even."""
    digits = len(str(abs(value)))
    if digits <= 2:
        return value
    step = 10 ** (digits - 2)
    quotient, remainder = divmod(value, step)
    if remainder * 2 > step or (remainder * 2 == step and quotient % 2 == 1):
        quotient += 1
    return quotient * step


def base_price(item, city_value):
    if item["kind"] == AIRPORT:
        return item["price"]
    return two_digits(item["price"] * city_value // 100000 + 1000)


def plot_class(width, depth):
    side = max(width, depth)
    for size in (10, 14, 20, 30):
        if side <= size:
            return str(size)
    return "airfield"


def balance_table():
    """The catalogue as a Markdown table (docs/content.md carries a copy)."""
    lines = ["| # | id | kind | price | cost at city value 0 / 1M / 10M | max level | stages: level (plot) | requirements |",
             "|---|---|---|---|---|---|---|---|"]
    for index, item in enumerate(ENTRIES):
        costs = " / ".join(f"{base_price(item, value):,}" for value in (0, 1_000_000, 10_000_000))
        stages = ", ".join(
            f"{level} ({'/'.join(sorted({plot_class(model['width'], model['depth']) for model in models}))})"
            for level, models in item["stages"])
        price = f"{item['price']:,}" + (" (absolute)" if item["kind"] == AIRPORT else "")
        requirements = ", ".join(f"`{r}`" for r in item["requirements"]) or "none"
        lines.append(f"| {index} | `{entry_id(item['asset'])}` | {TYPE_NAMES[item['kind']]} | {price} | {costs} | "
                     f"{item['maxBuildingLevel']} | {stages} | {requirements} |")
    return "\n".join(lines)
