#!/usr/bin/env python3
"""Writes tests/fixtures/icq/mpc_designations.txt: the COMET.DAT designation of every comet of
the Minor Planet Center's list as Debian's kstars-data ships it
(/usr/share/kstars/cometels.json.gz), one a line, with the MPC's own designation after a tab.
The ICQ tests map each to the observation layout's columns 1-11 and back. Run from the top of
the tree:

    python3 tools/make_icq_designations.py > tests/fixtures/icq/mpc_designations.txt
"""

import gzip
import json

import make_cometdat
from cometdesig import comet_dat_designation


def main():
    with gzip.open(make_cometdat.SOURCE, "rt", encoding="utf-8") as f:
        comets = json.load(f)
    for rec in comets:
        full, _ = make_cometdat.split_designation(rec["Designation_and_name"])
        print("%s\t%s" % (comet_dat_designation(full), full))


if __name__ == "__main__":
    main()
