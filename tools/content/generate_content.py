#!/usr/bin/env python3
"""Writes the city's content: the building catalogue, the building models and the two plot
layouts. Run from anywhere: python3 tools/content/generate_content.py [--check | --table]

With --check nothing is written; the script fails when a generated file differs from the
one in assets/ (so a hand edit of a generated file is noticed).
"""

import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import bounds  # noqa: E402
import catalogue  # noqa: E402
import layouts  # noqa: E402
import models  # noqa: E402
from jsonfmt import pretty  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"


def declared_footprints():
    sizes = {f"Models/{name}": (width, depth) for name, _, width, depth, _ in catalogue.DEFAULT_MODELS}
    for item in catalogue.ENTRIES:
        for _, stage in item["stages"]:
            for model in stage:
                sizes[f"Models/Buildings/{model['name']}"] = (model["width"], model["depth"])
    return sizes


def check_footprint(path, document, size):
    """A model must cover exactly its declared footprint, centred: plots are matched by it."""
    (x0, x1), (z0, z1) = bounds.footprint(document)
    width, depth = size
    if max(abs(x0 + width / 2), abs(x1 - width / 2), abs(z0 + depth / 2), abs(z1 - depth / 2)) > 1e-6:
        raise SystemExit(f"{path}: parts reach x {x0:.3f}..{x1:.3f}, z {z0:.3f}..{z1:.3f}; "
                         f"the footprint is {width} x {depth}")


def content_files():
    catalogue.check()
    sizes = declared_footprints()
    files = {}
    for item in catalogue.ENTRIES:
        files[f"BuildingPrefabProperties/{item['asset']}.json"] = pretty(catalogue.catalogue_json(item))
    for path, document in models.all_models():
        if path in sizes:
            check_footprint(path, document, sizes[path])
        files[f"{path}.json"] = pretty(document)
    for name, layout in layouts.LAYOUTS.items():
        text, _ = layouts.generate(layout)
        files[f"Scenes/CityView_{name}.jsonl"] = text
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with assets/ instead of writing")
    parser.add_argument("--table", action="store_true", help="print the catalogue's balance table and stop")
    arguments = parser.parse_args()
    if arguments.table:
        print(catalogue.balance_table())
        return 0

    files = content_files()
    stale = []
    for relative, text in sorted(files.items()):
        target = ASSETS / relative
        current = target.read_text(encoding="utf-8") if target.exists() else None
        if current == text:
            continue
        stale.append(relative)
        if not arguments.check:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text, encoding="utf-8")

    # Files in the generated folders that the generator no longer makes.
    generated_dirs = {ASSETS / "BuildingPrefabProperties", ASSETS / "Scenes", ASSETS / "Models" / "Buildings",
                      ASSETS / "Models" / "Default", ASSETS / "Models" / "Ground"}
    known = {ASSETS / relative for relative in files}
    leftovers = sorted(str(path.relative_to(ASSETS)) for folder in generated_dirs if folder.exists()
                       for path in folder.iterdir() if path.is_file() and path not in known)

    if arguments.check:
        for relative in stale:
            print(f"out of date: assets/{relative}")
        for relative in leftovers:
            print(f"not generated: assets/{relative}")
        return 1 if stale or leftovers else 0
    print(f"{len(files)} files, {len(stale)} written")
    for relative in leftovers:
        print(f"not generated (remove it if it is no longer used): assets/{relative}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
