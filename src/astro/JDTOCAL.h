// Julian dates to calendar dates.
#pragma once

#include "RECORDS.h"

// Fills all six fields of the record from the Julian date; DAY keeps its fraction.
void JDTOCALENDAR(double jd, DATEREC *date);
