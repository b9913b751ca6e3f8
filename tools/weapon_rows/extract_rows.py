#!/usr/bin/env python3
"""Extracts the rows of the weapon tables from a text document.

Usage: extract_rows.py DOCUMENT [OUTPUT]

Finds the three tables of weapon rows (guns and cannons, rockets, bombs) by
their header lines and writes each row as one line: the section name and the
row's cells, separated by '|', cells trimmed and otherwise as written. The
result is the oracle the weapon table's test compares the compiled rows with.
"""
import sys

VERSION = "extract_rows 1.0"

SECTIONS = {
    "gun": ["id", "name", "code", "set", "interval", "muzzle speed", "lifetime",
            "weapon lb", "round lb", "recoil lb", "drag", "blast", "flags"],
    "rocket": ["id", "name", "launch speed", "motor acceleration", "burn time",
               "lifetime", "weight lb", "blast", "flags"],
    "bomb": ["id", "name", "code", "weight lb", "blast"],
}


def cells(line):
    parts = line.strip().split("|")
    if len(parts) < 3:
        return None
    return [p.strip() for p in parts[1:-1]]


def extract(lines):
    out = []
    section = None
    for line in lines:
        row = cells(line) if line.lstrip().startswith("|") else None
        if row is None:
            section = None
            continue
        header = [c.lower() for c in row]
        found = [name for name, h in SECTIONS.items() if h == header]
        if found:
            section = found[0]
            continue
        if section is None or all(set(c) <= set("-: ") for c in row):
            continue
        out.append(section + "|" + "|".join(row))
    return out


def main(argv):
    if len(argv) >= 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(argv) >= 2 and argv[1] == "--version":
        print(VERSION)
        return 0
    if len(argv) not in (2, 3):
        sys.stderr.write("usage: extract_rows.py DOCUMENT [OUTPUT]\n")
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            rows = extract(f.readlines())
    except OSError as e:
        sys.stderr.write("extract_rows.py: %s\n" % e)
        return 1
    if not rows:
        sys.stderr.write("extract_rows.py: no weapon rows found in %s\n" % argv[1])
        return 1
    text = "".join(r + "\n" for r in rows)
    if len(argv) == 3:
        with open(argv[2], "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
