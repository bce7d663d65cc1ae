// Chart numbers of a position in Sky Atlas 2000.0 and Uranometria 2000.0.
#include "STRCHRTS.h"

#include <cmath>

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
