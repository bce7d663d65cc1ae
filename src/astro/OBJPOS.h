// Orbit constants and heliocentric rectangular position of a body.
#pragma once

#include "RECORDS.h"

// Orientation constants from the node, the inclination and the obliquity eps (radians).
void CALCORBITCON(const ORBITELREC *el, double eps, ORBITCONREC *con);
// Heliocentric rectangular equatorial position (AU) at time t (Julian centuries from
// J2000.0), from the elements and the constants CALCORBITCON made for them.
void POSRECTCO(double t, const ORBITELREC *el, const ORBITCONREC *con, double *pos);
