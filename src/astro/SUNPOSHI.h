// The Sun's geocentric position.
#pragma once

// Geocentric ecliptic position of the Sun, the Earth's heliocentric position reversed.
//   T       Julian centuries from J2000.0
//   planet  handed to PLPOSHI unchanged (0 for the Earth)
//   pos     written: longitude (radians, [0, 2 pi)), latitude (radians), distance (AU),
//           ecliptic and equinox J2000.0 of the FK5 frame
void SUNPOSHI(double T, int planet, double *pos);

// Geocentric rectangular position of the Sun.
//   T         Julian centuries from J2000.0
//   selector  0: axes of the FK5 equator and equinox J2000.0; any other value: the ecliptic
//             axes turned about X by eps (and, being handed on to PLPOSHI as the planet
//             number, its warning; the position is still the Earth's)
//   eps       radians, used only with a non-zero selector
//   vec       written: X, Y, Z in AU
void SUNRECTCO(double T, int selector, double eps, double *vec);
