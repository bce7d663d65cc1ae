// Heliocentric to geocentric positions.
#pragma once

#include "RECORDS.h"

// Geocentric R.A., Dec and distance from the body's heliocentric rectangular position and
// the Sun's geocentric rectangular position (both AU, same frame).
void RECTHELIOTOGEO(const double *helio, const double *sun, GEOPOSREC *geo);
// Spherical form: body minus Earth, both heliocentric spherical triples in one frame.
void HELIOTOGEO(const double *body, const double *earth, double *geo);
