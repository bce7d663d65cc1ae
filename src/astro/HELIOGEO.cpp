// Heliocentric to geocentric positions.
#include "HELIOGEO.h"

#include "GENERAL.h"

#include <cmath>

void RECTHELIOTOGEO(const double *helio, const double *sun, GEOPOSREC *geo) {
    // The Sun's geocentric vector is the Earth's heliocentric one negated, so the sum is
    // the body seen from the Earth.
    const double gx = helio[0] + sun[0];
    const double gy = helio[1] + sun[1];
    const double gz = helio[2] + sun[2];
    geo->DELTA = std::sqrt(gx * gx + gy * gy + gz * gz);
    geo->RA = MODPI2(std::atan2(gy, gx));
    geo->DEC = std::asin(gz / geo->DELTA);
}

void HELIOTOGEO(const double *body, const double *earth, double *geo) {
    double b[3], g[3], diff[3];
    SPHTORECT(body, b);
    SPHTORECT(earth, g);
    for (int k = 0; k < 3; ++k) diff[k] = b[k] - g[k];
    RECTTOSPH(diff, geo);
}
