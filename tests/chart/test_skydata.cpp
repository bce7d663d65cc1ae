// The charts' data files: the star file's decoder and the shipped stars, the constellation
// and deep-sky readers and the shipped files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "PROJECTION.h"
#include "SKYDATA.h"

namespace {

using namespace tavrolin;

std::string Shipped(const std::string &name) {
    std::string bytes, error;
    EXPECT_TRUE(read_file(std::string(TAVROLIN_DATA_DIR) + "/" + name, &bytes, &error)) << error;
    return bytes;
}

// One record of the star file's layout.
std::string Record(uint32_t ra, uint32_t dec, int16_t mag) {
    std::string r;
    for (int k = 0; k < 3; ++k) r += static_cast<char>((ra >> (8 * k)) & 0xFF);
    for (int k = 0; k < 3; ++k) r += static_cast<char>((dec >> (8 * k)) & 0xFF);
    r += static_cast<char>(static_cast<uint16_t>(mag) & 0xFF);
    r += static_cast<char>(static_cast<uint16_t>(mag) >> 8);
    return r;
}

std::string Heading(uint32_t n) {
    std::string h = "TVSTARS1";
    for (int k = 0; k < 4; ++k) h += static_cast<char>((n >> (8 * k)) & 0xFF);
    return h;
}

TEST(StarFile, DecodesItsLayout) {
    // 6h exactly, Dec +0 (the midpoint of the code range), magnitude -1.46; 18h, -45, 8.99.
    const std::string bytes =
        Heading(2) + Record(1u << 22, 1u << 22, 899) + Record(1u << 23, 1u << 23, -146);
    std::vector<Star> stars;
    std::string error;
    ASSERT_TRUE(decode_stars(bytes, &stars, &error)) << error;
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_FLOAT_EQ(stars[0].ra_deg, 90);
    EXPECT_FLOAT_EQ(stars[0].dec_deg, -45);
    EXPECT_FLOAT_EQ(stars[0].mag, 8.99f);
    EXPECT_FLOAT_EQ(stars[1].ra_deg, 180);
    EXPECT_FLOAT_EQ(stars[1].dec_deg, 0);
    EXPECT_FLOAT_EQ(stars[1].mag, -1.46f);
}

TEST(StarFile, RefusesWhatItCannotUse) {
    const std::string one = Record(5, 100, 300);
    const std::map<std::string, std::string> inputs = {
        {"empty", ""},
        {"other magic", "TVSTARS2" + Heading(0).substr(8)},
        {"count too large", Heading(2) + one},
        {"a cut record", Heading(1) + one.substr(0, 7)},
        {"out of declination order", Heading(2) + Record(0, 200, 0) + Record(0, 199, 0)},
    };
    const std::map<std::string, std::string> messages = {
        {"empty", "not a star file"},
        {"other magic", "not a star file"},
        {"count too large", "counts 2 stars"},
        {"a cut record", "counts 1 stars"},
        {"out of declination order", "star 2 is out of declination order"},
    };
    for (const auto &in : inputs) {
        std::vector<Star> stars;
        std::string error;
        EXPECT_FALSE(decode_stars(in.second, &stars, &error)) << in.first;
        EXPECT_NE(error.find(messages.at(in.first)), std::string::npos)
            << in.first << ": " << error;
    }
    std::vector<Star> stars;
    std::string error;
    EXPECT_FALSE(load_stars("/nonexistent/STARS.BIN", &stars, &error));
    EXPECT_EQ(error.rfind("/nonexistent/STARS.BIN: ", 0), 0u) << error;
}

// The shipped file: every star of kstars-data's list (125,982 to V = 8.99), in declination
// order, with bright stars where the catalogues put them (J2000.0, epoch 2000.0).
TEST(StarFile, ShippedStars) {
    std::vector<Star> stars;
    std::string error;
    ASSERT_TRUE(decode_stars(Shipped("STARS.BIN"), &stars, &error)) << error;
    EXPECT_EQ(stars.size(), 125982u);
    float faintest = -9;
    for (const Star &s : stars) faintest = std::max(faintest, s.mag);
    EXPECT_FLOAT_EQ(faintest, 8.99f);
    struct Known {
        const char *name;
        double ra, dec, mag;
    };
    // Hipparcos positions carried to 2000.0 (SIMBAD), V magnitudes of the list.
    const Known known[] = {
        {"Sirius", 101.28716, -16.71612, -1.44}, {"Vega", 279.23473, 38.78369, 0.03},
        {"Polaris", 37.95456, 89.26411, 1.97},   {"61 Cyg A", 316.72475, 38.74942, 5.20},
        {"Acrux", 186.64957, -63.09909, 0.77},
    };
    for (const Known &k : known) {
        const Star *best = nullptr;
        double best_sep = 1e9;
        size_t first, last;
        stars_in_dec_band(stars, k.dec - 0.1, k.dec + 0.1, &first, &last);
        for (size_t i = first; i < last; ++i) {
            const double sep = separation_deg(k.ra, k.dec, stars[i].ra_deg, stars[i].dec_deg);
            if (sep < best_sep) best_sep = sep, best = &stars[i];
        }
        ASSERT_NE(best, nullptr) << k.name;
        EXPECT_LT(best_sep * 3600, 1.0) << k.name;
        EXPECT_NEAR(best->mag, k.mag, 0.006) << k.name;
    }
}

TEST(StarFile, DeclinationBand) {
    std::vector<Star> stars = {{1, -10, 5}, {2, -5, 5}, {3, -5, 5}, {4, 0, 5}, {5, 7, 5}};
    size_t first, last;
    stars_in_dec_band(stars, -5, 0, &first, &last);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 4u);
    stars_in_dec_band(stars, 1, 2, &first, &last);
    EXPECT_EQ(first, last);
    stars_in_dec_band(stars, -90, 90, &first, &last);
    EXPECT_EQ(last - first, stars.size());
}

TEST(Constellations, ShippedFigures) {
    Constellations c;
    std::string error;
    ASSERT_TRUE(parse_constellations(Shipped("CONSTELL.DAT"), &c, &error)) << error;
    EXPECT_EQ(c.names.size(), 88u);
    EXPECT_EQ(c.lines.size(), 150u);
    const auto ori = std::find_if(c.names.begin(), c.names.end(),
                                  [](const ConstellationName &n) { return n.abbr == "Ori"; });
    ASSERT_NE(ori, c.names.end());
    EXPECT_EQ(ori->name, "Orion");
    const auto cma = std::find_if(c.names.begin(), c.names.end(),
                                  [](const ConstellationName &n) { return n.abbr == "CMa"; });
    ASSERT_NE(cma, c.names.end());
    EXPECT_EQ(cma->name, "Canis Major");
    // Every figure point is a star of the figure: Orion's figure reaches Betelgeuse.
    bool betelgeuse = false;
    for (const FigureLine &f : c.lines)
        for (size_t k = 0; k < f.ra.size(); ++k)
            if (f.abbr == "Ori" && separation_deg(f.ra[k], f.dec[k], 88.7929, 7.4071) < 0.01)
                betelgeuse = true;
    EXPECT_TRUE(betelgeuse);
}

TEST(Constellations, RefusesBadLines) {
    const std::pair<std::string, const char *> cases[] = {
        {"X Ori 1 2\nEND 1\n", "line 1: record kind 'X'"},
        {"# c\nL Ori 1 2\nEND 1\n", "line 2: a figure is L"},
        {"L Ori 1 2 3 95\nEND 1\n", "line 1: a figure is L"},
        {"L Ori 1 2 3 4 5\nEND 1\n", "line 1: a figure is L"},
        {"L Ori 1 2 0x3 4\nEND 1\n", "line 1: a figure is L"},
        {"L Ori 1 2 nan 4\nEND 1\n", "line 1: a figure is L"},
        {"N Ori 1 2\nEND 1\n", "line 1: a name record"},
        {"N Ori 400 2 Orion\nEND 1\n", "line 1: a name record"},
        {"N Ori 1 2 Orion\nN Ori 1 2 Orion\nEND 2\n", "line 2: a second name record"},
        // Empty, cut at a line end, doubled, miscounted.
        {"", "the file is empty"},
        {"# only a comment\n", "the file ends without its end mark"},
        {"N Ori 1 2 Orion\n", "the file ends without its end mark"},
        {"N Ori 1 2 Orion\nEND 1\nN Ori 1 2 Orion\nEND 1\n", "line 3: a record after the end"},
        {"N Ori 1 2 Orion\nEND 2\n", "line 2: the end mark counts 2 records but the file holds 1"},
        {"END 0\n", "the file holds no record"},
        {"N Ori 1 2 Orion\nEND one\n", "line 2: the end mark is END"},
        {std::string("N Ori 1 2 Orion\0\nEND 1\n", 23), "the file holds a NUL"},
    };
    for (const auto &c : cases) {
        Constellations out;
        std::string error;
        EXPECT_FALSE(parse_constellations(c.first, &out, &error)) << c.first;
        EXPECT_EQ(error.rfind(c.second, 0), 0u) << c.first << ": " << error;
    }
}

TEST(DeepSky, ShippedObjects) {
    std::vector<DeepSky> objs;
    std::string error;
    ASSERT_TRUE(parse_deepsky(Shipped("DEEPSKY.DAT"), &objs, &error)) << error;
    std::map<std::string, const DeepSky *> by_label;
    int messier = 0;
    for (const DeepSky &d : objs) {
        by_label[dso_label(d)] = &d;
        if (dso_label(d)[0] == 'M') ++messier;
    }
    EXPECT_EQ(messier, 110);
    struct Known {
        const char *label;
        DsoType type;
        double ra, dec;
    };
    const Known known[] = {
        {"M31", DsoType::galaxy, 10.6847, 41.2690},
        {"M13", DsoType::globular, 250.4235, 36.4613},
        {"M57", DsoType::planetary, 283.3963, 33.0292},
        {"M42", DsoType::nebula, 83.8221, -5.3911},
        {"M45", DsoType::open_cluster, 56.85, 24.1167},
        {"M1", DsoType::remnant, 83.6331, 22.0145},
        {"NGC 869", DsoType::open_cluster, 34.75, 57.13},
    };
    for (const Known &k : known) {
        ASSERT_TRUE(by_label.count(k.label)) << k.label;
        const DeepSky &d = *by_label[k.label];
        EXPECT_EQ(static_cast<int>(d.type), static_cast<int>(k.type)) << k.label;
        EXPECT_LT(separation_deg(d.ra_deg, d.dec_deg, k.ra, k.dec), 0.1) << k.label;
    }
    EXPECT_GT(by_label["M31"]->major_arcmin, 100);
}

TEST(DeepSky, RefusesBadLines) {
    const std::pair<std::string, const char *> cases[] = {
        {"G 10 20 5 1 1 0\nEND 1\n", "line 1: expected"},
        {"Q 10 20 5 1 1 0 NGC 1\nEND 1\n", "line 1: expected"},
        {"G 10 95 5 1 1 0 NGC 1\nEND 1\n", "line 1: expected"},
        {"# x\nG 10 20 five 1 1 0 NGC 1\nEND 1\n", "line 2: expected"},
        {"GG 10 20 5 1 1 0 NGC 1\nEND 1\n", "line 1: expected"},
        {"G 10 20 -321 1 1 0 NGC 1\nEND 1\n", "line 1: expected"},
        {"G 10 20 5 1 2 0 NGC 1\nEND 1\n", "line 1: expected"},    // minor above major
        {"G 10 20 5 2 1 360 NGC 1\nEND 1\n", "line 1: expected"},  // position angle
        {"G 10 20 5 2 1 1e2 NGC 1\nEND 1\n", "line 1: expected"},
        {"G 10 20 5 2 1 45 |Name\nEND 1\n", "line 1: the name is empty"},
        {"", "the file is empty"},
        {"G 10 20 5 1 1 0 NGC 1\n", "the file ends without its end mark"},
        {"G 10 20 5 1 1 0 NGC 1\nEND 1\nG 10 20 5 1 1 0 NGC 1\nEND 1\n",
         "line 3: a record after the end mark"},
        {"G 10 20 5 1 1 0 NGC 1\nEND 3\n", "line 2: the end mark counts 3"},
    };
    for (const auto &c : cases) {
        std::vector<DeepSky> out;
        std::string error;
        EXPECT_FALSE(parse_deepsky(c.first, &out, &error)) << c.first;
        EXPECT_EQ(error.rfind(c.second, 0), 0u) << c.first << ": " << error;
    }
}

TEST(DeepSky, CommonNameAfterTheBar) {
    std::vector<DeepSky> out;
    std::string error;
    ASSERT_TRUE(parse_deepsky("G 10.6847 41.2690 3.44 199.5 70.8 35 M 31|Andromeda Galaxy\nEND 1\n",
                              &out, &error))
        << error;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "M 31");
    EXPECT_EQ(out[0].common_name, "Andromeda Galaxy");
    EXPECT_EQ(out[0].pa_deg, 35);
}

}  // namespace
