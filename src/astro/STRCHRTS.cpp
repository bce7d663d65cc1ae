// Chart numbers of a position in Sky Atlas 2000.0 and Uranometria 2000.0.
#include "STRCHRTS.h"

#include <cmath>

namespace {

// A band's chart of a position, where the formula's one past the band's last chart (just
// below 24h) is the band's first chart, which runs across 0h.
int FIRSTPASTLAST(int chart, int first, int count) {
    return chart == first + count ? first : chart;
}

}  // namespace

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
        chart = FIRSTPASTLAST(static_cast<int>((ra / 2 + 0.4166666666666667) + 3), 3, 12);
        offset = 457;
    } else if (a > 61) {
        chart = FIRSTPASTLAST(static_cast<int>((ra / 1.2 + 0.5) + 15), 15, 20);
        offset = 425;
    } else if (a > 50) {
        chart = FIRSTPASTLAST(static_cast<int>((35 + ra) + 0.5), 35, 24);
        offset = 381;
    } else if (a > 39) {
        chart = FIRSTPASTLAST(static_cast<int>((ra / 0.8 + 0.5) + 59), 59, 30);
        offset = 327;
    } else if (a > 28) {
        chart = FIRSTPASTLAST(static_cast<int>((ra * 1.5 + 0.5) + 89), 89, 36);
        offset = 261;
    } else if (a > 17) {
        chart = FIRSTPASTLAST(static_cast<int>((ra * 1.875 + 0.5) + 125), 125, 45);
        offset = 180;
    } else if (a > 5.5) {
        chart = FIRSTPASTLAST(static_cast<int>((ra * 1.875 + 0.5) + 170), 170, 45);
        offset = 90;
    } else {
        chart = FIRSTPASTLAST(static_cast<int>((ra * 1.875 + 0.5) + 215), 215, 45);
        offset = 0;
    }
    if (south) chart += offset;
    return chart;
}
