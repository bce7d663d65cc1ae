// Heliocentric to geocentric conversion against given cases and ERFA's vector routines.
#include <gtest/gtest.h>

#include <cmath>

#include "HELIOGEO.h"

extern "C" {
#include <erfa.h>
}

namespace {

// Checks two conversions from Sun-centred to Earth-centred positions, one taking rectangular
// vectors and one taking longitude, latitude and distance. Each is tried first on cases that can
// be worked by hand, then on a grid of directions where ERFA's vector routines build the same
// answer independently. Angles are in radians, and the tests keep no state between them.
const double PI = 3.141592653589793;

struct RectCase {
    const char *what;
    double helio[3], sun[3];
    double ra, dec, delta;
};
// The two vectors are added, so (1, 0, 0) and (0, 1, 0) give (1, 1, 0): pi/4 at distance sqrt(2).
// In the last row x cancels, which leaves the pole, where right ascension is pinned to 0.
const RectCase kRectCases[] = {
    {"x plus y", {1, 0, 0}, {0, 1, 0}, PI / 4, 0, std::sqrt(2.0)},
    {"on the negative x axis", {-2, 0, 0}, {0.5, 0, 0}, PI, 0, 1.5},
    {"negative y is past pi", {0, -1, 0}, {0, 0, 0}, 1.5 * PI, 0, 1},
    {"north at 45 degrees", {0, 1, 0}, {0, 0, 1}, PI / 2, PI / 4, std::sqrt(2.0)},
    {"south pole", {0.3, 0, -1}, {-0.3, 0, 0}, 0, -PI / 2, 1},
};

TEST(RectHelioToGeo, GivenCases) {
    for (const auto &c : kRectCases) {
        GEOPOSREC geo;
        RECTHELIOTOGEO(c.helio, c.sun, &geo);
        EXPECT_NEAR(geo.RA, c.ra, 1e-15) << c.what;
        EXPECT_NEAR(geo.DEC, c.dec, 1e-15) << c.what;
        EXPECT_NEAR(geo.DELTA, c.delta, 1e-15) << c.what;
    }
}

// Right ascension stays in [0, 2 pi) on both sides of the x axis and agrees with ERFA's
// Cartesian-to-spherical conversion of the summed vector.
TEST(RectHelioToGeo, MatchesErfaAllRound) {
    // This vector is about 0.99 long against 2.7 for the body, so the sum is at least 1.7 long and
    // has a direction at every grid point.
    double sun[3] = {-0.18, 0.89, 0.39};
    for (double lon = -3.1; lon < 3.2; lon += 0.23) {
        for (double lat = -1.5; lat < 1.6; lat += 0.5) {
            double helio[3], geocentric[3];
            eraS2p(lon, lat, 2.7, helio);
            eraPpp(helio, sun, geocentric);
            double theta, phi, r;
            eraP2s(geocentric, &theta, &phi, &r);
            GEOPOSREC geo;
            RECTHELIOTOGEO(helio, sun, &geo);
            EXPECT_GE(geo.RA, 0.0) << "lon=" << lon << " lat=" << lat;
            EXPECT_LT(geo.RA, 2 * PI) << "lon=" << lon << " lat=" << lat;
            // eraP2s gives a longitude between -pi and pi; eraAnp moves it to [0, 2 pi) first, so
            // that -pi/2 is compared as 3 pi/2.
            EXPECT_NEAR(geo.RA, eraAnp(theta), 1e-13) << "lon=" << lon << " lat=" << lat;
            EXPECT_NEAR(geo.DEC, phi, 1e-13) << "lon=" << lon << " lat=" << lat;
            EXPECT_NEAR(geo.DELTA, r, 1e-14) << "lon=" << lon << " lat=" << lat;
        }
    }
}

struct SphCase {
    const char *what;
    double body[3], earth[3], want[3];
};
// Here the Earth's vector is subtracted from the body's. With the body at 1 and the Earth at 2
// along one direction the difference is -1, so the longitude turns by pi, the latitude changes
// sign and the distance is 1.
const SphCase kSphCases[] = {
    {"same direction, body further", {1.0, 0.4, 2}, {1.0, 0.4, 1}, {1.0, 0.4, 1}},
    {"same direction, body nearer", {1.0, 0.4, 1}, {1.0, 0.4, 2}, {1.0 + PI, -0.4, 1}},
    {"opposite the Earth", {0.2, 0, 1.5}, {0.2 + PI, 0, 1}, {0.2, 0, 2.5}},
};

TEST(HelioToGeo, GivenCases) {
    for (const auto &c : kSphCases) {
        double geo[3];
        HELIOTOGEO(c.body, c.earth, geo);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(geo[k], c.want[k], 1e-14) << c.what << " element " << k;
        }
    }
}

TEST(HelioToGeo, MatchesErfa) {
    double earth[3] = {4.4, 0.00001, 0.983};
    for (double lon = 0; lon < 6.3; lon += 0.41) {
        for (double lat = -1.2; lat < 1.3; lat += 0.6) {
            const double body[3] = {lon, lat, 1.9};
            double pb[3], pe[3], diff[3], theta, phi, r;
            eraS2p(body[0], body[1], body[2], pb);
            eraS2p(earth[0], earth[1], earth[2], pe);
            // The order matters: body minus Earth points from the Earth to the body, and swapping
            // them would reverse the direction.
            eraPmp(pb, pe, diff);
            eraP2s(diff, &theta, &phi, &r);
            double geo[3];
            HELIOTOGEO(body, earth, geo);
            EXPECT_NEAR(geo[0], eraAnp(theta), 1e-13) << "lon=" << lon << " lat=" << lat;
            EXPECT_NEAR(geo[1], phi, 1e-13) << "lon=" << lon << " lat=" << lat;
            EXPECT_NEAR(geo[2], r, 1e-14) << "lon=" << lon << " lat=" << lat;
        }
    }
}

}  // namespace
