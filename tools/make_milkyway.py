#!/usr/bin/env python3
"""Makes data/MILKYWAY.DAT, the Milky Way's areas for the finder charts, from d3-celestial's
mw.json (BSD-3-Clause, Olaf Frohn; npm package d3-celestial 0.7.35).

mw.json gives five levels of brightness (ol1, the faint outer outline, to ol5, the brightest
clouds), each a GeoJSON polygon of several rings in J2000.0 (longitude = R.A., -180 to 180).
The outer level's two largest rings run right round the sky (the band's two edges), which no
chart can fill as they stand: a ring that circles the sphere has no inside on a page. So each
level is cut into tiles of 30 degrees of galactic longitude: in the plane of galactic
longitude and latitude each ring that runs round the sky is closed through the north
galactic pole, every ring is clipped to the tile's rectangle (Sutherland-Hodgman), the
rectangle is cut down to the latitudes the level reaches there (plus 1 degree), and the
tile's rectangle itself is added when its top, which lies outside the Milky Way, would count
as inside. Within a tile, then, the level's area is the part of the sky inside an odd
number of its rings (SVG's fill-rule evenodd), and the tiles meet along whole meridians of
galactic longitude. Each ring's points are at most 0.5 degrees apart.

    npm pack d3-celestial@0.7.35 && tar xzf d3-celestial-0.7.35.tgz
    python3 tools/make_milkyway.py package/data > data/MILKYWAY.DAT

Layout: '#' comment lines; "R level ra dec ra dec ..." one ring a line (three points or more,
the last joined to the first; degrees, three decimals, R.A. 0-360), the levels in ascending
order; the last line "END n", n the number of rings.
"""

import json
import math
import os
import sys

# Equatorial (ICRS) to galactic: the Hipparcos catalogue's matrix (ESA SP-1200, vol. 1, 1.5.3).
GAL = ((-0.0548755604162154, -0.8734370902348850, -0.4838350155487132),
       (0.4941094278755837, -0.4448296299600112, 0.7469822444972189),
       (-0.8676661490190047, -0.1980763734312015, 0.4559837761750669))
TILE = 30.0
STEP = 0.5


def to_gal(ra, dec):
    r, d = math.radians(ra), math.radians(dec)
    v = (math.cos(d) * math.cos(r), math.cos(d) * math.sin(r), math.sin(d))
    g = [sum(GAL[i][k] * v[k] for k in range(3)) for i in range(3)]
    return math.degrees(math.atan2(g[1], g[0])) % 360, math.degrees(math.asin(max(-1, min(1, g[2]))))


def from_gal(lon, lat):
    r, d = math.radians(lon), math.radians(lat)
    g = (math.cos(d) * math.cos(r), math.cos(d) * math.sin(r), math.sin(d))
    v = [sum(GAL[k][i] * g[k] for k in range(3)) for i in range(3)]
    return math.degrees(math.atan2(v[1], v[0])) % 360, math.degrees(math.asin(max(-1, min(1, v[2]))))


def unwrap(points):
    """The ring's galactic points with longitude made continuous; and the total turn."""
    out = [list(points[0])]
    for lon, lat in points[1:]:
        prev = out[-1][0]
        out.append([prev + ((lon - prev + 540) % 360 - 180), lat])
    close = (points[0][0] - out[-1][0] + 540) % 360 - 180
    turn = out[-1][0] + close - out[0][0]
    return out, turn


def clip(poly, inside, cross):
    """One Sutherland-Hodgman pass: the polygon's part where inside(p) holds."""
    out = []
    for k in range(len(poly)):
        a, b = poly[k - 1], poly[k]
        if inside(b):
            if not inside(a):
                out.append(cross(a, b))
            out.append(b)
        elif inside(a):
            out.append(cross(a, b))
    return out


def clip_rect(poly, l0, l1, b0, b1):
    def at_l(x):
        return lambda a, b: [x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0])]

    def at_b(y):
        return lambda a, b: [a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y]

    for inside, cross in ((lambda p: p[0] >= l0, at_l(l0)), (lambda p: p[0] <= l1, at_l(l1)),
                          (lambda p: p[1] >= b0, at_b(b0)), (lambda p: p[1] <= b1, at_b(b1))):
        if not poly:
            break
        poly = clip(poly, inside, cross)
    return poly


def parity(polys, x, y):
    inside = False
    for poly in polys:
        for k in range(len(poly)):
            (x1, y1), (x2, y2) = poly[k - 1], poly[k]
            if (y1 > y) != (y2 > y) and x < x1 + (x2 - x1) * (y - y1) / (y2 - y1):
                inside = not inside
    return inside


def area(poly):
    return 0.5 * sum(poly[k - 1][0] * poly[k][1] - poly[k][0] * poly[k - 1][1]
                     for k in range(len(poly)))


def densify(poly):
    out = []
    for k in range(len(poly)):
        a, b = poly[k], poly[(k + 1) % len(poly)]
        n = max(1, int(math.ceil(max(abs(b[0] - a[0]), abs(b[1] - a[1])) / STEP)))
        for j in range(n):
            out.append([a[0] + (b[0] - a[0]) * j / n, a[1] + (b[1] - a[1]) * j / n])
    return out


def level_tiles(rings):
    """The level's rings cut into tiles: a list of rings in (l, b)."""
    polys, points = [], []
    for ring in rings:
        gal = [to_gal((lon % 360), lat) for lon, lat in ring]
        points += gal
        un, turn = unwrap(gal)
        if abs(turn) > 180:
            # Round the sky: close it through the north galactic pole.
            end = un[-1][0] + ((un[0][0] - un[-1][0] + 540) % 360 - 180)
            un += [[end, 90.0], [un[0][0], 90.0]]
        polys.append(un)
    pieces = []
    for t in range(int(360 / TILE)):
        l0, l1 = t * TILE, (t + 1) * TILE
        lats = [b for lon, b in points if (lon - l0 + 1) % 360 <= TILE + 2]
        if not lats:
            continue
        b0, b1 = max(-90.0, min(lats) - 1), min(90.0, max(lats) + 1)
        tile = []
        for poly in polys:
            lo = min(p[0] for p in poly)
            hi = max(p[0] for p in poly)
            for shift in range(-2, 3):
                s = shift * 360.0
                if hi + s < l0 or lo + s > l1:
                    continue
                part = clip_rect([[p[0] + s, p[1]] for p in poly], l0, l1, b0, b1)
                if len(part) >= 3 and abs(area(part)) > 1e-6:
                    tile.append(part)
        if parity(tile, (l0 + l1) / 2 + 0.0123, b1 - 0.01):
            tile.append([[l0, b0], [l1, b0], [l1, b1], [l0, b1]])
        pieces += tile
    return pieces


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_milkyway.py D3_CELESTIAL_DATA_FOLDER")
    with open(os.path.join(sys.argv[1], "mw.json"), encoding="utf-8") as f:
        mw = json.load(f)
    out = ["# The Milky Way from d3-celestial 0.7.35's mw.json (BSD-3-Clause, Olaf Frohn), cut",
           "# into tiles of 30 degrees of galactic longitude by tools/make_milkyway.py.",
           "# R level ra dec ra dec ... (a ring; the area is inside an odd number of rings)"]
    n = 0
    for feat in sorted(mw["features"], key=lambda f: f["id"]):
        level = int(feat["id"][2:])
        rings = []
        for poly in feat["geometry"]["coordinates"]:
            for ring in poly:
                if ring[0] == ring[-1]:
                    ring = ring[:-1]
                rings.append(ring)
        for piece in level_tiles(rings):
            pts = [from_gal(l, b) for l, b in densify(piece)]
            words = []
            for ra, dec in pts:
                words.append("%.3f %.3f" % (ra % 360 if round(ra, 3) < 360 else 0.0, dec))
            out.append("R %d %s" % (level, " ".join(words)))
            n += 1
    out.append("END %d" % n)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
