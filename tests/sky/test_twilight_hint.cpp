// A night without dark time at the chosen limit: the Sun's lowest point and the whole-degree
// limit that gives a dark time, against ERFA's own Sun (eraEpv00 carried by eraAtco13) scanned
// every 20 seconds.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include "skyfixtures.h"

#include <cmath>
#include <cstdio>

#include "NIGHT.h"
#include "TONIGHT.h"

using namespace tavrolin::sky;

namespace {

double jd_of(int y, int m, int d) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2;
}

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

}  // namespace

TEST(TwilightHint, WhiteNightsAtSixtyFourNorth) {
    struct Case {
        const char *what;
        Site site;
        int y, m, d;
        double limit;
        bool dark;  // the limit gives a dark time
        bool hint;  // a whole-degree limit from -18 to 0 would
    };
    const Case cases[] = {
        {"Reykjavik midsummer, -3", {64.15, -21.94, 0}, 2027, 6, 21, -3, false, true},
        {"Reykjavik midsummer, civil", {64.15, -21.94, 0}, 2027, 6, 21, -6, false, true},
        {"Reykjavik in May, -3", {64.15, -21.94, 0}, 2027, 5, 20, -3, true, false},
        {"Fairbanks midsummer, nautical", {64.84, -147.72, 130}, 2027, 6, 21, -12, false, true},
        {"Tromso midsummer: the Sun stays up", {69.65, 18.96, 0}, 2027, 6, 21, -6, false, false},
    };
    double worst_alt = 0, worst_time = 0, worst_len = 0;
    for (const Case &c : cases) {
        const Night n = night_of_date(c.site, jd_of(c.y, c.m, c.d), c.limit);
        EXPECT_EQ(n.darkness != Darkness::PolarDay, c.dark) << c.what;
        const TwilightHint h = twilight_hint(c.site, n);
        EXPECT_EQ(h.found, c.hint) << c.what;
        if (c.dark) continue;
        // The Sun's lowest point by ERFA, scanned through the window.
        double low = 99, low_at = 0;
        for (double jd = n.window_start; jd <= n.window_end; jd += 20.0 / 86400) {
            const double a = erfa_sun_alt(c.site, jd);
            if (a < low) {
                low = a;
                low_at = jd;
            }
        }
        worst_alt = std::max(worst_alt, std::fabs(n.sun_min_alt_deg - low));
        worst_time = std::max(worst_time, std::fabs(n.dark_start - low_at) * 1440);
        EXPECT_NEAR(n.sun_min_alt_deg, low, 0.008) << c.what;
        EXPECT_NEAR(n.dark_start, low_at, 0.5 / 1440) << c.what;
        if (!c.hint) continue;
        EXPECT_EQ(h.limit_deg, std::floor(low) + 1) << c.what;
        // The dark time the suggested limit gives: the scan's time below it.
        double below = 0;
        for (double jd = n.window_start; jd <= n.window_end; jd += 20.0 / 86400)
            if (erfa_sun_alt(c.site, jd) < h.limit_deg) below += 20.0 / 86400;
        worst_len = std::max(worst_len, std::fabs(h.dark_days - below) * 1440);
        EXPECT_NEAR(h.dark_days * 1440, below * 1440, 1.0) << c.what;
    }
    std::printf(
        "Twilight hint: lowest Sun within %.4f deg and %.2f min of ERFA's, the suggested "
        "dark time within %.2f min\n",
        worst_alt, worst_time, worst_len);
}
