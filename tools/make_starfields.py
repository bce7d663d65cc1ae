#!/usr/bin/env python3
"""Makes tests/fixtures/starfields.txt: the stars that the shipped star file must give for a
few fields, computed from the raw catalogues without the star file, its index or its codes.

For each field every star of kstars-data's stars.dat (V < 9) and of stellarium-data's
stars_2 and stars_3 (step 9.00 to 10.45, the step's centre) inside the field and at or
below the limit is listed, leaving out a Stellarium star within 2" of a kstars star, by a
search over all the stars of the sources (no index). Stars within 0.5" of the field's edge
or within 0.002 of the limit are marked '?': the file's rounding (0.077" in R.A., 0.039" in
Dec., 0.001 in V) may put them on either side, and the test does not count them.

    python3 tools/make_starfields.py > tests/fixtures/starfields.txt

Checks first that the decoder gives the worked examples of the catalogue's description (the
first records of stars_0 and stars_3).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stel_stars  # noqa: E402

KSTARS = "/usr/share/kstars/stars.dat"
STEL = "/usr/share/stellarium/stars/default/"
EDGE_DEG = 0.5 / 3600
SAME_STAR_DEG = 2.0 / 3600

# kind, then (ra, dec, radius) for a circle or (ra_from, ra_to, dec_lo, dec_hi) for a box,
# and the magnitude limit.
FIELDS = [
    ("circle", (255.6, -39.7, 1.5), 10.5),   # the Milky Way in Scorpius by NGC 6268
    ("circle", (186.0, 27.0, 1.5), 10.5),    # near the north galactic pole
    ("circle", (40.0, 89.2, 1.5), 10.5),     # over the north pole
    ("circle", (359.6, -12.0, 1.0), 10.5),   # across 0h
    ("circle", (83.8, -5.4, 5.0), 9.5),      # Orion, a 10-degree field
    ("circle", (120.0, -60.0, 3.0), 9.0),    # the kstars part alone
    ("box", (358.5, 1.5, 20.0, 22.5), 10.5), # a box across 0h
    ("box", (100.0, 160.0, -89.9, -87.5), 10.2),  # by the south pole
]


def kstars():
    out = []
    with open(KSTARS, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            ra, dec = line[0:9], line[10:19]
            r = (int(ra[0:2]) + int(ra[2:4]) / 60 + float(ra[4:9]) / 3600) * 15
            d = int(dec[1:3]) + int(dec[3:5]) / 60 + float(dec[5:9]) / 3600
            out.append((r, -d if dec[0] == "-" else d, float(line[46:51])))
    return out


def sep_deg(ra1, dec1, ra2, dec2):
    r1, d1, r2, d2 = map(math.radians, (ra1, dec1, ra2, dec2))
    # Haversine: well-conditioned at small angles.
    h = math.sin((d2 - d1) / 2) ** 2 + math.cos(d1) * math.cos(d2) * math.sin((r2 - r1) / 2) ** 2
    return math.degrees(2 * math.asin(min(1.0, math.sqrt(h))))


def inside(kind, f, ra, dec):
    """How far inside the field a point lies (degrees; negative outside)."""
    if kind == "circle":
        return f[2] - sep_deg(f[0], f[1], ra, dec)
    ra_from, ra_to, lo, hi = f
    east = (ra - ra_from) % 360
    span = (ra_to - ra_from) % 360
    cos_d = math.cos(math.radians(dec))
    ra_margin = min(east, span - east) if east <= span else -min(east - span, 360 - east)
    return min(dec - lo, hi - dec, ra_margin * cos_d)


def check_decoder():
    s0 = stel_stars.read_catalogue(STEL + "stars_0_0v0_8.cat")
    s3 = stel_stars.read_catalogue(STEL + "stars_3_1v0_4.cat")
    want = [(s0[0], 344.4126940, -29.6222360, 1.15), (s3[0], 24.7759353, -0.4395579, 9.00)]
    for star, ra, dec, v in want:
        assert abs(star[0] - ra) < 2e-7 and abs(star[1] - dec) < 2e-7, star
        assert abs(star[2] - 0.025 - v) < 1e-9, star
    return s3


def main():
    stars3 = check_decoder()
    bright = kstars()
    faint = [s for s in stel_stars.read_catalogue(STEL + "stars_2_0v0_8.cat")
             if 9.0 - 1e-9 <= s[2] - 0.025 < 10.5 - 1e-9]
    faint += stars3
    out = ["# Stars of a few fields from the raw catalogues (tools/make_starfields.py).",
           "# F kind numbers... limit / S ra dec V [?] / E count"]
    for kind, f, limit in FIELDS:
        out.append("F %s %s %.2f" % (kind, " ".join("%.4f" % x for x in f), limit))
        found = []
        for ra, dec, v in bright:
            if v > limit + 0.002:
                continue
            margin = inside(kind, f, ra, dec)
            if margin < -EDGE_DEG:
                continue
            doubt = margin < EDGE_DEG or abs(v - limit) < 0.002
            found.append((v, ra, dec, doubt))
        near_bright = [(ra, dec) for ra, dec, v in bright if inside(kind, f, ra, dec) > -0.01]
        for ra, dec, v, _bv, _hip, _z in faint:
            if v > limit + 0.002:
                continue
            margin = inside(kind, f, ra, dec)
            if margin < -EDGE_DEG:
                continue
            if any(sep_deg(ra, dec, r2, d2) < SAME_STAR_DEG for r2, d2 in near_bright):
                continue
            doubt = margin < EDGE_DEG or abs(v - limit) < 0.002
            found.append((v, ra, dec, doubt))
        found.sort()
        for v, ra, dec, doubt in found:
            out.append("S %.7f %.7f %.3f%s" % (ra, dec, v, " ?" if doubt else ""))
        out.append("E %d" % len(found))
        print("%s %s %.1f: %d stars" % (kind, f, limit, len(found)), file=sys.stderr)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
