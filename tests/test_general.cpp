// Integer part, angle reductions, coordinate conversion, polynomials and interpolation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GENERAL.h"
#include "erfa.h"

namespace {

// Feeds tables of inputs and regular sweeps to the numeric routines and compares the results with
// worked values, ERFA or the standard library. Each table row carries a text that is printed when
// it fails, and the EXPECT checks let the loop go on to the remaining rows. Inverse interpolation
// and the coordinate conversion are also checked by going there and back. The tests share only
// constants, so they can run in any order.
const double PI = 3.141592653589793;
const double TWOPI = 6.283185307179586;

struct UnaryCase {
    const char *what;
    double x, expected, tol;
};

const UnaryCase kIp[] = {
    {"2.7", 2.7, 2, 0},
    {"-2.7 toward zero", -2.7, -2, 0},
    {"-0.5", -0.5, 0, 0},
    {"1e6 + 0.25", 1e6 + 0.25, 1e6, 0},
    {"whole number", -1582, -1582, 0},
    {"just below 1", std::nextafter(1.0, 0.0), 0, 0},
};

TEST(IntegerPart, Values) {
    for (const UnaryCase &c : kIp) EXPECT_EQ(IP(c.x), c.expected) << c.what;
    // EXPECT_EQ holds 0.0 and -0.0 equal, so the sign needs its own check: -0.5 must leave a
    // negative zero.
    EXPECT_TRUE(std::signbit(IP(-0.5)));
    EXPECT_FALSE(std::signbit(IP(0.5)));
}

// Each result is the input less whole turns: 7 pi less 3 turns is pi, and -7 pi plus 4 turns is
// pi. Tolerances widen with the input because doubles near 628 (100 turns) lie about 1e-13 apart;
// a tolerance of 0 demands equality.
const UnaryCase kModPi2[] = {
    {"0", 0, 0, 0},
    {"2 pi", TWOPI, 0, 0},
    {"-2 pi", -TWOPI, 0, 0},
    {"-pi/2", -PI / 2, 3 * PI / 2, 1e-15},
    {"7 pi", 7 * PI, PI, 1e-14},
    {"-7 pi", -7 * PI, PI, 1e-14},
    {"1 rad", 1, 1, 0},
    {"100 turns and 1 rad", 100 * TWOPI + 1, 1, 1e-12},
    {"tiny negative: 2 pi - 1e-17 rounds to 2 pi, given as 0", -1e-17, 0, 0},
    {"-0", -0.0, 0, 0},
};

// Angles at which the formula angle - floor(angle / 2 pi) * 2 pi leaves [0, 2 pi) by a
// rounding unit; the reduction must still land inside the turn, at the same direction.
const double kModPi2Edges[] = {
    -1e-17,
    -1e-300,
    -std::numeric_limits<double>::denorm_min(),
    std::nextafter(17 * TWOPI, 0.0),
    std::nextafter(-17 * TWOPI, 0.0),
    std::nextafter(TWOPI, 0.0),
    std::nextafter(1e6 * TWOPI, 0.0),
    std::nextafter(1e6 * TWOPI, 1e300),
};

TEST(AngleReduction, ToOneTurn) {
    for (const UnaryCase &c : kModPi2) EXPECT_NEAR(MODPI2(c.x), c.expected, c.tol) << c.what;
    // Against ERFA's reduction over many turns, with the range kept.
    for (double x = -1000; x <= 1000; x += 0.377) {
        const double r = MODPI2(x);
        EXPECT_NEAR(r, eraAnp(x), 1e-12) << x;
        EXPECT_GE(r, 0.0) << x;
        EXPECT_LT(r, TWOPI) << x;
    }
    // Beside a whole turn, rounding may put the result at 0 or just under 2 pi. Both are the same
    // direction, so the difference is folded by std::remainder before it is compared; plain
    // subtraction could show a full turn.
    for (double x : kModPi2Edges) {
        const double r = MODPI2(x);
        EXPECT_GE(r, 0.0) << x;
        EXPECT_LT(r, TWOPI) << x;
        // The same direction: within a few rounding units of the angle on the circle.
        EXPECT_NEAR(std::remainder(r - x, TWOPI), 0.0, 1e-8) << x;
    }
}

// The range is [-pi, pi), so the half turn has one form, -pi. 3 pi/2 loses a turn and becomes
// -pi/2, while -3 pi/2 gains one.
const UnaryCase kModPi[] = {
    {"+pi becomes -pi", PI, -PI, 0},
    {"-pi stays", -PI, -PI, 0},
    {"3 pi/2", 3 * PI / 2, -PI / 2, 1e-15},
    {"0", 0, 0, 0},
    {"-3 pi/2", -3 * PI / 2, PI / 2, 1e-15},
    {"-1", -1, -1, 0},
    {"21 turns and 0.5 rad", 21 * TWOPI + 0.5, 0.5, 1e-12},
};

TEST(AngleReduction, ToHalfTurnEitherSide) {
    for (const UnaryCase &c : kModPi) EXPECT_NEAR(MODPI(c.x), c.expected, c.tol) << c.what;
    for (double x = -1000; x <= 1000; x += 0.377) {
        const double r = MODPI(x);
        EXPECT_NEAR(r, eraAnpm(x), 1e-12) << x;
        EXPECT_GE(r, -PI) << x;
        EXPECT_LT(r, PI) << x;
    }
}

struct RectCase {
    const char *what;
    double x, y, z;
    double lon, lat, r;
};

// Longitude has no meaning on the polar axis or for the null vector, so those rows pin it to 0.
// For (0, 1, 1) the latitude is atan2(1, 1) = pi/4.
const RectCase kRect[] = {
    {"-y axis", 0, -1, 0, 3 * PI / 2, 0, 1},
    {"-x axis", -1, 0, 0, PI, 0, 1},
    {"y and z", 0, 1, 1, PI / 2, PI / 4, std::sqrt(2.0)},
    {"+x axis", 2, 0, 0, 0, 0, 2},
    {"pole", 0, 0, -3, 0, -PI / 2, 3},
    {"null vector", 0, 0, 0, 0, 0, 0},
    {"a hair below +x: 2 pi - 1e-20 is 0", 1, -1e-20, 0, 0, 0, 1},
};

TEST(Coordinates, RectangularToSpherical) {
    for (const RectCase &c : kRect) {
        const double rect[3] = {c.x, c.y, c.z};
        double sph[3];
        RECTTOSPH(rect, sph);
        EXPECT_NEAR(sph[0], c.lon, 1e-15) << c.what;
        EXPECT_LT(sph[0], TWOPI) << c.what;
        EXPECT_NEAR(sph[1], c.lat, 1e-15) << c.what;
        EXPECT_NEAR(sph[2], c.r, 1e-15) << c.what;
    }
}

TEST(Coordinates, AgreeWithErfaAndRoundTrip) {
    for (double lon = 0; lon < TWOPI; lon += 0.31) {
        // The latitudes stop just short of the poles (1.5708), where the longitude could not be
        // recovered. At 1.57 x and y are at most about 0.002, yet still give it back.
        for (double lat = -1.57; lat <= 1.57; lat += 0.157) {
            const double sph[3] = {lon, lat, 2.5};
            double rect[3], p[3], back[3];
            SPHTORECT(sph, rect);
            eraS2p(lon, lat, 2.5, p);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(rect[i], p[i], 1e-15) << lon << " " << lat;
            RECTTOSPH(rect, back);
            EXPECT_NEAR(back[0], lon, 1e-12) << lon << " " << lat;
            EXPECT_NEAR(back[1], lat, 1e-12) << lon << " " << lat;
            EXPECT_NEAR(back[2], 2.5, 1e-15) << lon << " " << lat;
        }
    }
}

// n is the degree, so n + 1 coefficients count, lowest power first: n = 1 at x = 2 gives -6 + 22 =
// 16.
struct PolyCase {
    const char *what;
    int n;
    double x, expected;
};

// (x - 1)(x - 2)(x - 3) = -6 + 11 x - 6 x^2 + x^3.
const double kCubic[] = {-6, 11, -6, 1};

// At degree 0 the huge x must have no effect; its square would already overflow.
const PolyCase kPoly[] = {
    {"root 1", 3, 1, 0},         {"root 2", 3, 2, 0},        {"root 3", 3, 3, 0},
    {"x = 4", 3, 4, 6},          {"x = 0", 3, 0, -6},        {"x = -1", 3, -1, -24},
    {"x = 0.5", 3, 0.5, -1.875}, {"degree 0", 0, 1e300, -6}, {"degree 1", 1, 2, 16},
};

TEST(Polynomial, Horner) {
    for (const PolyCase &c : kPoly)
        EXPECT_DOUBLE_EQ(EVALPOLY(kCubic, c.n, c.x), c.expected) << c.what;
}

TEST(SinCosTable, MultiplesOfTheAngle) {
    const double angles[] = {0.0, 0.1, 1.0, -2.3, 3.0};
    for (double x : angles) {
        double s[31], c[31];
        CALCSINCOSTAB(x, 30, s, c);
        for (int k = 1; k <= 30; ++k) {
            EXPECT_NEAR(s[k], std::sin(k * x), 1e-13) << "x " << x << " k " << k;
            EXPECT_NEAR(c[k], std::cos(k * x), 1e-13) << "x " << x << " k " << k;
        }
    }
}

TEST(SinCosTable, OnlyElementOneForSmallN) {
    const int ns[] = {1, 0, -3};
    for (int n : ns) {
        // No sine or cosine can be -9, so a stray write shows. Element 1 is filled even for n of 0
        // or -3, so a caller's arrays need at least two elements whatever n is.
        double s[3] = {-9, -9, -9}, c[3] = {-9, -9, -9};
        CALCSINCOSTAB(0.5, n, s, c);
        EXPECT_EQ(s[0], -9) << n;
        EXPECT_EQ(c[0], -9) << n;
        EXPECT_EQ(s[1], std::sin(0.5)) << n;
        EXPECT_EQ(c[1], std::cos(0.5)) << n;
        EXPECT_EQ(s[2], -9) << n;
        EXPECT_EQ(c[2], -9) << n;
    }
}

// The three y values are samples at equal steps, and n is the distance from y2 in steps.
struct InterpCase {
    const char *what;
    double y1, y2, y3, n, expected, tol;
};

const InterpCase kInterp[] = {
    // Meeus, Astronomical Algorithms, example 3.a: distance of Mars, 1992 Nov 8 4h21m.
    {"Mars distance", 0.884226, 0.877366, 0.870531, 0.18125, 0.876125, 1e-6},
    {"n = 0 gives y2", 1.1, 2.3, 0.7, 0, 2.3, 0},
    {"n = 1 gives y3", 1.1, 2.3, 0.7, 1, 0.7, 1e-15},
    {"n = -1 gives y1", 1.1, 2.3, 0.7, -1, 1.1, 1e-15},
    // y = n^2 sampled at -1, 0, 1.
    {"parabola at 0.5", 1, 0, 1, 0.5, 0.25, 1e-15},
    {"parabola at 2", 1, 0, 1, 2, 4, 1e-15},
    {"line at -0.3", 4, 5, 6, -0.3, 4.7, 1e-15},
};

TEST(Interpolation, ThreePoint) {
    for (const InterpCase &c : kInterp) {
        EXPECT_NEAR(INTERPOL3(c.y1, c.y2, c.y3, c.n), c.expected, c.tol) << c.what;
    }
}

struct InverseCase {
    const char *what;
    double y1, y2, y3, y;
};

const InverseCase kInverse[] = {
    {"Mars distance", 0.884226, 0.877366, 0.870531, 0.876125},
    {"gentle curve", -1.0, 0.1, 1.3, 0.5},
    {"gentle curve, before y2", -1.0, 0.1, 1.3, -0.6},
    {"declination through zero", -1693.4, 406.3, 2303.2, 0.0},
};

TEST(Interpolation, InverseThreePoint) {
    // The factor found puts the parabola on the wanted value.
    for (const InverseCase &c : kInverse) {
        const double n = INVINTERPOL3(c.y1, c.y2, c.y3, c.y);
        // A parabola can take the wanted value at two places, and both would pass the next check;
        // this bound admits only a root between the outer samples.
        EXPECT_LT(std::fabs(n), 1.0) << c.what;
        EXPECT_NEAR(INTERPOL3(c.y1, c.y2, c.y3, n), c.y, 1e-7 * std::fabs(c.y3 - c.y1)) << c.what;
    }
    EXPECT_EQ(INVINTERPOL3(1.1, 2.3, 3.1, 2.3), 0.0);
    // On a straight line: (y - y2) / (y3 - y2).
    EXPECT_NEAR(INVINTERPOL3(4, 5, 6, 5.25), 0.25, 1e-15);
    // A falling line: (8.5 - 7) / (4 - 7) = -0.5. The second difference is 0 on a line, so a
    // solution that divided by it would fail.
    EXPECT_NEAR(INVINTERPOL3(10, 7, 4, 8.5), -0.5, 1e-15);
}

}  // namespace
