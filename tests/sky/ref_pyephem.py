#!/usr/bin/python3
"""Reference altitudes and azimuths of comets from PyEphem, for the observer test.

Reads lines from standard input, each

    jd_utc lat_deg lon_deg height_m pressure_hpa temp_c  peri_jd e q incl node argperi

(the elements referred to the ecliptic and equinox J2000.0, angles in degrees, the perihelion
time a Julian date) and prints for each a line "alt_deg az_deg": the comet's apparent
topocentric altitude (refraction included when the pressure is positive) and azimuth from
north through east, as PyEphem computes them on its own: its own Earth, Delta T, precession,
nutation, aberration, parallax and refraction.

    ref_pyephem.py night

reads lines "jd_start jd_end min_alt lat lon height pressure temp  peri_jd e q incl node argperi"
and prints for each "up_from up_to best_jd best_alt" (Julian dates, degrees): the comet's
altitude sampled every minute from jd_start to jd_end, the longest stretch at least min_alt up
(its ends interpolated between the minutes) and the highest point (a parabola through the best
minute and its neighbours); "none" when it never reaches min_alt.

    ref_pyephem.py moon

reads lines as the default mode and prints "illum sep_deg moon_alt_deg": the Moon's
illuminated fraction seen from the site, its separation from the comet as both are seen from
the site (topocentric apparent places), and its apparent altitude. PyEphem's own moon_phase is
geocentric; the fraction from the site follows from the topocentric elongation psi of the Moon
from the Sun: the phase angle is pi - psi - (Moon's distance / Sun's) sin psi.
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
    elif e == 1:
        b = ephem.ParabolicBody()
        b._q = q
        b._epoch_p = ephem.Date(peri_jd - DJD0)
    else:
        b = ephem.HyperbolicBody()
        b._q = q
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


def night(w):
    a, b, min_alt = w[:3]
    o = observer(*w[3:8])
    c = body(*w[8:14])
    n = int(round((b - a) * 1440))
    t = [a + (b - a) * k / n for k in range(n + 1)]
    alt = []
    for jd in t:
        o.date = ephem.Date(jd - DJD0)
        c.compute(o)
        alt.append(math.degrees(c.alt))
    best = max(range(n + 1), key=lambda k: alt[k])
    if alt[best] < min_alt:
        return "none"
    best_t, best_alt = t[best], alt[best]
    if 0 < best < n:
        y0, y1, y2 = alt[best - 1], alt[best], alt[best + 1]
        d = y0 - 2 * y1 + y2
        if d < 0:
            x = 0.5 * (y0 - y2) / d
            best_t += x * (t[1] - t[0])
            best_alt = y1 - 0.25 * (y0 - y2) * x
    stretches, start = [], None
    for k in range(n + 1):
        up = alt[k] >= min_alt
        if up and start is None:
            start = t[0] if k == 0 else t[k - 1] + (t[k] - t[k - 1]) * (
                (min_alt - alt[k - 1]) / (alt[k] - alt[k - 1]))
        if start is not None and (k == n or alt[k + 1] < min_alt):
            end = t[n] if k == n else t[k] + (t[k + 1] - t[k]) * (
                (min_alt - alt[k]) / (alt[k + 1] - alt[k]))
            stretches.append((end - start, start, end))
            start = None
    _, s, e = max(stretches)
    return "%.8f %.8f %.8f %.6f" % (s, e, best_t, best_alt)


for line in sys.stdin:
    w = [float(x) for x in line.split()]
    if not w:
        continue
    if sys.argv[1:] == ["moon"]:
        o = observer(*w[1:6])
        o.date = ephem.Date(w[0] - DJD0)
        c, m, sun = body(*w[6:12]), ephem.Moon(), ephem.Sun()
        c.compute(o)
        m.compute(o)
        sun.compute(o)
        psi = float(ephem.separation(m, sun))
        i = math.pi - psi - m.earth_distance / sun.earth_distance * math.sin(psi)
        print("%.6f %.6f %.6f" % ((1 + math.cos(i)) / 2,
                                  math.degrees(ephem.separation(c, m)), math.degrees(m.alt)))
        continue
    if sys.argv[1:] == ["night"]:
        print(night(w))
        continue
    jd, lat, lon, h, p, tc = w[:6]
    o = observer(lat, lon, h, p, tc)
    o.date = ephem.Date(jd - DJD0)
    b = body(*w[6:12])
    b.compute(o)
    print("%.6f %.6f" % (math.degrees(b.alt), math.degrees(b.az)))
