#!/usr/bin/python3
"""A comet's up window above a horizon, from PyEphem scanned every minute, for the horizon test.

    ref_horizon.py MASK_FILE

MASK_FILE holds lines "azimuth altitude" (degrees, blank or comma between). Reads lines
"jd_start jd_end min_alt lat lon height pressure temp  peri_jd e q incl node argperi" and
prints for each "up_from up_to best_jd" (Julian dates): PyEphem's apparent altitude and
azimuth of the comet every minute; up where the altitude is at least min_alt and above the
horizon at the azimuth (the horizon's altitude interpolated linearly between its points,
wrapping at 360); the longest such stretch, its ends interpolated between the minutes, and
the minute of the highest altitude within it; "none" when it is never up.
"""
import math
import sys

import ephem

DJD0 = 2415020.0  # PyEphem's dates count days from 1899 December 31 12h


def body(peri_jd, e, q, incl, node, argperi):
    if e < 1:
        b = ephem.EllipticalBody()
        b._a = q / (1 - e)
        b._e = e
        b._M = 0.0
        b._epoch_M = ephem.Date(peri_jd - DJD0)
    else:
        b = ephem.HyperbolicBody() if e > 1 else ephem.ParabolicBody()
        b._q = q
        if e > 1:
            b._e = e
        b._epoch_p = ephem.Date(peri_jd - DJD0)
    b._inc, b._Om, b._om = incl, node, argperi
    b._epoch = ephem.Date("2000/1/1 12:00")
    return b


def observer(lat, lon, h, p, tc):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = math.radians(lat), math.radians(lon), h
    o.pressure, o.temp = p, tc
    return o

pts = []
for line in open(sys.argv[1]):
    w = line.split("#")[0].replace(",", " ").split()
    if w:
        pts.append((float(w[0]), float(w[1])))
pts.sort(key=lambda p: p[0])


def horizon(az):
    ext = [(pts[-1][0] - 360, pts[-1][1])] + pts + [(pts[0][0] + 360, pts[0][1])]
    for (a0, h0), (a1, h1) in zip(ext, ext[1:]):
        if a0 <= az <= a1 and a1 > a0:
            return h0 + (h1 - h0) * (az - a0) / (a1 - a0)
    return pts[0][1]


for line in sys.stdin:
    w = [float(x) for x in line.split()]
    if not w:
        continue
    a, b, min_alt = w[:3]
    o = observer(*w[3:8])
    c = body(*w[8:14])
    n = int(round((b - a) * 1440))
    t = [a + (b - a) * k / n for k in range(n + 1)]
    m, alt = [], []
    for jd in t:
        o.date = ephem.Date(jd - DJD0)
        c.compute(o)
        h, z = math.degrees(c.alt), math.degrees(c.az)
        alt.append(h)
        m.append(h - max(min_alt, horizon(z)))
    best, start = None, None
    for k in range(n + 1):
        if m[k] > 0 and start is None:
            start = t[0] if k == 0 else t[k - 1] + (t[k] - t[k - 1]) * (-m[k - 1]) / (m[k] - m[k - 1])
            k0 = k
        if start is not None and (k == n or m[k + 1] <= 0):
            end = t[n] if k == n else t[k] + (t[k + 1] - t[k]) * m[k] / (m[k] - m[k + 1])
            if best is None or end - start > best[1] - best[0]:
                top = max(range(k0, k + 1), key=lambda j: alt[j])
                best = (start, end, t[top])
            start = None
    print("none" if best is None else "%.8f %.8f %.8f" % best)
