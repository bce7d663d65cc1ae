// Calendar dates to Julian dates, and Julian dates to Julian centuries from J2000.0.
// Dates up to 1582 October 4 are Julian, later ones Gregorian; years are astronomical (year 0
// is 1 BC). The conversions follow Meeus, Astronomical Algorithms (2nd ed. 1998), ch. 7.
// All are pure.
#pragma once

#include <cstdint>

#include "RECORDS.h"

// Julian date of a calendar date.
//   date  YEAR (astronomical), MONTH (1 to 12) and DAY (day of the month with its fraction
//         since 0h) are read; HOUR, MINUTE and SECOND are ignored
// Returns the Julian date, days.
// Notes:
// 1. The date is Julian up to the end of 1582 October 4 (every instant of that day, whatever
//    its fraction), Gregorian from October 5.0 on; the days October 5 to 14 that never
//    existed are converted as Gregorian.
// 2. Nothing is validated (ISCALENDARDATE, CALDATE.h, does that): February 30 is March 2.
//    The result is a true calendar conversion from Julian date 0 (-4712 January 1.5) on;
//    the truncations toward zero make earlier results meaningless.
double CALENDARTOJD(const DATEREC *date);

// Julian centuries of 36525 days from J2000.0 (Julian date 2451545.0).
//   jd  Julian date, days
// Returns (jd - J2000) / 36525.
double JDTOT(double jd);

// Julian date from Julian centuries from J2000.0, the inverse of JDTOT.
//   t  Julian centuries of 36525 days from J2000.0
// Returns t * 36525 + J2000, days.
double TTOJD(double t);

// Julian date of January 0.0 of a year, i.e. December 31 at 0h of the year before.
//   year  astronomical year; Julian calendar up to 1582, Gregorian after
// Returns the Julian date, days.
// Note: 365.25 * (year - 1) is floored, not truncated toward zero: the two agree from year 1
// on, and truncation would put the result one day late for years 0 and below whose
// predecessor is not a multiple of 4.
double YEARTOJD0(int16_t year);
