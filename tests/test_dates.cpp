// Calendar dates to Julian dates and back, Julian centuries, January 0.0 of a year.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "CALDATE.h"
#include "CALTOJD.h"
#include "JDTOCAL.h"
#include "erfa.h"

namespace {

// Builds the input record for the conversions. The braces zero HOUR, MINUTE and SECOND and nothing
// here fills them, so the time of day travels only as the fraction of d: 19.5 means noon on the
// 19th. YEAR is 16 bits wide, so y has to stay within -32768 to 32767 or the cast changes it.
DATEREC MakeDate(int y, int m, double d) {
    DATEREC date{};
    date.YEAR = static_cast<int16_t>(y);
    date.MONTH = static_cast<int16_t>(m);
    date.DAY = d;
    return date;
}

// One calendar date and the Julian date it must give; what is printed when the check fails. A
// Julian day begins at noon, so a date at 0h has a JD ending in .5.
struct JdCase {
    const char *what;
    int y, m;
    double day, jd;
};

// Published Julian dates (Meeus, Astronomical Algorithms, ch. 7) and the switch of
// calendars in 1582.
const JdCase kJdCases[] = {
    {"1995 Mar 15.0", 1995, 3, 15.0, 2449791.5},
    {"J2000.0", 2000, 1, 1.5, 2451545.0},
    {"1999 Jan 1.0", 1999, 1, 1.0, 2451179.5},
    {"1987 Jan 27.0", 1987, 1, 27.0, 2446822.5},
    {"1987 Jun 19.5", 1987, 6, 19.5, 2446966.0},
    {"1988 Jan 27.0", 1988, 1, 27.0, 2447187.5},
    {"1988 Jun 19.5", 1988, 6, 19.5, 2447332.0},
    {"1900 Jan 1.0", 1900, 1, 1.0, 2415020.5},
    {"1600 Jan 1.0", 1600, 1, 1.0, 2305447.5},
    {"1600 Dec 31.0", 1600, 12, 31.0, 2305812.5},
    {"Sputnik 1957 Oct 4.81", 1957, 10, 4.81, 2436116.31},
    {"last Julian instant 1582 Oct 4.0", 1582, 10, 4.0, 2299159.5},
    {"first Gregorian day 1582 Oct 15.0", 1582, 10, 15.0, 2299160.5},
    {"missing day 1582 Oct 10.0 taken as Gregorian", 1582, 10, 10.0, 2299155.5},
    {"1582 Oct 4.5 still Julian", 1582, 10, 4.5, 2299160.0},
    {"1582 Oct 4.99 still Julian", 1582, 10, 4.99, 2299160.49},
    {"start date typed as 1582.1004", 1582, 10, 4.0000001, 2299159.5000001},
    {"1582 Sep 30.0 Julian", 1582, 9, 30.0, 2299155.5},
    {"837 Apr 10.3", 837, 4, 10.3, 2026871.8},
    {"333 Jan 27.5", 333, 1, 27.5, 1842713.0},
    {"year 0 Jan 1.0", 0, 1, 1.0, 1721057.5},
    {"-584 May 28.63", -584, 5, 28.63, 1507900.13},
    {"-1000 Jul 12.5", -1000, 7, 12.5, 1356001.0},
    {"-1000 Feb 29.0 (Julian leap year)", -1000, 2, 29.0, 1355866.5},
    {"-1001 Aug 17.9", -1001, 8, 17.9, 1355671.4},
    {"-4712 Jan 1.5 is JD 0", -4712, 1, 1.5, 0.0},
    {"1995 Feb 30.0 is Mar 2.0", 1995, 2, 30.0, 2449778.5},
    {"fraction of a second", 1995, 3, 15.0000001, 2449791.5000001},
};

// The tolerance of 1e-8 day is just under a millisecond. Doubles of this size are about 4.7e-10
// day apart, so rounding passes, while a lost fraction of 1e-7 day, as in the 15.0000001 case,
// fails.
TEST(CalendarToJd, PublishedAndSwitchDates) {
    for (const JdCase &c : kJdCases) {
        const DATEREC date = MakeDate(c.y, c.m, c.day);
        EXPECT_NEAR(CALENDARTOJD(&date), c.jd, 1e-8) << c.what;
    }
}

// ERFA serves as an independent reference. It counts in the Gregorian calendar for all years, so
// the comparison starts in 1583, after the switch.
TEST(CalendarToJd, AgreesWithErfaForGregorianDates) {
    // Every 37th day from 1582 Oct 15 to about 2400, with a fraction of the day.
    for (int y = 1583; y <= 2400; y += 7) {
        for (int m = 1; m <= 12; ++m) {
            // The days tried are 1, 10, 19 and 28. Stopping at 28 keeps the date valid in February
            // too, so eraCal2jd returns 0.
            for (int d = 1; d <= 28; d += 9) {
                double djm0, djm;
                // eraCal2jd takes a whole day and returns the JD of its 0h in two parts, to be
                // summed. The 0.375 day (9 hours) is therefore added separately on the ERFA side
                // below.
                ASSERT_EQ(eraCal2jd(y, m, d, &djm0, &djm), 0);
                const DATEREC date = MakeDate(y, m, d + 0.375);
                EXPECT_NEAR(CALENDARTOJD(&date), djm0 + djm + 0.375, 1e-8)
                    << y << "-" << m << "-" << d;
            }
        }
    }
}

// Expected result of one JD. The time of day is given twice, as the fraction of day and as hour,
// minute and second, and both must agree: 0.78125 day is 18.75 hours, so 18 h 45 m.
struct CalCase {
    const char *what;
    double jd;
    int y, m;
    double day;
    int hour, minute;
    double second;
};

const CalCase kCalCases[] = {
    {"1995 Mar 15.0", 2449791.5, 1995, 3, 15.0, 0, 0, 0.0},
    {"J2000.0", 2451545.0, 2000, 1, 1.5, 12, 0, 0.0},
    {"1582 Oct 4.0", 2299159.5, 1582, 10, 4.0, 0, 0, 0.0},
    {"1582 Oct 15.0", 2299160.5, 1582, 10, 15.0, 0, 0, 0.0},
    {"from missing 1582 Oct 10.0", 2299155.5, 1582, 9, 30.0, 0, 0, 0.0},
    {"1582 Sep 24.5 (Julian)", 2299150.0, 1582, 9, 24.5, 12, 0, 0.0},
    {"1582 Oct 4.5 (Julian)", 2299160.0, 1582, 10, 4.5, 12, 0, 0.0},
    {"1900 Mar 1.0", 2415079.5, 1900, 3, 1.0, 0, 0, 0.0},
    {"JD 0", 0.0, -4712, 1, 1.5, 12, 0, 0.0},
    {"-1000 Feb 29.0", 1355866.5, -1000, 2, 29.0, 0, 0, 0.0},
    {"333 Jan 27.5", 1842713.0, 333, 1, 27.5, 12, 0, 0.0},
    {"18h45m", 2449791.5 + 0.78125, 1995, 3, 15.78125, 18, 45, 0.0},
};

TEST(JdToCalendar, DatesAndTimeOfDay) {
    for (const CalCase &c : kCalCases) {
        DATEREC date{};
        JDTOCALENDAR(c.jd, &date);
        EXPECT_EQ(date.YEAR, c.y) << c.what;
        EXPECT_EQ(date.MONTH, c.m) << c.what;
        EXPECT_NEAR(date.DAY, c.day, 1e-9) << c.what;
        EXPECT_EQ(date.HOUR, c.hour) << c.what;
        EXPECT_EQ(date.MINUTE, c.minute) << c.what;
        EXPECT_NEAR(date.SECOND, c.second, 1e-4) << c.what;
    }
}

// A date as entered and the date expected after going to a JD and back. The two differ where the
// entered day does not exist: 1995 Feb 30.0 becomes JD 2449778.5, which reads back as Mar 2.0.
struct RoundTripCase {
    const char *what;
    int y, m;
    double day;
    int backY, backM;
    double backDay;
};

// October 10 of 1582 is counted as Gregorian, five days before October 15, giving JD 2299155.5.
// That lies before the switch, so it comes back in the Julian calendar as September 30.
const RoundTripCase kRoundTrips[] = {
    {"1582 Oct 4.0 stays", 1582, 10, 4.0, 1582, 10, 4.0},
    {"1582 Oct 15.0 stays", 1582, 10, 15.0, 1582, 10, 15.0},
    {"missing 1582 Oct 10.0", 1582, 10, 10.0, 1582, 9, 30.0},
    {"1582 Oct 4.5 stays (Julian)", 1582, 10, 4.5, 1582, 10, 4.5},
    {"typed 1582.1004 stays", 1582, 10, 4.0000001, 1582, 10, 4.0000001},
    {"1900 Feb 29.0 (no Gregorian leap day)", 1900, 2, 29.0, 1900, 3, 1.0},
    {"1600 Feb 29.0 stays", 1600, 2, 29.0, 1600, 2, 29.0},
    {"1500 Feb 29.0 stays (Julian leap day)", 1500, 2, 29.0, 1500, 2, 29.0},
    {"-4 Feb 29.0 stays", -4, 2, 29.0, -4, 2, 29.0},
    {"1995 Feb 30.0", 1995, 2, 30.0, 1995, 3, 2.0},
};

TEST(JdToCalendar, FromCalendarAndBack) {
    for (const RoundTripCase &c : kRoundTrips) {
        const DATEREC in = MakeDate(c.y, c.m, c.day);
        DATEREC back{};
        JDTOCALENDAR(CALENDARTOJD(&in), &back);
        EXPECT_EQ(back.YEAR, c.backY) << c.what;
        EXPECT_EQ(back.MONTH, c.backM) << c.what;
        EXPECT_NEAR(back.DAY, c.backDay, 1e-9) << c.what;
    }
}

// The fraction of 1e-7 day is 0.00864 s. Neighbouring doubles near this JD are about 4e-5 s apart,
// hence a tolerance of 1e-4 s.
TEST(JdToCalendar, TinyFractionOfTheDay) {
    DATEREC date{};
    JDTOCALENDAR(2449791.5000001, &date);
    EXPECT_EQ(date.YEAR, 1995);
    EXPECT_EQ(date.MONTH, 3);
    EXPECT_NEAR(date.DAY, 15.0000001, 1e-9);
    EXPECT_EQ(date.HOUR, 0);
    EXPECT_EQ(date.MINUTE, 0);
    EXPECT_NEAR(date.SECOND, 0.00864, 1e-4);
}

// The start is 1582 October 15.0, since eraJd2cal gives Gregorian dates for earlier days as well
// and would differ from the Julian ones. The step of 97.3 days varies the time of day.
TEST(JdToCalendar, AgreesWithErfaForGregorianDates) {
    for (double jd = 2299160.5; jd < 2600000.0; jd += 97.3) {
        int iy, im, id;
        double fd;
        ASSERT_EQ(eraJd2cal(jd, 0.0, &iy, &im, &id, &fd), 0);
        DATEREC date{};
        JDTOCALENDAR(jd, &date);
        EXPECT_EQ(date.YEAR, iy) << "jd " << jd;
        EXPECT_EQ(date.MONTH, im) << "jd " << jd;
        EXPECT_NEAR(date.DAY, id + fd, 1e-8) << "jd " << jd;
    }
}

// The ASSERT macros end the test at the first bad date; with some 224,000 steps, EXPECT could
// flood the log.
TEST(JdToCalendar, BackConversionFromJdZeroOn) {
    // Covers negative years, both calendars and the switch; steps of 13.37 days
    // land on every fraction of the day.
    for (double jd = 0.0; jd < 3000000.0; jd += 13.37) {
        DATEREC date{};
        JDTOCALENDAR(jd, &date);
        ASSERT_GE(date.MONTH, 1) << "jd " << jd;
        ASSERT_LE(date.MONTH, 12) << "jd " << jd;
        ASSERT_GE(date.DAY, 1.0) << "jd " << jd;
        ASSERT_LT(date.DAY, 32.0) << "jd " << jd;
        const double whole = std::floor(date.DAY);
        // Rebuilds the day from its parts, innermost first: 15 d 18 h 45 m gives 15 + 18.75 / 24 =
        // 15.78125. SECOND is floating point, so none of these divisions truncates.
        const double fromParts = whole + (date.HOUR + (date.MINUTE + date.SECOND / 60) / 60) / 24;
        ASSERT_NEAR(fromParts, date.DAY, 1e-9) << "jd " << jd;
        ASSERT_NEAR(CALENDARTOJD(&date), jd, 1e-8) << "jd " << jd;
    }
}

// Every day of the calendar from -4712 January 1 to 32767 December 31 (the days 1582 October
// 5 to 14 excepted, which never existed; CALDATE.h tells which days exist): each lies exactly
// one day after the day before it, and converts back to itself.
TEST(JdToCalendar, EveryDayFromTheFirstYearToTheLast) {
    // Starts one day before the first date, so that January 1 passes the same check as the days
    // after it.
    double previous = -1.5;  // -4712 January 1.0 is JD -0.5
    long days = 0;
    // y is an int because 32767 is the largest int16_t; a 16-bit counter could never pass it to
    // end the loop.
    for (int y = -4712; y <= 32767; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 31; ++d) {
                const DATEREC date = MakeDate(y, m, d);
                // Skips days such as April 31. The checks below also test this function: refusing
                // a real day makes the next JD jump by 2, and admitting April 31 fails when it
                // reads back as May 1. October 15 of 1582 follows October 4 by exactly one day.
                if (!ISCALENDARDATE(&date)) continue;
                const double jd = CALENDARTOJD(&date);
                // Exact comparison is possible because dates at 0h have JDs ending in .5, which a
                // double holds without rounding.
                ASSERT_EQ(jd, previous + 1) << y << "-" << m << "-" << d;
                DATEREC back{};
                JDTOCALENDAR(jd, &back);
                ASSERT_EQ(back.YEAR, y) << "jd " << jd;
                ASSERT_EQ(back.MONTH, m) << "jd " << jd;
                ASSERT_EQ(back.DAY, d) << "jd " << jd;
                previous = jd;
                ++days;
            }
        }
    }
    // The last day is ERFA's too.
    EXPECT_EQ(previous, -0.5 + days - 1);
    double djm0, djm;
    ASSERT_EQ(eraCal2jd(32767, 12, 31, &djm0, &djm), 0);
    EXPECT_EQ(previous, djm0 + djm);
}

// Julian dates across the switch of calendars, every eighth of a day from 1582 September 1
// to November 30: to a calendar date and back to the same Julian date. The dates on October
// 4 are Julian with any fraction of their day, October 15 follows them.
TEST(JdToCalendar, AcrossTheCalendarSwitchAndBack) {
    // A step of 0.125 is exact in binary, so jd gathers no rounding error over the loop and the
    // round trip can be compared with EXPECT_EQ.
    for (double jd = 2299136.5; jd < 2299227.5; jd += 0.125) {
        DATEREC date{};
        JDTOCALENDAR(jd, &date);
        EXPECT_TRUE(ISCALENDARDATE(&date)) << "jd " << jd;
        EXPECT_EQ(CALENDARTOJD(&date), jd) << "jd " << jd;
        // This window is the whole of October 4: JD 2299160.0 is October 4.5, and 2299160.5 is
        // already October 15.0.
        if (jd >= 2299159.5 && jd < 2299160.5) {
            EXPECT_EQ(date.MONTH, 10) << "jd " << jd;
            EXPECT_EQ(std::floor(date.DAY), 4) << "jd " << jd;
        }
    }
}

// A JD and the same instant in Julian centuries of 36525 days from J2000.0: (2488070 - 2451545) /
// 36525 = 1.
struct TCase {
    const char *what;
    double jd, t;
};

const TCase kTCases[] = {
    {"J2000.0", 2451545.0, 0.0},
    {"J2100.0", 2488070.0, 1.0},
    {"J1900.0", 2415020.0, -1.0},
};

TEST(JulianCenturies, JdToTAndBack) {
    for (const TCase &c : kTCases) {
        EXPECT_DOUBLE_EQ(JDTOT(c.jd), c.t) << c.what;
        EXPECT_DOUBLE_EQ(TTOJD(c.t), c.jd) << c.what;
    }
    // B1950.0, JD 2433282.4235 to the usual four decimals (ERFA's exact value lies
    // 3.5 s earlier), is the epoch -0.5000020944558512 used with the precession.
    double d1, d2;
    // ERFA returns the date in two parts, whose sum is the JD. The tolerance of 1e-4 day below is
    // 8.64 s, wide enough for the 3.5 s difference.
    eraEpb2jd(1950.0, &d1, &d2);
    EXPECT_NEAR(d1 + d2, 2433282.4235, 1e-4);
    EXPECT_NEAR(JDTOT(2433282.4235), -0.5000020944558512, 1e-15);
    EXPECT_NEAR(TTOJD(JDTOT(d1 + d2)), d1 + d2, 1e-8);
}

// January 0.0 is the day before January 1.0, so adding the day of the year gives a date's JD: 1995
// March 15 is day 74, and 2449717.5 + 74 = 2449791.5.
struct Year0Case {
    const char *what;
    int year;
    double jd;
};

// The values for 1582 and 1583 lie only 355 days apart, because the switch dropped ten days from
// 1582.
const Year0Case kYear0Cases[] = {
    {"1995", 1995, 2449717.5},
    {"1582 (Julian)", 1582, 2298882.5},
    {"1583 (Gregorian)", 1583, 2299237.5},
    {"2000", 2000, 2451543.5},
    {"1 (Dec 31.0 of year 0)", 1, 1721422.5},
    {"0 (Dec 31.0 of year -1)", 0, 1721056.5},
    {"-1000", -1000, 1355806.5},
};

TEST(YearToJd0, Values) {
    for (const Year0Case &c : kYear0Cases) {
        EXPECT_DOUBLE_EQ(YEARTOJD0(static_cast<int16_t>(c.year)), c.jd) << c.what;
    }
}

TEST(YearToJd0, IsDecember31OfThePreviousYear) {
    // In both calendars, negative years included.
    for (int y = -4000; y <= 3000; ++y) {
        // Years run through 0 without a gap, so y - 1 also holds at y = 1, where the date is
        // December 31 of year 0.
        const DATEREC dec31 = MakeDate(y - 1, 12, 31.0);
        EXPECT_DOUBLE_EQ(YEARTOJD0(static_cast<int16_t>(y)), CALENDARTOJD(&dec31)) << y;
    }
}

}  // namespace
