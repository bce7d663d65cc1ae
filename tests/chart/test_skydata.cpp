// The charts' text data files: the constellation and deep-sky readers and the shipped files
// (the star file has test_starfile.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PROJECTION.h"
#include "SKYDATA.h"

namespace {

using namespace tavrolin;

// Runs the constellation and deep-sky parsers on the shipped data files and on short texts written
// in the tests. Shipped reads a whole file into a string; a failed read marks the running test as
// failed but still returns the string. The refusal tests give a parser a table of broken texts and
// compare only the beginning of its error message. The other tests check exact facts, such as
// record totals, the bits of a parsed number or the size of a known object.
std::string Shipped(const std::string &name) {
    std::string bytes, error;
    EXPECT_TRUE(read_file(std::string(TAVROLIN_DATA_DIR) + "/" + name, &bytes, &error)) << error;
    return bytes;
}

// Both totals are exact, so adding or dropping a record in CONSTELL.DAT means changing them here.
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
    // f.ra and f.dec run in parallel, one pair for each point of the line. The limit of 0.01
    // degrees is 36 arcseconds.
    for (const FigureLine &f : c.lines)
        for (size_t k = 0; k < f.ra.size(); ++k)
            if (f.abbr == "Ori" && separation_deg(f.ra[k], f.dec[k], 88.7929, 7.4071) < 0.01)
                betelgeuse = true;
    EXPECT_TRUE(betelgeuse);
}

TEST(Constellations, RefusesBadLines) {
    // The row with a NUL states its length, 23, because a string built from the bare literal would
    // stop at the NUL. Hex and nan have rows because strtod itself would accept both.
    const std::pair<std::string, const char *> cases[] = {
        {"X Ori 1 2\nEND 1\n", "line 1: record kind 'X'"},
        {"# c\r\nX Ori 1 2\r\nEND 1\r\n", "line 2: record kind 'X'"},   // CRLF ends a line
        {"# c\rX Ori 1 2\rEND 1\r", "line 2: record kind 'X'"},         // and CR alone
        {"\xEF\xBB\xBFX Ori 1 2\nEND 1\n", "line 1: record kind 'X'"},  // a byte order mark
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

// The readers' numbers are exactly what strtod makes of the same text (the readers take a
// faster way for up to 15 digits).
TEST(Constellations, NumbersReadAsStrtodReadsThem) {
    // 17.43301234567891 has 16 digits, one more than the faster way takes, and 0.1 has no exact
    // binary form, so a difference in rounding would show.
    const char *const texts[] = {"0",
                                 "360",
                                 "359.9999",
                                 "0.1",
                                 "0.3",
                                 "123.4567",
                                 "7.",
                                 ".5",
                                 "12.75",
                                 "17.43301234567891",
                                 "89.99999999999999",
                                 "1.000000000000001",
                                 "0.0000000000001",
                                 "+12.25"};
    for (const char *t : texts)
        for (const char *sign : {"", "-"}) {
            const double ra = std::strtod(t, nullptr);
            // A declination may not pass 90, so a text above that serves as R.A. only and the
            // declination becomes a plain 45. For +12.25 with the minus sign the plus is skipped,
            // giving -12.25 and not -+12.25.
            const std::string dec = ra > 90 ? "45" : (*sign == '-' && *t == '+' ? t + 1 : t);
            const std::string signed_dec = (ra > 90 ? "" : sign) + dec;
            const std::string text =
                std::string("N Ori ") + t + " " + signed_dec + " Orion\nEND 1\n";
            Constellations c;
            std::string error;
            ASSERT_TRUE(parse_constellations(text, &c, &error)) << text << error;
            const double de = std::strtod(signed_dec.c_str(), nullptr);
            EXPECT_EQ(std::memcmp(&c.names[0].ra_deg, &ra, sizeof ra), 0) << t;
            // Comparing bytes is stricter than ==: the text -0 must give negative zero, which ==
            // would not tell from 0.
            EXPECT_EQ(std::memcmp(&c.names[0].dec_deg, &de, sizeof de), 0) << signed_dec;
        }
}

TEST(DeepSky, ShippedObjects) {
    std::vector<DeepSky> objs;
    std::string error;
    ASSERT_TRUE(parse_deepsky(Shipped("DEEPSKY.DAT"), &objs, &error)) << error;
    // The map holds pointers into objs, so objs must not grow or be reordered while it is in use.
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
        // operator[] would insert a null pointer for an unknown label, so count looks first.
        ASSERT_TRUE(by_label.count(k.label)) << k.label;
        const DeepSky &d = *by_label[k.label];
        EXPECT_EQ(static_cast<int>(d.type), static_cast<int>(k.type)) << k.label;
        EXPECT_LT(separation_deg(d.ra_deg, d.dec_deg, k.ra, k.dec), 0.1) << k.label;
    }
    EXPECT_GT(by_label["M31"]->major_arcmin, 100);
    // True sizes, open clusters and nebulae too, within a fifth of SEDS' Messier catalogue
    // (M45 110', M44 95', M42 85' x 60', M31 178' x 63'), and common names.
    struct Size {
        const char *label;
        double major, minor;  // minor 0: round
        const char *common;
    };
    const Size sizes[] = {
        {"M45", 110, 0, "Pleiades"},
        {"M44", 95, 0, "Beehive"},
        {"M42", 85, 60, "Great Orion Nebula"},
        {"M31", 178, 63, "Andromeda Galaxy"},
    };
    for (const Size &k : sizes) {
        const DeepSky &d = *by_label[k.label];
        EXPECT_NEAR(d.major_arcmin, k.major, 0.2 * k.major) << k.label;
        // With minor 0 the tolerance is just 1e-9, so a round object must be stored with a minor
        // axis of zero. For M31 it is 12.6, which allows 50.4 to 75.6 arcminutes.
        EXPECT_NEAR(d.minor_arcmin, k.minor, 0.2 * k.minor + 1e-9) << k.label;
        EXPECT_EQ(d.common_name, k.common) << k.label;
    }
    // Nearly every object has a size: of 1,135, nine lack one in OpenNGC.
    int unsized = 0;
    for (const DeepSky &d : objs) unsized += d.major_arcmin == 0 ? 1 : 0;
    EXPECT_EQ(unsized, 9);
}

// After the type letter come R.A., declination, magnitude, major axis, minor axis, position angle
// and name. The position angle has to stay below 360, and 1e2 is refused for its form, since its
// value of 100 would be in range.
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

// The bar alone separates the two names, and the spaces inside each are kept. The name stays M 31
// as written, while the lookups by dso_label use M31.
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
