// Precession of equatorial coordinates (FK5 and FK4) and the equinox correction.
#include "PRECESS.h"

#include <cmath>

#include "CONSTANTS.h"

namespace {

// Rotates (ra, dec) by the precession angles zeta, z, theta (radians). The
// declination is always taken from its sine, also near the poles.
void ROTATE(double zeta, double z, double theta, double *ra, double *dec) {
    const double cosd = std::cos(*dec), sind = std::sin(*dec);
    const double cost = std::cos(theta), sint = std::sin(theta);
    const double a0 = *ra + zeta;
    const double A = cosd * std::sin(a0);
    const double B = cost * cosd * std::cos(a0) - sint * sind;
    const double C = sint * cosd * std::cos(a0) + cost * sind;
    double alpha = std::atan2(A, B) + z;
    if (alpha < 0) alpha += TWOPI;
    *ra = alpha;
    *dec = std::asin(C);
}
}  // namespace

void PRECESSFK5(double T0, double T1, double *ra, double *dec) {
    const double T = T0, t = T1 - T0;
    const double zeta = ((2306.2181 + 1.39656 * T - 0.000139 * T * T) * t +
                         (0.30188 - 0.000344 * T) * t * t + 0.017998 * t * t * t) *
                        ARCSECTORAD;
    const double z = ((2306.2181 + 1.39656 * T - 0.000139 * T * T) * t +
                      (1.09468 + 0.000066 * T) * t * t + 0.018203 * t * t * t) *
                     ARCSECTORAD;
    const double theta = ((2004.3109 - 0.8533 * T - 0.000217 * T * T) * t -
                          (0.42665 + 0.000217 * T) * t * t - 0.041833 * t * t * t) *
                         ARCSECTORAD;
    ROTATE(zeta, z, theta, ra, dec);
}

void PRECESSFK4(double T0, double T1, double *ra, double *dec) {
    // 36525 / 36524.2199: Julian centuries to tropical centuries. B1900.0 is
    // JD 2415020.3135, -0.9999914168377778 Julian centuries from J2000.0.
    const double t = (T1 - T0) * 1.0000213584301634;
    const double T = (T0 + 0.9999914168377778) * 1.0000213584301634;
    const double zetas = (2304.25 + 1.396 * T) * t + 0.302 * t * t + 0.018 * t * t * t;
    const double zeta = zetas * ARCSECTORAD;
    const double z = (zetas + 0.791 * t * t + 0.001 * t * t * t) * ARCSECTORAD;
    const double theta =
        ((2004.682 - 0.853 * T) * t - 0.426 * t * t - 0.042 * t * t * t) * ARCSECTORAD;
    ROTATE(zeta, z, theta, ra, dec);
}

double EQUINOXCORRECTION(double T) {
    return (0.085 * T + 0.0775) * 15 * ARCSECTORAD;
}
