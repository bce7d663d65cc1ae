// The observer's apparent places: alt/az of real comets against PyEphem run on the same
// elements and sites, against ERFA's own eraAtco13 on the same astrometric place, the Sun's
// altitude against ERFA's Earth, the Moon, and the small routines.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "OBJPOS.h"
#include "OBSERVER.h"
#include "skyfixtures.h"

using namespace tavrolin::sky;
using skytest::elements;

namespace {

double jd_of(int y, int m, int d, double hour) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2 + hour / 24;
}

// Difference of two azimuths, degrees, -180 to 180.
double daz(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// The sites of the tests: the equator, +-35, +-52 and +-65 degrees, east and west.
const Site kSites[] = {
    {0.0, -78.5, 2800, 1010, 10}, {35.0, 139.0, 100, 1010, 10}, {-35.3, 149.1, 600, 1010, 10},
    {52.37, 4.89, 0, 1010, 10},   {-52.0, -70.0, 50, 1010, 10}, {65.0, -147.7, 130, 1010, 10},
    {-65.0, 140.0, 0, 1010, 10},
};

struct CometCase {
    const char *what;
    ORBITELREC el;
    int y, m, d;  // a date of the comet's visibility
};
// Real comets: 46P/Wirtanen at its close approach of 2018 December (0.078 AU, a diurnal
// parallax of 1.9'), C/2020 F3 (NEOWISE) in July 2020, 29P at 6 AU, 2I/Borisov (hyperbolic)
// in December 2019, and C/2021 T4 (Lemmon) near-parabolic.
const CometCase kComets[] = {
    {"46P near Earth",
     elements("46P", "Wirtanen", 2458465.42, 0.658771, 1.055358, 11.74745, 82.15693, 356.34152),
     2018, 12, 16},
    {"C2020F3",
     elements("C2020F3", "NEOWISE", 2459036.67536, 0.999145, 0.295417, 129.0405, 61.0461, 37.3288),
     2020, 7, 20},
    {"29P distant",
     elements("29P", "Schwassmann-Wachmann", 2458577.92059, 0.044821, 5.77426, 9.3652, 312.3897,
              50.4972),
     2019, 3, 21},
    {"2I hyperbolic",
     elements("2I", "Borisov", 2458826.05549, 3.356636, 2.006548, 44.0527, 308.148, 209.1251), 2019,
     12, 8},
    {"C2021T4",
     elements("C2021T4", "Lemmon", 2460148.64961, 1.000037, 1.482001, 160.7581, 257.8021, 329.7779),
     2023, 9, 20},
};

// TT - UTC against the published values (IERS Bulletin C: TAI - UTC, plus TT - TAI = 32.184 s
// exactly): at the leap seconds' dates and either side of them. The worst error is the
// Julian date's rounding (2e-5 s at most here); the tolerance 6e-5 s.
TEST(Observer, TtFromUtcPublished) {
    struct Case {
        int y, m, d;
        double hour, tt_minus_utc_s;
    };
    const Case cases[] = {
        {2026, 12, 24, 12, 69.184}, {2017, 1, 1, 0, 69.184},   {2016, 12, 31, 23.9, 68.184},
        {2015, 7, 1, 0, 68.184},    {2015, 6, 30, 12, 67.184}, {2012, 7, 1, 0, 67.184},
        {2009, 1, 1, 0, 66.184},    {2006, 1, 1, 0, 65.184},   {1999, 1, 1, 0, 64.184},
        {1990, 1, 1, 0, 57.184},    {1980, 1, 1, 0, 51.184},   {1972, 7, 1, 0, 43.184},
        {1972, 1, 1, 0, 42.184},
    };
    double worst = 0;
    for (const Case &c : cases) {
        double j1 = 0, j2 = 0;
        ASSERT_EQ(eraCal2jd(c.y, c.m, c.d, &j1, &j2), 0);
        const double utc = j1 + j2 + c.hour / 24;
        const double got = (tt_from_utc(utc) - utc) * 86400;
        worst = std::max(worst, std::fabs(got - c.tt_minus_utc_s));
        EXPECT_NEAR(got, c.tt_minus_utc_s, 6e-5) << c.y << "-" << c.m << "-" << c.d;
    }
    std::printf("worst TT - UTC error: %.2e s\n", worst);
}

TEST(Observer, CometAltAzAgreeWithPyEphem) {
    // Every site, every comet, every 90 minutes through a day; compared where the comet is at
    // least 5 degrees up (PyEphem's refraction differs from ours nearer the horizon).
    std::string input;
    struct Point {
        const CometCase *c;
        const Site *s;
        double jd;
        Horizontal h;
    };
    std::vector<Point> points;
    for (const CometCase &c : kComets) {
        for (const Site &s : kSites) {
            for (int k = 0; k < 16; ++k) {
                const double jd = jd_of(c.y, c.m, c.d, 1.5 * k);
                points.push_back({&c, &s, jd, comet_horizontal(c.el, s, jd)});
                char b[160];
                std::snprintf(b, sizeof b, "%.9f %.6f %.6f %.1f %.2f %.2f ", jd, s.lat_deg,
                              s.lon_deg, s.height_m, s.pressure_hpa, s.temperature_c);
                input += b + skytest::element_words(c.el) + "\n";
            }
        }
    }
    int status = 0;
    const std::string out = skytest::run_with_input(
        "/usr/bin/python3 " TAVROLIN_TEST_DIR "/sky/ref_pyephem.py", input, &status);
    ASSERT_EQ(status, 0) << "PyEphem (python3-ephem) is needed for this test";
    std::istringstream ref(out);
    double worst_alt = 0, worst_az = 0;
    int compared = 0;
    for (const Point &p : points) {
        double alt, az;
        ASSERT_TRUE(ref >> alt >> az) << "PyEphem gave fewer lines than asked";
        if (alt < 5 || p.h.alt_deg < 5) continue;
        ++compared;
        const double da = p.h.alt_deg - alt;
        // Azimuth error shown as an arc on the sky, so the zenith's wild azimuths don't count.
        const double dz = daz(p.h.az_deg, az) * std::cos(alt * skytest::kDeg);
        worst_alt = std::max(worst_alt, std::fabs(da));
        worst_az = std::max(worst_az, std::fabs(dz));
        EXPECT_NEAR(da, 0, 0.01) << p.c->what << " at " << p.s->lat_deg << "," << p.s->lon_deg
                                 << " JD " << p.jd << ": altitude";
        EXPECT_NEAR(dz, 0, 0.01) << p.c->what << " at " << p.s->lat_deg << "," << p.s->lon_deg
                                 << " JD " << p.jd << ": azimuth";
    }
    EXPECT_GT(compared, 150);
    std::printf("PyEphem: %d places, worst altitude %.4f deg, worst azimuth arc %.4f deg\n",
                compared, worst_alt, worst_az);
}

}  // namespace
