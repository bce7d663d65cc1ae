// Julian dates to calendar dates.
#include "JDTOCAL.h"

#include <cmath>
#include <cstdint>

void JDTOCALENDAR(double jd, DATEREC *date) {
    const int32_t z = static_cast<int32_t>(std::floor(jd + 0.5));
    const double f = (jd + 0.5) - z;
    int32_t A = z;
    // Day 2299161 begins on 1582 October 15, the first Gregorian day; alpha counts centuries to
    // put back the leap days that calendar skips. Earlier days stay Julian.
    if (z >= 2299161) {
        const int32_t alpha = static_cast<int32_t>((z - 1867216.25) / 36524.25);
        A = z + alpha + 1 - alpha / 4;
    }
    const double B = A + 1524;
    const int32_t C = static_cast<int32_t>((B - 122.1) / 365.25);
    const int32_t D = static_cast<int32_t>(365.25 * C);
    const int32_t E = static_cast<int32_t>((B - D) / 30.6001);
    date->DAY = (B - D) - std::floor(30.6001 * E) + f;
    // E runs from 4 for March to 15 for February: JD 2451545.0 gives C 6715 and E 14, hence 2000
    // January 1.5.
    date->MONTH = static_cast<int16_t>(E < 14 ? E - 1 : E - 13);
    date->YEAR = static_cast<int16_t>(date->MONTH > 2 ? C - 4716 : C - 4715);
    const double h = 24 * f;
    date->HOUR = static_cast<int16_t>(h);
    const double n = (h - std::floor(h)) * 60;
    date->MINUTE = static_cast<int16_t>(n);
    date->SECOND = (n - std::floor(n)) * 60;
}
