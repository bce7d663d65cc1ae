// Chart numbers of a position in Sky Atlas 2000.0 and Uranometria 2000.0.
#include "STRCHRTS.h"

#include <cmath>

// Sky Atlas 2000.0 chart of a position.
//   ra   right ascension for the equinox 2000, hours, 0 <= ra < 24
//   dec  declination, degrees, -90 to 90
// Returns the chart number, 1 to 26.
// Notes:
// 1. Bands by |dec|: equatorial up to 18.5 (charts 10-17, both hemispheres, 3h wide
//    and centred on 2h, 5h, ... 23h), middle up to 52 (4-9 north, 18-23 south, 4h),
//    polar beyond (1-3 north, 24-26 south, 8h). dec = 0 counts as north.
// 2. A declination exactly on a limit (|dec| = 18.5 or 52) goes to the band nearer
//    the equator.
// 3. For the last doubles below 24h, ra / 4 + 4 rounds up to 10; such a position
//    still lies on the band's last chart, so the number is held to it.
int SKYATLAS2K(double ra, double dec) {
    const double a = std::fabs(dec);
    int chart;
    if (a <= 18.5) {
        // 0.8333333333333334 (5/6) puts the chart edges on the half hours.
        chart = static_cast<int>((ra / 3 + 0.8333333333333334) + 9);
        if (chart == 9) chart = 17;
    } else if (a <= 52) {
        chart = static_cast<int>(ra / 4 + 4);
        if (chart > 9) chart = 9;
        if (dec < 0) chart += 14;
    } else {
        chart = static_cast<int>(ra / 8 + 1);
        if (chart > 3) chart = 3;
        if (dec < 0) chart += 23;
    }
    return chart;
}

// Uranometria 2000.0 chart of a position.
//   ra   right ascension for the equinox 2000, hours, 0 <= ra < 24
//   dec  declination, degrees, -90 to 90
// Returns the chart number, 1 to 473.
// Notes:
// 1. Nine bands per hemisphere, limits at |dec| = 84.5, 72.5, 61, 50, 39, 28, 17 and
//    5.5; north is numbered from the pole (1-214), the equatorial band is shared
//    (215-259), south is numbered from the equator (260-473). dec = 0 counts as north.
// 2. A declination exactly on a limit goes to the band nearer the equator.
// 3. In bands 3 to 9 the first chart is centred on 0h (offset 0.5 chart); in band 2
//    the charts are centred on 0h10m, 2h10m, ... (offset 5/12 chart). The value that
//    the formula gives just below 24h, one past the band's last chart, wraps to its
//    first chart, which runs across 0h.
// 4. Band 1 has no wrap: its chart 2 ends at 24h, so a value of 3, which rounding
//    gives for the last double below 24h, is held to 2.
int URANOCHART(double ra, double dec) {
    const double a = std::fabs(dec);
    const bool south = dec < 0;
    int chart;
    if (a > 84.5) {
        chart = static_cast<int>(ra / 12 + 1);
        if (chart > 2) chart = 2;
        if (south) chart = 474 - chart;
        return chart;
    }
    int offset;
    if (a > 72.5) {
        chart = static_cast<int>((ra / 2 + 0.4166666666666667) + 3);
        if (chart == 15) chart = 3;
        offset = 457;
    } else if (a > 61) {
        chart = static_cast<int>((ra / 1.2 + 0.5) + 15);
        if (chart == 35) chart = 15;
        offset = 425;
    } else if (a > 50) {
        chart = static_cast<int>((35 + ra) + 0.5);
        if (chart == 59) chart = 35;
        offset = 381;
    } else if (a > 39) {
        chart = static_cast<int>((ra / 0.8 + 0.5) + 59);
        if (chart == 89) chart = 59;
        offset = 327;
    } else if (a > 28) {
        chart = static_cast<int>((ra * 1.5 + 0.5) + 89);
        if (chart == 125) chart = 89;
        offset = 261;
    } else if (a > 17) {
        chart = static_cast<int>((ra * 1.875 + 0.5) + 125);
        if (chart == 170) chart = 125;
        offset = 180;
    } else if (a > 5.5) {
        chart = static_cast<int>((ra * 1.875 + 0.5) + 170);
        if (chart == 215) chart = 170;
        offset = 90;
    } else {
        chart = static_cast<int>((ra * 1.875 + 0.5) + 215);
        if (chart == 260) chart = 215;
        offset = 0;
    }
    if (south) chart += offset;
    return chart;
}
