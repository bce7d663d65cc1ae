#!/usr/bin/env python3
"""Writes a COMET.DAT with every comet of the Minor Planet Center's list, for the speed bench.

The source is the one data/COMET.DAT is made from (kstars-data's
/usr/share/kstars/cometels.json.gz, about 950 comets); the fields are parsed and written as
tools/make_cometdat.py does, so the records read exactly like the shipped ones:

    python3 bench/make_bigcomet.py > build-bench/bigrun/COMET.DAT
    python3 bench/make_bigcomet.py 4 > build-bench/bigrun4/COMET.DAT   # the list 4 times

An optional count repeats the list that many times (the repeats are the same records, so the
run's cost grows with the count alone).

Designations follow the rule of cometels2dat (tools/cometdesig.py) except one case: a
readable designation longer than the program's 9 characters (P/2011 FR143 -> P2011FR143) is
written as its orbit type and the MPC's packed provisional designation (PK11F43R, where
cometels2dat writes P11FR143). The report's checksum (bench/expected.sha256) was recorded
with these words, and the bench must keep producing the same bytes; the words are unique and
8 characters long. Names are cut to 35 characters. The order is the source's.
The file is generated into the build folder and is not kept in the repository.
"""

import gzip
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import make_cometdat  # noqa: E402  (SOURCE, split_designation, NAME_MAX)
from cometdesig import DESIG_MAX, comet_dat_designation  # noqa: E402

# The heading the file has always had (the classic run skips it; it names no epoch).
HEADING = "Desig Name PeriDate(YYYY.MMDDdd) e q(AU) i Node Peri(deg,J2000) H n(2.5n log r)"


def date_field(rec):
    """YYYY.MMDDdddd from the year, month and day (with fraction, as text) of perihelion."""
    day = str(rec["Day_of_perihelion"])
    whole, _, frac = day.partition(".")
    return "%04d.%02d%02d%s" % (int(rec["Year_of_perihelion"]), int(rec["Month_of_perihelion"]),
                                int(whole), frac)


def main():
    with gzip.open(make_cometdat.SOURCE, "rt", encoding="utf-8") as f:
        comets = json.load(f, parse_float=str)

    out = [HEADING]
    seen = set()
    for rec in comets:
        full, name = make_cometdat.split_designation(rec["Designation_and_name"])
        desig = comet_dat_designation(full)
        if len(full.replace("/", "").replace(" ", "")) > DESIG_MAX:
            desig = rec["Orbit_type"] + rec["Provisional_packed_desig"]  # the recorded words
        word = (name or desig).replace(" ", "_")[:make_cometdat.NAME_MAX]
        if len(desig) > DESIG_MAX or "/" in desig[:2] or desig in seen:
            sys.exit("make_bigcomet: no usable designation for %r" % rec["Designation_and_name"])
        seen.add(desig)
        h, g = rec.get("H"), rec.get("G")
        if h in (None, "") or g in (None, ""):
            h, g = "10.0", "4.0"
        fields = [date_field(rec)] + [
            str(rec[k]) for k in ("e", "Perihelion_dist", "i", "Node", "Peri")]
        out.append("%-9s %-24s %-14s %-9s %-9s %8s %8s %8s %5s %4s" %
                   (desig, word, fields[0], fields[1], fields[2], fields[3], fields[4],
                    fields[5], str(h), str(g)))
    copies = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    sys.stdout.write("\n".join([out[0]] + out[1:] * copies) + "\n")


if __name__ == "__main__":
    main()
