// The place of a comet in one row of the report: the classic chain of the Sun, the comet's
// position with one light-time step, the geocentric place and the magnitude, in one routine
// that the classic run, the observer's layer and the charts all call.
#pragma once

#include "RECORDS.h"

namespace tavrolin::astro {

// A comet's place at one instant.
//   helio  heliocentric equatorial J2000 position at the time the light left the comet, AU
//   geo    geocentric astrometric place: RA 0 to 2 pi and DEC radians, DELTA AU (the
//          distance at the time the light left)
//   r      distance from the Sun then, AU
//   mag    total magnitude (COMETMAGNITUDE of delta and r with the elements' H and n)
struct RowPlace {
    double helio[3] = {0, 0, 0};
    GEOPOSREC geo{};
    double r = 0;
    double mag = 0;
};

// The comet's place at an instant.
//   T    the instant, Julian centuries TT from J2000.0 (JDTOT)
//   el   the elements; con: their orbit constants (CALCORBITCON with OBLIQUITY2000)
//   sun  the Earth-to-Sun vector at T, equatorial J2000, AU (SUNRECTCO(T, 0, 0.0)); null:
//        computed here
//   p    filled with the place
// Notes:
// 1. One light-time step: the comet's position at T, then again at T - delta * LIGHTTIME;
//    the Sun is left at T (the classic report's reckoning, kept to the bit).
// 2. Elements that give no finite position give values that are not finite; the caller
//    checks them.
void row_place(double T, const ORBITELREC *el, const ORBITCONREC *con, const double *sun,
               RowPlace *p);

}  // namespace tavrolin::astro
