#!/usr/bin/env python3
"""Writes tests/fixtures/cometels/readme-CometEls.txt, the stand-in for the MPC's
CometEls.txt when tests/tools/test_readme.sh runs the README's commands without a network.

The lines are real: the Minor Planet Center's orbits of the comets of data/COMET.DAT as
Debian's kstars-data installs them (see make_cometels_fixture.py, whose line layout this
uses), and those that pass the README's `cometels2dat --max-q 3 --max-h 12 --since
2026.0101`, so that each example has comets to work on. Run from the top of the tree:

    python3 tools/make_readme_cometels.py > tests/fixtures/cometels/readme-CometEls.txt
"""

import gzip
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cometels_fixture import SOURCE, line  # noqa: E402


def main():
    comets = json.load(gzip.open(SOURCE))
    shipped = set()
    with open("data/COMET.DAT") as f:
        next(f)
        for record in f:
            if record.strip():
                shipped.add(record.split()[0])
    out = []
    for c in comets:
        name = c["Designation_and_name"]
        desig = name.split(" (")[0].split("/")
        packed = desig[0] if len(desig) == 2 and desig[0][-1] in "PDI" and desig[0][0].isdigit() \
            else "".join(name.split(" (")[0].replace("/", "").split())
        passes = (c["Year_of_perihelion"] >= 2026 and c["Perihelion_dist"] < 3
                  and c.get("H", 99) < 12 and "Epoch_year" in c)
        if packed in shipped or passes:
            out.append(line(c))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
