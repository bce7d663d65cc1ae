// The night and its dark time, against the Sun's altitude from ERFA's own Earth (eraEpv00)
// carried to the site by eraAtco13: a chain that shares none of our Sun and none of our frame.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include "skyfixtures.h"

#include <cmath>
#include <string>

#include "NIGHT.h"

using namespace tavrolin::sky;

namespace {

double jd_of(int y, int m, int d, double hour = 0) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2 + hour / 24;
}

// The geometric altitude of the Sun's centre by ERFA alone, degrees.
double erfa_sun_alt(const Site &s, double jd_utc) {
    const double tt = skytest::tt_by_erfa(jd_utc);
    double pvh[2][3], pvb[2][3];
    eraEpv00(2400000.5, tt - 2400000.5, pvh, pvb);
    double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
    double r, ra, dec;
    eraP2s(sun, &ra, &dec, &r);
    double aob, zob, hob, dob, rob, eo;
    eraAtco13(ra, dec, 0, 0, 0, 0, 2400000.5, jd_utc - 2400000.5, 0, s.lon_deg * ERFA_DD2R,
              s.lat_deg * ERFA_DD2R, s.height_m, 0, 0, 0, 10, 0.5, 0.55, &aob, &zob, &hob, &dob,
              &rob, &eo);
    return 90 - zob * ERFA_DR2D;
}

TEST(Night, SunAltitudeAgreesWithErfa) {
    const Site sites[] = {{0, 0, 0}, {52.37, 4.89, 0}, {-35.3, 149.1, 600}, {78.2, 15.6, 10}};
    double worst = 0;
    for (const Site &s : sites) {
        for (double jd = jd_of(2026, 1, 1); jd < jd_of(2027, 1, 1); jd += 3.7) {
            const double d = sun_altitude(s, jd) - erfa_sun_alt(s, jd);
            worst = std::max(worst, std::fabs(d));
            ASSERT_NEAR(d, 0, 0.005) << s.lat_deg << "," << s.lon_deg << " JD " << jd;
        }
    }
    std::printf("Sun altitude: worst difference from ERFA %.5f deg\n", worst);
}

struct NightCase {
    double lat, lon;
    int y, m, d;
    double limit;
    Darkness darkness;
};
const NightCase kNights[] = {
    // The equator, all seasons.
    {0, -78.5, 2026, 3, 20, kNauticalTwilight, Darkness::Dark},
    {0, 30, 2026, 6, 21, kAstronomicalTwilight, Darkness::Dark},
    // +-35 degrees.
    {35, 139, 2026, 12, 21, kNauticalTwilight, Darkness::Dark},
    {35, -106, 2026, 6, 21, kAstronomicalTwilight, Darkness::Dark},
    {-35.3, 149.1, 2026, 6, 21, kCivilTwilight, Darkness::Dark},
    {-35.3, 149.1, 2026, 9, 22, kAstronomicalTwilight, Darkness::Dark},
    // +-52: no astronomical darkness around the June solstice in the north, nautical still.
    {52.37, 4.89, 2026, 6, 21, kAstronomicalTwilight, Darkness::PolarDay},
    {52.37, 4.89, 2026, 6, 21, kNauticalTwilight, Darkness::Dark},
    {52.37, 4.89, 2026, 12, 23, kNauticalTwilight, Darkness::Dark},
    {-52, -70, 2026, 12, 21, kAstronomicalTwilight, Darkness::PolarDay},
    {-52, -70, 2026, 3, 20, kAstronomicalTwilight, Darkness::Dark},
    // +-65: white nights in summer, short days in winter.
    {65, -147.7, 2026, 6, 21, kCivilTwilight, Darkness::PolarDay},
    {65, -147.7, 2026, 12, 21, kAstronomicalTwilight, Darkness::Dark},
    {-65, 140, 2026, 12, 21, kCivilTwilight, Darkness::PolarDay},
    {-65, 140, 2026, 9, 22, kNauticalTwilight, Darkness::Dark},
    // Polar night at 78 degrees: dark all day below -6; at -12 the noon Sun (-11.6) just peeks.
    {78.2, 15.6, 2026, 12, 21, kCivilTwilight, Darkness::PolarNight},
    {78.2, 15.6, 2026, 12, 21, kNauticalTwilight, Darkness::Dark},
    {-77.8, 166.7, 2026, 6, 21, kCivilTwilight, Darkness::PolarNight},
    {78.2, 15.6, 2026, 6, 21, kAstronomicalTwilight, Darkness::PolarDay},
};

TEST(Night, DarkTimeAgreesWithErfaSun) {
    double worst_s = 0;
    for (const NightCase &c : kNights) {
        const Site s{c.lat, c.lon, 0};
        const Night n = night_of_date(s, jd_of(c.y, c.m, c.d, 7), c.limit);
        const std::string what = std::to_string(c.lat) + "," + std::to_string(c.lon) + " " +
                                 std::to_string(c.y) + "-" + std::to_string(c.m) + "-" +
                                 std::to_string(c.d) + " limit " + std::to_string(c.limit);
        EXPECT_EQ(static_cast<int>(n.darkness), static_cast<int>(c.darkness)) << what;
        // The window: local mean noon of the date to the next.
        EXPECT_NEAR(n.window_start, jd_of(c.y, c.m, c.d, 12 - c.lon / 15), 1e-9) << what;
        EXPECT_NEAR(n.window_end - n.window_start, 1.0, 1e-12) << what;
        // Dark inside, light outside, by ERFA's Sun every 5 minutes (away from the ends).
        const double margin = 30.0 / 86400;
        for (double jd = n.window_start; jd <= n.window_end; jd += 5.0 / 1440) {
            const double alt = erfa_sun_alt(s, jd);
            const bool inside = n.darkness != Darkness::PolarDay && jd > n.dark_start + margin &&
                                jd < n.dark_end - margin;
            const bool outside = n.darkness == Darkness::PolarDay || jd < n.dark_start - margin ||
                                 jd > n.dark_end + margin;
            if (inside) {
                EXPECT_LT(alt, c.limit) << what << " JD " << jd;
            }
            if (outside) {
                EXPECT_GT(alt, c.limit) << what << " JD " << jd;
            }
        }
        // The ends of the dark time are crossings of the limit to within 30 seconds.
        if (n.darkness == Darkness::Dark) {
            for (double end : {n.dark_start, n.dark_end}) {
                const double a = erfa_sun_alt(s, end - margin) - c.limit;
                const double b = erfa_sun_alt(s, end + margin) - c.limit;
                EXPECT_LT(a * b, 0) << what << ": no crossing within 30 s of JD " << end;
                // The crossing time by ERFA alone, for the figure.
                double lo = end - margin, hi = end + margin;
                for (int k = 0; k < 30; ++k) {
                    const double m = (lo + hi) / 2;
                    ((erfa_sun_alt(s, m) - c.limit) * a > 0 ? lo : hi) = m;
                }
                worst_s = std::max(worst_s, std::fabs(lo - end) * 86400);
            }
        }
        if (c.darkness == Darkness::PolarDay) {
            EXPECT_GT(n.sun_min_alt_deg, c.limit) << what;
        }
    }
    std::printf("Dark time: ends within %.1f s of ERFA's crossings\n", worst_s);
}

// The night in progress, or in daytime the coming one. Amsterdam, December: dark from about
// 17:30 to 6:30 UTC with the nautical limit.
TEST(Night, NightAtNowTakesTheNightInProgressOrTheComingOne) {
    const Site ams{52.37, 4.89, 0};
    struct NowCase {
        double hour_utc;
        int night_day;
    };
    const NowCase cases[] = {
        {13.0, 23},  // afternoon of the 23rd: that evening's night
        {22.0, 23},  // late evening
        {2.0, 22},   // 2 am of the 23rd: the night of the 22nd, in progress
        {6.0, 22},   // still dark at 6 am
        {9.0, 23},   // morning after: the coming night
        {11.5, 23},  // before local mean noon (11:40 UTC): still the coming night
    };
    for (const NowCase &c : cases) {
        const Night n = night_at(ams, jd_of(2026, 12, 23, c.hour_utc), kNauticalTwilight);
        EXPECT_EQ(n.date_jd, jd_of(2026, 12, c.night_day)) << "at " << c.hour_utc << "h";
    }
    // Polar day: before local midnight the night of today, after it the coming one.
    const Site north{65, 0, 0};
    EXPECT_EQ(night_at(north, jd_of(2026, 6, 21, 20), kCivilTwilight).date_jd, jd_of(2026, 6, 21));
    EXPECT_EQ(night_at(north, jd_of(2026, 6, 21, 3), kCivilTwilight).date_jd, jd_of(2026, 6, 21));
    // Polar night: always the window in progress.
    const Site svalbard{78.2, 15.6, 0};
    EXPECT_EQ(night_at(svalbard, jd_of(2026, 12, 21, 10), kCivilTwilight).date_jd,
              jd_of(2026, 12, 20));
}

}  // namespace
