#!/usr/bin/env python3
"""Writes doc/examples/observations.icq, the README's worked example of `tavrolin fit`,
`tavrolin log` and `--observations`: made-up but realistic visual estimates of 2P/Encke
(autumn 2026, before its 2027 February perihelion) and of 12P/Pons-Brooks (2023-2024, across
its perihelion), by six invented observers, in the ICQ 80-column layout. The distances come
from `tavrolin ephem` on the shipped COMET.DAT; the magnitudes follow a law unlike the file's
(as the sky often does), with a scatter of 0.3 mag, a few outliers, limits and lines with coma
and tail only. Run from the top of the tree after a build:

    python3 tools/make_example_icq.py build/tavrolin > doc/examples/observations.icq
"""

import csv
import io
import math
import random
import subprocess
import sys

EXE = sys.argv[1] if len(sys.argv) > 1 else "build/tavrolin"
OBSERVERS = [("XXX01", "TK", 20.0, "L", 5, 40), ("YYY02", "AA", 10.0, "B", 0, 25),
             ("ZZZ03", "TK", 25.4, "L", 6, 60), ("QQQ04", "HS", 8.0, "R", 8, 30),
             ("WWW05", "TK", 30.0, "T", 10, 75), ("VVV06", "AA", 5.0, "B", 0, 10)]


def rows(desig, start, end, step):
    out = subprocess.run([EXE, "ephem", desig, "--from", start, "--to", end, "--step", step,
                          "--format", "csv", "--elements", "data/COMET.DAT"],
                         check=True, capture_output=True, text=True).stdout
    return list(csv.DictReader(io.StringIO(out)))


def icq(cols, t, method, q, mag, unc, obs, coma, dc, tail, pa):
    code, ref, ap, typ, f, pw = obs
    y, mo, d = t[0:4], t[5:7], t[8:10]
    hh, mm = int(t[11:13]), int(t[14:16])
    day = "%05.2f" % (int(d) + (hh * 60 + mm) / 1440.0)
    s = cols + "%s %s %s" % (y, mo, day) + "  " + method + q
    s += ("%4.1f" % mag if mag is not None else "    ") + (":" if unc else " ")
    s += ref if mag is not None else "  "
    s += "%5.1f" % ap + typ + ("%2d" % f if f else "  ") + "%4d" % pw + " "
    s += " " + ("%5.1f" % coma if coma else "     ") + ("%3s" % dc if dc else "   ")
    s += "  " + ("%4.2f" % tail if tail else "    ") + " " + ("%3d" % pa if pa else "   ")
    s += " ICQ XX " + code
    assert len(s) == 80, (len(s), s)
    return s


def comet(rng, desig, cols, start, end, step, h, n, outliers):
    lines = []
    for r in rows(desig, start, end, step):
        if rng.random() < 0.35:
            continue
        obs = OBSERVERS[rng.randrange(len(OBSERVERS))]
        rr, dd = float(r["r_au"]), float(r["delta_au"])
        m = h + 5 * math.log10(dd) + 2.5 * n * math.log10(rr)
        if m > 13.4:  # beyond a visual observer's reach (cut before the scatter, unbiased)
            continue
        m += rng.gauss(0, 0.3)
        if rng.random() < outliers:
            m += rng.choice([-1, 1]) * rng.uniform(1.0, 2.0)
        t = r["time_utc"]
        method = rng.choice("SSSSBBMI")
        coma = round(rng.uniform(2, 8), 1) if rng.random() < 0.7 else None
        dc = str(rng.randrange(2, 7)) if coma else None
        lines.append(icq(cols, t, method, " ", round(m, 1), rng.random() < 0.1, obs, coma, dc,
                         None, None))
        if rng.random() < 0.08:  # too faint for a small instrument: a limit
            lines.append(icq(cols, t, method, "[", round(m - 1.5, 1), False, OBSERVERS[5], None,
                             None, None, None))
        if rng.random() < 0.08:  # the tail on a line of its own
            lines.append(icq(cols, t, " ", " ", None, False, obs, None, None,
                             round(rng.uniform(0.1, 0.6), 2), rng.randrange(0, 360)))
    return lines


def main():
    rng = random.Random(24)
    lines = comet(rng, "2P", "  2        ", "2026-09-01T19:30", "2026-12-23T19:30", "2d",
                  11.0, 4.4, 0.06)
    lines += comet(rng, "12P", " 12        ", "2023-07-20T21:00", "2024-06-20T21:00", "4d",
                   5.2, 4.0, 0.06)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
