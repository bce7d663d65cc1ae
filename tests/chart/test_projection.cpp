// The charts' stereographic projection against identities of the sphere, with ERFA's
// separation and position angle as the independent reference.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "PROJECTION.h"

namespace {

using tavrolin::make_projection;
using tavrolin::Point;
using tavrolin::project;
using tavrolin::Projection;
using tavrolin::unproject;

const double D2R = 1.745329251994329576923691e-2;  // pi / 180

// Centres where a projection is easy to get wrong: 0h, near and at the poles, the south.
struct Centre {
    const char *what;
    double ra, dec;
};
const Centre kCentres[] = {
    {"0h on the equator", 0, 0},       {"23h50m north", 357.5, 35},     {"12h south", 180, -47.5},
    {"near the north pole", 75, 88.5}, {"at the south pole", 200, -90}, {"6h +89.99", 90, 89.99},
};

TEST(Projection, CentreAtPageCentreNorthUpEastLeft) {
    for (const Centre &c : kCentres) {
        SCOPED_TRACE(c.what);
        const Projection p = make_projection(c.ra, c.dec, 10, 365, 415, 385);
        Point q;
        ASSERT_TRUE(project(p, c.ra, c.dec, &q));
        EXPECT_NEAR(q.x, 415, 1e-9);
        EXPECT_NEAR(q.y, 385, 1e-9);
        // One degree due north (position angle 0) is straight up; due east (90) to the left.
        double ra, dec;
        tavrolin::offset_point(c.ra, c.dec, 0, 1, &ra, &dec);
        ASSERT_TRUE(project(p, ra, dec, &q));
        EXPECT_NEAR(q.x, 415, 1e-6);
        EXPECT_LT(q.y, 385 - 30);
        tavrolin::offset_point(c.ra, c.dec, 90, 1, &ra, &dec);
        ASSERT_TRUE(project(p, ra, dec, &q));
        EXPECT_LT(q.x, 415 - 30);
        EXPECT_NEAR(q.y, 385, 1e-6);
    }
    // Away from the poles, a star of larger R.A. at the centre's declination is to the left.
    const Projection p = make_projection(100, 20, 10, 365, 415, 385);
    Point east, west;
    ASSERT_TRUE(project(p, 101, 20, &east));
    ASSERT_TRUE(project(p, 99, 20, &west));
    EXPECT_LT(east.x, 415);
    EXPECT_GT(west.x, 415);
}

// Stereographic: a point c from the centre in position angle theta lies at the page radius
// scale * 2 tan(c / 2), in the page direction (-sin theta, -cos theta); so the field's edge,
// field/2 away, is half_width from the centre in every direction.
TEST(Projection, RadiusAndDirectionAgreeWithErfa) {
    std::mt19937 rng(20261223);  // NOLINT(cert-msc32-c,cert-msc51-cpp): fixed, so a failure repeats
    std::uniform_real_distribution<double> u(0, 1);
    for (const Centre &c : kCentres) {
        SCOPED_TRACE(c.what);
        for (double field : {5.0, 30.0, 120.0}) {
            const double half = 365;
            const Projection p = make_projection(c.ra, c.dec, field, half, 415, 385);
            for (int k = 0; k < 300; ++k) {
                const double ra = 360 * u(rng);
                const double dec = std::asin(2 * u(rng) - 1) / D2R;
                const double sep = eraSeps(c.ra * D2R, c.dec * D2R, ra * D2R, dec * D2R);
                if (sep > 170 * D2R || sep < 1e-6) continue;
                const double pa = eraPas(c.ra * D2R, c.dec * D2R, ra * D2R, dec * D2R);
                Point q;
                ASSERT_TRUE(project(p, ra, dec, &q));
                const double rho = p.scale * 2 * std::tan(sep / 2);
                EXPECT_NEAR(std::hypot(q.x - 415, q.y - 385), rho, 1e-7 * (1 + rho));
                EXPECT_NEAR(q.x, 415 - rho * std::sin(pa), 1e-6 * (1 + rho));
                EXPECT_NEAR(q.y, 385 - rho * std::cos(pa), 1e-6 * (1 + rho));
            }
            for (double pa : {0.0, 45.0, 90.0, 200.0, 315.0}) {
                double ra, dec;
                tavrolin::offset_point(c.ra, c.dec, pa, field / 2, &ra, &dec);
                Point q;
                ASSERT_TRUE(project(p, ra, dec, &q));
                EXPECT_NEAR(std::hypot(q.x - 415, q.y - 385), half, 1e-6) << "pa " << pa;
            }
        }
    }
}

TEST(Projection, InverseGivesBackThePosition) {
    std::mt19937 rng(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): fixed, so a failure repeats
    std::uniform_real_distribution<double> u(0, 1);
    for (const Centre &c : kCentres) {
        SCOPED_TRACE(c.what);
        const Projection p = make_projection(c.ra, c.dec, 60, 365, 415, 385);
        for (int k = 0; k < 500; ++k) {
            const double ra = 360 * u(rng);
            const double dec = std::asin(2 * u(rng) - 1) / D2R;
            Point q;
            if (!project(p, ra, dec, &q)) continue;
            double ra2, dec2;
            unproject(p, q, &ra2, &dec2);
            // Compared as a separation, so that R.A. near a pole or across 0h does not matter.
            EXPECT_LT(eraSeps(ra * D2R, dec * D2R, ra2 * D2R, dec2 * D2R) / D2R, 1e-9)
                << ra << " " << dec;
            EXPECT_GE(ra2, 0);
            EXPECT_LT(ra2, 360);
        }
    }
}

TEST(Projection, AntipodeIsRefused) {
    const Projection p = make_projection(10, 20, 10, 365, 415, 385);
    Point q{1, 2};
    EXPECT_FALSE(project(p, 190, -20, &q));
    EXPECT_FALSE(project(p, 190.5, -20, &q));
    EXPECT_EQ(q.x, 1);
    EXPECT_TRUE(project(p, 190, -17, &q));
}

TEST(Projection, SeparationAngleAndOffsetAgreeWithErfa) {
    std::mt19937 rng(11);  // NOLINT(cert-msc32-c,cert-msc51-cpp): fixed, so a failure repeats
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 2000; ++k) {
        const double ra1 = 360 * u(rng), dec1 = std::asin(2 * u(rng) - 1) / D2R;
        const double ra2 = 360 * u(rng), dec2 = std::asin(2 * u(rng) - 1) / D2R;
        const double sep = eraSeps(ra1 * D2R, dec1 * D2R, ra2 * D2R, dec2 * D2R) / D2R;
        EXPECT_NEAR(tavrolin::separation_deg(ra1, dec1, ra2, dec2), sep, 1e-9);
        double pa = eraPas(ra1 * D2R, dec1 * D2R, ra2 * D2R, dec2 * D2R) / D2R;
        if (pa < 0) pa += 360;
        const double ours = tavrolin::position_angle_deg(ra1, dec1, ra2, dec2);
        EXPECT_NEAR(std::remainder(ours - pa, 360.0), 0, 1e-7);
        double ra3, dec3;
        tavrolin::offset_point(ra1, dec1, pa, sep, &ra3, &dec3);
        EXPECT_LT(eraSeps(ra2 * D2R, dec2 * D2R, ra3 * D2R, dec3 * D2R) / D2R, 1e-8);
    }
    // Tiny separations keep their precision (the haversine form).
    EXPECT_NEAR(tavrolin::separation_deg(10, 20, 10, 20 + 1e-7), 1e-7, 1e-14);
}

}  // namespace
