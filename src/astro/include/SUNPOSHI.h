// The Sun's geocentric position, the Earth's heliocentric position from its series
// (PLPOSHI.h) reversed.
#pragma once

// Geocentric ecliptic position of the Sun.
//   T       Julian centuries from J2000.0 (TT)
//   planet  handed to PLPOSHI unchanged (0 for the Earth)
//   pos     written: longitude (radians, [0, 2 pi)), latitude (radians), distance (AU),
//           ecliptic and equinox J2000.0 of the FK5 frame
// Reads: the set of the Earth's terms in use (USEEARTHTERMS, PLPOSHI.h). Writes: standard
// output only through PLPOSHI's warning for a planet other than 0.
void SUNPOSHI(double T, int planet, double *pos);

// Geocentric rectangular position of the Sun.
//   T         Julian centuries from J2000.0 (TT)
//   selector  0: axes of the FK5 equator and equinox J2000.0; any other value: the ecliptic
//             axes turned about X by eps (and, being handed on to PLPOSHI as the planet
//             number, its warning; the position is still the Earth's)
//   eps       obliquity, radians, used only with a non-zero selector
//   vec       written: X, Y, Z in AU
// Notes:
// 1. Selector 0 uses the rotation from the series' dynamical ecliptic J2000.0 to the FK5
//    equator (Meeus, Astronomical Algorithms, 2nd ed. 1998, ch. 26): the obliquity
//    23 deg 26' 21.4091" (SUNCOSOBLIQUITY, SUNSINOBLIQUITY) and three terms of a few 1e-7
//    that tie the series' axes to FK5's.
// 2. Reads and writes as SUNPOSHI.
void SUNRECTCO(double T, int selector, double eps, double *vec);
