// Phase, elongation and magnitudes.
#include "PHYS.h"

#include <cmath>

#include "CONSTANTS.h"

namespace {

// Angle from its cosine; rounding may push the cosine of a flat triangle just past
// +-1, which gives 0 or pi rather than NaN.
double ANGLEFROMCOS(double c) {
    if (c > 1) return 0.0;
    if (c >= -1) return std::acos(c);
    return PI;
}
}  // namespace

// Illuminated fraction of the disk, (1 + cos i) / 2 for the phase angle i.
//   r      object-Sun distance, AU
//   R      Earth-Sun distance, AU
//   delta  object-Earth distance, AU
// Returns the fraction, 0 to 1 (the cosine is not limited, so a degenerate triangle
// may give a value a rounding unit outside).
double CALCPHASE(double r, double R, double delta) {
    return (((r * r + delta * delta) - R * R) / ((2 * r) * delta) + 1) / 2;
}

// Phase angle, the angle Sun-object-Earth.
//   r, R, delta  object-Sun, Earth-Sun and object-Earth distances, AU
// Returns radians, 0 to pi.
double CALCPHASEANGLE(double r, double R, double delta) {
    return ANGLEFROMCOS(((r * r + delta * delta) - R * R) / ((2 * r) * delta));
}

// Elongation, the angle Sun-Earth-object.
//   r, R, delta  object-Sun, Earth-Sun and object-Earth distances, AU
// Returns radians, 0 to pi.
double CALCELONGATION(double r, double R, double delta) {
    return ANGLEFROMCOS(((R * R + delta * delta) - r * r) / ((2 * R) * delta));
}

// Total magnitude of a comet, m = H + 5 log10(delta) + 2.5 n log10(r).
//   delta  object-Earth distance, AU
//   r      object-Sun distance, AU
//   H      absolute magnitude (at r = delta = 1 AU)
//   n      slope parameter
double COMETMAGNITUDE(double delta, double r, double H, double n) {
    return (5 * std::log10(delta) + H) + std::log10(r) * (2.5 * n);
}

// Magnitude of an asteroid in the IAU H, G system.
//   delta  object-Earth distance, AU
//   r      object-Sun distance, AU
//   beta   phase angle, radians, 0 to pi
//   H      absolute magnitude
//   G      slope parameter
double ASTEROIDMAGNITUDE(double delta, double r, double beta, double H, double G) {
    const double t = std::tan(beta / 2);
    const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
    const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
    return (5 * std::log10(r * delta) + H) - 2.5 * std::log10((1 - G) * phi1 + G * phi2);
}
