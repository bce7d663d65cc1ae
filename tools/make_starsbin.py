#!/usr/bin/env python3
"""Makes data/STARS.BIN, the finder charts' stars to magnitude 9, from kstars-data's stars.dat.

The source is the star list of Debian's kstars-data package, /usr/share/kstars/stars.dat:
125,982 stars of the Hipparcos and Tycho catalogues to V = 8.99, one star a line in fixed
columns (right ascension hhmmss.ss in columns 1-9, declination sddmmss.s in 11-19, proper
motions in mas/yr in 21-38, parallax 39-45, V magnitude 47-51, B-V 52-56).  The positions
are J2000.0 and already carried to the epoch 2000.0 by their proper motions (61 Cyg A,
4.1"/yr, stands at 21 06 53.95 +38 44 57.9, its epoch-2000 place, not at the Hipparcos epoch
1991.25 some 37" away), so they are taken as they are.  The file goes to standard output:

    python3 tools/make_starsbin.py > data/STARS.BIN

Layout, every integer little-endian:
  bytes 0-7   the magic "TVSTARS1"
  bytes 8-11  the number of stars N, unsigned
  then N records of 8 bytes, ordered by declination (then R.A., then magnitude):
    3 bytes  R.A. as an unsigned fraction of the circle, units of 360/2^24 degrees (0.077")
    3 bytes  declination + 90 degrees, units of 180/2^24 degrees (0.039"), unsigned
    2 bytes  V magnitude in hundredths, signed
"""

import struct
import sys

SOURCE = "/usr/share/kstars/stars.dat"
FULL = 1 << 24


def parse(line):
    ra = line[0:9]
    dec = line[10:19]
    h, m, s = int(ra[0:2]), int(ra[2:4]), float(ra[4:9])
    sign = -1.0 if dec[0] == "-" else 1.0
    d, dm, ds = int(dec[1:3]), int(dec[3:5]), float(dec[5:9])
    ra_deg = (h + m / 60.0 + s / 3600.0) * 15.0
    dec_deg = sign * (d + dm / 60.0 + ds / 3600.0)
    mag = float(line[46:51])
    return ra_deg, dec_deg, mag


def main():
    stars = []
    with open(SOURCE, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            ra_deg, dec_deg, mag = parse(line)
            ra_u = int(round(ra_deg / 360.0 * FULL)) % FULL
            dec_u = min(FULL - 1, max(0, int(round((dec_deg + 90.0) / 180.0 * FULL))))
            mag_c = int(round(mag * 100.0))
            stars.append((dec_u, ra_u, mag_c))
    stars.sort()
    out = bytearray(b"TVSTARS1")
    out += struct.pack("<I", len(stars))
    for dec_u, ra_u, mag_c in stars:
        out += struct.pack("<I", ra_u)[:3] + struct.pack("<I", dec_u)[:3] + struct.pack("<h", mag_c)
    sys.stdout.buffer.write(bytes(out))


if __name__ == "__main__":
    main()
