#!/usr/bin/python3
"""Reference constellations from Skyfield for the constellation test.

    ref_constellation.py N SEED

prints N lines "ra_deg dec_deg abbr ra1875_h dec1875_deg": a position spread uniformly over
the sphere (J2000.0, degrees), the constellation Skyfield's own map gives it, and the B1875.0
position Skyfield looked it up at (true equator and equinox of B1875.0, hours and degrees).
Skyfield's map is bundled with the package and needs no download.
"""
import sys

import numpy as np
from skyfield.api import load_constellation_map, position_of_radec
from skyfield.timelib import Time, julian_date_of_besselian_epoch

n, seed = int(sys.argv[1]), int(sys.argv[2])
rng = np.random.default_rng(seed)
ra = rng.uniform(0.0, 360.0, n)
dec = np.degrees(np.arcsin(rng.uniform(-1.0, 1.0, n)))
where = position_of_radec(ra / 15.0, dec)
names = load_constellation_map()(where)
ra1875, dec1875, _ = where.radec(epoch=Time(None, julian_date_of_besselian_epoch(1875)))
for k in range(n):
    print(f"{ra[k]:.9f} {dec[k]:.9f} {names[k]} {ra1875.hours[k]:.9f} {dec1875.degrees[k]:.9f}")
