// Phase, elongation and magnitudes.
#include "PHYS.h"

#include <cmath>

#include "CONSTANTS.h"

namespace {

// Angle from its cosine, held to [0, pi] when rounding pushes the cosine past +-1.
double ANGLEFROMCOS(double c) {
    if (c > 1) return 0.0;
    if (c >= -1) return std::acos(c);
    // A NaN cosine fails both tests and also returns pi.
    return PI;
}
}  // namespace

// The law of cosines gives the cosine of the angle at the object, and (1 + cosine) / 2 the lit
// fraction: three distances of 1 give 0.75.
double CALCPHASE(double r, double R, double delta) {
    return (((r * r + delta * delta) - R * R) / ((2 * r) * delta) + 1) / 2;
}

double CALCPHASEANGLE(double r, double R, double delta) {
    return ANGLEFROMCOS(((r * r + delta * delta) - R * R) / ((2 * r) * delta));
}

double CALCELONGATION(double r, double R, double delta) {
    return ANGLEFROMCOS(((R * R + delta * delta) - r * r) / ((2 * R) * delta));
}

double COMETMAGNITUDE(double delta, double r, double H, double n) {
    return (5 * std::log10(delta) + H) + std::log10(r) * (2.5 * n);
}

double ASTEROIDMAGNITUDE(double delta, double r, double beta, double H, double G) {
    // beta is radians and must not be negative, as a fractional power of a negative t is NaN; at 0
    // both phi are 1.
    const double t = std::tan(beta / 2);
    const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
    const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
    return (5 * std::log10(r * delta) + H) - 2.5 * std::log10((1 - G) * phi1 + G * phi2);
}
