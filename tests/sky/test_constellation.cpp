// The constellation lookup: the built-in table, known stars, and Skyfield's own map on
// random positions.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CONSTELLATION.h"

using tavrolin::sky::constellation;
using tavrolin::sky::constellation_b1875;
using tavrolin::sky::constellation_table;
using tavrolin::sky::ConstellationStrip;
using tavrolin::sky::precess_to_b1875;

namespace {

double hms(double h, double m, double s) {
    return (h + m / 60 + s / 3600) * 15 * ERFA_DD2R;
}
double dms(double d, double m, double s) {
    double a = (std::fabs(d) + m / 60 + s / 3600) * ERFA_DD2R;
    return d < 0 ? -a : a;
}

TEST(Constellation, TableIsRomansWhole) {
    std::size_t n;
    const ConstellationStrip *t = constellation_table(&n);
    ASSERT_EQ(n, 357u);
    std::set<std::string> names;
    for (std::size_t k = 0; k < n; ++k) {
        names.insert(t[k].abbr);
        EXPECT_LT(t[k].ra_lower_h, t[k].ra_upper_h) << "strip " << k;
        if (k > 0) {
            EXPECT_LE(t[k].dec_lower_deg, t[k - 1].dec_lower_deg) << "strip " << k;
        }
    }
    EXPECT_EQ(names.size(), 88u);
    EXPECT_STREQ(t[n - 1].abbr, "Oct");
    EXPECT_EQ(t[n - 1].dec_lower_deg, -90.0);
}

// Bright stars, J2000.0 positions of the Hipparcos catalogue rounded to the second. Alpheratz
// and Elnath were once shared with Pegasus and Auriga; the 1930 boundaries gave them to
// Andromeda and Taurus.
struct StarCase {
    const char *star;
    double ra_h, ra_m, ra_s, dec_d, dec_m, dec_s;
    const char *abbr;
};
const StarCase kStars[] = {
    {"Polaris", 2, 31, 49, 89, 15, 51, "UMi"},
    {"Sigma Octantis", 21, 8, 47, -88, 57, 23, "Oct"},
    {"Sirius", 6, 45, 9, -16, 42, 58, "CMa"},
    {"Canopus", 6, 23, 57, -52, 41, 44, "Car"},
    {"Betelgeuse", 5, 55, 10, 7, 24, 25, "Ori"},
    {"Vega", 18, 36, 56, 38, 47, 1, "Lyr"},
    {"Deneb", 20, 41, 26, 45, 16, 49, "Cyg"},
    {"Altair", 19, 50, 47, 8, 52, 6, "Aql"},
    {"Rigil Kentaurus", 14, 39, 36, -60, 50, 2, "Cen"},
    {"Acrux", 12, 26, 36, -63, 5, 57, "Cru"},
    {"Achernar", 1, 37, 43, -57, 14, 12, "Eri"},
    {"Fomalhaut", 22, 57, 39, -29, 37, 20, "PsA"},
    {"Alpheratz", 0, 8, 23, 29, 5, 26, "And"},
    {"Elnath", 5, 26, 18, 28, 36, 27, "Tau"},
    {"Algol", 3, 8, 10, 40, 57, 20, "Per"},
    {"Capella", 5, 16, 41, 45, 59, 53, "Aur"},
    {"Aldebaran", 4, 35, 55, 16, 30, 33, "Tau"},
    {"Regulus", 10, 8, 22, 11, 58, 2, "Leo"},
    {"Spica", 13, 25, 12, -11, 9, 41, "Vir"},
    {"Arcturus", 14, 15, 40, 19, 10, 57, "Boo"},
    {"Antares", 16, 29, 24, -26, 25, 55, "Sco"},
};

TEST(Constellation, KnownStars) {
    for (const StarCase &c : kStars) {
        EXPECT_STREQ(constellation(hms(c.ra_h, c.ra_m, c.ra_s), dms(c.dec_d, c.dec_m, c.dec_s)),
                     c.abbr)
            << c.star;
    }
}

// The edges of the lookup itself, in the B1875.0 frame.
struct EdgeCase {
    double ra_h, dec_deg;
    const char *abbr;
    const char *why;
};
const EdgeCase kEdges[] = {
    {0.0, 90.0, "UMi", "north pole"},
    {13.0, -90.0, "Oct", "south pole"},
    {24.0, 89.0, "UMi", "24h is 0h"},
    {-0.5, 60.0, "Cas", "negative R.A. wraps to 23.5h"},
    {47.5, 60.0, "Cas", "R.A. above 24h wraps"},
    {7.9999, 85.5, "Cep", "inside the Cep strip of 0h to 8h above +85"},
    {8.0, 85.5, "Cam", "a strip's upper R.A. is outside it"},
    {6.0, 88.0, "UMi", "a strip's lower declination belongs to it"},
    {6.0, 87.9999, "Cep", "just below a strip's declination"},
    {12.0, std::nan(""), "", "no declination, no constellation"},
    {12.0, -91.0, "", "below the south pole"},
};

TEST(Constellation, LookupEdges) {
    std::size_t n;
    const ConstellationStrip *t = constellation_table(&n);
    for (const EdgeCase &c : kEdges)
        EXPECT_STREQ(constellation_b1875(c.ra_h, c.dec_deg, t, n), c.abbr) << c.why;
}

// A J2000.0 position near the edge of a constellation may be named differently by Skyfield,
// which precesses to the true equator of 1875 (with nutation) instead of the mean one. Such a
// difference is accepted only when a point within this distance of the position lies in
// Skyfield's constellation.
const double kNearBoundaryArcsec = 30.0;

bool skyfield_name_nearby(double ra, double dec, const std::string &want) {
    const double r = kNearBoundaryArcsec * ERFA_DAS2R;
    for (int k = 0; k < 16; ++k) {
        double a = k * ERFA_D2PI / 16, ra2, dec2;
        double p[3], q[3];
        eraS2c(ra, dec, p);
        // Offset by r in the direction of position angle a.
        double north[3] = {-std::sin(dec) * std::cos(ra), -std::sin(dec) * std::sin(ra),
                           std::cos(dec)};
        double east[3] = {-std::sin(ra), std::cos(ra), 0};
        for (int i = 0; i < 3; ++i)
            q[i] =
                p[i] * std::cos(r) + std::sin(r) * (std::cos(a) * north[i] + std::sin(a) * east[i]);
        eraC2s(q, &ra2, &dec2);
        if (want == constellation(ra2, dec2)) return true;
    }
    return false;
}

TEST(Constellation, AgreesWithSkyfieldOnRandomPositions) {
    const int n = 20000;
    std::string cmd = "/usr/bin/python3 " TAVROLIN_TEST_DIR "/sky/ref_constellation.py " +
                      std::to_string(n) + " 1875";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> lines;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) lines.push_back(buf);
    ASSERT_EQ(pclose(p), 0) << cmd;
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(n));

    std::size_t count;
    const ConstellationStrip *t = constellation_table(&count);
    int differ = 0;
    double worst_shift = 0;
    std::set<std::string> seen;
    for (const std::string &line : lines) {
        std::istringstream in(line);
        double ra_deg, dec_deg, ra1875_h, dec1875_deg;
        std::string want;
        in >> ra_deg >> dec_deg >> want >> ra1875_h >> dec1875_deg;
        ASSERT_TRUE(in) << line;
        seen.insert(want);
        // The table lookup alone, on Skyfield's own B1875 position: the same answer.
        EXPECT_EQ(want, constellation_b1875(ra1875_h, dec1875_deg, t, count)) << line;
        // The precession: within the nutation of 1875 of Skyfield's true-equator position.
        double ra = ra_deg * ERFA_DD2R, dec = dec_deg * ERFA_DD2R, mra_h, mdec_deg;
        precess_to_b1875(ra, dec, &mra_h, &mdec_deg);
        double shift = eraSeps(mra_h * 15 * ERFA_DD2R, mdec_deg * ERFA_DD2R,
                               ra1875_h * 15 * ERFA_DD2R, dec1875_deg * ERFA_DD2R) /
                       ERFA_DAS2R;
        if (shift > worst_shift) worst_shift = shift;
        // The whole lookup from J2000.0.
        std::string got = constellation(ra, dec);
        if (got != want) {
            ++differ;
            EXPECT_TRUE(skyfield_name_nearby(ra, dec, want))
                << line << " gives " << got << ", and no point within " << kNearBoundaryArcsec
                << "\" lies in " << want;
        }
    }
    EXPECT_EQ(seen.size(), 88u) << "the sample should reach every constellation";
    EXPECT_LT(worst_shift, 20.0) << "mean against true equator of B1875, arcsec";
    EXPECT_LE(differ, n / 1000) << "positions named differently near a boundary";
    std::printf(
        "random positions: %d of %d named differently (all near a boundary); "
        "precession differs from Skyfield's by %.1f\" at most\n",
        differ, n, worst_shift);
}

}  // namespace
