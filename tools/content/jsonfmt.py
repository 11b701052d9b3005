"""Compact, stable JSON text for the generated content files."""

import json


def number(value):
    """Whole numbers without a fraction, others with at most three decimals."""
    rounded = round(float(value), 3)
    if rounded == int(rounded):
        return int(rounded)
    return rounded


def clean(value):
    if isinstance(value, bool) or value is None or isinstance(value, str):
        return value
    if isinstance(value, (int, float)):
        return number(value)
    if isinstance(value, dict):
        return {key: clean(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [clean(item) for item in value]
    raise TypeError(f"cannot write {type(value).__name__}")


def line(record):
    """One JSON object on one line, keys in the given order."""
    return json.dumps(clean(record), separators=(",", ":"), ensure_ascii=False)


def _is_flat(value):
    if isinstance(value, dict):
        return all(not isinstance(item, (dict, list)) or _is_flat_list(item) for item in value.values())
    return not isinstance(value, list) or _is_flat_list(value)


def _is_flat_list(value):
    return isinstance(value, list) and all(not isinstance(item, (dict, list)) for item in value)


def _pretty(value, indent):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{inner}{json.dumps(key)}: {_pretty(item, indent + 1)}" for key, item in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if _is_flat_list(value):
            return json.dumps(value, ensure_ascii=False).replace(", ", ", ")
        # Small flat objects (model parts) read best one per line.
        if all(isinstance(item, dict) and _is_flat(item) for item in value):
            items = [inner + json.dumps(item, ensure_ascii=False, separators=(", ", ": ")) for item in value]
        else:
            items = [inner + _pretty(item, indent + 1) for item in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def pretty(record):
    """An indented document; lists of numbers and small flat objects stay on one line each."""
    return _pretty(clean(record), 0) + "\n"
