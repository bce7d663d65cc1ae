// Calendar dates to Julian dates, and Julian dates to Julian centuries from J2000.0.
#include "CALTOJD.h"

#include <cmath>

#include "CONSTANTS.h"
#include "GENERAL.h"

double CALENDARTOJD(const DATEREC *date) {
    int y = date->YEAR;
    int m = date->MONTH;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100;
    const bool gregorian = date->YEAR > 1582 || (date->YEAR == 1582 && date->MONTH > 10) ||
                           (date->YEAR == 1582 && date->MONTH == 10 && date->DAY >= 5.0);
    const int b = gregorian ? 2 - a + a / 4 : 0;
    return IP(365.25 * (y + 4716)) + IP(30.6001 * (m + 1)) + date->DAY + b - 1524.5;
}

double JDTOT(double jd) {
    return (jd - J2000) / DAYSPERCENTURY;
}

double TTOJD(double t) {
    return t * DAYSPERCENTURY + J2000;
}

double YEARTOJD0(int16_t year) {
    // a = 2 makes the two century terms sum to -2, which is the Julian calendar.
    const int a = year > 1582 ? (year - 1) / 100 : 2;
    return std::floor(365.25 * (year - 1)) - a + a / 4 + 1721424.5;
}
