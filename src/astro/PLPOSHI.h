// The Earth's heliocentric ecliptic position from its periodic series (EARTHTRM.DAT).
// The only unit with state of its own: the terms, loaded once and kept to the end.
#pragma once

#include "RECORDS.h"

// Number of terms in each series: rows L, B, R; columns tau^0 .. tau^5.
extern const int TERMCOUNT[3][6];
// Number of terms that the loader reads (the sum of TERMCOUNT).
extern int SIZE;

// Loads the Earth's terms from EARTHTRM.DAT in the working directory.
void READEARTHTERMS();
// Heliocentric ecliptic L, B (radians) and R (AU) of the planet at T (Julian centuries
// from J2000.0), FK5 frame, written to pos[0..2].
void PLPOSHI(int planet, double T, double *pos);
