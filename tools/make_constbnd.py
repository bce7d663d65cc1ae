#!/usr/bin/env python3
"""Makes data/CONSTBND.DAT, the table of the constellation boundaries.

The source is N. G. Roman, "Identification of a constellation from a position", PASP 99,
695-699 (1987), CDS catalogue VI/42, file data.dat: 357 lines, each a strip of the sky in
the equator and equinox B1875.0 given as the lower and upper right ascension (hours) and the
lower declination (degrees) of the strip and the constellation it belongs to.  The lines
run from the north pole southwards; a position belongs to the constellation of the first
line whose strip holds it (RA_lower <= RA < RA_upper and Dec >= Dec_lower).

Debian's python3-astropy package ships the same table as
/usr/lib/python3/dist-packages/astropy/coordinates/data/constellation_data_roman87.dat;
that copy is the default input.  The CDS file itself (data.dat) reads as well: both have the
four fields separated by blanks.

    python3 tools/make_constbnd.py [SOURCE] > data/CONSTBND.DAT

The source gives R.A. in hours and Dec. in degrees with 4 decimals, that is rounded values
of boundaries that were laid down at whole seconds of time and whole minutes of arc
(2.3333 h is 2h20m, 18.6622 h is 18h39m44s, 86.1667 deg is +86 10').  The output gives
those exact values back, as integers, one line a strip and in the source's order:

    RA_lower RA_upper Dec_lower Abbr

R.A. in seconds of time (0 to 86400), Dec. in minutes of arc (-5400 to 5400).  The tool
checks that every source number lies within its last digit's rounding of the exact value,
and checks the table: 357 lines, the 88 IAU abbreviations, declinations that never rise down
the table, strips inside 0-24 h, and a last line that covers the south pole.
"""

import sys

DEFAULT = ("/usr/lib/python3/dist-packages/astropy/coordinates/data/"
           "constellation_data_roman87.dat")


def read(path):
    rows = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or line.startswith("#"):
                continue
            if len(words) != 4:
                sys.exit(f"{path}:{number}: expected 4 fields, found {len(words)}")
            lo, hi, dec = (float(w) for w in words[:3])
            abbr = words[3]
            if not (0 <= lo < hi <= 24 and -90 <= dec <= 90 and len(abbr) == 3):
                sys.exit(f"{path}:{number}: strip out of range: {line.strip()}")
            rows.append((words[0], words[1], words[2], abbr, dec))
    return rows


def exact(path, text, per_unit):
    """The whole number of seconds of time (per_unit 3600) or minutes of arc (60) that the
    4-decimal value text rounds."""
    value = float(text) * per_unit
    whole = round(value)
    if abs(value - whole) > 0.00005 * per_unit + 1e-9:
        sys.exit(f"{path}: {text} is not a rounded whole {'second' if per_unit == 3600 else 'minute'}")
    return whole


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT
    rows = read(path)
    if len(rows) != 357:
        sys.exit(f"{path}: {len(rows)} strips, expected 357")
    abbrs = {r[3] for r in rows}
    if len(abbrs) != 88:
        sys.exit(f"{path}: {len(abbrs)} constellations, expected 88")
    for a, b in zip(rows, rows[1:]):
        if b[4] > a[4]:
            sys.exit(f"{path}: declination rises from {a[2]} to {b[2]}")
    last = rows[-1]
    if (float(last[0]), float(last[1]), float(last[2])) != (0.0, 24.0, -90.0):
        sys.exit(f"{path}: the last strip does not cover the south pole")
    out = sys.stdout
    for lo, hi, dec, abbr, _ in rows:
        fields = [exact(path, lo, 3600), exact(path, hi, 3600), exact(path, dec, 60)]
        out.write(f"{fields[0]:5d} {fields[1]:5d} {fields[2]:5d} {abbr}\n")


if __name__ == "__main__":
    main()
