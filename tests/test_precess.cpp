// Precession of equatorial coordinates in FK5 and FK4, and the equinox correction.
#include <gtest/gtest.h>

#include <cmath>

#include "PRECESS.h"
#include "erfa.h"

namespace {

const double TWOPI = 6.283185307179586;
const double ARCSEC = 4.84813681109536e-06;
const double B1950 = -0.5000020944558512;  // JD 2433282.4235 in Julian centuries from J2000.0
const double DJ00 = 2451545.0;             // J2000.0, JD
const double DJC = 36525.0;                // days per Julian century

struct PrecessCase {
    const char *what;
    void (*precess)(double, double, double *, double *);
    double T0, T1, ra0, dec0, ra, dec, tol;
};

const PrecessCase kCases[] = {
    {"FK5 no interval reduces R.A.", PRECESSFK5, 0, 0, -1, 0.5, TWOPI - 1, 0.5, 1e-15},
    {"FK4 no interval reduces R.A.", PRECESSFK4, 0, 0, -1, 0.5, TWOPI - 1, 0.5, 1e-15},
    {"FK5 no interval at B1950", PRECESSFK5, B1950, B1950, 2, -0.3, 2, -0.3, 1e-15},
    {"FK4 no interval at B1950", PRECESSFK4, B1950, B1950, 4, 1.2, 4, 1.2, 1e-15},
    {"FK5 J2000.0 to B1950.0", PRECESSFK5, 0, B1950, 0, 0, 6.272006004, -0.004859023, 1e-9},
    {"FK4 B1950.0 to J2000.0", PRECESSFK4, B1950, 0, 0, 0, 0.011176768, 0.004857959, 1e-9},
};

TEST(Precession, GivenValues) {
    for (const PrecessCase &c : kCases) {
        double ra = c.ra0, dec = c.dec0;
        c.precess(c.T0, c.T1, &ra, &dec);
        EXPECT_NEAR(ra, c.ra, c.tol) << c.what;
        EXPECT_NEAR(dec, c.dec, c.tol) << c.what;
    }
}

TEST(Precession, Fk5AnglesOfTheExampleFromErfa) {
    // The angles behind the J2000.0 to B1950.0 example, from an independent source.
    double zeta, z, theta;
    eraPrec76(DJ00, 0.0, DJ00, B1950 * DJC, &zeta, &z, &theta);
    EXPECT_NEAR(zeta / ARCSEC, -1153.041, 1e-3);
    EXPECT_NEAR(z / ARCSEC, -1152.842, 1e-3);
    EXPECT_NEAR(theta / ARCSEC, -1002.261, 1e-3);
}

TEST(Precession, Fk5AgreesWithErfaBetweenAnyEpochs) {
    // ERFA's IAU 1976 angles, applied as the rotation Rz(-z) Ry(theta) Rz(-zeta).
    const double epochs[][2] = {{0, B1950}, {B1950, 0}, {0, 0.25},
                                {-2, 1},    {1.5, -3},  {0.1, 0.1001}};
    const double stars[][2] = {{0, 0},      {1, 0.5},   {3.1, -1.2}, {4.7, 1.5},
                               {6.2, -0.1}, {2, 1.569}, {5.5, -1.56}};
    for (const auto &ep : epochs) {
        double zeta, z, theta;
        eraPrec76(DJ00, ep[0] * DJC, DJ00, ep[1] * DJC, &zeta, &z, &theta);
        double rp[3][3];
        eraIr(rp);
        eraRz(-zeta, rp);
        eraRy(theta, rp);
        eraRz(-z, rp);
        for (const auto &s : stars) {
            double v[3], w[3], raE, decE;
            eraS2c(s[0], s[1], v);
            eraRxp(rp, v, w);
            eraC2s(w, &raE, &decE);
            double ra = s[0], dec = s[1];
            PRECESSFK5(ep[0], ep[1], &ra, &dec);
            // Compare directions; R.A. is ill-defined near the poles.
            double u[3];
            eraS2c(ra, dec, u);
            EXPECT_LT(eraSepp(u, w), 1e-12) << ep[0] << " -> " << ep[1] << " at " << s[0];
            EXPECT_NEAR(dec, decE, 1e-12) << ep[0] << " -> " << ep[1] << " at " << s[0];
            EXPECT_GE(ra, 0.0);
            EXPECT_LT(ra, TWOPI);
        }
    }
}

TEST(Precession, Fk4ThereAndBack) {
    // Newcomb's rounded coefficients for the reverse interval undo the forward
    // rotation to about 3e-9 rad (0.6 mas), far below the model's own accuracy.
    const double stars[][2] = {{0, 0}, {1, 0.5}, {3.1, -1.2}, {5.9, 1.0}};
    for (const auto &s : stars) {
        double ra = s[0], dec = s[1];
        PRECESSFK4(B1950, 0, &ra, &dec);
        PRECESSFK4(0, B1950, &ra, &dec);
        double u[3], v[3];
        eraS2c(ra, dec, u);
        eraS2c(s[0], s[1], v);
        EXPECT_LT(eraSepp(u, v), 1e-8) << s[0];
    }
}

TEST(Precession, Fk4AndFk5AgreeOverFiftyYears) {
    // The two precession models differ by well under an arcsecond at the equator
    // between B1950.0 and J2000.0.
    double ra4 = 1, dec4 = 0.2, ra5 = 1, dec5 = 0.2;
    PRECESSFK4(B1950, 0, &ra4, &dec4);
    PRECESSFK5(B1950, 0, &ra5, &dec5);
    EXPECT_LT(std::fabs(ra4 - ra5), 2 * ARCSEC);
    EXPECT_LT(std::fabs(dec4 - dec5), 2 * ARCSEC);
    EXPECT_GT(std::fabs(ra4 - 1), 600 * ARCSEC);
}

struct EquinoxCase {
    const char *what;
    double T, seconds;
};

const EquinoxCase kEquinox[] = {
    {"J2000.0", 0, 0.0775},
    {"B1950.0", B1950, 0.035},
    {"J2100.0", 1, 0.1625},
};

TEST(EquinoxCorrection, SecondsOfTime) {
    for (const EquinoxCase &c : kEquinox) {
        EXPECT_NEAR(EQUINOXCORRECTION(c.T), c.seconds * 15 * ARCSEC, 1e-10) << c.what;
    }
    EXPECT_NEAR(EQUINOXCORRECTION(0), 5.636e-06, 1e-9);
    EXPECT_NEAR(EQUINOXCORRECTION(B1950), 2.54526e-06, 1e-11);
}

}  // namespace
