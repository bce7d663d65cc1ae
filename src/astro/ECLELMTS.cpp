// Reduction of the angular elements of an orbit between ecliptics and equinoxes.
#include "ECLELMTS.h"

#include <cmath>

#include "CONSTANTS.h"
#include "GENERAL.h"

namespace {

// Carries (w, Omega, i) of the record through the ecliptic precession given by
// eta (inclination of the new ecliptic on the old), Pi (longitude of its node on
// the old ecliptic) and psi = Pi + p. Omega and w are returned unreduced.
void ROTATEELEMENTS(double sineta, double coseta, double Pi, double psi, const ORBITELREC *el,
                    double *w, double *node, double *incl) {
    const double i0 = el->INCL;
    const double d = el->NODE - Pi;
    const double sini = std::sin(i0), cosi = std::cos(i0);
    const double sind = std::sin(d), cosd = std::cos(d);
    const double A = sini * sind;
    const double B = -sineta * cosi + coseta * sini * cosd;
    const double C = -sineta * sind;
    const double D = coseta * sini - sineta * cosi * cosd;
    double i = std::asin(std::sqrt(A * A + B * B));
    // asin gives 0..pi/2; the sign of cos i tells a retrograde orbit.
    if (coseta * cosi + sineta * sini * cosd < 0) i = PI - i;
    *incl = i;
    *node = std::atan2(A, B) + psi;
    *w = el->ARGPERI + std::atan2(C, D);
}
}  // namespace

void REDUCEECLELEMENTS(double T0, double T1, ORBITELREC *el) {
    const double T = T0, t = T1 - T0;
    const double eta = ((47.0029 - 0.06603 * T + 0.000598 * T * T) * t +
                        (-0.03302 + 0.000598 * T) * t * t + 0.00006 * t * t * t) *
                       ARCSECTORAD;
    // 3.052168684781931 rad is 174.876383889 degrees.
    const double Pi = 3.052168684781931 + (3289.4789 * T + 0.60622 * T * T +
                                           (-869.8089 - 0.50491 * T) * t + 0.03536 * t * t) *
                                              ARCSECTORAD;
    const double p = ((5029.0966 + 2.22226 * T - 0.000042 * T * T) * t +
                      (1.11113 - 0.000042 * T) * t * t - 0.000006 * t * t * t) *
                     ARCSECTORAD;
    const double psi = Pi + p;
    double w, node, incl;
    ROTATEELEMENTS(std::sin(eta), std::cos(eta), Pi, psi, el, &w, &node, &incl);
    el->ARGPERI = w;
    el->NODE = MODPI2(node);
    el->INCL = incl;
}

void QUICKREDUCEECLELEMENTS(ORBITELREC *el) {
    // Pi = 174.298782 deg, psi = 174.997194 deg.
    double w, node, incl;
    ROTATEELEMENTS(0.0001139788, 0.9999999935, 3.042087628115827, 3.0542772170512658, el, &w, &node,
                   &incl);
    el->ARGPERI = MODPI2(w);
    el->NODE = node;
    el->INCL = incl;
}

void FK4FK5REDUCEECLELEMENTS(ORBITELREC *el) {
    const double L = 0.07854011095132257;   // 4.50001688 deg
    const double L1 = 0.09073202483985779;  // 5.19856209 deg
    const double sinJ = 0.0001137895329, cosJ = 0.9999999936;
    const double i0 = el->INCL;
    const double W = el->NODE + L1;
    const double sini = std::sin(i0), cosi = std::cos(i0);
    const double sinW = std::sin(W), cosW = std::cos(W);
    const double w =
        MODPI2(el->ARGPERI + std::atan2(sinJ * sinW, cosJ * sini + sinJ * cosi * cosW));
    const double A = sini * sinW;
    const double B = cosJ * sini * cosW + sinJ * cosi;
    double incl = std::asin(std::sqrt(A * A + B * B));
    double node = std::atan2(A, B) - L;
    if (cosJ * cosi - sinJ * sini * cosW < 0) {
        incl = PI - incl;
        node = MODPI2(node);
    }
    el->ARGPERI = w;
    el->NODE = node;
    el->INCL = incl;
}
