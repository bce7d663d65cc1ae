// The Sun's geocentric position.
#pragma once

// Geocentric ecliptic longitude, latitude (radians) and distance (AU) of the Sun.
void SUNPOSHI(double T, int planet, double *pos);
// Geocentric rectangular position of the Sun (AU); selector 0: FK5 equator and equinox
// J2000.0; any other selector: the ecliptic rotated about X by eps.
void SUNRECTCO(double T, int selector, double eps, double *vec);
