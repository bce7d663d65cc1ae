#!/usr/bin/env python3
"""Decodes Stellarium's zone star catalogues (stars_L_TvM_m.cat) as Debian's stellarium-data
0.22.2 ships them in /usr/share/stellarium/stars/default/.

The layout: a 32-byte heading (magic 0x835F040A, record type, version, level L of the
geodesic grid, magnitude scale), the star count of each of the 20 * 4^L zones, then the
records zone by zone. Type 0 records (28 bytes) hold a Hipparcos number, a position in the
zone's gnomonic frame (int32 / (2^31 - 1) times the level's scale), colour and magnitude
codes and motions; type 1 records (10 bytes) are bit fields: x0, x1 (20 bits each, signed),
dx0, dx1 (14, signed), colour (7), magnitude (5). Positions are ICRS directions at the epoch
J2000.0. V = mag_min + code * mag_range / mag_steps (millimagnitudes) is the floor of the
catalogue value to the step, so the centre of the step is taken; B-V = code * 4/127 - 0.5.

Used by make_starsbin.py; run alone it prints a summary of each file given:

    python3 tools/stel_stars.py /usr/share/stellarium/stars/default/stars_3_1v0_4.cat
"""

import math
import struct
import sys

MAGIC = 0x835F040A
GOLD = (1 + math.sqrt(5)) / 2
B_ = 1 / math.sqrt(1 + GOLD * GOLD)
A_ = B_ * GOLD
CORNERS = [(A_, -B_, 0), (A_, B_, 0), (-A_, B_, 0), (-A_, -B_, 0), (0, A_, -B_), (0, A_, B_),
           (0, -A_, B_), (0, -A_, -B_), (-B_, 0, A_), (B_, 0, A_), (B_, 0, -A_), (-B_, 0, -A_)]
FACES = [(1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10), (6, 7, 0), (7, 6, 3), (6, 8, 3),
         (11, 10, 7), (7, 3, 11), (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11), (5, 4, 2),
         (2, 8, 5), (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5)]


def unit(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def zones(level):
    """The triangles (c0, c1, c2) of a level, zone by zone."""
    tris = [tuple(CORNERS[i] for i in f) for f in FACES]
    for _ in range(level):
        nxt = []
        for c0, c1, c2 in tris:
            e0, e1, e2 = unit(add(c1, c2)), unit(add(c2, c0)), unit(add(c0, c1))
            nxt += [(c0, e2, e1), (e2, c1, e0), (e1, e0, c2), (e0, e1, e2)]
        tris = nxt
    return tris


def frames(level):
    """Each zone's centre C and axes A0 (towards increasing R.A.), A1 (towards north), and
    the level's scale: the largest gnomonic coordinate of a corner."""
    out = []
    scale = 0.0
    for tri in zones(level):
        c = unit(add(add(tri[0], tri[1]), tri[2]))
        a0 = unit(cross((0.0, 0.0, 1.0), c))
        a1 = cross(c, a0)
        for corner in tri:
            d = (corner[0] - c[0], corner[1] - c[1], corner[2] - c[2])
            m0, m1 = dot(d, a0), dot(d, a1)
            h = math.sqrt(1 - m0 * m0 - m1 * m1)
            scale = max(scale, abs(m0) / h, abs(m1) / h)
        out.append((c, a0, a1))
    return out, scale


def signed(v, bits):
    return v - (1 << bits) if v & (1 << (bits - 1)) else v


def read_catalogue(path):
    """The stars of one file: a list of (ra_deg, dec_deg, v, bv, hip, zone), v the centre of
    its magnitude step, hip 0 for a star without Hipparcos number (and for type 1 files)."""
    with open(path, "rb") as f:
        data = f.read()
    magic, rtype, major, minor, level, mag_min, mag_range, mag_steps = struct.unpack_from(
        "<Iiiiiiii", data, 0)
    if magic != MAGIC or major != 0 or rtype not in (0, 1):
        raise ValueError("%s: not a little-endian star catalogue of type 0 or 1" % path)
    nz = 20 * 4 ** level
    counts = struct.unpack_from("<%dI" % nz, data, 32)
    size = 28 if rtype == 0 else 10
    at = 32 + 4 * nz
    if len(data) != at + sum(counts) * size:
        raise ValueError("%s: the size does not match the zone counts" % path)
    fr, scale = frames(level)
    max_pos = (1 << 31) - 1 if rtype == 0 else (1 << 19) - 1
    step = mag_range / mag_steps
    stars = []
    for z in range(nz):
        c, a0, a1 = fr[z]
        for _ in range(counts[z]):
            rec = data[at:at + size]
            at += size
            if rtype == 0:
                hip = signed(rec[0] | rec[1] << 8 | rec[2] << 16, 24)
                x0, x1 = struct.unpack_from("<ii", rec, 4)
                bv_code, mag_code = rec[12], rec[13]
            else:
                w = int.from_bytes(rec, "little")
                hip = 0
                x0 = signed(w & 0xFFFFF, 20)
                x1 = signed((w >> 20) & 0xFFFFF, 20)
                bv_code = (w >> 68) & 0x7F
                mag_code = (w >> 75) & 0x1F
            x = x0 * scale / max_pos
            y = x1 * scale / max_pos
            v = unit((c[0] + x * a0[0] + y * a1[0], c[1] + x * a0[1] + y * a1[1],
                      c[2] + x * a0[2] + y * a1[2]))
            ra = math.degrees(math.atan2(v[1], v[0])) % 360.0
            dec = math.degrees(math.asin(max(-1.0, min(1.0, v[2]))))
            mag = (mag_min + mag_code * step + step / 2) / 1000.0
            bv = bv_code * 4.0 / 127.0 - 0.5
            stars.append((ra, dec, mag, bv, hip, z))
    return stars


def main():
    for path in sys.argv[1:]:
        stars = read_catalogue(path)
        mags = [s[2] for s in stars]
        print("%s: %d stars, V %.3f to %.3f; first %.7f %.7f" %
              (path, len(stars), min(mags), max(mags), stars[0][0], stars[0][1]))


if __name__ == "__main__":
    main()
