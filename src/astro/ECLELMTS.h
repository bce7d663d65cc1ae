// Reduction of the angular elements of an orbit (argument of perihelion w, longitude of the
// node Omega, inclination i) from one ecliptic and equinox to another (Meeus, Astronomical
// Algorithms, 2nd ed. 1998, ch. 24). Each routine reads and replaces ARGPERI, NODE and INCL
// of the record (radians) and touches nothing else; the orbit constants of the record
// (CALCORBITCON, OBJPOS.h) must be computed anew afterwards. All are pure.
#pragma once

#include "RECORDS.h"

// Rigorous reduction from the ecliptic and equinox of T0 to those of T1.
//   T0  starting epoch, Julian centuries from J2000.0
//   T1  final epoch, Julian centuries from J2000.0
//   el  ARGPERI, NODE, INCL read and replaced
// Notes:
// 1. The precession of the ecliptic is that of the IAU 1976 system (Lieske et al. 1977,
//    Astron. Astrophys. 58, 1): the inclination eta of the final ecliptic on the first, the
//    longitude Pi of its node and the general precession p, as polynomials in T0 and T1 - T0
//    (coefficients in arcseconds).
// 2. NODE comes back in [0, 2 pi); ARGPERI is not reduced. INCL is in [0, pi].
void REDUCEECLELEMENTS(double T0, double T1, ORBITELREC *el);

// Reduction from the ecliptic and equinox B1950.0 to J2000.0 with the precession quantities
// for that interval held fixed (sin eta = 0.0001139788, Pi = 174.298782 deg,
// Pi + p = 174.997194 deg; Meeus ch. 24).
//   el  ARGPERI, NODE, INCL read and replaced
// Note: ARGPERI comes back in [0, 2 pi); NODE is not reduced (about -0.0873 to 6.1959 rad).
void QUICKREDUCEECLELEMENTS(ORBITELREC *el);

// Reduction from the FK4 system at B1950.0 to the FK5 system at J2000.0, with the fixed
// rotation of Meeus ch. 24 (L = 4.50001688 deg, L1 = 5.19856209 deg, J = 0.00651966 deg,
// the last as its sine and cosine).
//   el  ARGPERI, NODE, INCL read and replaced
// Note: ARGPERI comes back in [0, 2 pi); NODE is reduced to [0, 2 pi) only for a retrograde
// orbit (for a direct one it lies between about -3.2201 and 3.0631 rad).
void FK4FK5REDUCEECLELEMENTS(ORBITELREC *el);
