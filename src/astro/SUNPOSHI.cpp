// The Sun's geocentric position from the Earth's series.
#include "SUNPOSHI.h"

#include <cmath>

#include "CONSTANTS.h"
#include "GENERAL.h"
#include "PLPOSHI.h"

void SUNPOSHI(double T, int planet, double *pos) {
    PLPOSHI(planet, T, pos);
    pos[0] = MODPI2(pos[0] + PI);
    pos[1] = -pos[1];
}

void SUNRECTCO(double T, int selector, double eps, double *vec) {
    double sph[3];
    SUNPOSHI(T, selector, sph);
    const double lam = sph[0], beta = sph[1], R = sph[2];
    const double X = std::cos(beta) * R * std::cos(lam);
    const double Y = std::cos(beta) * R * std::sin(lam);
    const double Z = std::sin(beta) * R;
    if (selector == 0) {
        // Dynamical ecliptic J2000.0 to the FK5 equator: the obliquity 23 26' 21.4091" and
        // the three small terms that tie the series' ecliptic to the FK5 axes.
        vec[0] = (X + 4.4036e-07 * Y) - 1.90919e-07 * Z;
        vec[1] = (-4.79966e-07 * X + SUNCOSOBLIQUITY * Y) - SUNSINOBLIQUITY * Z;
        vec[2] = SUNSINOBLIQUITY * Y + SUNCOSOBLIQUITY * Z;
    } else {
        vec[0] = X;
        vec[1] = std::cos(eps) * Y - std::sin(eps) * Z;
        vec[2] = std::cos(eps) * Z + std::sin(eps) * Y;
    }
}
