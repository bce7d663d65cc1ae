#!/usr/bin/env python3
"""Makes data/MESSIER.DAT from the OpenNGC catalogue.

The source is OpenNGC by Mattia Verga (CC-BY-SA-4.0) as Debian's kstars-data package
installs it: /usr/share/kstars/OpenNGC.kscat, an SQLite file whose table `cat` holds one
row per object with R.A. and Dec (J2000.0) in degrees, a magnitude, a name ('M 31',
'NGC 869', 'IC 4715') and other identifiers in `long_name`.  The file is written to
standard output, so it is regenerated with

    python3 tools/make_messierdat.py > data/MESSIER.DAT

Selection, 150 objects, in this order:
  1. the 110 Messier objects, by number.  OpenNGC files 109 of them under their 'M n'
     names; M102 has no such row and is taken as NGC 5866, the galaxy OpenNGC itself
     marks 'M 102' (the usual identification of Messier's object).
  2. the 40 brightest NGC objects that are not Messier objects, by magnitude (ties by
     NGC number).  Left out are rows without a magnitude, rows that OpenNGC types as
     single or double stars or as 'other' (an NGC number given to a star is no deep-sky
     object), and every NGC number that a Messier row names as one of its identities.

Layout: one object a line, six fields separated by blanks (the program reads tokens):

    name  RA-hours  RA-minutes  Dec-degrees  Dec-minutes  magnitude

  name         at most 5 characters: M31, N869
  RA           integer hours 0-23 and minutes with one decimal, 0.0-59.9, J2000.0
  Dec          signed integer degrees and integer arcminutes, J2000.0; for a southern
               declination the minutes carry the minus sign too ("-5 -23"), and a
               declination between 0 and -1 degree is written "-0 -30"
  magnitude    the magnitude of the kscat row, two decimals

R.A. is rounded to 0.1 minute and Dec to 1 arcminute before being split into their
parts, so a field never reads 60.
"""

import math
import sqlite3
import sys

SOURCE = "/usr/share/kstars/OpenNGC.kscat"
TOTAL = 150
MESSIER_COUNT = 110
NAME_MAX = 5
# Object types of the kscat file that are not deep-sky objects: star, double star, other.
NOT_DEEP_SKY = (0, 17, 255)


def ngc_numbers(text):
    """The NGC numbers named in a comma-separated list of identifiers ('NGC 224')."""
    found = set()
    for ident in (text or "").split(","):
        ident = ident.strip()
        if ident.startswith("NGC "):
            found.add(ident[4:].strip())
    return found


def ra_fields(ra_deg):
    """'h mm.m' with R.A. rounded to a tenth of a minute of time first."""
    tenths = int(math.floor(ra_deg / 15.0 * 600.0 + 0.5)) % (24 * 600)
    return "%2d %4s" % (tenths // 600, "%d.%d" % (tenths % 600 // 10, tenths % 10))


def dec_fields(dec_deg):
    """'d m' with Dec rounded to the arcminute first; southern minutes carry the sign."""
    arcmin = int(math.floor(abs(dec_deg) * 60.0 + 0.5))
    deg, minutes = divmod(arcmin, 60)
    if dec_deg < 0 and arcmin > 0:
        return "%3s %3s" % ("-%d" % deg, "-%d" % minutes if minutes else "0")
    return "%3d %3d" % (deg, minutes)


def main():
    db = sqlite3.connect("file:%s?mode=ro" % SOURCE, uri=True)
    rows = db.execute(
        "SELECT name, long_name, catalog_identifier, type, ra, dec, magnitude FROM cat").fetchall()

    messier = {}
    for name, long_name, ident, _, ra, dec, mag in rows:
        if name.startswith("M "):
            messier[int(name[2:])] = (name, long_name, ident, ra, dec, mag)
    if 102 not in messier:
        for name, long_name, ident, _, ra, dec, mag in rows:
            if name == "NGC 5866" and "M 102" in (long_name or ""):
                messier[102] = (name, long_name, ident, ra, dec, mag)
    missing = [n for n in range(1, MESSIER_COUNT + 1) if n not in messier]
    if missing:
        sys.exit("make_messierdat: no row for M%s" % ", M".join(map(str, missing)))

    # NGC numbers that are Messier objects under another name.
    taken = set()
    for n, (name, long_name, ident, _, _, _) in messier.items():
        taken |= ngc_numbers(long_name) | ngc_numbers(name)
        if ident and ident.startswith("NGC"):
            taken.add(ident[3:].lstrip("0"))

    chosen = [("M%d" % n,) + messier[n][3:] for n in range(1, MESSIER_COUNT + 1)]
    ngc = []
    for name, _, _, typ, ra, dec, mag in rows:
        if not name.startswith("NGC ") or mag is None or typ in NOT_DEEP_SKY:
            continue
        number = name[4:].strip()
        if number in taken:
            continue
        ngc.append((mag, int("".join(c for c in number if c.isdigit())), number, ra, dec))
    ngc.sort()
    for mag, _, number, ra, dec in ngc[:TOTAL - MESSIER_COUNT]:
        chosen.append(("N" + number, ra, dec, mag))

    out = []
    names = set()
    for name, ra, dec, mag in chosen:
        if len(name) > NAME_MAX or name in names:
            sys.exit("make_messierdat: name %r too long or written twice" % name)
        names.add(name)
        out.append("%-5s %s %s %5.2f" % (name, ra_fields(ra), dec_fields(dec), mag))
    if len(out) != TOTAL:
        sys.exit("make_messierdat: %d objects, not %d" % (len(out), TOTAL))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
