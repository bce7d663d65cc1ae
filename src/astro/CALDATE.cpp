// Whether a calendar date exists.
#include "CALDATE.h"

#include <cmath>

bool ISCALENDARDATE(const DATEREC *date) {
    const int y = date->YEAR, m = date->MONTH;
    if (m < 1 || m > 12 || !std::isfinite(date->DAY) || date->DAY < 1) return false;
    const bool gregorian = y > 1582;
    const bool leap = gregorian ? (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) : y % 4 == 0;
    static const int LENGTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = m == 2 && leap ? 29 : LENGTH[m - 1];
    // The fraction is dropped first, so January 31.9 passes as day 31 and 32.0 fails.
    const double day = std::floor(date->DAY);
    if (day > days) return false;
    // October 4, 1582 was followed by October 15; 4.9 still passes because it floors to 4.
    if (y == 1582 && m == 10 && day >= 5 && day <= 14) return false;
    return true;
}
