// Heliocentric to geocentric positions. Both routines are pure.
#pragma once

#include "RECORDS.h"

// Geocentric position of a body from its heliocentric rectangular position and the Sun's
// geocentric rectangular position.
//   helio  x, y, z of the body from the Sun, AU
//   sun    x, y, z of the Sun from the Earth, AU, in the same frame
//   geo    written: RA in [0, 2 pi) and DEC, radians, the longitude and latitude in that
//          frame (right ascension and declination when it is equatorial); DELTA, AU
// Note: no light time and no aberration; the caller moves the body back by the light time
// (LIGHTTIME, CONSTANTS.h) where it wants the apparent place.
void RECTHELIOTOGEO(const double *helio, const double *sun, GEOPOSREC *geo);

// Body minus Earth, in spherical form.
//   body   heliocentric spherical triple of the body (longitude, latitude radians; radius AU)
//   earth  heliocentric spherical triple of the Earth, in the same frame
//   geo    written: geocentric spherical triple, longitude in [0, 2 pi)
void HELIOTOGEO(const double *body, const double *earth, double *geo);
