// Reduction of the angular orbital elements between ecliptics and equinoxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ECLELMTS.h"
#include "erfa.h"

namespace {

const double DEG = 0.017453292519943295;
const double B1950 = -0.5000020944558512;  // Julian centuries from J2000.0
const double DJ00 = 2451545.0;             // J2000.0, JD
const double DJC = 36525.0;                // days per Julian century

ORBITELREC Elements(double node, double incl, double argperi) {
    ORBITELREC el{};
    el.NODE = node;
    el.INCL = incl;
    el.ARGPERI = argperi;
    el.PERIDIST = 0.5;
    el.ECCENTR = 0.9;
    el.ABSMAG = 6;
    el.SLOPE = 4;
    std::strcpy(el.DESIG, "1P");
    return el;
}

enum Routine { RIGOROUS, QUICK, FK4FK5 };

struct ReduceCase {
    const char *what;
    Routine routine;
    double T0, T1;
    double node0, incl0, w0;  // radians
    double node, incl, w;     // radians
    double tol;
};

const ReduceCase kCases[] = {
    {"no interval reduces only the node", RIGOROUS, 0.3, 0.3, 400 * DEG, 120 * DEG, -30 * DEG,
     40 * DEG, 120 * DEG, -30 * DEG, 1e-12},
    {"direct, rigorous", RIGOROUS, B1950, 0, 50 * DEG, 10 * DEG, 30 * DEG, 50.667827 * DEG,
     10.003681 * DEG, 30.031057 * DEG, 1e-6 * DEG},
    {"direct, quick", QUICK, 0, 0, 50 * DEG, 10 * DEG, 30 * DEG, 50.667827 * DEG, 10.003681 * DEG,
     30.031057 * DEG, 1e-6 * DEG},
    {"direct, FK4 to FK5", FK4FK5, 0, 0, 50 * DEG, 10 * DEG, 30 * DEG, 50.668195 * DEG,
     10.003722 * DEG, 30.030818 * DEG, 1e-6 * DEG},
    {"retrograde, rigorous", RIGOROUS, B1950, 0, 300 * DEG, 162 * DEG, 111 * DEG, 300.682086 * DEG,
     162.00381 * DEG, 110.982835 * DEG, 1e-6 * DEG},
    {"retrograde, quick", QUICK, 0, 0, 300 * DEG, 162 * DEG, 111 * DEG, 300.682086 * DEG,
     162.00381 * DEG, 110.982835 * DEG, 1e-6 * DEG},
    {"retrograde, FK4 to FK5", FK4FK5, 0, 0, 300 * DEG, 162 * DEG, 111 * DEG, 300.682145 * DEG,
     162.003757 * DEG, 110.982756 * DEG, 1e-6 * DEG},
    // In the old ecliptic the orbit takes the inclination eta of the new one. The
    // rigorous w (0.0995050196) lies 5e-9 rad below the quick one (0.0995050255).
    {"in the old ecliptic, quick (node not reduced)", QUICK, 0, 0, 0, 0, 0, -0.087315437,
     0.000113979, 0.099505025, 1e-9},
    {"in the old ecliptic, rigorous", RIGOROUS, B1950, 0, 0, 0, 0, 6.195869866, 0.000113979,
     0.099505025, 1e-8},
};

void Reduce(const ReduceCase &c, ORBITELREC *el) {
    switch (c.routine) {
        case RIGOROUS:
            REDUCEECLELEMENTS(c.T0, c.T1, el);
            break;
        case QUICK:
            QUICKREDUCEECLELEMENTS(el);
            break;
        case FK4FK5:
            FK4FK5REDUCEECLELEMENTS(el);
            break;
    }
}

TEST(ReduceElements, GivenValues) {
    for (const ReduceCase &c : kCases) {
        ORBITELREC el = Elements(c.node0, c.incl0, c.w0);
        Reduce(c, &el);
        EXPECT_NEAR(el.NODE, c.node, c.tol) << c.what;
        EXPECT_NEAR(el.INCL, c.incl, c.tol) << c.what;
        EXPECT_NEAR(el.ARGPERI, c.w, c.tol) << c.what;
        // The other fields are left alone.
        EXPECT_EQ(el.PERIDIST, 0.5) << c.what;
        EXPECT_EQ(el.ECCENTR, 0.9) << c.what;
        EXPECT_STREQ(el.DESIG, "1P") << c.what;
    }
}

TEST(ReduceElements, ReducedRanges) {
    // Rigorous: node reduced, w not. Quick: w reduced, node not. FK4 to FK5: w
    // reduced; the node only for a retrograde orbit.
    // A node of 357 deg moves to about 357.7 deg, which the quick routine gives as
    // -2.3 deg.
    ORBITELREC el = Elements(357 * DEG, 20 * DEG, -10 * DEG);
    REDUCEECLELEMENTS(B1950, 0, &el);
    EXPECT_GT(el.NODE, 357 * DEG);
    EXPECT_LT(el.NODE, 360 * DEG);
    EXPECT_LT(el.ARGPERI, 0.0);

    el = Elements(357 * DEG, 20 * DEG, -10 * DEG);
    QUICKREDUCEECLELEMENTS(&el);
    EXPECT_LT(el.NODE, 0.0);
    EXPECT_GT(el.ARGPERI, 6.0);

    el = Elements(357 * DEG, 20 * DEG, -10 * DEG);
    FK4FK5REDUCEECLELEMENTS(&el);
    EXPECT_LT(el.NODE, 0.0);
    EXPECT_GT(el.ARGPERI, 6.0);

    el = Elements(355 * DEG, 160 * DEG, -10 * DEG);
    FK4FK5REDUCEECLELEMENTS(&el);
    EXPECT_GE(el.NODE, 0.0);
    EXPECT_GT(el.INCL, 90 * DEG);
}

// Unit vectors of an orbit in its ecliptic frame: the pole and the perihelion.
void OrbitVectors(double node, double incl, double w, double pole[3], double peri[3]) {
    pole[0] = std::sin(incl) * std::sin(node);
    pole[1] = -std::sin(incl) * std::cos(node);
    pole[2] = std::cos(incl);
    peri[0] = std::cos(node) * std::cos(w) - std::sin(node) * std::sin(w) * std::cos(incl);
    peri[1] = std::sin(node) * std::cos(w) + std::cos(node) * std::sin(w) * std::cos(incl);
    peri[2] = std::sin(w) * std::sin(incl);
}

TEST(ReduceElements, AgreesWithEquatorialPrecessionFromErfa) {
    // The same reduction done another way: old ecliptic to old equator by the IAU 1980
    // obliquity, IAU 1976 precession of the equator, new equator to new ecliptic.
    // The pole and perihelion of the reduced elements must match the rotated ones.
    const double epochs[][2] = {{B1950, 0}, {0, B1950}, {-1, 0}, {0, 1}, {0.5, -1.5}};
    const double orbits[][3] = {{50, 10, 30},   {300, 162, 111}, {0, 90, 0},
                                {123, 45, 250}, {200, 1, 75},    {10, 179, 300}};
    for (const auto &ep : epochs) {
        const double d0 = ep[0] * DJC, d1 = ep[1] * DJC;
        double zeta, z, theta;
        eraPrec76(DJ00, d0, DJ00, d1, &zeta, &z, &theta);
        double m[3][3];
        eraIr(m);
        eraRx(-eraObl80(DJ00, d0), m);
        eraRz(-zeta, m);
        eraRy(theta, m);
        eraRz(-z, m);
        eraRx(eraObl80(DJ00, d1), m);
        for (const auto &o : orbits) {
            double pole0[3], peri0[3], pole1[3], peri1[3], pole[3], peri[3];
            OrbitVectors(o[0] * DEG, o[1] * DEG, o[2] * DEG, pole0, peri0);
            eraRxp(m, pole0, pole1);
            eraRxp(m, peri0, peri1);
            ORBITELREC el = Elements(o[0] * DEG, o[1] * DEG, o[2] * DEG);
            REDUCEECLELEMENTS(ep[0], ep[1], &el);
            OrbitVectors(el.NODE, el.INCL, el.ARGPERI, pole, peri);
            // The two formulations of the 1976 theory agree to about 1e-9 rad (0.3 mas).
            EXPECT_LT(eraSepp(pole, pole1), 1e-8) << ep[0] << " -> " << ep[1] << " node " << o[0];
            EXPECT_LT(eraSepp(peri, peri1), 1e-8) << ep[0] << " -> " << ep[1] << " node " << o[0];
        }
    }
}

TEST(ReduceElements, QuickMatchesRigorousFromB1950) {
    // The fixed quantities are rounded to 1e-6 deg, so the two differ by about 1e-8 rad.
    const double orbits[][3] = {{50, 10, 30}, {123, 45, 250}, {200, 100, 75}, {10, 179, 300}};
    for (const auto &o : orbits) {
        ORBITELREC a = Elements(o[0] * DEG, o[1] * DEG, o[2] * DEG), b = a;
        REDUCEECLELEMENTS(B1950, 0, &a);
        QUICKREDUCEECLELEMENTS(&b);
        EXPECT_NEAR(std::remainder(a.NODE - b.NODE, 6.283185307179586), 0, 3e-8) << o[0];
        EXPECT_NEAR(a.INCL, b.INCL, 3e-8) << o[0];
        EXPECT_NEAR(std::remainder(a.ARGPERI - b.ARGPERI, 6.283185307179586), 0, 3e-8) << o[0];
    }
}

}  // namespace
