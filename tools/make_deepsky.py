#!/usr/bin/env python3
"""Makes data/DEEPSKY.DAT, the finder charts' deep-sky objects with their types and sizes.

The source is OpenNGC by Mattia Verga (CC-BY-SA-4.0), release v20210306, as Debian's
kstars-data package installs it: /usr/share/kstars/OpenNGC.kscat, an SQLite file whose
table `cat` holds for each object its KStars type number, R.A. and Dec (J2000.0, degrees),
magnitude, name, other identifiers, major and minor axes (arcminutes) and position angle
(degrees, north through east).  The file goes to standard output:

    python3 tools/make_deepsky.py > data/DEEPSKY.DAT

Selection: every Messier object (M102 as NGC 5866, as for MESSIER.DAT), and every NGC and
IC object of a deep-sky type with a magnitude of 12.0 or brighter, leaving out the NGC
numbers that a Messier row names as one of its identities.

Layout, one object a line, fields separated by one blank, the name last (it holds a blank):
  type ra dec mag major minor pa name
  type   G galaxy, O open cluster, C globular cluster, P planetary nebula, N diffuse
         nebula, R supernova remnant, X other (a Messier object of another kind)
  ra dec degrees with four decimals; mag two decimals, 99.00 when OpenNGC has none;
  major minor arcminutes with one decimal, 0.0 when unknown; pa whole degrees, -1 unknown
  name   'M 31', 'NGC 869', 'IC 4715', then '|' and the common name when OpenNGC gives one
         ('M 31|Andromeda Galaxy')
Objects are ordered by magnitude (ties by name).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_messierdat import SOURCE, ngc_numbers  # noqa: E402  (the same OpenNGC file)

TYPES = {3: "O", 4: "C", 5: "N", 6: "P", 7: "R", 8: "G"}
# Identifiers of other catalogues in OpenNGC's list of names, which are not common names.
CATALOGUES = {"PGC", "UGC", "NGC", "IC", "M", "MCG", "ESO", "Mel", "Cr", "Collinder", "Melotte"}
GREEK = {"alp": "α", "bet": "β", "gam": "γ", "del": "δ", "eps": "ε", "zet": "ζ", "eta": "η",
         "tet": "θ", "the": "θ", "iot": "ι", "kap": "κ", "lam": "λ", "mu": "μ", "nu": "ν",
         "xi": "ξ", "omi": "ο", "pi": "π", "rho": "ρ", "sig": "σ", "tau": "τ", "ups": "υ",
         "phi": "φ", "chi": "χ", "psi": "ψ", "ome": "ω"}


def common_name(long_name):
    """The first of OpenNGC's other names that is no catalogue number ("Andromeda Galaxy"),
    a Bayer letter in it as the Greek letter ("omi Vel Cluster" -> "ο Vel Cluster"); ""
    for none."""
    for part in (long_name or "").split(", "):
        words = part.split()
        if not words or words[0] in CATALOGUES:
            continue
        if words[0] in GREEK:
            words[0] = GREEK[words[0]]
        return " ".join(words)
    return ""
LIMIT = 12.0


def main():
    db = sqlite3.connect("file:%s?mode=ro" % SOURCE, uri=True)
    rows = db.execute("SELECT name, long_name, catalog_identifier, type, ra, dec, magnitude, "
                      "major_axis, minor_axis, position_angle FROM cat").fetchall()
    messier = {}
    for r in rows:
        if r[0].startswith("M "):
            messier[int(r[0][2:])] = r
    if 102 not in messier:
        for r in rows:
            if r[0] == "NGC 5866" and "M 102" in (r[1] or ""):
                messier[102] = ("M 102",) + tuple(r[1:])
    if len(messier) != 110:
        sys.exit("make_deepsky: %d Messier objects, not 110" % len(messier))
    taken = {"5866"}
    for r in messier.values():
        taken |= ngc_numbers(r[1])
        if r[2] and r[2].startswith("NGC"):
            taken.add(r[2][3:].lstrip("0"))
    chosen = list(messier.values())
    for r in rows:
        name, typ, mag = r[0], r[3], r[6]
        if not (name.startswith("NGC ") or name.startswith("IC ")):
            continue
        if typ not in TYPES or mag is None or mag > LIMIT:
            continue
        if name.startswith("NGC ") and name[4:].strip() in taken:
            continue
        chosen.append(r)
    out = []
    for name, long_name, _, typ, ra, dec, mag, major, minor, pa in chosen:
        common = common_name(long_name)
        out.append((99.0 if mag is None else mag, name,
                    "%s %.4f %.4f %.2f %.1f %.1f %d %s%s" % (
                        TYPES.get(typ, "X"), ra % 360.0, dec, 99.0 if mag is None else mag,
                        major or 0.0, minor or 0.0, -1 if pa is None else int(round(pa)) % 180,
                        name, "|" + common if common else "")))
    out.sort()
    # The end mark counts the records, so that a file cut at a line end is refused.
    lines = [o[2] for o in out] + ["END %d" % len(out)]
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
