#include "row_place.h"

#include <cmath>

#include "CONSTANTS.h"
#include "HELIOGEO.h"
#include "OBJPOS.h"
#include "PHYS.h"
#include "SUNPOSHI.h"

namespace tavrolin::astro {

void row_place(double T, const ORBITELREC *el, const ORBITCONREC *con, const double *sun,
               RowPlace *p) {
    double own[3];
    if (sun == nullptr) {
        SUNRECTCO(T, 0, 0.0, own);
        sun = own;
    }
    POSRECTCO(T, el, con, p->helio);
    RECTHELIOTOGEO(p->helio, sun, &p->geo);
    // One light-time step: the comet where it was when the light left it; the Sun unchanged.
    POSRECTCO(T - p->geo.DELTA * LIGHTTIME, el, con, p->helio);
    RECTHELIOTOGEO(p->helio, sun, &p->geo);
    double sum = 0;
    for (int j = 0; j < 3; ++j) sum = sum + p->helio[j] * p->helio[j];
    p->r = std::sqrt(sum);
    p->mag = COMETMAGNITUDE(p->geo.DELTA, p->r, el->ABSMAG, el->SLOPE);
}

}  // namespace tavrolin::astro
