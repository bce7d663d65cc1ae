// Real comets through perihelion, checked against a computation written here from other
// sources: the Earth from ERFA's eraEpv00 and the comet by a universal-variable two-body
// propagation, with one light-time step as the report makes it.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "runharness.h"

namespace {

// Computes where a comet should appear and compares that with each row the program prints. For
// each case the test runs the program on a one-record element file, picks the ephemeris rows out
// of the report and reads their columns by position. A row counter turns each row into a Julian
// date, for which EXPECTEDAT combines the Earth's position with COMETAT's to give direction,
// distances and magnitude. Lengths are in AU and times in days, and the tolerances come from the
// rounding of the printed columns.
const double kGauss = 0.01720209895;
const double kMu = kGauss * kGauss;  // AU^3 / day^2
// Light takes 499.004783836 s to cross 1 AU, about 0.0057755 day.
const double kAuLightDays = 499.004783836 / 86400.0;
const double kEps = 23.43929111 * M_PI / 180;  // obliquity of J2000.0

// The record and the numbers state the same orbit twice and must be changed together. The record
// gives e before q, the fields q before e; a PeriDate of 2023.102199630 means October 21.9963, the
// date tp is built from.
struct Elements {
    const char *record;          // as written in COMET.DAT
    double tp;                   // Julian date of perihelion
    double q, e, i, node, peri;  // AU, degrees
    double H, n;
};

// Stumpff functions C(z) and S(z).
double STUMPFFC(double z) {
    // The closed forms become 0/0 at z = 0, where a near-parabolic orbit or a date close to
    // perihelion lands, so a short series takes over there and gives 0.5 at z = 0. Negative z
    // belongs to hyperbolic orbits.
    if (z > 1e-8) return (1 - std::cos(std::sqrt(z))) / z;
    if (z < -1e-8) return (std::cosh(std::sqrt(-z)) - 1) / -z;
    return 0.5 - z / 24;
}
double STUMPFFS(double z) {
    if (z > 1e-8) return (std::sqrt(z) - std::sin(std::sqrt(z))) / std::pow(z, 1.5);
    if (z < -1e-8) return (std::sinh(std::sqrt(-z)) - std::sqrt(-z)) / std::pow(-z, 1.5);
    // Same switch as in STUMPFFC; the limit at z = 0 is 1/6.
    return 1.0 / 6 - z / 120;
}

// Heliocentric equatorial J2000 position at Julian date t.
void COMETAT(const Elements &el, double t, double *pos) {
    const double dt = t - el.tp;
    // Positive for an ellipse, zero for a parabola and negative for a hyperbola, so one set of
    // formulas serves e below, at and above 1.
    const double alpha = (1 - el.e) / el.q;  // 1/a
    // Speed at perihelion, where the motion is square to the radius; that is why the equation
    // below has no radial velocity term.
    const double v0 = std::sqrt(kMu * (1 + el.e) / el.q);
    // Solve sqrt(mu) dt = (1 - alpha q) chi^3 S(alpha chi^2) + q chi for chi.
    double chi = std::sqrt(kMu) * dt / el.q;
    // Newton's iteration. The derivative is the distance from the Sun at chi, which is never below
    // q, so the division cannot hit zero. Before perihelion dt and chi are both negative.
    for (int k = 0; k < 200; ++k) {
        const double z = alpha * chi * chi;
        const double f =
            (1 - alpha * el.q) * chi * chi * chi * STUMPFFS(z) + el.q * chi - std::sqrt(kMu) * dt;
        const double r = chi * chi * STUMPFFC(z) + el.q * (1 - z * STUMPFFC(z));  // dF/dchi
        const double step = f / r;
        chi -= step;
        if (std::fabs(step) < 1e-14 * (1 + std::fabs(chi))) break;
    }
    const double z = alpha * chi * chi;
    // The Lagrange coefficients f and g carry the perihelion position (q, 0) and velocity (0, v0)
    // to time t. At dt = 0 they are 1 and 0, which gives back (q, 0).
    const double fl = 1 - chi * chi * STUMPFFC(z) / el.q;
    const double gl = dt - chi * chi * chi * STUMPFFS(z) / std::sqrt(kMu);
    const double xp = fl * el.q, yp = gl * v0;  // perifocal
    const double d = M_PI / 180;
    const double O = el.node * d, w = el.peri * d, inc = el.i * d;
    // (px, py, pz) and (qx, qy, qz) are the ecliptic unit vectors towards perihelion and along the
    // motion there.
    const double px = std::cos(w) * std::cos(O) - std::sin(w) * std::sin(O) * std::cos(inc);
    const double py = std::cos(w) * std::sin(O) + std::sin(w) * std::cos(O) * std::cos(inc);
    const double pz = std::sin(w) * std::sin(inc);
    const double qx = -std::sin(w) * std::cos(O) - std::cos(w) * std::sin(O) * std::cos(inc);
    const double qy = -std::sin(w) * std::sin(O) + std::cos(w) * std::cos(O) * std::cos(inc);
    const double qz = std::cos(w) * std::sin(inc);
    const double x = px * xp + qx * yp, y = py * xp + qy * yp, zz = pz * xp + qz * yp;
    pos[0] = x;
    // Turns the ecliptic vector about the x axis, the equinox direction, by the obliquity; x is
    // unchanged.
    pos[1] = std::cos(kEps) * y - std::sin(kEps) * zz;
    pos[2] = std::sin(kEps) * y + std::cos(kEps) * zz;
}

struct Expected {
    double ra_h, dec_d, r, delta, mag;
};

// Places the comet at jd, takes the light time from that distance, and places it again that much
// earlier while the Earth stays at jd. At 2 AU the shift is about 0.0116 day. The Sun distance and
// the magnitude use the earlier position too.
Expected EXPECTEDAT(const Elements &el, double jd) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(2400000.5, jd - 2400000.5, pvh, pvb);
    double c[3], g[3];
    COMETAT(el, jd, c);
    for (int k = 0; k < 3; ++k) g[k] = c[k] - pvh[0][k];
    const double delta0 = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    COMETAT(el, jd - delta0 * kAuLightDays, c);
    for (int k = 0; k < 3; ++k) g[k] = c[k] - pvh[0][k];
    Expected x;
    x.delta = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    x.r = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    double ra = std::atan2(g[1], g[0]);
    if (ra < 0) ra += 2 * M_PI;
    x.ra_h = ra * 12 / M_PI;
    x.dec_d = std::asin(g[2] / x.delta) * 180 / M_PI;
    x.mag = el.H + 5 * std::log10(x.delta) + 2.5 * el.n * std::log10(x.r);
    return x;
}

// eraCal2jd takes whole days, so the fraction is added afterwards: day 21.9963 goes in as 21 and
// 0.9963 is added to the result.
double JULIANDATE(int y, int m, double d) {
    double djm0, djm;
    eraCal2jd(y, m, static_cast<int>(d), &djm0, &djm);
    return djm0 + djm + (d - static_cast<int>(d));
}

}  // namespace

TEST(RealComets, AgreeWithAnIndependentTwoBodyComputation) {
    struct Case {
        Elements el;
        const char *answers;
        // The start date, step and row count repeat what the answers string tells the program; the
        // two must agree.
        int y, m;
        double d, step;
        int rows;
    };
    const Case cases[] = {
        // 2P/Encke through its perihelion of 2023 October 22 (MPC elements).
        {{"2P Encke 2023.102199630 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6",
          JULIANDATE(2023, 10, 21.9963), 0.337456, 0.847971, 11.4366, 334.2307, 187.0986, 11.5, 6},
         "2023.0901 15 5 n\n",
         2023,
         9,
         1,
         5,
         15},
        // C/2017 K2 (PANSTARRS), e slightly above 1, around its perihelion of 2022 December.
        {{"C2017K2 PANSTARRS 2022.12196831 1.000798 1.796903 87.5622 88.2351 236.198 1.5 4",
          JULIANDATE(2022, 12, 19.6831), 1.796903, 1.000798, 87.5622, 88.2351, 236.198, 1.5, 4},
         "2022.0801 12 20 n\n",
         2022,
         8,
         1,
         20,
         12},
    };
    for (const Case &c : cases) {
        harness::Scratch s({{"COMET.DAT", std::string("heading\n") + c.el.record + "\n"}});
        harness::RunResult r = s.RUN(c.answers);
        ASSERT_EQ(r.status, 0) << r.err;
        int row = 0;
        for (const std::string &line : harness::LINES(r.report)) {
            int y, m, d, rah, decd, decm;
            double ram, rsun, delta, mag;
            char sign;
            char dec[8] = {0};
            // Titles, headings and blank lines fail this test and are passed over without
            // advancing row.
            if (line.size() < 59 ||
                std::sscanf(line.c_str(), "%4d.%2d.%2d %d:%lf", &y, &m, &d, &rah, &ram) != 5)
                continue;
            std::snprintf(dec, sizeof dec, "%s", line.substr(21, 3).c_str());
            // The sign is read from the text because a declination such as -0 degrees 12' loses it
            // when converted to an integer.
            sign = line.substr(21, 3).find('-') != std::string::npos ? '-' : '+';
            decd = std::abs(std::atoi(dec));
            decm = std::atoi(line.substr(25, 2).c_str());
            ASSERT_EQ(std::sscanf(line.c_str() + 28, "%lf %lf %lf", &rsun, &delta, &mag), 3);
            const double jd = JULIANDATE(c.y, c.m, c.d) + row * c.step;
            const Expected x = EXPECTEDAT(c.el, jd);
            const double shown_ra = rah + ram / 60;
            const double shown_dec = (sign == '-' ? -1 : 1) * (decd + decm / 60.0);
            // Half a unit of the last digit shown, and a little for the Sun's series.
            double dra = std::fabs(shown_ra - x.ra_h) * 60;
            // Across 0h the plain difference is nearly a full day: 23h 59.9m against 0h 0.1m gives
            // 1439.8 minutes, which folds to 0.2.
            if (dra > 720) dra = std::fabs(dra - 1440);
            EXPECT_LE(dra, 0.05 + 0.01) << c.el.record << " " << line;
            EXPECT_LE(std::fabs(shown_dec - x.dec_d) * 60, 0.5 + 0.1) << c.el.record << " " << line;
            EXPECT_LE(std::fabs(rsun - x.r), 0.0005 + 1e-5) << line;
            EXPECT_LE(std::fabs(delta - x.delta), 0.0005 + 1e-5) << line;
            EXPECT_LE(std::fabs(mag - x.mag), 0.05 + 1e-3) << line;
            ++row;
        }
        // Without this count a report with no recognisable rows would pass, since no comparison
        // would have run.
        EXPECT_EQ(row, c.rows) << r.report;
    }
}
