// Phase angle, elongation, illuminated fraction and the two magnitude laws.
#include <gtest/gtest.h>

#include <cmath>

#include "PHYS.h"
#include "erfa.h"

namespace {

// Compares the geometry and magnitude functions with values known in advance and with an
// independent vector computation, angles in radians throughout. The triangle tests pass in three
// side lengths, first from a table whose angles are known, then from pairs of position vectors
// whose angles ERFA measures. The magnitude tests walk two further tables. Table rows carry a
// description that is printed when a check fails, so a failure names its case.
const double PI = 3.141592653589793;

// r is the Sun-object side, R the Sun-Earth side and delta the Earth-object side. The phase angle
// lies at the object, opposite R, and the elongation at the Earth, opposite r.
struct TriangleCase {
    const char *what;
    double r, R, delta;
    double phaseAngle, elongation, phase;
};

// The angles follow from the law of cosines. For sides 3, 5, 4 the elongation's cosine is (25 + 16
// - 9) / 40 = 0.8, the phase angle's is (9 + 16 - 25) / 24 = 0, and the phase is (1 + 0) / 2 =
// 0.5.
const TriangleCase kTriangles[] = {
    {"equilateral", 1, 1, 1, PI / 3, PI / 3, 0.75},
    {"opposition, cosine exactly -1", 2, 1, 1, 0, PI, 1.0},
    {"right angle at the object", 3, 5, 4, PI / 2, std::acos(0.8), 0.5},
    {"right angle at the Earth", 5, 3, 4, std::acos(0.8), PI / 2, 0.9},
    // Collinear cases whose cosines round past +-1.
    {"between Sun and Earth, cosine 1+2e-16", 0.3, 0.5, 0.2, PI, 0, 0.0},
    {"beyond the Earth, cosine 1+2e-16", 0.5, 0.3, 0.2, 0, PI, 1.0},
    {"beyond the Earth, cosine -1-2e-16", 0.1 + 0.2, 0.1, 0.2, 0, PI, 1.0},
    {"between, cosine -1-2e-16", 0.1, 0.1 + 0.2, 0.2, PI, 0, 0.0},
};

TEST(Triangle, PhaseAngleElongationAndPhase) {
    for (const TriangleCase &c : kTriangles) {
        const double pa = CALCPHASEANGLE(c.r, c.R, c.delta);
        const double el = CALCELONGATION(c.r, c.R, c.delta);
        // acos returns NaN for an argument even one rounding step outside -1..1, which the
        // collinear rows can produce.
        EXPECT_FALSE(std::isnan(pa)) << c.what;
        EXPECT_FALSE(std::isnan(el)) << c.what;
        // Near 0 and PI acos magnifies rounding: an error of 1e-16 in the cosine moves the angle
        // by about 1.5e-8, hence 1e-7. The phase is linear in the cosine and can be held to 1e-15.
        EXPECT_NEAR(pa, c.phaseAngle, 1e-7) << c.what;
        EXPECT_NEAR(el, c.elongation, 1e-7) << c.what;
        EXPECT_NEAR(CALCPHASE(c.r, c.R, c.delta), c.phase, 1e-15) << c.what;
    }
    // Exact values where the guards apply.
    EXPECT_EQ(CALCELONGATION(2, 1, 1), PI);
    EXPECT_EQ(CALCELONGATION(0.3, 0.5, 0.2), 0.0);
    EXPECT_EQ(CALCPHASEANGLE(0.5, 0.3, 0.2), 0.0);
    EXPECT_EQ(CALCPHASEANGLE(0.1, 0.1 + 0.2, 0.2), PI);
}

TEST(Triangle, AnglesAgreeWithVectorGeometry) {
    // Sun at the origin; Earth and object at assorted places. The angles at the
    // object and at the Earth come from ERFA's vector separation.
    const double earth[][3] = {{1, 0, 0}, {0.3, -0.95, 0.01}, {-0.7, 0.7, 0}};
    const double object[][3] = {
        {2.5, 0.1, 0.3}, {0.2, 0.1, -0.05}, {-3, -4, 1}, {1.01, 0.001, 0}, {0.9, 0.1, 0.2}};
    for (const auto &e : earth) {
        for (const auto &o : object) {
            double toSun[3], toEarth[3], earthToSun[3], earthToObj[3];
            eraSxp(-1.0, const_cast<double *>(o), toSun);
            // eraPmp subtracts its second vector from its first, so toEarth starts at the object,
            // as toSun does.
            eraPmp(const_cast<double *>(e), const_cast<double *>(o), toEarth);
            eraSxp(-1.0, const_cast<double *>(e), earthToSun);
            eraPmp(const_cast<double *>(o), const_cast<double *>(e), earthToObj);
            const double r = eraPm(const_cast<double *>(o));
            const double R = eraPm(const_cast<double *>(e));
            const double delta = eraPm(toEarth);
            const double beta = eraSepp(toSun, toEarth);
            const double elong = eraSepp(earthToSun, earthToObj);
            EXPECT_NEAR(CALCPHASEANGLE(r, R, delta), beta, 1e-9) << o[0] << " " << e[0];
            EXPECT_NEAR(CALCELONGATION(r, R, delta), elong, 1e-9) << o[0] << " " << e[0];
            EXPECT_NEAR(CALCPHASE(r, R, delta), (1 + std::cos(beta)) / 2, 1e-12)
                << o[0] << " " << e[0];
        }
    }
}

// The expected law is H + 5 log10(delta) + 2.5 n log10(r); with n 2.5 and r 10 the last term is
// 6.25.
struct CometMagCase {
    const char *what;
    double delta, r, H, n, mag;
};

const CometMagCase kCometMags[] = {
    {"r = delta = 1 gives H", 1, 1, 6.5, 4, 6.5},
    {"H 5, n 4, r 2", 1, 2, 5, 4, 5 + 10 * std::log10(2.0)},
    {"delta 10 adds 5", 10, 1, 5, 4, 10},
    {"Halley-like", 0.6, 0.8, 5.5, 4, 5.5 + 5 * std::log10(0.6) + 10 * std::log10(0.8)},
    {"n 2.5 at r 10", 2, 10, 7, 2.5, 7 + 5 * std::log10(2.0) + 6.25},
};

TEST(Magnitude, CometLaw) {
    for (const CometMagCase &c : kCometMags) {
        EXPECT_NEAR(COMETMAGNITUDE(c.delta, c.r, c.H, c.n), c.mag, 1e-12) << c.what;
    }
    EXPECT_NEAR(COMETMAGNITUDE(1, 2, 5, 4), 8.0103, 1e-4);
}

struct AsteroidMagCase {
    const char *what;
    double delta, r, beta, H, G, mag;
};

const AsteroidMagCase kAsteroidMags[] = {
    {"zero phase, G 0.15", 2, 3, 0, 7, 0.15, 7 + 5 * std::log10(6.0)},
    {"zero phase, G 0.5", 2, 3, 0, 7, 0.5, 7 + 5 * std::log10(6.0)},
    {"zero phase, G 0", 0.5, 1.5, 0, 3.34, 0.0, 3.34 + 5 * std::log10(0.75)},
    // Phase functions worked by hand: at 20 deg Phi1 = 0.32762, Phi2 = 0.79845; at
    // 60 deg Phi1 = 0.094811, Phi2 = 0.38414.
    {"20 deg, G 0.15", 1, 1, 20 * PI / 180, 10, 0.15, 10.999626},
    {"60 deg, G 0.25", 1.2, 2.1, PI / 3, 9, 0.25, 12.949280},
};

TEST(Magnitude, AsteroidLaw) {
    for (const AsteroidMagCase &c : kAsteroidMags) {
        EXPECT_NEAR(ASTEROIDMAGNITUDE(c.delta, c.r, c.beta, c.H, c.G), c.mag, 1e-6) << c.what;
    }
}

}  // namespace
