#!/usr/bin/env python3
"""Makes tests/fixtures/milkyway_points.txt: points of the sky and the Milky Way levels that
d3-celestial's mw.json puts them in, from its own rings (not from MILKYWAY.DAT's tiles).

A point lies inside a level when the meridian of galactic longitude from it up to the north
galactic pole (outside the Milky Way) crosses the level's rings an odd number of times; each
ring edge is taken as a straight segment in galactic longitude and latitude. Points within
0.05 degrees of an edge are skipped, so that neither the tiles' rounding nor the difference
between a straight segment and a great circle can decide them.

    python3 tools/make_mwpoints.py package/data > tests/fixtures/milkyway_points.txt

One point a line: "P ra dec bits", bits the levels 1-5 as five 0/1 digits.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_milkyway import from_gal, to_gal  # noqa: E402


def edges_of(rings):
    out = []
    for ring in rings:
        gal = [to_gal(lon % 360, lat) for lon, lat in ring]
        for k in range(len(gal)):
            (l1, b1), (l2, b2) = gal[k - 1], gal[k]
            l2 = l1 + ((l2 - l1 + 540) % 360 - 180)
            out.append((l1, b1, l2, b2))
    return out


def inside(edges, l, b):
    n = 0
    for l1, b1, l2, b2 in edges:
        for s in (-360.0, 0.0, 360.0):
            x = l + s
            if (l1 > x) != (l2 > x):
                y = b1 + (b2 - b1) * (x - l1) / (l2 - l1)
                if y > b:
                    n += 1
    return n % 2 == 1


def near(edges, l, b, tol):
    c = math.cos(math.radians(b))
    for l1, b1, l2, b2 in edges:
        for s in (-360.0, 0.0, 360.0):
            x1, x2 = (l1 - l - s) * c, (l2 - l - s) * c
            y1, y2 = b1 - b, b2 - b
            if min(x1, x2) > tol or max(x1, x2) < -tol or min(y1, y2) > tol or max(y1, y2) < -tol:
                continue
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, -(x1 * dx + y1 * dy) / (dx * dx + dy * dy or 1)))
            if math.hypot(x1 + t * dx, y1 + t * dy) < tol:
                return True
    return False


def main():
    with open(os.path.join(sys.argv[1], "mw.json"), encoding="utf-8") as f:
        mw = json.load(f)
    levels = []
    for feat in sorted(mw["features"], key=lambda f: f["id"]):
        rings = [r[:-1] if r[0] == r[-1] else r for poly in feat["geometry"]["coordinates"]
                 for r in poly]
        levels.append(edges_of(rings))
    everything = [e for lv in levels for e in lv]
    rnd = random.Random(20261224)
    out = ["# Points and their Milky Way levels 1-5 from mw.json's rings (tools/make_mwpoints.py)"]
    count = 0
    while count < 400:
        l = rnd.uniform(0, 360)
        b = rnd.uniform(-30, 30) if count < 350 else math.degrees(math.asin(rnd.uniform(-1, 1)))
        if near(everything, l, b, 0.05):
            continue
        bits = "".join("1" if inside(lv, l, b) else "0" for lv in levels)
        ra, dec = from_gal(l, b)
        out.append("P %.5f %.5f %s" % (ra, dec, bits))
        count += 1
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
