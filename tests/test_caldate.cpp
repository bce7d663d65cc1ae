// Which calendar dates exist: checked against the calendar conversion of Julian dates.
#include <gtest/gtest.h>

#include <cmath>

#include "CALDATE.h"
#include "JDTOCAL.h"

namespace {

TEST(CalendarDate, Cases) {
    struct Case {
        int16_t y, m;
        double day;
        bool ok;
    };
    const Case cases[] = {
        {2026, 2, 28.5, true},   {2026, 2, 29, false},  {2024, 2, 29, true},   {1900, 2, 29, false},
        {2000, 2, 29, true},     {1500, 2, 29, true},  // Julian leap year
        {2026, 0, 10, false},    {2026, 13, 1, false},  {2026, 30, 0, false},  {2026, 4, 31, false},
        {2026, 1, 0.5, false},   {2026, 1, 31.9, true}, {1582, 10, 4.9, true}, {1582, 10, 5, false},
        {1582, 10, 14.5, false}, {1582, 10, 15, true},  {-4712, 1, 1, true},   {-1, 2, 29, false},
        {0, 2, 29, true},        {2026, 1, NAN, false},
    };
    for (const Case &c : cases) {
        const DATEREC d{c.y, c.m, c.day, 0, 0, 0};
        EXPECT_EQ(ISCALENDARDATE(&d), c.ok) << c.y << "." << c.m << "." << c.day;
    }
}

// Every day that the Julian-date conversion gives from -4712 January 1 to 32767 December 31 is
// accepted, and no more days than those are: the count of accepted (year, month, day) equals
// the count of Julian days.
TEST(CalendarDate, ExactlyTheDaysOfTheJulianDateConversion) {
    const double first = -0.5, last = 13689324.5;  // -4712 January 1.0, 32767 December 31.0
    DATEREC d;
    JDTOCALENDAR(last, &d);
    ASSERT_EQ(d.YEAR, 32767);
    ASSERT_EQ(d.MONTH, 12);
    ASSERT_EQ(d.DAY, 31);
    long days = 0;
    for (double jd = first; jd <= last; jd += 1) {
        JDTOCALENDAR(jd, &d);
        ASSERT_TRUE(ISCALENDARDATE(&d)) << jd;
        ++days;
    }
    long accepted = 0;
    for (int y = -4712; y <= 32767; ++y)
        for (int16_t m = 1; m <= 12; ++m)
            for (int day = 1; day <= 31; ++day) {
                const DATEREC c{static_cast<int16_t>(y), m, double(day), 0, 0, 0};
                if (ISCALENDARDATE(&c)) ++accepted;
            }
    EXPECT_EQ(accepted, days);
}

}  // namespace
