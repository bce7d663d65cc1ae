#!/usr/bin/env python3
"""Writes tests/fixtures/cometels/CometEls.txt, the test input of cometels2dat.

The elements are real: the Minor Planet Center's comet orbits as Debian's kstars-data
package installs them (/usr/share/kstars/cometels.json.gz, one JSON object a comet with the
fields of the MPC's one-line layout). This tool writes the chosen comets back in that
fixed-column layout, and then derives the bad lines the converter must reject from real
lines by one edit each (marked below). Run from the top of the tree:

    python3 tools/make_cometels_fixture.py > tests/fixtures/cometels/CometEls.txt

With --all it writes every comet of the list instead, unedited, in the list's order (the
input of the tests of import's epochs and of export's round trips):

    python3 tools/make_cometels_fixture.py --all > tests/fixtures/cometels/CometEls-all.txt
"""

import gzip
import json
import sys

SOURCE = "/usr/share/kstars/cometels.json.gz"


def packed(c):
    """Columns 1-12: number, orbit type, packed provisional designation (or fragment)."""
    num = "%04d" % c["Comet_num"] if "Comet_num" in c else "    "
    prov = c.get("Provisional_packed_desig", "")
    return num + c["Orbit_type"] + prov.rjust(7)


def line(c, blank_hg=False):
    """One comet in the MPC's fixed columns (1-based): 15-18 year, 20-21 month,
    23-29 day, 31-39 q, 42-49 e, 52-59 peri, 62-69 node, 72-79 i, 82-89 epoch,
    92-95 H, 97-100 G, 103-158 designation and name, 160-168 reference."""
    s = packed(c) + "  "
    s += "%04d %02d %7.4f " % (c["Year_of_perihelion"], c["Month_of_perihelion"],
                              c["Day_of_perihelion"])
    s += "%9.6f  %8.6f  %8.4f  %8.4f  %8.4f  " % (c["Perihelion_dist"], c["e"], c["Peri"],
                                                 c["Node"], c["i"])
    if "Epoch_year" in c:
        s += "%04d%02d%02d  " % (c["Epoch_year"], c["Epoch_month"], c["Epoch_day"])
    else:
        s += " " * 10
    if blank_hg:
        s += " " * 11
    else:
        s += "%4.1f %4.1f  " % (c["H"], c["G"])
    assert len(s) == 102, (len(s), s)
    s += "%-56s %s" % (c["Designation_and_name"], c["Ref"])
    return s.rstrip()


def main():
    if sys.argv[1:] == ["--all"]:
        sys.stdout.write("".join(line(c) + "\n" for c in json.load(gzip.open(SOURCE))))
        return
    comets = {c["Designation_and_name"]: c for c in json.load(gzip.open(SOURCE))}
    out = []
    for name in ["1P/Halley", "2P/Encke", "73P/Schwassmann-Wachmann",
                 "73P-T/Schwassmann-Wachmann", "73P-BU/Schwassmann-Wachmann",
                 "C/1995 O1 (Hale-Bopp)",                    # H negative
                 "C/2014 UN271 (Bernardinelli-Bernstein)",   # long designation, e > 1
                 "C/2018 F3 (Johnson)",                      # e = 1 exactly, no epoch
                 "P/2004 V3 (Siding Spring)",                # blank inside the name
                 "P/2013 EW90",                              # no name
                 "C/2018 F4-A"]:                             # fragment, no name
        out.append(line(comets[name]))
    out.append(line(comets["P/1996 R2 (Lagerkvist)"], blank_hg=True))  # edit: H, G blanked
    out.append(line(comets["P/1998 VS24 (LINEAR)"])[:60].rstrip())      # edit: cut at col 60
    bad = line(comets["P/1999 RO28 (LONEOS)"])                         # edit: e garbled
    out.append(bad[:44] + "x" + bad[45:])
    bad = line(comets["P/2000 R2 (LINEAR)"])                           # edit: q = 0
    out.append(bad[:30] + " 0.000000" + bad[39:])
    bad = line(comets["P/2001 H5 (NEAT)"])                             # edit: e negative
    out.append(bad[:41] + "-.598201" + bad[49:])
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
