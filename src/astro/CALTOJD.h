// Calendar dates to Julian dates, and Julian dates to Julian centuries from J2000.0.
// Dates up to 1582 October 4 are Julian, later ones Gregorian; years are astronomical.
#pragma once

#include <cstdint>

#include "RECORDS.h"

// Julian date of YEAR, MONTH, DAY (with fraction) of the record.
double CALENDARTOJD(const DATEREC *date);
// Julian centuries of 36525 days from J2000.0 (JD 2451545.0).
double JDTOT(double jd);
// Julian date from Julian centuries from J2000.0.
double TTOJD(double t);
// Julian date of January 0.0 of the year (December 31 at 0h of the year before).
double YEARTOJD0(int16_t year);
