// The shared formatting: CSV quoting by RFC 4180, ISO times against ERFA's calendar, local
// times in zones given as POSIX TZ strings, rounding that text and JSON share.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "FORMAT.h"

using namespace tavrolin::out;

namespace {

// The two parts from eraCal2jd add up to the Julian date of midnight, and the time of day is added
// as a fraction of a day. The status eraCal2jd returns is not read, so callers must pass dates
// that exist. One double holds a date of this size to about 40 microseconds, far finer than the
// tenths of a second used below.
double jd(int y, int m, int d, int hh, int mm, double ss) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2 + (hh + (mm + ss / 60.0) / 60.0) / 24.0;
}

TEST(Format, CsvFieldQuotesAsRfc4180) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"", ""},
        {"Halley", "Halley"},
        {"Siding Spring", "Siding Spring"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"Mo\xC3\xABt", "Mo\xC3\xABt"},
    };
    // A comma, a double quote, CR or LF makes csv_field wrap the text in quotes, and a quote
    // inside is doubled, so a lone quote becomes four. Blanks and UTF-8 bytes do not cause
    // quoting.
    for (const auto &c : cases) EXPECT_EQ(csv_field(c.in), c.out) << c.in;
    // An empty field leaves nothing between its commas, and csv_line adds no line end of its own.
    EXPECT_EQ(csv_line({"1P", "Halley, the", "", "4.5"}), "1P,\"Halley, the\",,4.5");
    EXPECT_EQ(csv_line({}), "");
}

TEST(Format, IsoTimesRoundToTheNearestMinute) {
    const struct {
        double jd;
        const char *iso, *date, *hhmm;
    } cases[] = {
        {jd(2026, 12, 23, 18, 42, 0), "2026-12-23T18:42Z", "2026-12-23", "18:42"},
        {jd(2026, 12, 23, 18, 42, 29.9), "2026-12-23T18:42Z", "2026-12-23", "18:42"},
        {jd(2026, 12, 23, 18, 42, 30.1), "2026-12-23T18:43Z", "2026-12-23", "18:43"},
        {jd(2026, 12, 31, 23, 59, 31), "2027-01-01T00:00Z", "2026-12-31", "00:00"},
        {jd(2028, 2, 29, 0, 0, 0.2), "2028-02-29T00:00Z", "2028-02-29", "00:00"},
        {jd(2000, 1, 1, 12, 0, 0), "2000-01-01T12:00Z", "2000-01-01", "12:00"},
        {jd(1899, 12, 31, 23, 59, 59), "1900-01-01T00:00Z", "1899-12-31", "00:00"},
        {jd(1969, 7, 20, 20, 17, 40), "1969-07-20T20:18Z", "1969-07-20", "20:18"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(iso_utc_minute(c.jd), c.iso) << c.iso;
        // iso_date gives the day the instant itself lies in, without the carry of the rounded
        // minute. At 2026-12-31 23:59:31 it says 2026-12-31 while hhmm_utc says 00:00, so joining
        // the two would be a day off; iso_utc_minute carries into 2027-01-01.
        EXPECT_EQ(iso_date(c.jd), c.date) << c.iso;
        EXPECT_EQ(hhmm_utc(c.jd), c.hhmm) << c.iso;
    }
}

// ERFA's calendar and its rounding of a day fraction to the minute, over random instants of
// four centuries (away from the half minute, where the two may round either way).
TEST(Format, IsoTimesAgreeWithErfa) {
    std::mt19937_64 rng(12);  // NOLINT(cert-msc32-c,cert-msc51-cpp): fixed, so a failure repeats
    std::uniform_real_distribution<double> u(jd(1900, 1, 1, 0, 0, 0), jd(2300, 1, 1, 0, 0, 0));
    for (int k = 0; k < 20000; ++k) {
        const double t = u(rng);
        // Julian days begin at noon, so half a day is added before taking the fraction to count
        // the seconds from midnight.
        const double sec = (t + 0.5 - std::floor(t + 0.5)) * 86400.0;
        const double in_min = sec - 60 * std::floor(sec / 60);
        if (std::fabs(in_min - 30) < 0.01) continue;
        // The day fraction rounded by ERFA to the minute (ndp -2), carried into the date.
        const double r = std::floor((t - 2440587.5) * 1440 + 0.5) / 1440 + 2440587.5;
        int y, m, d, hmsf[4];
        double f;
        char sign;
        // The extra 1e-9 day, about 86 microseconds, lifts a value that rounding left just below
        // midnight over it. Without it the date could be that of the day before.
        ASSERT_EQ(eraJd2cal(r, 1e-9, &y, &m, &d, &f), 0);
        eraD2tf(-2, f, &sign, hmsf);
        char want[40];
        std::snprintf(want, sizeof want, "%04d-%02d-%02dT%02d:%02dZ", y, m, d, hmsf[0], hmsf[1]);
        ASSERT_EQ(iso_utc_minute(t), want) << std::fixed << t;
    }
}

TEST(Format, LocalTimesCarryTheirZonesOffset) {
    // The string is copied because setenv may invalidate the pointer from getenv.
    const char *old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    const double winter = jd(2026, 12, 23, 18, 42, 10);
    const double summer = jd(2026, 7, 1, 23, 30, 0);
    const struct {
        const char *tz;
        double t;
        const char *want;
    } cases[] = {
        {"UTC0", winter, "18:42+00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", winter, "19:42+01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", summer, "01:30+02:00"},
        {"<-03>3", winter, "15:42-03:00"},
        {"IST-5:30", winter, "00:12+05:30"},
        {"NPT-5:45", winter, "00:27+05:45"},
        {"HST10", summer, "13:30-10:00"},
    };
    for (const auto &c : cases) {
        // POSIX TZ strings count offsets westward, so CET-1 is one hour ahead of UTC and HST10 ten
        // hours behind. The zone is process-wide state, and tzset makes the C library take up the
        // new value.
        setenv("TZ", c.tz, 1);
        tzset();
        EXPECT_EQ(hhmm_local(c.t), c.want) << c.tz;
    }
    // An unset TZ means the system's default zone, which an empty TZ does not, so the two are
    // restored differently. The loop uses EXPECT, which does not return on failure, so this
    // restore is still reached.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Format, NumbersRoundAlikeInTextAndJson) {
    const struct {
        double v;
        int d;
        const char *text;
        double json;
    } cases[] = {
        {12.34, 1, "12.3", 12.3},
        {12.35, 1, "12.4", 12.4},
        {0.25, 1, "0.3", 0.3},
        {-0.25, 1, "-0.3", -0.3},
        {-0.04, 1, "0.0", 0.0},
        {-0.004, 2, "0.00", 0.0},
        {0.995, 2, "1.00", 1.0},
        {3.0, 0, "3", 3.0},
        {2.5, 0, "3", 3.0},
        {-12.05, 1, "-12.1", -12.1},
        {1234.5678, 3, "1234.568", 1234.568},
    };
    // Halves go away from zero as the decimal number reads, not as its binary value does: 12.35 is
    // stored slightly below 12.35, yet must give 12.4, where plain printf rounding gives 12.3. A
    // negative value that rounds to zero loses its sign. Only the text check sees that, since
    // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal.
    for (const auto &c : cases) {
        EXPECT_EQ(fixed(c.v, c.d), c.text) << c.v;
        EXPECT_DOUBLE_EQ(rounded(c.v, c.d), c.json) << c.v;
        // What a JSON reader gets back prints as the text does.
        EXPECT_EQ(fixed(rounded(c.v, c.d), c.d), c.text) << c.v;
    }
}

TEST(Format, AzimuthStaysWithinZeroTo360) {
    const struct {
        double v;
        int d;
        const char *text;
    } cases[] = {
        {0, 1, "0.0"},     {359.94, 1, "359.9"}, {359.96, 1, "0.0"}, {360, 1, "0.0"},
        {-0.04, 1, "0.0"}, {-0.06, 1, "359.9"},  {370, 1, "10.0"},   {-90, 1, "270.0"},
        {359.5, 0, "0"},   {359.49, 0, "359"},   {720.04, 1, "0.0"}, {180.05, 1, "180.1"},
    };
    for (const auto &c : cases) {
        // The wrap to the circle must also hold after rounding: 359.96 rounds to 360.0 and is
        // written 0.0, while -0.06 becomes 359.94 and is written 359.9.
        EXPECT_EQ(azimuth(c.v, c.d), c.text) << c.v;
        const double a = azimuth_value(c.v, c.d);
        EXPECT_GE(a, 0.0) << c.v;
        EXPECT_LT(a, 360.0) << c.v;
    }
}

TEST(Format, PaddingCountsCodePoints) {
    // The degree sign is two bytes in UTF-8 but one code point, so these four bytes have width 3.
    EXPECT_EQ(display_width("12\xC2\xB0"), 3u);
    EXPECT_EQ(display_width(""), 0u);
    // With false the blanks go in front, with true behind. Text longer than the width is kept
    // whole rather than cut.
    EXPECT_EQ(pad("12\xC2\xB0", 5, false), "  12\xC2\xB0");
    EXPECT_EQ(pad("C/2020", 8, true), "C/2020  ");
    EXPECT_EQ(pad("toolong", 3, true), "toolong");
}

}  // namespace
