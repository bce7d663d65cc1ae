#!/usr/bin/env python3
"""The COMET.DAT designation of a comet: the Python twin of comet_dat_designation in
src/io/include/MPCLINE.h, for the data scripts (tools/make_cometdat.py,
bench/make_bigcomet.py). tests/test_cometels2dat.cpp checks that both give the same words.

    python3 tools/cometdesig.py "C/2014 UN271" 1P ...   # one word a line: C14UN271, 1P

The rule: the MPC's designation without '/' and blanks (1P/Halley -> 1P, 73P-B -> 73P-B,
C/1995 O1 -> C1995O1); a provisional designation still longer than 9 characters loses the
century digits of its year (C/2014 UN271 -> C14UN271); what is longer even then is cut to 9.
"""

import sys

DESIG_MAX = 9


def comet_dat_designation(mpc_desig):
    """The one-word designation of COMET.DAT, at most DESIG_MAX characters."""
    s = "".join(c for c in mpc_desig if c not in "/ \t")
    provisional = (len(s) >= 5 and "A" <= s[0] <= "Z" and all("0" <= c <= "9" for c in s[1:5]))
    if len(s) > DESIG_MAX and provisional:
        s = s[0] + s[3:]
    return s[:DESIG_MAX]


if __name__ == "__main__":
    for arg in sys.argv[1:]:
        print(comet_dat_designation(arg))
