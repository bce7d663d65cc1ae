// Julian dates to calendar dates (Meeus, Astronomical Algorithms, 2nd ed. 1998, ch. 7).
#pragma once

#include "RECORDS.h"

// Calendar date and time of day of a Julian date.
//   jd    Julian date, days
//   date  all six fields are written: YEAR (astronomical), MONTH (1 to 12), DAY (with the
//         fraction of the day since 0h), and HOUR (0 to 23), MINUTE (0 to 59), SECOND (0 to
//         below 60), the breakdown of that fraction
// Notes:
// 1. Dates from Julian date 2299160.5 (1582 October 15.0) on are Gregorian, earlier ones
//    Julian.
// 2. The conversion is exact for jd >= 0. The year must fit YEAR's 16 bits, so jd must lie
//    between about -1.02e7 and 1.37e7 (years -32768 to 32767).
// 3. Pure: no state, no output.
void JDTOCALENDAR(double jd, DATEREC *date);
