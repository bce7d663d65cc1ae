#!/usr/bin/env python3
"""Makes data/STARS.BIN, the finder charts' stars to V 10.5, with their Bayer and Flamsteed
labels, an index of zones and a checksum.

Sources (see data/README.md for credits and licences):
  V < 9        the star list of Debian's kstars-data, /usr/share/kstars/stars.dat: 125,982
               Hipparcos and Tycho stars to V 8.99, J2000.0 at the epoch 2000.0, with V,
               B-V and, for 1,617 bright stars, the genitive name ("alp CMa", "51  And")
  9 <= V <= 10.5  Debian's stellarium-data, /usr/share/stellarium/stars/default/:
               stars_2_0v0_8.cat (the Hipparcos and fast Tycho stars of its level 2) and
               stars_3_1v0_4.cat (Tycho-2 and NOMAD to 10.5), decoded by stel_stars.py; ICRS
               places at the epoch J2000.0, so no motion is applied. Taken: the stars whose
               magnitude step starts at 9.00 or above and below 10.50 (true V from 9.00 to
               10.50); the centre of the step is written.
  A star of the second source within 2" of a star of the first is left out: the same star
  again (the floor-coded V of the second source puts kstars' 8.95 at 9.00), or a companion
  that no chart separates from it.

    python3 tools/make_starsbin.py > data/STARS.BIN
    python3 tools/make_starsbin.py --text > stars.txt   # one star a line, for the tests

Layout, every integer little-endian:
  0   8  magic "TVSTARS2"
  8   4  N, the number of stars
  12  4  B, the number of declination bands (90 of 2 degrees, from -90 upwards)
  16  4  C, the number of cells
  20  4  L, the number of labels
  24  4  T, the bytes of the label table
  28  4  CRC-32 (ISO-HDLC, zlib's) of bytes 0-27 followed by bytes 32 to the end
  32     B x u32: the cells of each band, south to north; band b holds the declination codes
         from floor(b 2^24 / B) up to floor((b + 1) 2^24 / B), excluded; its n cells split the
         R.A. codes likewise, cell k from floor(k 2^24 / n)
         C x u32: the index of each cell's first record, cells band by band, eastwards;
         the first is 0, none decreases, none is above N
         N x 9 bytes: the records, cell by cell, within a cell brightest first (then by R.A.
         and Dec. codes): R.A. 3 bytes in units of 360/2^24 degrees; Dec. + 90 degrees, 3
         bytes, units of 180/2^24 degrees (0 to 2^24 - 1); V in thousandths, signed 2 bytes
         (-2000 to 10500); B-V as (B-V + 0.5) x 50 rounded, 1 byte, 0-200, 255 unknown
         L labels of 5 + len bytes: the record index (u32, ascending), len (u8, 1-16), then
         the label in UTF-8: a Greek letter with a superscript number ("α", "π²"), a Latin
         letter ("q", "c¹") or a Flamsteed number ("61")
"""

import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stel_stars  # noqa: E402

KSTARS = "/usr/share/kstars/stars.dat"
STELLARIUM = "/usr/share/stellarium/stars/default/"
STEL_FILES = ("stars_2_0v0_8.cat", "stars_3_1v0_4.cat")
FULL = 1 << 24
BANDS = 90
SAME_STAR_ARCSEC = 2.0
V_FROM, V_TO = 9.0, 10.5

GREEK = {"alp": "α", "bet": "β", "gam": "γ", "del": "δ", "eps": "ε", "zet": "ζ", "eta": "η",
         "the": "θ", "iot": "ι", "kap": "κ", "lam": "λ", "mu": "μ", "nu": "ν", "xi": "ξ",
         "omi": "ο", "pi": "π", "rho": "ρ", "sig": "σ", "tau": "τ", "ups": "υ", "phi": "φ",
         "chi": "χ", "psi": "ψ", "ome": "ω"}
SUPERSCRIPT = {"0": "⁰", "1": "¹", "2": "²", "3": "³", "4": "⁴", "5": "⁵", "6": "⁶",
               "7": "⁷", "8": "⁸", "9": "⁹"}


def label_of(genitive):
    """The chart label of kstars' genitive name: "alp1Cen" -> "α¹", "51  And" -> "51",
    ".a  Cen" -> "a", "c  1Cen" -> "c¹"; "" for none."""
    g = genitive.rstrip("\n")
    if len(g) < 7 or not g[4:7].strip():
        return ""
    head = g[:4]
    letters = head.replace(".", "").rstrip("0123456789 ").strip()
    digits = "".join(ch for ch in head if ch.isdigit())
    if letters in GREEK:
        return GREEK[letters] + "".join(SUPERSCRIPT[d] for d in digits)
    if letters.isalpha() and len(letters) == 1:
        return letters + "".join(SUPERSCRIPT[d] for d in digits)
    if not letters and digits:
        return digits
    raise ValueError("unknown designation %r" % genitive)


def kstars_stars():
    out = []
    with open(KSTARS, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            ra, dec = line[0:9], line[10:19]
            h, m, s = int(ra[0:2]), int(ra[2:4]), float(ra[4:9])
            sign = -1.0 if dec[0] == "-" else 1.0
            d, dm, ds = int(dec[1:3]), int(dec[3:5]), float(dec[5:9])
            ra_deg = (h + m / 60.0 + s / 3600.0) * 15.0
            dec_deg = sign * (d + dm / 60.0 + ds / 3600.0)
            mag = float(line[46:51])
            bv = float(line[51:56])
            parts = line.rstrip("\n").split(", ")
            label = label_of(parts[1]) if len(parts) > 1 else ""
            out.append((ra_deg, dec_deg, mag, bv, label))
    return out


def unit_vector(ra, dec):
    r, d = math.radians(ra), math.radians(dec)
    return (math.cos(d) * math.cos(r), math.cos(d) * math.sin(r), math.sin(d))


class Near:
    """Whether a point lies within a small radius of any of a set of points: a grid of cells
    of at least 1' in Dec. and R.A., a point compared with its own and the eight around."""

    def __init__(self, points, radius_deg):
        self.cell = max(radius_deg, 1.0 / 60.0)
        self.cos_r = math.cos(math.radians(radius_deg))
        self.grid = {}
        for ra, dec in points:
            self.grid.setdefault(self.cell_of(ra, dec), []).append(unit_vector(ra, dec))

    def cell_of(self, ra, dec):
        return (int(math.floor(dec / self.cell)), int(math.floor(ra / self.cell)))

    def any_within(self, ra, dec):
        v = unit_vector(ra, dec)
        kd, kr = self.cell_of(ra, dec)
        # Near a pole a degree of R.A. is short: look at every R.A. cell there.
        wide = abs(dec) > 89.0
        n_ra = int(math.ceil(360.0 / self.cell))
        for dd in (kd - 1, kd, kd + 1):
            ras = range(n_ra) if wide else ((kr - 1) % n_ra, kr % n_ra, (kr + 1) % n_ra)
            for rr in ras:
                for w in self.grid.get((dd, rr), ()):
                    if v[0] * w[0] + v[1] * w[1] + v[2] * w[2] >= self.cos_r:
                        return True
        return False


def all_stars():
    """(ra_deg, dec_deg, v, bv or None, label) of every star shipped, and the counts."""
    bright = kstars_stars()
    stars = [s for s in bright if s[2] < V_FROM]
    counts = {"kstars": len(stars)}
    faint = []
    for name in STEL_FILES:
        taken = [s for s in stel_stars.read_catalogue(STELLARIUM + name)
                 if V_FROM <= s[2] - 0.025 + 1e-9 and s[2] - 0.025 < V_TO - 1e-9]
        counts[name] = len(taken)
        faint += taken
    near = Near([(s[0], s[1]) for s in stars], SAME_STAR_ARCSEC / 3600.0)
    kept = 0
    for ra, dec, v, bv, _hip, _zone in faint:
        if near.any_within(ra, dec):
            continue
        stars.append((ra, dec, v, bv, ""))
        kept += 1
    counts["dropped as the same star"] = len(faint) - kept
    return stars, counts


def cells_of_band(b):
    """The number of R.A. cells of band b: about 2 degrees wide at the band's middle."""
    mid = -90.0 + (b + 0.5) * 180.0 / BANDS
    return max(1, int(round(180.0 * math.cos(math.radians(mid)))))


def encode(stars):
    band_lo = [b * FULL // BANDS for b in range(BANDS + 1)]
    n_cells = [cells_of_band(b) for b in range(BANDS)]
    first_cell = [sum(n_cells[:b]) for b in range(BANDS)]
    records = []
    for ra, dec, v, bv, label in stars:
        ra_u = int(round(ra / 360.0 * FULL)) % FULL
        dec_u = min(FULL - 1, max(0, int(round((dec + 90.0) / 180.0 * FULL))))
        mag = int(round(v * 1000.0))
        bv_c = 255 if bv is None else min(200, max(0, int(round((bv + 0.5) * 50.0))))
        b = 0
        while dec_u >= band_lo[b + 1]:
            b += 1
        n = n_cells[b]
        k = ra_u * n // FULL
        while k > 0 and k * FULL // n > ra_u:
            k -= 1
        while k + 1 < n and (k + 1) * FULL // n <= ra_u:
            k += 1
        records.append((first_cell[b] + k, mag, ra_u, dec_u, bv_c, label))
    records.sort()
    total_cells = sum(n_cells)
    firsts = []
    at = 0
    for c in range(total_cells):
        while at < len(records) and records[at][0] < c:
            at += 1
        firsts.append(at)
    body = bytearray()
    body += struct.pack("<%dI" % BANDS, *n_cells)
    body += struct.pack("<%dI" % total_cells, *firsts)
    labels = bytearray()
    n_labels = 0
    for i, (_cell, mag, ra_u, dec_u, bv_c, label) in enumerate(records):
        body += struct.pack("<I", ra_u)[:3] + struct.pack("<I", dec_u)[:3]
        body += struct.pack("<hB", mag, bv_c)
        if label:
            text = label.encode("utf-8")
            labels += struct.pack("<IB", i, len(text)) + text
            n_labels += 1
    body += labels
    head = b"TVSTARS2" + struct.pack("<5I", len(records), BANDS, total_cells, n_labels,
                                     len(labels))
    crc = zlib.crc32(body, zlib.crc32(head))
    return head + struct.pack("<I", crc) + bytes(body), records


def main():
    stars, counts = all_stars()
    data, records = encode(stars)
    for k, v in counts.items():
        print("%s: %d" % (k, v), file=sys.stderr)
    print("stars: %d, bytes: %d" % (len(records), len(data)), file=sys.stderr)
    if "--text" in sys.argv[1:]:
        # The stars as the file holds them (decoded from its codes), one a line: R.A. and
        # Dec. in degrees, V, B-V (or -), label (or -).
        out = []
        for _cell, mag, ra_u, dec_u, bv_c, label in records:
            out.append("%.9f %.9f %.3f %s %s" % (
                ra_u * 360.0 / FULL, dec_u * 180.0 / FULL - 90.0, mag / 1000.0,
                "-" if bv_c == 255 else "%.2f" % (bv_c / 50.0 - 0.5), label or "-"))
        sys.stdout.write("\n".join(out) + "\n")
        return
    sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
