// The constellation of a position: precession to B1875.0, then Roman's table.
#include "CONSTELLATION.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace tavrolin {
namespace sky {

namespace {
const ConstellationStrip kStrips[] = {
#include "CONSTBND.inc"
};

// The precession matrix from J2000.0 to the mean equator and equinox of B1875.0, made once.
struct B1875Matrix {
    double r[3][3];
    B1875Matrix() {
        double jd1, jd2;
        eraEpb2jd(1875.0, &jd1, &jd2);
        eraPmat76(jd1, jd2, r);
    }
};
}  // namespace

const ConstellationStrip *constellation_table(std::size_t *count) {
    *count = sizeof kStrips / sizeof kStrips[0];
    return kStrips;
}

const char *constellation_b1875(double ra_h, double dec_deg, const ConstellationStrip *table,
                                std::size_t count) {
    double ra = std::fmod(ra_h, 24.0);
    if (ra < 0) ra += 24.0;
    if (ra >= 24.0) ra = 0.0;  // fmod of a tiny negative value plus 24 can round up to 24
    for (std::size_t k = 0; k < count; ++k) {
        const ConstellationStrip &s = table[k];
        if (dec_deg >= s.dec_lower_deg && ra >= s.ra_lower_h && ra < s.ra_upper_h) return s.abbr;
    }
    return "";
}

void precess_to_b1875(double ra_rad, double dec_rad, double *ra_h, double *dec_deg) {
    static B1875Matrix m;  // written once, read only after
    double p[3], q[3];
    eraS2c(ra_rad, dec_rad, p);
    eraRxp(m.r, p, q);
    double ra, dec;
    eraC2s(q, &ra, &dec);
    *ra_h = eraAnp(ra) * 12.0 / ERFA_DPI;
    *dec_deg = dec * ERFA_DR2D;
}

const char *constellation(double ra_rad, double dec_rad) {
    double ra_h, dec_deg;
    precess_to_b1875(ra_rad, dec_rad, &ra_h, &dec_deg);
    std::size_t count;
    const ConstellationStrip *table = constellation_table(&count);
    return constellation_b1875(ra_h, dec_deg, table, count);
}

}  // namespace sky
}  // namespace tavrolin
