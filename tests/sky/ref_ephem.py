#!/usr/bin/python3
"""Reference positions and motions of a comet from PyEphem for the ephemeris test.

Reads from standard input: a first line "q e i node peri peri_jd_tt" (AU, degrees, the
elements referred to the ecliptic and equinox J2000.0, the perihelion as a TT Julian date),
then one TT Julian date a line.  Prints for each date one line

    ra_deg dec_deg delta_au r_au motion_arcsec_min motion_pa_deg

with PyEphem's astrometric geocentric place (a_ra, a_dec: light time included, no aberration,
equator and equinox J2000.0) and its rate on the sky from a symmetric difference of such places
H minutes either side (the first argument, default 1).

PyEphem takes its dates in UT and turns them into TT with its own Delta T (73.95 s for 2026,
where TT - UTC is 69.18 s); each date is therefore handed over as TT minus PyEphem's Delta T,
so both programs compute the same instant of TT.

With the first argument "sun-moon", it reads instead lines "jd_utc lat_deg lon_deg height_m
pressure_hpa temp_c" and prints for each "sun_alt_deg moon_alt_deg": the Sun's topocentric
altitude without refraction (PyEphem's apparent place with the pressure set to 0) and the
Moon's with refraction for the given air.
"""
import math
import sys

import ephem

DUBLIN = 2415020.0  # ephem.Date zero as a Julian date


def make_body(q, e, inc, node, peri, tp):
    if e < 1:
        b = ephem.EllipticalBody()
        b._a = q / (1 - e)
        b._M = 0.0
        b._epoch_M = ephem.Date(tp - DUBLIN)
    else:
        # An exact parabola goes in as a hyperbola of e = 1 + 1e-7: PyEphem's ParabolicBody
        # (4.1.4) puts such a comet some 15" away from where its own EllipticalBody and
        # HyperbolicBody put it at e = 1 -/+ 1e-7 (and these two agree within 0.01").
        if e == 1:
            e = 1 + 1e-7
        b = ephem.HyperbolicBody()
        b._q = q
        b._epoch_p = ephem.Date(tp - DUBLIN)
    if e != 1:
        b._e = e
    b._inc, b._Om, b._om = inc, node, peri
    b._epoch = ephem.Date("2000/1/1.5")
    return b


def place(b, jd_tt):
    ut = jd_tt - DUBLIN
    for _ in range(3):
        ut = jd_tt - DUBLIN - ephem.delta_t(ephem.Date(ut)) / 86400.0
    b.compute(ephem.Date(ut))
    return float(b.a_ra), float(b.a_dec), b.earth_distance, b.sun_distance


def unit(ra, dec):
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def sun_moon():
    for line in sys.stdin:
        w = [float(x) for x in line.split()]
        if not w:
            continue
        jd, lat, lon, height, p, tc = w
        o = ephem.Observer()
        o.lat, o.lon, o.elevation = math.radians(lat), math.radians(lon), height
        o.date = ephem.Date(jd - DUBLIN)
        o.temp = tc
        o.pressure = 0
        sun = ephem.Sun(o)
        o.pressure = p
        moon = ephem.Moon(o)
        print(f"{math.degrees(sun.alt):.6f} {math.degrees(moon.alt):.6f}")


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "sun-moon":
        sun_moon()
        return
    h = float(sys.argv[1]) if len(sys.argv) > 1 else 1.0
    lines = sys.stdin.read().split("\n")
    q, e, inc, node, peri, tp = (float(w) for w in lines[0].split())
    b = make_body(q, e, inc, node, peri, tp)
    for line in lines[1:]:
        if not line.strip():
            continue
        jd = float(line)
        ra, dec, delta, r = place(b, jd)
        ra1, dec1, _, _ = place(b, jd - h / 1440)
        ra2, dec2, _, _ = place(b, jd + h / 1440)
        u1, u2 = unit(ra1, dec1), unit(ra2, dec2)
        d = [u2[i] - u1[i] for i in range(3)]
        north = (-math.sin(dec) * math.cos(ra), -math.sin(dec) * math.sin(ra), math.cos(dec))
        east = (-math.sin(ra), math.cos(ra), 0.0)
        vn = sum(d[i] * north[i] for i in range(3)) / (2 * h)
        ve = sum(d[i] * east[i] for i in range(3)) / (2 * h)
        rate = math.hypot(vn, ve) * 180 / math.pi * 3600
        pa = math.degrees(math.atan2(ve, vn)) % 360
        print(f"{math.degrees(ra):.10f} {math.degrees(dec):.10f} {delta:.10f} {r:.10f} "
              f"{rate:.8f} {pa:.6f}")


if __name__ == "__main__":
    main()
