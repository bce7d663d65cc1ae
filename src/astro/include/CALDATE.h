// Whether a calendar date exists.
#pragma once

#include "RECORDS.h"

// True when the whole day of the record is a day of the calendar.
//   date  YEAR (astronomical), MONTH and DAY (day of the month with its fraction) are read;
//         HOUR, MINUTE and SECOND are ignored
// Notes:
// 1. MONTH must be 1 to 12 and the whole part of DAY 1 to the length of that month: 29 for
//    February of a leap year, 28 otherwise. Years are leap in the Julian manner (divisible by
//    4) up to 1582, in the Gregorian manner after.
// 2. 1582 October 5 to 14 never existed: October 4 (Julian) was followed by October 15
//    (Gregorian). They are refused.
// 3. A DAY that is not finite, or below 1, is refused. The year is not limited.
bool ISCALENDARDATE(const DATEREC *date);
