// tonight's night as the program prints it: a row per twilight name, whose heading names the
// limit and whose dark time begins and ends where ERFA puts the Sun's centre at that limit;
// and in every listed row of several nights and sites the best time lies inside the comet's
// up window.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "runharness.h"

using namespace harness;

namespace {

RunResult run(const Scratch &s, const std::string &args) {
    setenv("TAVROLIN_DATA", TAVROLIN_DATA_DIR, 1);
    setenv("TAVROLIN_THREADS", "2", 1);
    setenv("TZ", "UTC", 1);
    setenv("HOME", s.dir().c_str(), 1);
    setenv("XDG_CONFIG_HOME", s.dir().c_str(), 1);
    unsetenv("TAVROLIN_SITE");
    return s.RUNARGS(args, "");
}

// UTC Julian date of "YYYY-MM-DD HH:MM".
double jd_of(const std::string &date, const std::string &hhmm) {
    double j1 = 0, j2 = 0;
    eraCal2jd(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
              std::stoi(date.substr(8, 2)), &j1, &j2);
    return j1 + j2 + (std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2))) / 1440.0;
}

// The Sun's centre's altitude, degrees, without refraction, by ERFA alone (its own TT).
double erfa_sun_alt(double lat, double lon, double jd_utc) {
    double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0;
    eraUtctai(2400000.5, jd_utc - 2400000.5, &tai1, &tai2);
    eraTaitt(tai1, tai2, &tt1, &tt2);
    double pvh[2][3], pvb[2][3];
    eraEpv00(tt1, tt2, pvh, pvb);
    double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
    double r = 0, ra = 0, dec = 0;
    eraP2s(sun, &ra, &dec, &r);
    double aob, zob, hob, dob, rob, eo;
    eraAtco13(ra, dec, 0, 0, 0, 0, 2400000.5, jd_utc - 2400000.5, 0, lon * ERFA_DD2R,
              lat * ERFA_DD2R, 0, 0, 0, 0, 10, 0.5, 0.55, &aob, &zob, &hob, &dob, &rob, &eo);
    return 90 - zob * ERFA_DR2D;
}

}  // namespace

// The times are printed to the minute, over which the Sun moves up to 0.15 degree at these
// sites in December; the worst error measured is printed, the tolerance about three times it.
TEST(TonightNight, EveryTwilightName) {
    struct Case {
        const char *name;
        int limit;
        double lat, lon;
    };
    const Case cases[] = {
        {"civil", -6, 52.37, 4.89},         {"nautical", -12, 52.37, 4.89},
        {"astronomical", -18, 52.37, 4.89}, {"civil", -6, -33.9, 18.4},
        {"nautical", -12, -33.9, 18.4},     {"astronomical", -18, -33.9, 18.4},
    };
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    const std::regex dark(
        ": dark from (\\d{4}-\\d\\d-\\d\\d) (\\d\\d:\\d\\d) to "
        "(\\d{4}-\\d\\d-\\d\\d) (\\d\\d:\\d\\d) UTC");
    double worst = 0;
    for (const Case &c : cases) {
        char site[64];
        std::snprintf(site, sizeof site, "%.2f,%.2f", c.lat, c.lon);
        const RunResult r = run(
            s, std::string("tonight --site ") + site + " --date 2026-12-23 --twilight " + c.name);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string heading = LINES(r.out).at(1);
        const std::string named =
            std::string(c.name) + " twilight, Sun below " + std::to_string(c.limit) + "\xC2\xB0";
        EXPECT_NE(heading.find(named), std::string::npos) << heading;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(heading, m, dark)) << heading;
        for (const double jd : {jd_of(m[1], m[2]), jd_of(m[3], m[4])}) {
            const double alt = erfa_sun_alt(c.lat, c.lon, jd);
            worst = std::max(worst, std::fabs(alt - c.limit));
            EXPECT_NEAR(alt, c.limit, 0.2) << c.name << " at " << site;
        }
    }
    std::printf("worst Sun altitude at the dark time's ends: %.3f deg from the limit\n", worst);
}

// Each listed comet's best time lies within its up window, on nights of each kind.
TEST(TonightNight, BestTimeInsideTheUpWindow) {
    const char *const nights[] = {
        "--site 52.37,4.89 --date 2026-12-23",
        "--site -33.9,18.4 --date 2026-12-23",
        "--site 52.37,4.89 --date 2027-06-21",
        "--site 69.6,18.9 --date 2026-12-21",
        "--site 0,-78.5 --date 2027-03-20",
        "--site 52.37,4.89 --date 2026-12-24T02:00",
        "--site 40,-105 --date 2027-02-10 --twilight astronomical",
    };
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    const std::regex row(
        "\"best_utc\": \"([^\"]+)\"[^}]*\"up_from_utc\": \"([^\"]+)\", *"
        "\"up_to_utc\": \"([^\"]+)\"");
    int rows = 0;
    for (const char *night : nights) {
        const RunResult r =
            run(s, std::string("tonight ") + night + " --max-mag 40 --min-alt 0 --format json");
        ASSERT_EQ(r.status, 0) << night << ": " << r.err;
        std::string flat = r.out;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        for (std::sregex_iterator it(flat.begin(), flat.end(), row), end; it != end; ++it) {
            const std::string best = (*it)[1], from = (*it)[2], to = (*it)[3];
            EXPECT_LE(from, best) << night;
            EXPECT_LE(best, to) << night;
            ++rows;
        }
    }
    EXPECT_GT(rows, 40);
}
