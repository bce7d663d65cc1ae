#!/usr/bin/env python3
"""Writes an ICQ file of 2,000 made-up visual estimates of 12P/Pons-Brooks (2023 July to 2024
July, 0.3 mag scatter, 5 % outliers, twelve observers) for the fit benchmark (bench/fit.sh).
The distances come from `tavrolin ephem` on the shipped COMET.DAT:

    python3 bench/make_bigicq.py build-bench/tavrolin data/COMET.DAT > big.icq
"""

import csv
import io
import math
import random
import subprocess
import sys


def main():
    exe, elements = sys.argv[1], sys.argv[2]
    out = subprocess.run([exe, "ephem", "12P", "--from", "2023-07-01T20:00", "--to",
                          "2024-06-30T20:00", "--step", "262m", "--format", "csv", "--elements",
                          elements], check=True, capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))[:2000]
    rng = random.Random(2000)
    lines = []
    for k, r in enumerate(rows):
        rr, dd = float(r["r_au"]), float(r["delta_au"])
        m = 5.2 + 5 * math.log10(dd) + 10 * math.log10(rr) + rng.gauss(0, 0.3)
        if rng.random() < 0.05:
            m += rng.choice([-1, 1]) * rng.uniform(1, 2)
        t = r["time_utc"]
        day = int(t[8:10]) + (int(t[11:13]) * 60 + int(t[14:16])) / 1440.0
        s = " 12        %s %s %05.2f  %s %4.1f TK 20.0L 5  40" % (t[0:4], t[5:7], day,
                                                               "SBMI"[k % 4], m)
        s = s.ljust(75) + "OB%03d" % (k % 12)
        lines.append(s)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
