#!/usr/bin/python3
"""Reference moonrises, moonsets and moonless stretches from PyEphem, for the Moon's tests.

    ref_moon.py events

reads lines "lat lon height pressure temp jd_start jd_end" and prints for each one line: the
Moon's rises and sets between the two Julian dates (UTC) as PyEphem finds them on its own (its
own Moon, upper limb, horizon 0, refraction from the pressure and temperature), as words "R:jd"
and "S:jd" in time order, or "-" when there is none.

    ref_moon.py scan

reads lines "lat lon height pressure temp jd_start jd_end" and prints for each "start end" of
the longest stretch between the two dates with the Moon's upper limb below the horizon, from a
scan every minute (PyEphem's apparent topocentric altitude of the centre, its own refraction
for the pressure and temperature, plus its radius; the crossings interpolated between the
minutes), or "none".
"""
import math
import sys

import ephem

DJD0 = 2415020.0  # PyEphem's dates count days from 1899 December 31 12h


def observer(lat, lon, h, p, tc):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = math.radians(lat), math.radians(lon), h
    o.pressure, o.temp = p, tc
    o.horizon = "0"
    return o


def events(w):
    o = observer(*w[:5])
    a, b = w[5], w[6]
    m = ephem.Moon()
    out = []
    for kind, fn in (("R", o.next_rising), ("S", o.next_setting)):
        t = a
        while True:
            try:
                jd = float(fn(m, start=ephem.Date(t - DJD0))) + DJD0
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                break
            if jd >= b:
                break
            out.append((jd, kind))
            t = jd + 1.0 / 1440
    out.sort()
    return " ".join("%s:%.7f" % (k, jd) for jd, k in out) or "-"


def scan(w):
    lat, lon, h, p, tc, a, b = w
    o = observer(lat, lon, h, p, tc)
    m = ephem.Moon()
    n = max(1, int(math.ceil((b - a) * 1440)))
    t = [a + (b - a) * k / n for k in range(n + 1)]
    v = []
    for jd in t:
        o.date = ephem.Date(jd - DJD0)
        m.compute(o)
        v.append(math.degrees(m.alt) + math.degrees(m.radius))
    best, start = None, None
    for k in range(n + 1):
        down = v[k] <= 0
        if down and start is None:
            start = t[0] if k == 0 else t[k - 1] + (t[k] - t[k - 1]) * v[k - 1] / (v[k - 1] - v[k])
        if start is not None and (k == n or v[k + 1] > 0):
            end = t[n] if k == n else t[k] + (t[k + 1] - t[k]) * v[k] / (v[k] - v[k + 1])
            if best is None or end - start > best[1] - best[0]:
                best = (start, end)
            start = None
    return "none" if best is None else "%.7f %.7f" % best


for line in sys.stdin:
    w = [float(x) for x in line.split()]
    if not w:
        continue
    print(events(w) if sys.argv[1:] == ["events"] else scan(w))
