#!/usr/bin/python3
"""Reference altitudes and azimuths of comets from PyEphem, for the observer test.

Reads lines from standard input, each

    jd_utc lat_deg lon_deg height_m pressure_hpa temp_c  peri_jd e q incl node argperi

(the elements referred to the ecliptic and equinox J2000.0, angles in degrees, the perihelion
time a Julian date) and prints for each a line "alt_deg az_deg": the comet's apparent
topocentric altitude (refraction included when the pressure is positive) and azimuth from
north through east, as PyEphem computes them on its own: its own Earth, Delta T, precession,
nutation, aberration, parallax and refraction.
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


for line in sys.stdin:
    w = [float(x) for x in line.split()]
    if not w:
        continue
    jd, lat, lon, h, p, tc = w[:6]
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = math.radians(lat), math.radians(lon), h
    o.pressure, o.temp = p, tc
    o.date = ephem.Date(jd - DJD0)
    b = body(*w[6:12])
    b.compute(o)
    print("%.6f %.6f" % (math.degrees(b.alt), math.degrees(b.az)))
