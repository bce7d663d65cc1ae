// The equation-of-motion solvers against published values and exact identities.
#include <gtest/gtest.h>

#include <cmath>

#include "KEPLER.h"

namespace {

const double PI = 3.141592653589793;
const double TWOPI = 6.283185307179586;
const double DEG = PI / 180;
const double K = 0.01720209895;  // Gaussian gravitational constant

// Days to the Julian centuries the solvers take.
double Centuries(double days) {
    return days / 36525.0;
}

// Exact hyperbolic true anomaly from the sinh form e sinh H - H = M, by bisection so it
// shares no step with the solver under test.
double ExactHyperbolic(double days, double q, double e) {
    const double M = K * std::sqrt(std::pow((e - 1) / q, 3)) * days;
    const double m = std::fabs(M);
    double lo = 0, hi = std::asinh(m / (e - 1)) + 1;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (e * std::sinh(mid) - mid < m) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    const double H = 0.5 * (lo + hi);
    const double v = 2 * std::atan(std::sqrt((e + 1) / (e - 1)) * std::tanh(H / 2));
    return M < 0 ? -v : v;
}

// ---------------------------------------------------------------- KEPLER

struct KeplerValueCase {
    const char *what;
    double M, e, v, tol;
};
const KeplerValueCase kKeplerValues[] = {
    {"M=0, circle", 0.0, 0.0, 0.0, 1e-15},
    {"M=0, e=0.5", 0.0, 0.5, 0.0, 1e-15},
    {"M=0, e=0.97 (plain start)", 0.0, 0.97, 0.0, 1e-15},
    {"M=0, e=0.98 (cubic start)", 0.0, 0.98, 0.0, 1e-15},
    {"M=0, e=0.9999999", 0.0, 0.9999999, 0.0, 1e-15},
    {"circle, M=1", 1.0, 0.0, 1.0, 1e-15},
    {"circle, M=2pi+0.1 reduced", TWOPI + 0.1, 0.0, 0.1, 1e-14},
    {"circle, M=pi maps to -pi", PI, 0.0, -PI, 1e-15},
    {"circle, M=-pi stays", -PI, 0.0, -PI, 1e-15},
};

TEST(Kepler, Values) {
    for (const auto &c : kKeplerValues) {
        EXPECT_NEAR(KEPLER(c.M, c.e), c.v, c.tol) << c.what;
    }
}

// For each (M, e) found v, recover E and check E - e sin E = M (mod 2 pi). A Newton
// step of at most 1e-6 leaves an error of order 1e-12 in E; the residual in M is that
// times 1 - e cos E, so 1e-10 is far tighter than a wrong root or start would give.
TEST(Kepler, SatisfiesKeplersEquation) {
    const double eccs[] = {0.0,  0.1,   0.3,  0.5,   0.7,    0.9,      0.96,
                           0.97, 0.971, 0.99, 0.999, 0.9999, 0.999999, 0.9999999};
    const double anoms[] = {-3.14159, -3.0, -2.0, -1.0,   -0.599, -0.3,  -0.01,  -1e-6,
                            1e-9,     1e-6, 1e-4, 0.01,   0.1,    0.3,   0.5999, 0.6,
                            1.0,      2.0,  3.0,  3.1415, 7.0,    -20.0, 100.0};
    for (double e : eccs) {
        for (double M : anoms) {
            const double v = KEPLER(M, e);
            ASSERT_TRUE(std::isfinite(v)) << "e=" << e << " M=" << M;
            EXPECT_LE(std::fabs(v), PI) << "e=" << e << " M=" << M;
            const double E = 2 * std::atan(std::sqrt((1 - e) / (1 + e)) * std::tan(v / 2));
            double res = std::remainder(E - e * std::sin(E) - M, TWOPI);
            EXPECT_NEAR(res, 0.0, 1e-10) << "e=" << e << " M=" << M << " v=" << v;
        }
    }
}

struct SymmetryCase {
    double M, e;
};
const SymmetryCase kSymmetry[] = {{0.5, 0.2}, {2.5, 0.7}, {0.3, 0.99}, {1e-5, 0.9999999}};

TEST(Kepler, PeriodicAndOdd) {
    for (const auto &c : kSymmetry) {
        const double v = KEPLER(c.M, c.e);
        for (int n : {-3, -1, 1, 5}) {
            EXPECT_NEAR(KEPLER(c.M + n * TWOPI, c.e), v, 1e-9)
                << "M=" << c.M << " e=" << c.e << " n=" << n;
        }
        EXPECT_NEAR(KEPLER(-c.M, c.e), -v, 1e-12) << "M=" << c.M << " e=" << c.e;
    }
}

// ---------------------------------------------------------------- PARABOLA

TEST(Parabola, Values) {
    EXPECT_EQ(PARABOLA(0.0, 1.0), 0.0);
    // q = 1 AU, 100 days after perihelion: about 86.44 degrees, 1.5087 rad.
    const double v = PARABOLA(Centuries(100), 1.0);
    EXPECT_NEAR(v / DEG, 86.44, 0.005);
    EXPECT_NEAR(v, 1.5087, 5e-5);
}

// Barker's equation d = sqrt(2 q^3)/k * (s + s^3/3), s = tan(v/2), with the time
// recovered from the anomaly and compared with the time given.
TEST(Parabola, SatisfiesBarkersEquation) {
    const double qs[] = {0.01, 0.1, 0.5, 1.0, 3.0, 10.0};
    const double days[] = {-20000, -1000, -100, -3, -0.01, 0.001, 0.5, 10, 100, 365.25, 5000, 1e5};
    for (double q : qs) {
        for (double d : days) {
            const double v = PARABOLA(Centuries(d), q);
            const double s = std::tan(v / 2);
            const double back = std::sqrt(2 * q * q * q) / K * (s + s * s * s / 3);
            EXPECT_NEAR(back, d, 1e-9 * std::fabs(d)) << "q=" << q << " d=" << d;
            EXPECT_NEAR(PARABOLA(Centuries(-d), q), -v, 1e-12) << "q=" << q << " d=" << d;
        }
    }
}

// Arguments that make no orbit give NaN, never a number that could be printed as a
// position; valid but extreme ones give the anomaly's limit. Each call must also return:
// the iterations are capped.
struct AbsurdCase {
    const char *what;
    double a, b, c;
    double expected;  // NaN: the result must be NaN
    double tol;
};

void CheckAbsurd(const char *routine, const AbsurdCase &c, double v) {
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(v)) << routine << ", " << c.what << ": gave " << v;
    } else {
        EXPECT_NEAR(v, c.expected, c.tol) << routine << ", " << c.what;
    }
}

// PARABOLA(dt, q)
const AbsurdCase kParabolaAbsurd[] = {
    {"NaN time", NAN, 1.0, 0, NAN, 0},
    {"NaN distance", 1.0, NAN, 0, NAN, 0},
    {"zero distance", 1.0, 0.0, 0, NAN, 0},
    {"negative distance", 1.0, -1.0, 0, NAN, 0},
    {"infinite time", INFINITY, 1.0, 0, NAN, 0},
    {"1e300 centuries after perihelion: pi", 1e300, 1.0, 0, PI, 1e-15},
    {"1e300 centuries before perihelion: -pi", -1e300, 1.0, 0, -PI, 1e-15},
    {"1e30 centuries: pi", 1e30, 1.0, 0, PI, 1e-12},
};

TEST(Parabola, AbsurdArguments) {
    for (const auto &c : kParabolaAbsurd) CheckAbsurd("PARABOLA", c, PARABOLA(c.a, c.b));
}

// KEPLER(M, e)
const AbsurdCase kKeplerAbsurd[] = {
    {"NaN anomaly", NAN, 0.5, 0, NAN, 0},
    {"NaN eccentricity", 1.0, NAN, 0, NAN, 0},
    {"infinite anomaly", INFINITY, 0.5, 0, NAN, 0},
    {"e above 1", 0.3, 1.5, 0, NAN, 0},
    // A million turns and 1 rad is still 1 rad, to the 1e-9 rad the double keeps of it; the
    // anomaly of M = 1, e = 0.5 from Newton's method run to convergence in Python.
    {"1e6 turns + 1 rad, e = 0.5", 1e6 * TWOPI + 1, 0.5, 0, 2.030806214849156, 1e-8},
};

TEST(Kepler, AbsurdArguments) {
    for (const auto &c : kKeplerAbsurd) CheckAbsurd("KEPLER", c, KEPLER(c.a, c.b));
}

// ---------------------------------------------------------------- NEARPARABOLA

struct NearCase {
    const char *what;
    double days, q, e, vdeg, toldeg;
};
const NearCase kNearValues[] = {
    {"perihelion", 0.0, 1.0, 1.2, 0.0, 0.0},
    {"e=1.01, 100 d", 100.0, 1.0, 1.01, 86.403, 0.0005},
    {"e=1.2, 1000 d", 1000.0, 1.0, 1.2, 133.266, 0.0005},
    {"e=1.2, -1000 d", -1000.0, 1.0, 1.2, -133.266, 0.0005},
};

TEST(NearParabola, Values) {
    for (const auto &c : kNearValues) {
        const double v = NEARPARABOLA(Centuries(c.days), c.q, c.e);
        EXPECT_NEAR(v / DEG, c.vdeg, c.toldeg) << c.what;
        if (c.days != 0) {
            EXPECT_NEAR(v, ExactHyperbolic(c.days, c.q, c.e), 1e-8) << c.what;
        }
    }
    // 1.50802 rad for e = 1.01 at 100 days.
    EXPECT_NEAR(NEARPARABOLA(Centuries(100), 1.0, 1.01), 1.50802, 5e-6);
}

TEST(NearParabola, SlightlyHyperbolicIsAlmostParabolic) {
    const double days[] = {-3000, -50, 1, 30, 400};
    for (double d : days) {
        EXPECT_NEAR(NEARPARABOLA(Centuries(d), 0.7, 1.000000001), PARABOLA(Centuries(d), 0.7), 1e-8)
            << "d=" << d;
    }
}

// The interstellar objects and strongly hyperbolic orbits far from perihelion, where
// the series alone cannot reach the anomaly: the result must still be the exact one,
// inside the asymptotes (positive radius vector 1 + e cos v > 0).
const NearCase kStronglyHyperbolic[] = {
    {"1I/'Oumuamua, 1 yr", 365.25, 0.25591, 1.20113, 0, 0},
    {"1I/'Oumuamua, -10 yr", -3652.5, 0.25591, 1.20113, 0, 0},
    {"2I/Borisov, 3 yr", 1095.75, 2.0066, 3.3565, 0, 0},
    {"e=1.5 q=1, 2000 d", 2000, 1.0, 1.5, 0, 0},
    {"e=1.3 q=0.1, 100 d", 100, 0.1, 1.3, 0, 0},
    {"e=4 q=0.5, 10000 d", 10000, 0.5, 4.0, 0, 0},
};

TEST(NearParabola, StronglyHyperbolicStaysInsideAsymptote) {
    for (const auto &c : kStronglyHyperbolic) {
        const double v = NEARPARABOLA(Centuries(c.days), c.q, c.e);
        EXPECT_GT(1 + c.e * std::cos(v), 0.0) << c.what;
        EXPECT_NEAR(v, ExactHyperbolic(c.days, c.q, c.e), 1e-8) << c.what;
    }
}

// Over e up to 4 and |d| up to 10,000 days, whether the series converges or the exact
// hyperbolic solution takes over, the anomaly is that of the sinh form.
TEST(NearParabola, AgreesWithSinhFormOverGrid) {
    const double eccs[] = {1.001, 1.01, 1.05, 1.1, 1.2, 1.3, 1.5, 2.0, 3.0, 3.36, 4.0};
    const double qs[] = {0.1, 0.25, 1.0, 2.0, 5.0};
    for (double e : eccs) {
        for (double q : qs) {
            for (double d = -10000; d <= 10000; d += 37.3) {
                const double v = NEARPARABOLA(Centuries(d), q, e);
                ASSERT_NEAR(v, ExactHyperbolic(d, q, e), 2e-8)
                    << "e=" << e << " q=" << q << " d=" << d;
            }
        }
    }
}

// NEARPARABOLA(dt, q, e); far from perihelion a hyperbola runs along its asymptote,
// v -> acos(-1/e).
const AbsurdCase kNearAbsurd[] = {
    {"NaN time", NAN, 1.0, 1.5, NAN, 0},
    {"NaN distance", 1.0, NAN, 1.5, NAN, 0},
    {"NaN eccentricity", 1.0, 1.0, NAN, NAN, 0},
    {"1e300 centuries, e = 2", 1e300, 1.0, 2.0, 2 * PI / 3, 1e-12},
    {"-1e300 centuries, e = 2", -1e300, 1.0, 2.0, -2 * PI / 3, 1e-12},
    {"1e30 centuries, e = 1.2", 1e30, 1.0, 1.2, std::acos(-1 / 1.2), 1e-12},
};

TEST(NearParabola, AbsurdArguments) {
    for (const auto &c : kNearAbsurd) CheckAbsurd("NEARPARABOLA", c, NEARPARABOLA(c.a, c.b, c.c));
}

}  // namespace
