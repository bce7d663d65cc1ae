// The constellation of a position on the sky: the IAU boundaries as N. G. Roman's table
// (PASP 99, 695, 1987) gives them, in the equator and equinox B1875.0.
#pragma once

#include <cstddef>

namespace tavrolin {
namespace sky {

// One strip of Roman's table: the sky between two right ascensions, from a declination up to
// the strip above it in the table.
struct ConstellationStrip {
    double ra_lower_h;     // right ascension B1875.0, hours, 0 to 24, included
    double ra_upper_h;     // right ascension B1875.0, hours, above ra_lower_h, excluded
    double dec_lower_deg;  // declination B1875.0, degrees, included
    char abbr[4];          // IAU abbreviation, e.g. "UMa"
};

// The built-in table (data/CONSTBND.DAT): 357 strips from the north pole southwards, the
// last one (Oct) covering the whole sky from -90 degrees.
//   count  set to the number of strips
// Returns the first strip.
const ConstellationStrip *constellation_table(std::size_t *count);

// The constellation of a position given for the equator and equinox B1875.0.
//   ra_h     right ascension, hours, any value (brought into 0 to 24)
//   dec_deg  declination, degrees, -90 to 90
//   table, count  the strips, in Roman's order (north to south)
// Returns the IAU abbreviation of the first strip that holds the position:
// ra_lower <= RA < ra_upper and Dec >= dec_lower. A point on a boundary belongs to the
// strip above it or east of it. Returns "" when no strip holds it (never for the built-in
// table, whose last strip is the whole sky; a declination below -90 or NaN).
const char *constellation_b1875(double ra_h, double dec_deg, const ConstellationStrip *table,
                                std::size_t count);

// The constellation of a position given for the equator and equinox J2000.0 (ICRS, FK5: the
// difference does not matter at the table's precision).
//   ra_rad   right ascension, radians, any value
//   dec_rad  declination, radians, -pi/2 to pi/2
// Returns the IAU abbreviation (three letters) from the built-in table.
// 1. The position is carried to the mean equator and equinox of B1875.0 (JD 2405889.2586)
//    with the IAU 1976 precession (eraPmat76), as the table's author did; nutation is left
//    out, so a position within some 20" of a boundary may be named differently by software
//    that precesses to the true equator of 1875.
// 2. Proper motion and the date of the position play no part: the boundaries are fixed to
//    the B1875.0 frame.
const char *constellation(double ra_rad, double dec_rad);

// The B1875.0 position of a J2000.0 position, as constellation() computes it.
//   ra_rad, dec_rad   J2000.0, radians
//   ra_h, dec_deg     set to the B1875.0 right ascension (hours, 0 to 24) and declination
//                     (degrees)
void precess_to_b1875(double ra_rad, double dec_rad, double *ra_h, double *dec_deg);

}  // namespace sky
}  // namespace tavrolin
