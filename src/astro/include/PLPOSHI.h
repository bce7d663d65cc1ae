// The Earth's heliocentric ecliptic position from its periodic series, VSOP87 in heliocentric
// spherical variables (Bretagnon & Francou 1988, Astron. Astrophys. 202, 309), truncated to
// the 207 terms that data/EARTHTRM.DAT holds.
//
// The unit takes its terms as values: a built-in copy compiled from data/EARTHTRM.DAT, or a
// set that a caller hands over (the io unit EARTHTRM reads one from the file). It opens no
// file; its one output is the classic warning of note 1 of PLPOSHI.
#pragma once

#include "RECORDS.h"

// Number of terms in each series: rows L, B, R; columns tau^0 .. tau^5.
extern const int TERMCOUNT[3][6];
// The sum of TERMCOUNT: the terms of one full set.
constexpr int EARTHTERMCOUNT = 207;

// One full set of the Earth's terms, in the order L tau^0..tau^4, B tau^0..tau^4,
// R tau^0..tau^4, with TERMCOUNT terms each.
struct EARTHTERMSET {
    TERMREC term[EARTHTERMCOUNT];
};

// The built-in set: the numbers of data/EARTHTRM.DAT at build time, each multiplied by
// READFACTOR (CONSTANTS.h) as the file's reader multiplies it, so that positions from the
// built-in set and from the shipped file agree to the bit.
const EARTHTERMSET *BUILTINEARTHTERMS();

// Heliocentric position of the Earth from a given set of terms.
//   terms  the set to evaluate (not null)
//   T      Julian centuries of 36525 days from J2000.0 (TT, as JDTOT gives it)
//   pos    written: L (radians), B (radians), R (AU), ecliptic and equinox J2000.0 of the
//          FK5 frame
// Notes:
// 1. The series run in Julian millennia, tau = T / 10.
// 2. L is reduced to [0, 2 pi) before the small correction from the series' dynamical
//    frame to FK5 (Bretagnon & Francou 1988, eq. 30; Meeus, Astronomical Algorithms, 2nd ed.
//    1998, eq. 32.3; about -0.09"), so it may lie that much below 0. The correction's angle
//    L' = L - 1.397 deg x - 0.00031 deg x^2 is taken with x in Julian millennia where Meeus
//    writes centuries, as the classic program always had it; L' enters only through
//    0.03916" (cos L' +- sin L'), so the difference stays below 0.003" from 1800 to 2200.
// 3. Accuracy of the shipped terms against ERFA's eraEpv00 over 1800-2200: about 0.8" at
//    worst in direction and 3e-6 AU in R (see data/README.md).
// 4. Pure: no state, no output.
void EARTHSERIES(const EARTHTERMSET *terms, double T, double *pos);

// Hands the unit the set of terms that PLPOSHI (and so SUNPOSHI and SUNRECTCO) evaluates
// from now on; the set is copied. A null set goes back to the built-in one, which is also in
// use before any call.
void USEEARTHTERMS(const EARTHTERMSET *terms);

// Heliocentric position of the Earth from the set in use (see USEEARTHTERMS).
//   planet  0 for the Earth
//   T       Julian centuries from J2000.0
//   pos     written as by EARTHSERIES
// Notes:
// 1. Any other planet number writes "PlPosHi called with Planet other than Zero." to
//    standard output on every call and then gives the Earth's position.
// 2. Reads the unit's set in use; see EARTHSERIES for the rest.
void PLPOSHI(int planet, double T, double *pos);
