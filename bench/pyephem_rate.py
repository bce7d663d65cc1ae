#!/usr/bin/python3
"""PyEphem computing the big run's positions, for the side-by-side figure of make bench.

    pyephem_rate.py COMET.DAT START_JD DATES STRIDE

Reads the element file the big run reads (a heading, then ten words a comet: designation,
name, perihelion YYYY.MMDDdd, e, q, i, node, peri, H, n) and computes with PyEphem the
geocentric astrometric R.A. and Dec, the distances from the Sun and the Earth, for every
comet at every STRIDE-th of the DATES daily dates from START_JD (0h). Prints one line:

    positions SECONDS

the number of positions computed and the time PyEphem took for them (reading the file and
making the bodies not included), so the caller can scale to the whole run.
"""
import math
import sys
import time

import ephem

DJD0 = 2415020.0  # PyEphem's dates count days from 1899 December 31 12h


def calendar_jd(y, m, d):
    # Gregorian calendar date (day with fraction) to Julian date, as the run converts it.
    if m <= 2:
        y, m = y - 1, m + 12
    a = y // 100
    b = 2 - a + a // 4
    return math.floor(365.25 * (y + 4716)) + math.floor(30.6001 * (m + 1)) + d + b - 1524.5


def body(peri_jd, e, q, incl, node, argperi):
    if e < 1:
        b = ephem.EllipticalBody()
        b._a, b._e, b._M = q / (1 - e), e, 0.0
        b._epoch_M = ephem.Date(peri_jd - DJD0)
    elif e == 1:
        b = ephem.ParabolicBody()
        b._q = q
        b._epoch_p = ephem.Date(peri_jd - DJD0)
    else:
        b = ephem.HyperbolicBody()
        b._q, b._e = q, e
        b._epoch_p = ephem.Date(peri_jd - DJD0)
    b._inc, b._Om, b._om = incl, node, argperi
    b._epoch = ephem.Date("2000/1/1 12:00")
    return b


def main():
    path, start_jd, dates, stride = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), \
        int(sys.argv[4])
    bodies = []
    with open(path) as f:
        words = f.read().split("\n", 1)[1].split()
    for k in range(0, len(words) - 9, 10):
        w = words[k:k + 10]
        p = w[2]
        y, rest = p.split(".")
        peri = calendar_jd(int(y), int(rest[:2]), float(rest[2:4] + "." + rest[4:]))
        e, q, i, node, peri_arg = (float(x) for x in w[3:8])
        bodies.append(body(peri, e, q, i, node, peri_arg))
    when = [ephem.Date(start_jd + d - DJD0) for d in range(0, dates, stride)]
    t0 = time.perf_counter()
    n = 0
    for b in bodies:
        for d in when:
            b.compute(d, epoch=ephem.J2000)
            _ = (b.a_ra, b.a_dec, b.sun_distance, b.earth_distance)
            n += 1
    print(n, "%.6f" % (time.perf_counter() - t0))


if __name__ == "__main__":
    main()
