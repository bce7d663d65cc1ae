// Reduction of the angular elements (w, Omega, i) between ecliptics and equinoxes.
// Each routine changes ARGPERI, NODE and INCL of the record in place.
#pragma once

#include "RECORDS.h"

// Rigorous reduction from epoch T0 to epoch T1 (Julian centuries from J2000.0).
void REDUCEECLELEMENTS(double T0, double T1, ORBITELREC *el);
// B1950.0 to J2000.0 with fixed precession quantities.
void QUICKREDUCEECLELEMENTS(ORBITELREC *el);
// FK4 at B1950.0 to FK5 at J2000.0.
void FK4FK5REDUCEECLELEMENTS(ORBITELREC *el);
