// Calendar dates to Julian dates, and Julian dates to Julian centuries from J2000.0.
#include "CALTOJD.h"

#include <cmath>

#include "CONSTANTS.h"
#include "GENERAL.h"

// Julian date of a calendar date.
//   date  YEAR (astronomical), MONTH (1 to 12) and DAY (day of the month with its
//         fraction since 0h) are read; HOUR, MINUTE and SECOND are ignored.
// Returns the Julian date, days.
// Notes:
// 1. The date is Gregorian after 1582 October 4.0, Julian up to it. The test is
//    strict on DAY, so any instant after 0h of October 4 already counts as
//    Gregorian, and the missing days October 5 to 14 are converted as Gregorian.
// 2. Nothing is validated: February 30 is March 2. The result is a true calendar
//    conversion from Julian date 0 (-4712 January 1.5) on; the truncations toward
//    zero make earlier results meaningless.
double CALENDARTOJD(const DATEREC *date) {
    int y = date->YEAR;
    int m = date->MONTH;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100;
    const bool gregorian = date->YEAR > 1582 || (date->YEAR == 1582 && date->MONTH > 10) ||
                           (date->YEAR == 1582 && date->MONTH == 10 && date->DAY > 4.0);
    const int b = gregorian ? 2 - a + a / 4 : 0;
    return IP(365.25 * (y + 4716)) + IP(30.6001 * (m + 1)) + date->DAY + b - 1524.5;
}

// Julian centuries of 36525 days from J2000.0 (Julian date 2451545.0).
//   jd  Julian date, days
double JDTOT(double jd) {
    return (jd - J2000) / DAYSPERCENTURY;
}

// Julian date from Julian centuries from J2000.0.
//   t  Julian centuries of 36525 days from J2000.0
double TTOJD(double t) {
    return t * DAYSPERCENTURY + J2000;
}

// Julian date of January 0.0 of a year, i.e. December 31 at 0h of the year before.
//   year  astronomical year; Julian calendar up to 1582, Gregorian after
// Returns the Julian date, days.
// Note: 365.25 * (year - 1) is floored, not truncated toward zero: the two agree from year 1
// on, and truncation would put the result one day late for years 0 and below whose
// predecessor is not a multiple of 4.
double YEARTOJD0(int16_t year) {
    // a = 2 makes the two century terms sum to -2, which is the Julian calendar.
    const int a = year > 1582 ? (year - 1) / 100 : 2;
    return std::floor(365.25 * (year - 1)) - a + a / 4 + 1721424.5;
}
