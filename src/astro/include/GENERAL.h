// Small numerical routines shared by the astronomy and the value formatting.
// Angles are radians; spherical triples are (longitude, latitude, radius) and rectangular
// vectors (x, y, z), each three doubles passed by address. All are pure: no state, no output.
#pragma once

// Integer part of a real.
//   x  any value
// Returns x truncated toward zero, with the sign of x (-2.7 gives -2, -0.5 gives -0).
double IP(double x);

// Angle reduced to one turn.
//   angle  radians, any finite value
// Returns the angle in [0, 2 pi), as angle - floor(angle / 2 pi) * 2 pi.
// Notes:
// 1. The formula alone can leave [0, 2 pi) by a rounding unit: a negative angle smaller in
//    magnitude than half a rounding unit of 2 pi (about 4e-16) gives 2 pi itself, and an
//    angle of many turns lying a rounding unit below a whole turn makes the quotient round
//    up, so the result lies that much below 0 (the double just below 17 turns gives
//    -1.4e-14). A result below 0 has 2 pi added and one of 2 pi or more has 2 pi taken off
//    (the first case thus gives 0): the same direction to within that rounding unit. Every
//    other angle gets the formula's value unchanged, bit for bit.
// 2. NaN and the infinities give NaN.
double MODPI2(double angle);

// Angle reduced to a half turn either side of zero.
//   angle  radians, any finite value
// Returns angle - floor(angle / 2 pi + 0.5) * 2 pi, in [-pi, pi): +pi gives -pi.
double MODPI(double angle);

// Spherical triple to rectangular vector.
//   sph   longitude (radians), latitude (radians), radius
//   rect  written: x, y, z in the unit of the radius; x towards longitude 0, z to the pole
void SPHTORECT(const double *sph, double *rect);

// Rectangular vector to spherical triple.
//   rect  x, y, z
//   sph   written: longitude in [0, 2 pi) (reduced as MODPI2 reduces), latitude in
//         [-pi/2, pi/2], radius
// Note: the null vector gives longitude 0, latitude 0, radius 0.
void RECTTOSPH(const double *rect, double *sph);

// Polynomial c[0] + c[1] x + ... + c[n] x^n by Horner's scheme.
//   c  coefficients c[0..n], constant term first
//   n  degree, n >= 0
//   x  argument
double EVALPOLY(const double *c, int n, double x);

// Sines and cosines of the multiples of an angle.
//   x       radians
//   n       highest multiple; element 1 is written even when n < 1
//   sine    written: sine[k] = sin(k x) for k = 1..n; element 0 is not touched
//   cosine  written: cosine[k] = cos(k x) for k = 1..n; element 0 is not touched
// Note: sin and cos are called once; the multiples come from the addition theorems, each
// pair from the pair k - 1, so the rounding error grows slowly with k (about k ulps).
void CALCSINCOSTAB(double x, int n, double *sine, double *cosine);

// Three-point interpolation in equally spaced tabular values (Meeus, Astronomical
// Algorithms, 2nd ed. 1998, eq. 3.3).
//   y1, y2, y3  values at the arguments -1, 0 and +1 tabular intervals
//   n           interpolating factor, tabular intervals from the central argument
// Returns the parabola through the three values at n; y2 exactly at n = 0.
double INTERPOL3(double y1, double y2, double y3, double n);

// Interpolating factor at which the three-point parabola of INTERPOL3 takes a value
// (Meeus, Astronomical Algorithms, 2nd ed. 1998, ch. 3, the inverse interpolation).
//   y1, y2, y3  values at -1, 0, +1 tabular intervals; y3 != y1
//   y           the wanted value
// Returns the factor n, tabular intervals from the central argument.
// Note: the half factor is refined from u / d at least once and at most six times, until
// two estimates differ by 1e-8 or less; the sixth is returned in any case, so a value the
// parabola never takes gives a number, not an error.
double INVINTERPOL3(double y1, double y2, double y3, double y);
