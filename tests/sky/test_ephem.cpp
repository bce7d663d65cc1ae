// The ephemeris table: positions and motions against PyEphem on the same elements, the true
// motion against differences of the table's own positions, the step grammar and the instants.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "EPHEM.h"
#include "skyfixtures.h"

using namespace tavrolin::sky;
using skytest::elements;

namespace {

// The Julian date of a calendar date with the day's fraction.
double jd_of(int y, int m, double day) {
    double d0, d1;
    eraCal2jd(y, m, 1, &d0, &d1);
    return d0 + d1 + (day - 1);
}

// Angle between two directions, arcseconds.
double sep_arcsec(double ra1, double dec1, double ra2, double dec2) {
    return eraSeps(ra1, dec1, ra2, dec2) * ERFA_DR2AS;
}

// Difference of two angles, degrees, -180 to 180.
double angle_diff(double a, double b) {
    return std::remainder(a - b, 360.0);
}

struct Reference {
    double ra_deg, dec_deg, delta, r, rate, pa;
};

// PyEphem's places and rates at the rows' TT instants (tests/sky/ref_ephem.py), the rates from
// places h_min minutes either side.
std::vector<Reference> pyephem(const ORBITELREC &el, const std::vector<EphemRow> &rows,
                               double h_min) {
    char head[200];
    std::snprintf(head, sizeof head, "%.12g %.12g %.12g %.12g %.12g %.12f\n", el.PERIDIST,
                  el.ECCENTR, el.INCL * ERFA_DR2D, el.NODE * ERFA_DR2D, el.ARGPERI * ERFA_DR2D,
                  el.PERITIME * 36525 + 2451545.0);
    std::string input = head;
    for (const EphemRow &r : rows) {
        char b[40];
        std::snprintf(b, sizeof b, "%.10f\n", skytest::tt_by_erfa(r.jd_utc));
        input += b;
    }
    int status = 0;
    const std::string out = skytest::run_with_input(
        "/usr/bin/python3 " TAVROLIN_TEST_DIR "/sky/ref_ephem.py " + std::to_string(h_min), input,
        &status);
    EXPECT_EQ(status, 0) << "PyEphem (python3-ephem) is needed for this test";
    std::vector<Reference> refs;
    std::istringstream in(out);
    Reference r;
    while (in >> r.ra_deg >> r.dec_deg >> r.delta >> r.r >> r.rate >> r.pa) refs.push_back(r);
    return refs;
}

// Orbits of each kind, at dates where each is well placed or moves fast.
// PyEphem reduces the elements to the ecliptic of the date with its own precession; 26 years
// from J2000.0 its heliocentric comet lies some 0.4" (2e-6 AU seen from the Sun) from the exact
// two-body place, which a comet 0.02 AU from the Earth turns into 18". The close approach is
// therefore put in 2000, where that reduction vanishes and the comparison is like with like.
struct OrbitCase {
    const char *what;
    ORBITELREC el;
    double from_jd;
    long step_minutes, count;
    double h_min;  // half-interval of PyEphem's rate, minutes
};
const OrbitCase kOrbits[] = {
    {"2P/Encke, elliptic e = 0.848, through perihelion",
     elements("2P", "Encke", jd_of(2023, 10, 22.19963), 0.847971, 0.337456, 11.4366, 334.2307,
              187.0986),
     jd_of(2023, 9, 1), 5 * 1440, 24, 10},
    {"C/2020 F3 NEOWISE, elliptic e = 0.99915",
     elements("C2020F3", "NEOWISE", jd_of(2020, 7, 3.6175), 0.999145, 0.295417, 129.0405, 61.0461,
              37.3288),
     jd_of(2020, 6, 15), 3 * 1440, 25, 10},
    {"C/2022 E3 ZTF, hyperbolic e = 1.00028 (near-parabolic series)",
     elements("C2022E3", "ZTF", jd_of(2023, 1, 12.7863), 1.000278, 1.112247, 109.1687, 302.554,
              145.8149),
     jd_of(2023, 1, 10), 1440, 40, 10},
    {"2I/Borisov, hyperbolic e = 3.357",
     elements("2I", "Borisov", jd_of(2019, 12, 8.5549), 3.356636, 2.006548, 44.0527, 308.148,
              209.1251),
     jd_of(2019, 9, 1), 10 * 1440, 30, 10},
    {"parabola e = 1", elements("P", "P", jd_of(2026, 5, 1), 1.0, 0.8, 45, 100, 200),
     jd_of(2026, 3, 1), 5 * 1440, 25, 10},
    {"close approach, 0.02 AU from the Earth, 2000",
     elements("X", "X", 2451624.0, 0.7, 1.016, 10, 180, 0), jd_of(2000, 3, 19), 60, 48, 1},
};

// The rows of a case, without a site.
std::vector<EphemRow> table(const OrbitCase &c) {
    std::vector<EphemRow> rows;
    EphemTimes t;
    t.from_jd_utc = c.from_jd;
    t.step_minutes = c.step_minutes;
    t.count = c.count;
    ephemeris(c.el, t, nullptr, &rows);
    return rows;
}

TEST(Ephem, AgreesWithPyEphem) {
    for (const OrbitCase &c : kOrbits) {
        const std::vector<EphemRow> rows = table(c);
        ASSERT_EQ(static_cast<long>(rows.size()), c.count) << c.what;
        const std::vector<Reference> ref = pyephem(c.el, rows, c.h_min);
        ASSERT_EQ(ref.size(), rows.size()) << c.what;
        double worst_pos = 0, worst_sep = 0, worst_rate = 0, worst_pa = 0, min_delta = 1e9;
        for (size_t k = 0; k < rows.size(); ++k) {
            const EphemRow &r = rows[k];
            const Reference &f = ref[k];
            const double sep =
                sep_arcsec(r.ra_rad, r.dec_rad, f.ra_deg * ERFA_DD2R, f.dec_deg * ERFA_DD2R);
            const double allowed = 1.0 + 0.6 / r.delta_au;
            EXPECT_LE(sep, allowed) << c.what << ", row " << k << ", delta " << r.delta_au;
            // The distances: the Earth series' 3e-6 AU and PyEphem's single-precision distances.
            EXPECT_NEAR(r.delta_au, f.delta, 5e-6 + 1e-6 * f.delta) << c.what << ", row " << k;
            EXPECT_NEAR(r.r_au, f.r, 5e-6 + 1e-6 * f.r) << c.what << ", row " << k;
            const double rel = std::fabs(r.motion_arcsec_min / f.rate - 1);
            // The worst measured is 0.072 % (2I/Borisov); about three times that.
            EXPECT_LE(rel, 0.0022) << c.what << ", row " << k << ": " << r.motion_arcsec_min
                                   << " against " << f.rate << " \"/min";
            const double dpa = std::fabs(angle_diff(r.motion_pa_deg, f.pa));
            EXPECT_LE(dpa, 0.2) << c.what << ", row " << k;
            worst_pos = std::max(worst_pos, sep / allowed);
            worst_sep = std::max(worst_sep, sep);
            worst_rate = std::max(worst_rate, rel);
            worst_pa = std::max(worst_pa, dpa);
            min_delta = std::min(min_delta, r.delta_au);
        }
        std::printf(
            "%-62s delta >= %.3f AU: position %.2f\" (%.2f of the allowance), "
            "rate %.4f%%, angle %.4f deg\n",
            c.what, min_delta, worst_sep, worst_pos, worst_rate * 100, worst_pa);
    }
}

// The rate on the sky from two rows, arcseconds per minute, and its position angle, from the
// chord between the two unit vectors projected on the sky at the middle row.
void chord_rate(const EphemRow &a, const EphemRow &mid, const EphemRow &b, double minutes,
                double *rate, double *pa) {
    double ua[3], ub[3];
    eraS2c(a.ra_rad, a.dec_rad, ua);
    eraS2c(b.ra_rad, b.dec_rad, ub);
    const double sa = std::sin(mid.ra_rad), ca = std::cos(mid.ra_rad);
    const double sd = std::sin(mid.dec_rad), cd = std::cos(mid.dec_rad);
    const double north[3] = {-sd * ca, -sd * sa, cd}, east[3] = {-sa, ca, 0};
    double vn = 0, ve = 0;
    for (int i = 0; i < 3; ++i) {
        vn += (ub[i] - ua[i]) * north[i];
        ve += (ub[i] - ua[i]) * east[i];
    }
    *rate = std::hypot(vn, ve) / minutes * ERFA_DR2AS;
    *pa = std::fmod(std::atan2(ve, vn) * ERFA_DR2D + 360, 360);
}

// Comets of the motion tests.
const ORBITELREC kHaleBopp = elements("C1995O1", "Hale-Bopp", jd_of(1997, 3, 29.6466), 0.994972,
                                      0.890662, 89.2742, 282.7613, 130.4139);
const ORBITELREC kEncke = elements("2P", "Encke", jd_of(2023, 10, 22.19963), 0.847971, 0.337456,
                                   11.4366, 334.2307, 187.0986);
const ORBITELREC kClose = elements("X", "X", 2451624.0, 0.7, 1.016, 10, 180, 0);
const ORBITELREC kBorisov = elements("2I", "Borisov", jd_of(2019, 12, 8.5549), 3.356636, 2.006548,
                                     44.0527, 308.148, 209.1251);

// 2P/Encke crosses 0h R.A. eastward on 2026 April 9.26 and westward on October 21.5.
const double kEastward0h = jd_of(2026, 4, 9.26), kWestward0h = jd_of(2026, 10, 21.5);

// The instants where the motion is checked against the table's own positions one minute
// either side: near a pole, across 0h both ways, at and around a close approach (where the
// distance changes fastest), a comet receding and one approaching.
struct MotionCase {
    const char *what;
    const ORBITELREC *el;
    double jd;
};
const MotionCase kMotions[] = {
    {"Hale-Bopp at Dec -84", &kHaleBopp, jd_of(2026, 12, 15)},
    {"2P/Encke crossing 0h eastward", &kEncke, kEastward0h},
    {"2P/Encke crossing 0h westward", &kEncke, kWestward0h},
    {"close approach, 0.02 AU", &kClose, 2451624.0},
    {"close approach, a day before", &kClose, 2451623.0},
    {"close approach, two days after", &kClose, 2451626.0},
    {"2P/Encke receding, 2026 Jan", &kEncke, jd_of(2026, 1, 15)},
    {"Hale-Bopp approaching, 1997 Jan", &kHaleBopp, jd_of(1997, 1, 15)},
    {"2I/Borisov", &kBorisov, jd_of(2019, 12, 1)},
};

TEST(Ephem, MotionIsTheDerivativeOfThePosition) {
    for (const MotionCase &c : kMotions) {
        EphemTimes t;
        t.from_jd_utc = c.jd - 1.0 / 1440;
        t.step_minutes = 1;
        t.count = 3;
        std::vector<EphemRow> rows;
        ASSERT_EQ(ephemeris(*c.el, t, nullptr, &rows), 3);
        double rate, pa;
        chord_rate(rows[0], rows[1], rows[2], 2, &rate, &pa);
        // The worst measured is 8.3e-7 of the rate and 1.7e-5 deg (two days after the close
        // approach); about three times that. The light time's share of the motion is some
        // 1e-4 of it where the distance changes fast (the days around the close approach), so
        // a fault of its sign or size shows here.
        EXPECT_NEAR(rows[1].motion_arcsec_min, rate, 2.5e-6 * rate) << c.what;
        EXPECT_NEAR(angle_diff(rows[1].motion_pa_deg, pa), 0, 5e-5) << c.what;
        std::printf("%-32s %.5f\"/min, chord %.5f (%+.6f%%), angle %+.6f deg\n", c.what,
                    rows[1].motion_arcsec_min, rate, (rows[1].motion_arcsec_min / rate - 1) * 100,
                    angle_diff(rows[1].motion_pa_deg, pa));
    }
}

TEST(Ephem, MotionNearThePoleIsTheTrueOne) {
    // Hale-Bopp on 2026 December 15, near Dec -84: the classic report's figure (the daily
    // change of R.A. without the factor cos Dec) is 0.224"/min, the motion on the sky 0.048.
    EphemTimes t;
    t.from_jd_utc = jd_of(2026, 12, 14);
    t.step_minutes = 1440;
    t.count = 2;
    std::vector<EphemRow> rows;
    ASSERT_EQ(ephemeris(kHaleBopp, t, nullptr, &rows), 2);
    EXPECT_NEAR(rows[1].dec_rad * ERFA_DR2D, -84.0, 0.1);
    double dra_h = (rows[1].ra_rad - rows[0].ra_rad) * 12 / ERFA_DPI;
    dra_h -= 24 * std::floor(dra_h / 24 + 0.5);
    const double ddec = (rows[1].dec_rad - rows[0].dec_rad) * ERFA_DR2D;
    const double classic = std::hypot(dra_h * 15, ddec) * 2.5;
    EXPECT_NEAR(classic, 0.224, 0.0005);
    EXPECT_NEAR(rows[1].motion_arcsec_min, 0.048, 0.0005);
}

TEST(Ephem, CrossingZeroHours) {
    // Hourly rows a day either side of each crossing keep R.A. in 0..2 pi, wrap once, and
    // have a motion that agrees with the chord between neighbouring rows, eastward (position
    // angle 0 to 180) in April and westward in October.
    struct Case {
        double jd;
        bool eastward;
    };
    for (const Case c : {Case{kEastward0h, true}, Case{kWestward0h, false}}) {
        EphemTimes t;
        t.from_jd_utc = c.jd - 1;
        t.step_minutes = 60;
        t.count = 49;
        std::vector<EphemRow> rows;
        ASSERT_EQ(ephemeris(kEncke, t, nullptr, &rows), 49);
        int wraps = 0;
        for (size_t k = 1; k + 1 < rows.size(); ++k) {
            EXPECT_GE(rows[k].ra_rad, 0);
            EXPECT_LT(rows[k].ra_rad, 2 * ERFA_DPI);
            if (std::fabs(rows[k].ra_rad - rows[k - 1].ra_rad) > ERFA_DPI) ++wraps;
            double rate, pa;
            chord_rate(rows[k - 1], rows[k], rows[k + 1], 120, &rate, &pa);
            EXPECT_NEAR(rows[k].motion_arcsec_min, rate, 2e-3 * rate) << "row " << k;
            EXPECT_NEAR(angle_diff(rows[k].motion_pa_deg, pa), 0, 0.1) << "row " << k;
            EXPECT_EQ(rows[k].motion_pa_deg < 180, c.eastward) << "row " << k;
        }
        EXPECT_EQ(wraps, 1);
    }
}

TEST(Ephem, PhaseAngleClosesTheTriangle) {
    // In the triangle Sun-Earth-comet, with R the Sun's distance from ERFA's Earth (not the
    // project's series): r sin(phase) = R sin(elongation) and R^2 = r^2 + delta^2 -
    // 2 r delta cos(phase), which together fix the phase angle on both sides of 90 degrees.
    double max_phase = 0;
    for (const OrbitCase &c : kOrbits) {
        const std::vector<EphemRow> rows = table(c);
        ASSERT_EQ(static_cast<long>(rows.size()), c.count);
        for (const EphemRow &r : rows) {
            double pvh[2][3], pvb[2][3];
            eraEpv00(2400000.5, skytest::tt_by_erfa(r.jd_utc) - 2400000.5, pvh, pvb);
            const double R =
                std::sqrt(pvh[0][0] * pvh[0][0] + pvh[0][1] * pvh[0][1] + pvh[0][2] * pvh[0][2]);
            const double i = r.phase_deg * ERFA_DD2R;
            EXPECT_NEAR(r.r_au * std::sin(i), R * std::sin(r.elong_deg * ERFA_DD2R), 2e-5)
                << c.what << " JD " << r.jd_utc;
            EXPECT_NEAR(
                r.r_au * r.r_au + r.delta_au * r.delta_au - 2 * r.r_au * r.delta_au * std::cos(i),
                R * R, 4e-5)
                << c.what << " JD " << r.jd_utc;
            max_phase = std::max(max_phase, r.phase_deg);
        }
    }
    EXPECT_GT(max_phase, 90);  // NEOWISE near perihelion
}

TEST(Ephem, SiteColumnsAgreeWithPyEphem) {
    // 46P/Wirtanen at 0.08 AU (a diurnal parallax of 1.9') hourly through two days, from two
    // sites: the comet's alt/az against PyEphem (tests/sky/ref_pyephem.py), the Sun's and the
    // Moon's altitudes too (ref_ephem.py sun-moon), where the body is at least 5 degrees up.
    const ORBITELREC el =
        elements("46P", "Wirtanen", 2458465.42, 0.658771, 1.055358, 11.74745, 82.15693, 356.34152);
    const Site sites[] = {{52.37, 4.89, 0, 1010, 10}, {-35.3, 149.1, 600, 950, 15}};
    double worst_alt = 0, worst_az = 0, worst_sun = 0, worst_moon = 0;
    for (const Site &s : sites) {
        EphemTimes t;
        t.from_jd_utc = jd_of(2018, 12, 15);
        t.step_minutes = 60;
        t.count = 48;
        std::vector<EphemRow> rows;
        ASSERT_EQ(ephemeris(el, t, &s, &rows), 48);
        std::string comet_in, sm_in;
        for (const EphemRow &r : rows) {
            char b[160];
            std::snprintf(b, sizeof b, "%.9f %.6f %.6f %.1f %.2f %.2f ", r.jd_utc, s.lat_deg,
                          s.lon_deg, s.height_m, s.pressure_hpa, s.temperature_c);
            comet_in += b + skytest::element_words(el) + "\n";
            sm_in += std::string(b) + "\n";
        }
        int status = 0;
        std::istringstream comet(skytest::run_with_input(
            "/usr/bin/python3 " TAVROLIN_TEST_DIR "/sky/ref_pyephem.py", comet_in, &status));
        ASSERT_EQ(status, 0);
        std::istringstream sm(skytest::run_with_input(
            "/usr/bin/python3 " TAVROLIN_TEST_DIR "/sky/ref_ephem.py sun-moon", sm_in, &status));
        ASSERT_EQ(status, 0);
        int compared = 0;
        for (const EphemRow &r : rows) {
            double alt, az, sun, moon;
            ASSERT_TRUE(comet >> alt >> az);
            ASSERT_TRUE(sm >> sun >> moon);
            ASSERT_TRUE(r.has_site);
            if (alt >= 5 && r.alt_deg >= 5) {
                ++compared;
                const double dz = angle_diff(r.az_deg, az) * std::cos(alt * ERFA_DD2R);
                EXPECT_NEAR(r.alt_deg, alt, 0.01) << "JD " << r.jd_utc;
                EXPECT_NEAR(dz, 0, 0.01) << "JD " << r.jd_utc;
                worst_alt = std::max(worst_alt, std::fabs(r.alt_deg - alt));
                worst_az = std::max(worst_az, std::fabs(dz));
            }
            EXPECT_NEAR(r.sun_alt_deg, sun, 0.01) << "JD " << r.jd_utc;
            worst_sun = std::max(worst_sun, std::fabs(r.sun_alt_deg - sun));
            if (moon >= 5) {
                EXPECT_NEAR(r.moon_alt_deg, moon, 0.02) << "JD " << r.jd_utc;
                worst_moon = std::max(worst_moon, std::fabs(r.moon_alt_deg - moon));
            }
        }
        EXPECT_GT(compared, 10);
    }
    std::printf("PyEphem: comet altitude %.4f deg, azimuth arc %.4f deg; Sun %.4f, Moon %.4f\n",
                worst_alt, worst_az, worst_sun, worst_moon);
}

TEST(Ephem, MoonAltitudeAsTheObserversLayerHasIt) {
    // The rows take the Moon from a cubic through its places every third hour; against
    // moon_topocentric at each row's own instant (which also renews the precession-nutation
    // that the rows renew daily, 0.2" at most) over three days at 7-minute steps.
    const Site s = {-35.3, 149.1, 600, -1, 10};
    EphemTimes t;
    t.from_jd_utc = jd_of(2026, 12, 23);
    t.step_minutes = 7;
    t.count = 3 * 1440 / 7;
    std::vector<EphemRow> rows;
    ASSERT_EQ(ephemeris(kEncke, t, &s, &rows), t.count);
    double worst = 0;
    for (const EphemRow &r : rows) {
        const double alt = moon_topocentric(s, r.jd_utc).where.alt_deg;
        worst = std::max(worst, std::fabs(r.moon_alt_deg - alt));
    }
    EXPECT_LT(worst * 3600, 0.5);
    std::printf("Moon's altitude: within %.3f\" of moon_topocentric\n", worst * 3600);
}

TEST(Ephem, AirmassOfKastenAndYoung) {
    // Kasten and Young (1989) tabulate 38.0868 at the horizon for their model atmosphere and
    // give their formula as its fit within 0.5 %; high up, any air mass tends to the
    // plane-parallel sec z (within 0.3 % from 30 degrees up). Below the horizon it is NaN, as
    // the empty column of the table.
    struct Case {
        double alt_deg, expect, rel;
    };
    const Case cases[] = {
        {0, 38.0868, 0.005},         {90, 1, 0.001}, {60, 1 / std::sin(60 * ERFA_DD2R), 0.001},
        {45, std::sqrt(2.0), 0.002}, {30, 2, 0.003},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(airmass(c.alt_deg) / c.expect, 1, c.rel) << c.alt_deg << " deg";
    for (double below : {-0.01, -1.0, -90.0}) EXPECT_TRUE(std::isnan(airmass(below))) << below;
    // Rising monotonically towards the horizon.
    for (double h = 89; h >= 0; h -= 1) EXPECT_GT(airmass(h), airmass(h + 1)) << h;
}

TEST(Ephem, AirmassFromTheApparentAltitude) {
    // The formula evaluated by Python at the apparent altitudes of the rows (46P rising over
    // Amsterdam, a row a minute), each row's air mass against it: the air mass follows the
    // refracted altitude, not the geometric one (3 % apart at 5 degrees, and the geometric one
    // is below 0 in the last half degree above the horizon).
    const char *ref =
        "/usr/bin/python3 -c 'import math,sys\n"
        "for w in sys.stdin.read().split():\n"
        "  h=float(w); print(repr(1/(math.sin(math.radians(h))"
        "+0.50572*(h+6.07995)**-1.6364)))'";
    int status = 0;
    EXPECT_NEAR(std::stod(skytest::run_with_input(ref, "5.5", &status)), 9.520673255417702, 1e-12);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(airmass(5.5), 9.520673255417702, 1e-12);

    const ORBITELREC el =
        elements("46P", "Wirtanen", 2458465.42, 0.658771, 1.055358, 11.74745, 82.15693, 356.34152);
    const Site site{52.37, 4.89, 0, 1010, 10};
    EphemTimes t;
    t.from_jd_utc = jd_of(2018, 12, 15);
    t.step_minutes = 1;
    t.count = 1440;
    std::vector<EphemRow> rows;
    ASSERT_EQ(ephemeris(el, t, &site, &rows), 1440);
    std::vector<const EphemRow *> low;
    std::string alts;
    for (const EphemRow &r : rows) {
        if (r.alt_deg >= 0 && r.alt_deg <= 10) {
            low.push_back(&r);
            char b[40];
            std::snprintf(b, sizeof b, "%.17g\n", r.alt_deg);
            alts += b;
        }
    }
    ASSERT_GT(low.size(), 20u);
    std::istringstream want(skytest::run_with_input(ref, alts, &status));
    ASSERT_EQ(status, 0);
    double worst = 0;
    int near_horizon = 0;
    for (const EphemRow *r : low) {
        double w = 0;
        ASSERT_TRUE(want >> w);
        EXPECT_NEAR(r->airmass / w, 1, 1e-12) << r->alt_deg;
        worst = std::max(worst, std::fabs(r->airmass / w - 1));
        if (r->alt_deg < 0.3) ++near_horizon;  // the geometric altitude is below 0 here
    }
    EXPECT_GT(near_horizon, 0);
    std::printf("air mass from the apparent altitude: %zu rows, worst relative %.2g\n", low.size(),
                worst);
}

// The step grammar.
struct StepCase {
    const char *text;
    long minutes;  // 0: refused
};
const StepCase kSteps[] = {
    {"1d", 1440}, {"6h", 360},   {"10m", 10},   {"90min", 90},        {"1.5h", 90}, {"2w", 20160},
    {"1", 1440},  {"0.25", 360}, {"0.5d", 720}, {"36525d", 52596000}, {"0", 0},     {"-1d", 0},
    {"1.5m", 0},  {"d", 0},      {"", 0},       {"10 m", 0},          {"10s", 0},   {"1y", 0},
    {"nan", 0},   {"inf", 0},    {"1e9d", 0},   {"36526d", 0},        {"+1d", 0},   {"0x10d", 0},
    {"1e1d", 0},  {"1..5h", 0},  {".5d", 720},  {"1dd", 0},           {" 1d", 0},
};

TEST(Ephem, StepGrammar) {
    for (const StepCase &c : kSteps) {
        long minutes = -1;
        std::string error;
        const bool ok = parse_step(c.text, &minutes, &error);
        if (c.minutes == 0) {
            EXPECT_FALSE(ok) << '"' << c.text << "\" gave " << minutes;
            EXPECT_NE(error.find("step"), std::string::npos) << c.text;
        } else {
            EXPECT_TRUE(ok) << '"' << c.text << "\": " << error;
            EXPECT_EQ(minutes, c.minutes) << c.text;
        }
    }
}

// The first row of a table that starts now.
struct RoundCase {
    double now;     // UTC Julian date
    long step;      // minutes
    double expect;  // UTC Julian date
};
const double kDay = jd_of(2026, 12, 23);  // 0h
const RoundCase kRounds[] = {
    {kDay + (18 * 60 + 47.5) / 1440, 10, kDay + (18 * 60 + 40) / 1440.0},
    {kDay + (18 * 60 + 47.5) / 1440, 360, kDay + 18 / 24.0},
    {kDay + (18 * 60 + 47.5) / 1440, 1440, kDay},
    {kDay + (18 * 60 + 47.5) / 1440, 7 * 1440, kDay},
    {kDay + (18 * 60 + 40) / 1440.0, 10, kDay + (18 * 60 + 40) / 1440.0},  // on a step
    {kDay + 0.3 / 86400, 60, kDay},
    {kDay - 0.3 / 86400, 60, kDay - 1 / 24.0},                            // 23:59:59.7
    {kDay + (23 * 60 + 59.9) / 1440, 7, kDay + (23 * 60 + 55) / 1440.0},  // 7 min from 0h
};

TEST(Ephem, FromNowRoundsDownToTheStep) {
    for (const RoundCase &c : kRounds)
        EXPECT_NEAR(round_down_to_step(c.now, c.step), c.expect, 1e-8)
            << "now " << c.now << " step " << c.step;
}

TEST(Ephem, RowsBetweenTwoInstants) {
    EXPECT_EQ(rows_between(kDay, kDay + 1, 10), 145);         // both ends included
    EXPECT_EQ(rows_between(kDay, kDay + 1 - 1e-9, 10), 145);  // rounding at the end
    EXPECT_EQ(rows_between(kDay, kDay + 0.99, 10), 143);
    EXPECT_EQ(rows_between(kDay, kDay, 1440), 1);
    EXPECT_EQ(rows_between(kDay, kDay - 1, 1440), 0);
    EXPECT_EQ(rows_between(kDay, kDay + 365, 10), 52561);
}

TEST(Ephem, RowsAtTheirInstants) {
    const ORBITELREC el = elements("24P", "Schaumasse", jd_of(2026, 1, 9.1722), 0.707726, 1.185087,
                                   11.508, 78.3831, 58.4123);
    EphemTimes t;
    t.from_jd_utc = kDay + 18 / 24.0;
    t.step_minutes = 10;
    t.count = 7;
    std::vector<EphemRow> rows;
    ASSERT_EQ(ephemeris(el, t, nullptr, &rows), 7);
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(rows[k].jd_utc, t.from_jd_utc + k * 10 / 1440.0, 1e-9);
    // Elements that overflow the chain give no rows instead of rows of NaN.
    ORBITELREC bad = el;
    bad.PERIDIST = 1e300;
    bad.SEMIAXIS = 1e300 / (1 - bad.ECCENTR);
    bad.DAILYMOTION = 0;
    EXPECT_EQ(ephemeris(bad, t, nullptr, &rows), 0);
    EXPECT_TRUE(rows.empty());
}

}  // namespace
