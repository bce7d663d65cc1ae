// Orbit constants and heliocentric rectangular position of a body moving on its conic
// (Meeus, Astronomical Algorithms, 2nd ed. 1998, ch. 33). Both routines are pure.
#pragma once

#include "RECORDS.h"

// Orientation constants of an orbit for the equatorial frame of an obliquity.
//   el   NODE and INCL are read (radians, referred to the ecliptic)
//   eps  obliquity of the ecliptic, radians (the run uses OBLIQUITY2000, CONSTANTS.h)
//   con  written: the phase angles A, B, C (radians, -pi to pi) and amplitudes a, b, c
//        (0 to 1, a^2 + b^2 + c^2 = 2) of RECORDS.h
void CALCORBITCON(const ORBITELREC *el, double eps, ORBITCONREC *con);

// Heliocentric rectangular equatorial position of a body at a time.
//   t    time, Julian centuries from J2000.0
//   el   the elements: ECCENTR, PERITIME, ARGPERI; MEANANOM, DAILYMOTION and SEMIAXIS for
//        e < 1, PERIDIST for e >= 1
//   con  the constants CALCORBITCON made for el
//   pos  written: x, y, z, AU, in the frame of con
// Notes:
// 1. e < 1: KEPLER on M = MEANANOM + DAILYMOTION (t - PERITIME) days; e == 1 exactly:
//    PARABOLA; every other e >= 1: NEARPARABOLA (KEPLER.h).
// 2. The radius is a (1 - e^2) / (1 + e cos v) for an ellipse, q (1 + e) / (1 + e cos v)
//    otherwise.
void POSRECTCO(double t, const ORBITELREC *el, const ORBITCONREC *con, double *pos);
