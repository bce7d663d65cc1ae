// Orbit constants and heliocentric positions against given values and an independent
// two-body computation rotated with ERFA.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "OBJPOS.h"

extern "C" {
#include <erfa.h>
}

namespace {

const double PI = 3.141592653589793;
const double DEG = PI / 180;
// Divided by a to the power 1.5, with a in astronomical units, it gives the mean motion in radians
// per day.
const double K = 0.01720209895;          // Gaussian gravitational constant
// About 23.44 degrees. The routines under test and the reference rotation both take this value;
// with two different ones the positions would disagree by a turn about the x axis.
const double EPS = 0.40909280420293637;  // mean obliquity of J2000.0

// Builds the record that the tests hand to CALCORBITCON and POSRECTCO. Angles are in radians and
// peritime is in Julian centuries, the same scale as t. Clearing the record first leaves any field
// not set below at zero instead of undefined.
ORBITELREC Elements(double q, double e, double node, double incl, double argperi, double peritime) {
    ORBITELREC el;
    std::memset(&el, 0, sizeof el);
    el.PERIDIST = q;
    el.ECCENTR = e;
    el.NODE = node;
    el.INCL = incl;
    el.ARGPERI = argperi;
    el.PERITIME = peritime;
    el.MEANANOM = 0;
    if (e < 1) {
        // For q = 2.5 and e = 0.1 the semi-axis is 2.7778 and the daily motion 0.0037157 radians.
        // Only e below 1 may come here, as the division fails at e = 1.
        el.SEMIAXIS = q / (1 - e);
        el.DAILYMOTION = K / (el.SEMIAXIS * std::sqrt(el.SEMIAXIS));
    } else {
        // Not to be read for e >= 1: a NaN here would show in the position.
        el.SEMIAXIS = NAN;
        el.DAILYMOTION = NAN;
    }
    return el;
}

// ---------------------------------------------------------------- CALCORBITCON

struct ConCase {
    const char *what;
    // In radians, unlike the degrees of PosCase, so the table multiplies by DEG.
    double node, incl;
    ORBITCONREC want;
};
// The first row can be checked by hand: with the orbit in the ecliptic, the last two values are
// the cosine and the sine of EPS. The numbers are given to nine decimals, so rounding accounts for
// at most 5e-10 of the 1e-9 allowed below.
const ConCase kConCases[] = {
    {"orbit in the ecliptic", 0, 0, {PI / 2, 0, 0, 1, 0.917482062, 0.397777156}},
    {"node 50, incl 10",
     50 * DEG,
     10 * DEG,
     {2.435913083, 0.941476607, 0.637833023, 0.991113055, 0.869381001, 0.511733902}},
};

TEST(CalcOrbitCon, GivenValues) {
    for (const auto &c : kConCases) {
        ORBITELREC el = Elements(1, 0.5, c.node, c.incl, 0, 0);
        ORBITCONREC con;
        CALCORBITCON(&el, EPS, &con);
        EXPECT_NEAR(con.A, c.want.A, 1e-9) << c.what;
        EXPECT_NEAR(con.B, c.want.B, 1e-9) << c.what;
        EXPECT_NEAR(con.C, c.want.C, 1e-9) << c.what;
        EXPECT_NEAR(con.a, c.want.a, 1e-9) << c.what;
        EXPECT_NEAR(con.b, c.want.b, 1e-9) << c.what;
        EXPECT_NEAR(con.c, c.want.c, 1e-9) << c.what;
    }
}

// Two perpendicular unit vectors in the orbit plane have squared components that add up to 1 each,
// so the sum is 2 for any node, inclination or obliquity. The first given case shows it: 1 +
// 0.917482062^2 + 0.397777156^2 = 2.
TEST(CalcOrbitCon, AmplitudesSquaredSumToTwo) {
    for (double node = 0; node < 360; node += 37)
        for (double incl = 0; incl <= 180; incl += 22.5)
            for (double eps : {0.0, EPS, 1.0}) {
                ORBITELREC el = Elements(1, 0.5, node * DEG, incl * DEG, 0, 0);
                ORBITCONREC con;
                CALCORBITCON(&el, eps, &con);
                EXPECT_NEAR(con.a * con.a + con.b * con.b + con.c * con.c, 2.0, 1e-14)
                    << "node=" << node << " incl=" << incl << " eps=" << eps;
                // With incl and eps both 0 the orbit lies in the equator and z stays zero, so
                // geometry fixes no angle for that axis. These bounds still ask for a usable
                // number, because a NaN fails EXPECT_LE.
                EXPECT_LE(std::fabs(con.A), PI);
                EXPECT_LE(std::fabs(con.B), PI);
                EXPECT_LE(std::fabs(con.C), PI);
            }
}

// ---------------------------------------------------------------- POSRECTCO

// The same position from first principles: the anomaly from the classical equations
// solved by bisection (or Cardano's formula for the parabola), perifocal coordinates,
// then the rotations Rz(-Omega) Rx(-i) Rz(-omega) to the ecliptic and Rx(-eps) to the
// equator, built with ERFA.
void TwoBody(const ORBITELREC &el, double t, double pos[3]) {
    const double q = el.PERIDIST, e = el.ECCENTR;
    // Times are in Julian centuries of 36525 days, while K works per day.
    const double days = (t - el.PERITIME) * 36525;
    double pf[3] = {0, 0, 0};
    if (e < 1) {
        const double a = q / (1 - e);
        // Whole turns are removed so that the root lies between the limits of the bisection. The
        // low-e ellipse at -5000 days has -18.578 radians, which becomes 0.271 after three turns
        // are added.
        const double M = std::remainder(K / (a * std::sqrt(a)) * days, 2 * PI);
        double lo = -PI, hi = PI;
        // The left side of Kepler's equation grows steadily with the anomaly when e < 1, so
        // halving always keeps the root. Some 55 halvings use up the precision of a double, and
        // the remaining ones change nothing.
        for (int k = 0; k < 200; ++k) {
            const double mid = 0.5 * (lo + hi);
            (mid - e * std::sin(mid) < M ? lo : hi) = mid;
        }
        const double E = 0.5 * (lo + hi);
        pf[0] = a * (std::cos(E) - e);
        pf[1] = a * std::sqrt(1 - e * e) * std::sin(E);
    } else if (e == 1) {
        // s^3 + 3 s = W, W = 3 k d / sqrt(2 q^3).
        const double W = 3 * K * days / std::sqrt(2 * q * q * q);
        // The root is at least 1, so the formula stays real for times on either side of
        // perihelion. The two cube roots have the product -1, which is what makes their sum solve
        // the cubic. One of them is of a negative number, which std::cbrt accepts and std::pow
        // would not.
        const double root = std::sqrt(W * W / 4 + 1);
        const double s = std::cbrt(W / 2 + root) + std::cbrt(W / 2 - root);
        pf[0] = q * (1 - s * s);
        pf[1] = 2 * q * s;
    } else {
        const double a = q / (e - 1);
        const double M = K / (a * std::sqrt(a)) * days;
        // A hyperbola has no period, so the mean anomaly is not reduced and the bracket must be
        // wide enough instead. At 50 the left side is already above 1e21, far beyond the cases in
        // the table.
        double lo = -50, hi = 50;
        for (int k = 0; k < 200; ++k) {
            const double mid = 0.5 * (lo + hi);
            (e * std::sinh(mid) - mid < M ? lo : hi) = mid;
        }
        const double H = 0.5 * (lo + hi);
        pf[0] = a * (e - std::cosh(H));
        pf[1] = a * std::sqrt(e * e - 1) * std::sinh(H);
    }
    double rot[3][3];
    eraIr(rot);
    // ERFA's routines turn the axes rather than the vector, hence the minus signs. Each call
    // multiplies onto the matrix from the left, so the first call is the first rotation applied,
    // and changing the order changes the result.
    eraRz(-el.ARGPERI, rot);
    eraRx(-el.INCL, rot);
    eraRz(-el.NODE, rot);
    eraRx(-EPS, rot);
    eraRxp(rot, pf, pos);
}

struct PosCase {
    const char *what;
    double q, e, nodedeg, incldeg, argperideg;
    double days[6];
};
// The rows reach all three branches of TwoBody and come within 1e-7 of e = 1 from both sides,
// where formulas for one kind of orbit lose accuracy. Each list of days starts with 0, which the
// test uses for its perihelion check.
const PosCase kPosCases[] = {
    {"1P/Halley-like ellipse",
     0.586,
     0.967,
     58.42,
     162.26,
     111.33,
     {0, -30, 45, 400, -3000, 20000}},
    {"low-e ellipse", 2.5, 0.1, 80.3, 10.6, 73.6, {0, 100, -250, 900, 1700, -5000}},
    {"e=0.9999999 ellipse", 1.2, 0.9999999, 300, 45, 10, {0, 1, -20, 150, 1000, -9000}},
    {"parabola", 0.5, 1.0, 120, 60, 200, {0, -1, 10, 100, -365, 5000}},
    {"e=1.0000001", 0.5, 1.0000001, 120, 60, 200, {0, -1, 10, 100, -365, 5000}},
    {"1I/'Oumuamua", 0.25591, 1.20113, 24.597, 122.742, 241.811, {0, 10, -50, 365, 2000, -8000}},
    {"2I/Borisov", 2.0066, 3.3565, 308.15, 44.05, 209.12, {0, -100, 30, 700, 3000, -10000}},
};

TEST(PosRectCo, MatchesTwoBodyRotation) {
    const double peritime = 0.2;  // perihelion in 2020
    for (const auto &c : kPosCases) {
        ORBITELREC el =
            Elements(c.q, c.e, c.nodedeg * DEG, c.incldeg * DEG, c.argperideg * DEG, peritime);
        ORBITCONREC con;
        CALCORBITCON(&el, EPS, &con);
        for (double d : c.days) {
            const double t = peritime + d / 36525;
            double got[3], want[3];
            POSRECTCO(t, &el, &con, got);
            TwoBody(el, t, want);
            const double r = eraPm(want);
            for (int k = 0; k < 3; ++k) {
                // The tolerance grows with the distance from the Sun, so a body at 30 au may
                // differ by 3e-7 au on an axis and one at 0.5 au by only 5e-9.
                EXPECT_NEAR(got[k], want[k], 1e-8 * r) << c.what << " d=" << d << " axis " << k;
            }
            EXPECT_NEAR(eraPm(got), r, 1e-8 * r) << c.what << " d=" << d;
            if (d == 0) {
                // (1 - e^2) loses digits as e nears 1: 5e-10 relative at e = 0.9999999.
                EXPECT_NEAR(eraPm(got), c.q, 1e-9 * c.q) << c.what << " at perihelion";
            }
        }
    }
}

TEST(PosRectCo, CircleKeepsItsRadius) {
    ORBITELREC el = Elements(3.0, 0.0, 40 * DEG, 25 * DEG, 0, 0);
    ORBITCONREC con;
    CALCORBITCON(&el, EPS, &con);
    // At 3 au a revolution takes about 5.2 years, so these two centuries cover some 38 of them.
    // The radius must hold wherever the body stands, which tests that the three axes fit together
    // rather than the anomaly.
    for (double t = -1; t <= 1; t += 0.137) {
        double pos[3];
        POSRECTCO(t, &el, &con, pos);
        EXPECT_NEAR(eraPm(pos), 3.0, 1e-13) << "t=" << t;
    }
}

// In the ecliptic (node and inclination 0) z is r sin(eps) sin(omega + v); at
// perihelion v = 0 and r = q.
TEST(PosRectCo, EclipticOrbitAtPerihelion) {
    // One eccentricity for each kind of orbit: ellipse, parabola and hyperbola.
    const double eccs[] = {0.3, 1.0, 1.7};
    for (double e : eccs) {
        ORBITELREC el = Elements(0.8, e, 0, 0, 70 * DEG, 0.1);
        ORBITCONREC con;
        CALCORBITCON(&el, EPS, &con);
        double pos[3];
        POSRECTCO(0.1, &el, &con, pos);
        // The time passed in equals the perihelion time, so only the 70 degrees of the argument
        // remain: x is 0.2736 and z is 0.2990.
        EXPECT_NEAR(pos[0], 0.8 * std::cos(70 * DEG), 1e-14) << "e=" << e;
        EXPECT_NEAR(pos[2], 0.8 * std::sin(EPS) * std::sin(70 * DEG), 1e-14) << "e=" << e;
        EXPECT_NEAR(eraPm(pos), 0.8, 1e-14) << "e=" << e;
    }
}

// An ellipse reads the semi-axis and daily motion, never the perihelion distance.
TEST(PosRectCo, EllipseIgnoresPerihelionDistance) {
    ORBITELREC el = Elements(1.0, 0.9999999, 10 * DEG, 5 * DEG, 0, 0);
    // Elements has already derived the semi-axis, 1e7, and the daily motion from q, so the
    // distance may be spoiled only now. A NaN spreads through arithmetic, and any use of it would
    // reach the position.
    el.PERIDIST = NAN;
    ORBITCONREC con;
    CALCORBITCON(&el, EPS, &con);
    double pos[3];
    POSRECTCO(30.0 / 36525, &el, &con, pos);
    EXPECT_TRUE(std::isfinite(eraPm(pos)));
}

}  // namespace
