// Chart numbers of Sky Atlas 2000.0 and Uranometria 2000.0.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "STRCHRTS.h"

namespace {

const double BELOW24 = std::nextafter(24.0, 0.0);

// Hours and minutes to hours.
constexpr double Hm(int h, int m) {
    return h + m / 60.0;
}

struct ChartCase {
    const char *what;
    double ra, dec;
    int chart;
};

const ChartCase kSkyAtlas[] = {
    {"0h +10", 0, 10, 17},
    {"0h30m exactly +10", Hm(0, 30), 10, 10},
    {"3h29m +10", Hm(3, 29), 10, 10},
    {"23h59m +10", Hm(23, 59), 10, 17},
    {"5h on the equator", 5, 0, 11},
    {"5h -10, same chart as north", 5, -10, 11},
    {"1h +18.4", 1, 18.4, 10},
    {"1h +18.6", 1, 18.6, 4},
    {"0h -30", 0, -30, 18},
    {"23h -30", 23, -30, 23},
    {"10h +60", 10, 60, 2},
    {"10h -60", 10, -60, 25},
    {"20h +90", 20, 90, 3},
    {"20h -90", 20, -90, 26},
    {"0h +90", 0, 90, 1},
    {"0h -90", 0, -90, 24},
    // A limit goes to the band nearer the equator.
    {"1h on +18.5", 1, 18.5, 10},
    {"1h on -18.5", 1, -18.5, 10},
    {"1h on +52", 1, 52, 4},
    {"1h on -52", 1, -52, 18},
    {"10h just above +52", 10, std::nextafter(52.0, 90.0), 2},
    // The last double below 24h stays on the band's last chart, or on the chart
    // across 0h where there is one.
    {"below 24h, polar north", BELOW24, 70, 3},
    {"below 24h, polar south", BELOW24, -70, 26},
    {"below 24h, middle north", BELOW24, 30, 9},
    {"below 24h, middle south", BELOW24, -30, 23},
    {"below 24h, equatorial", BELOW24, 0, 17},
};

TEST(SkyAtlas, ListedCases) {
    for (const ChartCase &c : kSkyAtlas) EXPECT_EQ(SKYATLAS2K(c.ra, c.dec), c.chart) << c.what;
}

const ChartCase kUranometria[] = {
    {"0h +80", 0, 80, 3},
    {"1h +80", 1, 80, 3},
    {"1h15m +80", Hm(1, 15), 80, 4},
    {"12h +80", 12, 80, 9},
    {"23h30m +80", Hm(23, 30), 80, 3},
    {"0h -80", 0, -80, 460},
    {"6h +87", 6, 87, 1},
    {"18h +87", 18, 87, 2},
    {"6h -87", 6, -87, 473},
    {"18h -87", 18, -87, 472},
    {"6h north pole", 6, 90, 1},
    {"18h south pole", 18, -90, 472},
    {"0h30m exactly +55", Hm(0, 30), 55, 36},
    {"12h +55", 12, 55, 47},
    {"12h -55", 12, -55, 428},
    {"0h +66", 0, 66, 15},
    {"12h +66", 12, 66, 25},
    {"12h -66", 12, -66, 450},
    {"23h50m +22 (wrap)", Hm(23, 50), 22, 125},
    {"12h -22", 12, -22, 328},
    {"0h on the equator", 0, 0, 215},
    {"12h -3", 12, -3, 238},
    {"12h +3", 12, 3, 238},
    {"0h -10", 0, -10, 260},
    {"0h +45", 0, 45, 59},
    {"0h +33", 0, 33, 89},
    {"0h +10", 0, 10, 170},
    // A limit goes to the band nearer the equator.
    {"6h on +84.5", 6, 84.5, 6},
    {"6h on -84.5", 6, -84.5, 463},
    {"0h on +72.5", 0, 72.5, 15},
    {"0h on +61", 0, 61, 35},
    {"0h on +50", 0, 50, 59},
    {"0h on -50", 0, -50, 386},
    {"0h on +39", 0, 39, 89},
    {"0h on +28", 0, 28, 125},
    {"0h on +17", 0, 17, 170},
    {"0h on +5.5", 0, 5.5, 215},
    {"0h on -5.5", 0, -5.5, 215},
    {"0h just beyond -5.5", 0, std::nextafter(-5.5, -90.0), 260},
    // The last double below 24h.
    {"below 24h, band 1 north", BELOW24, 88, 2},
    {"below 24h, band 1 south", BELOW24, -88, 472},
    {"below 24h, band 2", BELOW24, 80, 3},
    {"below 24h, band 2 south", BELOW24, -80, 460},
    {"below 24h, band 3", BELOW24, 66, 15},
    {"below 24h, band 4", BELOW24, 55, 35},
    {"below 24h, band 5", BELOW24, 45, 59},
    {"below 24h, band 6", BELOW24, 33, 89},
    {"below 24h, band 7", BELOW24, 22, 125},
    {"below 24h, band 8", BELOW24, 10, 170},
    {"below 24h, band 9", BELOW24, 0, 215},
    {"below 24h, band 8 south", BELOW24, -10, 260},
};

TEST(Uranometria, ListedCases) {
    for (const ChartCase &c : kUranometria) EXPECT_EQ(URANOCHART(c.ra, c.dec), c.chart) << c.what;
}

// Right ascensions from 0h to just below 24h. Every chart edge of both atlases lies on a whole
// minute of R.A. (the narrowest charts are 32 min wide), and between edges the chart does not
// change; so every whole minute, the doubles next to it, and the last doubles below 24h.
std::vector<double> RaSamples() {
    std::vector<double> ra;
    for (int k = 0; k < 24 * 60; ++k) ra.push_back(k / 60.0);
    for (int k = 1; k < 24 * 60; ++k) {
        const double edge = k / 60.0;
        ra.push_back(std::nextafter(edge, 0.0));
        ra.push_back(std::nextafter(edge, 24.0));
    }
    double r = 24.0;
    for (int k = 0; k < 8; ++k) ra.push_back(r = std::nextafter(r, 0.0));
    return ra;
}

// Declinations from -90 to 90: every half degree (every band limit is one of them) and the
// doubles on both sides of each limit; within a band the chart depends on R.A. only.
std::vector<double> DecSamples() {
    std::vector<double> dec;
    for (int k = -180; k <= 180; ++k) dec.push_back(k / 2.0);
    const double limits[] = {84.5, 72.5, 61, 50, 39, 28, 17, 5.5, 18.5, 52, 90, 0};
    for (double l : limits) {
        for (double s : {1.0, -1.0}) {
            dec.push_back(std::nextafter(s * l, 0.0));
            dec.push_back(std::nextafter(s * l, s * 100));
        }
    }
    dec.push_back(-0.0);
    return dec;
}

TEST(Charts, EveryPositionGetsAValidChartAndEveryChartIsUsed) {
    std::set<int> sky, urano;
    for (double dec : DecSamples()) {
        for (double ra : RaSamples()) {
            if (std::fabs(dec) > 90) continue;
            const int s = SKYATLAS2K(ra, dec);
            const int u = URANOCHART(ra, dec);
            ASSERT_GE(s, 1) << ra << " " << dec;
            ASSERT_LE(s, 26) << ra << " " << dec;
            ASSERT_GE(u, 1) << ra << " " << dec;
            ASSERT_LE(u, 473) << ra << " " << dec;
            sky.insert(s);
            urano.insert(u);
        }
    }
    EXPECT_EQ(sky.size(), 26u);
    EXPECT_EQ(urano.size(), 473u);
}

// One declination band of an atlas in one hemisphere, from the atlas's layout.
struct Band {
    const char *what;
    double decLow, decHigh;  // strictly inside the band, degrees
    int lowest, count;       // chart numbers lowest .. lowest + count - 1
    int atZero;              // the chart holding 0h
    int step;                // +1 when numbers rise with R.A., -1 when they fall
    double width, edge;      // hours; one chart edge, hours
};

const Band kSkyBands[] = {
    {"polar north", 52.01, 90, 1, 3, 1, 1, 8, 0},
    {"middle north", 18.51, 51.99, 4, 6, 4, 1, 4, 0},
    {"equatorial", -18.49, 18.49, 10, 8, 17, 1, 3, 0.5},
    {"middle south", -51.99, -18.51, 18, 6, 18, 1, 4, 0},
    {"polar south", -90, -52.01, 24, 3, 24, 1, 8, 0},
};

const Band kUranoBands[] = {
    {"1 north", 84.51, 90, 1, 2, 1, 1, 12, 0},
    {"2 north", 72.51, 84.49, 3, 12, 3, 1, 2, Hm(1, 10)},
    {"3 north", 61.01, 72.49, 15, 20, 15, 1, 1.2, 0.6},
    {"4 north", 50.01, 60.99, 35, 24, 35, 1, 1, 0.5},
    {"5 north", 39.01, 49.99, 59, 30, 59, 1, 0.8, 0.4},
    {"6 north", 28.01, 38.99, 89, 36, 89, 1, 2 / 3.0, 1 / 3.0},
    {"7 north", 17.01, 27.99, 125, 45, 125, 1, 32 / 60.0, 16 / 60.0},
    {"8 north", 5.51, 16.99, 170, 45, 170, 1, 32 / 60.0, 16 / 60.0},
    {"9", -5.49, 5.49, 215, 45, 215, 1, 32 / 60.0, 16 / 60.0},
    {"8 south", -16.99, -5.51, 260, 45, 260, 1, 32 / 60.0, 16 / 60.0},
    {"7 south", -27.99, -17.01, 305, 45, 305, 1, 32 / 60.0, 16 / 60.0},
    {"6 south", -38.99, -28.01, 350, 36, 350, 1, 2 / 3.0, 1 / 3.0},
    {"5 south", -49.99, -39.01, 386, 30, 386, 1, 0.8, 0.4},
    {"4 south", -60.99, -50.01, 416, 24, 416, 1, 1, 0.5},
    {"3 south", -72.49, -61.01, 440, 20, 440, 1, 1.2, 0.6},
    {"2 south", -84.49, -72.51, 460, 12, 460, 1, 2, Hm(1, 10)},
    {"1 south", -90, -84.51, 472, 2, 473, -1, 12, 0},
};

// Whether a chart edge lies in [a, b].
bool EdgeBetween(const Band &band, double a, double b) {
    const double k = std::ceil((a - band.edge) / band.width - 1e-9);
    return band.edge + k * band.width <= b + 1e-9;
}

// Walks a band along R.A. at several declinations: each chart holds one R.A. range,
// the number changes only across a chart edge and then to the next chart (the last
// chart is followed by the first), all charts of the band appear, the chart at 0h
// is the one the layout gives, and the last doubles below 24h lie on the same chart
// as 23h59m.
void WalkBands(const Band *bands, size_t n, int (*chart)(double, double)) {
    const double step = 1 / 720.0;  // 5 seconds of R.A.
    for (size_t b = 0; b < n; ++b) {
        const Band &band = bands[b];
        for (int j = 0; j <= 4; ++j) {
            const double dec = band.decLow + (band.decHigh - band.decLow) * j / 4;
            std::set<int> seen;
            int prev = chart(0.0, dec);
            EXPECT_EQ(prev, band.atZero) << band.what << " dec " << dec;
            seen.insert(prev);
            for (int k = 1; k < 24 * 720; ++k) {
                const double ra = k * step;
                const int c = chart(ra, dec);
                seen.insert(c);
                if (c != prev) {
                    const int next =
                        (prev - band.lowest + band.step + band.count) % band.count + band.lowest;
                    EXPECT_EQ(c, next) << band.what << " dec " << dec << " ra " << ra;
                    EXPECT_TRUE(EdgeBetween(band, ra - step, ra))
                        << band.what << " dec " << dec << " ra " << ra;
                }
                prev = c;
            }
            EXPECT_EQ(static_cast<int>(seen.size()), band.count) << band.what << " dec " << dec;
            EXPECT_EQ(*seen.begin(), band.lowest) << band.what << " dec " << dec;
            double r = 24.0;
            for (int k = 0; k < 8; ++k) {
                r = std::nextafter(r, 0.0);
                EXPECT_EQ(chart(r, dec), prev) << band.what << " dec " << dec << " ra " << r;
            }
        }
    }
}

TEST(SkyAtlas, NeighbouringChartsAlongEachBand) {
    WalkBands(kSkyBands, sizeof kSkyBands / sizeof kSkyBands[0], SKYATLAS2K);
}

TEST(Uranometria, NeighbouringChartsAlongEachBand) {
    WalkBands(kUranoBands, sizeof kUranoBands / sizeof kUranoBands[0], URANOCHART);
}

}  // namespace
