// The Earth's heliocentric ecliptic position from its periodic series (EARTHTRM.DAT).
// The only unit with state of its own: the terms, loaded once and kept to the end.
#pragma once

#include "RECORDS.h"

// Number of terms in each series: rows L, B, R; columns tau^0 .. tau^5.
extern const int TERMCOUNT[3][6];
// Number of terms that the loader reads (the sum of TERMCOUNT).
extern int SIZE;

// Loads the Earth's terms from EARTHTRM.DAT in the working directory into a 7200-byte store
// that is kept to the end of the program. The file holds 621 reals (207 terms A B C, in the
// order L tau^0..tau^4, B tau^0..tau^4, R tau^0..tau^4, with TERMCOUNT terms each); anything
// after the 621st number is not read.
// Notes:
// 1. No memory: "Out of memory on planetary terms !" on standard output. No file:
//    "Cant Open EarthTrm.DAT." on standard error.
// 2. A file that ends before 621 numbers, or holds a word that is not a finite number, is
//    reported in one line on standard error naming EARTHTRM.DAT and the problem.
// 3. In all these cases the evaluation uses a built-in copy of the same terms, compiled in
//    from data/EARTHTRM.DAT, so the positions are those the shipped file gives.
// Call it once before the first evaluation; an evaluation without it uses the built-in terms.
void READEARTHTERMS();

// Heliocentric position of the Earth from its series.
//   planet  0 for the Earth
//   T       Julian centuries from J2000.0
//   pos     written: L (radians), B (radians), R (AU), ecliptic and equinox J2000.0 of the
//           FK5 frame
// Notes:
// 1. Any other planet number writes "PlPosHi called with Planet other than Zero." to
//    standard output on every call and then gives the Earth's position.
// 2. L is reduced to [0, 2 pi) before the small correction from the series' dynamical frame
//    to FK5 (about -0.09"), so it may lie that much below 0.
// 3. Accuracy against ERFA's eraEpv00 over 1800-2200: about 0.8" at worst in direction and
//    3e-6 AU in R (see data/README.md).
void PLPOSHI(int planet, double T, double *pos);
