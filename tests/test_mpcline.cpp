// The reader of the MPC's one-line comet elements as a pure unit: the designations unpacked
// from columns 1-12 of real lines (tests/fixtures/cometels/CometEls.txt, from kstars-data)
// and from made-up packed forms, the COMET.DAT word made from them, the values of one line,
// and the refusals that a shifted or cut line must meet.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MPCLINE.h"

namespace {

std::vector<std::string> FIXTURELINES() {
    std::ifstream in(std::string(TAVROLIN_TEST_DIR) + "/fixtures/cometels/CometEls.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(MpcLine, DesignationsOfTheFixture) {
    struct Case {
        size_t line;
        const char *mpc, *desig, *name;
    };
    const Case cases[] = {
        {1, "1P", "1P", "Halley"},
        {2, "2P", "2P", "Encke"},
        {3, "73P", "73P", "Schwassmann-Wachmann"},
        {4, "73P-T", "73P-T", "Schwassmann-Wachmann"},
        {5, "73P-BU", "73P-BU", "Schwassmann-Wachmann"},
        {6, "C/1995 O1", "C1995O1", "Hale-Bopp"},
        {7, "C/2014 UN271", "C14UN271", "Bernardinelli-Bernstein"},
        {8, "C/2018 F3", "C2018F3", "Johnson"},
        {9, "P/2004 V3", "P2004V3", "Siding Spring"},
        {10, "P/2013 EW90", "P2013EW90", ""},
        {11, "C/2018 F4-A", "C2018F4-A", ""},
        {12, "P/1996 R2", "P1996R2", "Lagerkvist"},
    };
    const std::vector<std::string> lines = FIXTURELINES();
    ASSERT_GE(lines.size(), 12u);
    for (const Case &c : cases) {
        tavrolin::io::MpcComet m;
        std::string why;
        ASSERT_TRUE(tavrolin::io::parse_mpc_line(lines[c.line - 1], &m, &why)) << c.line << why;
        EXPECT_EQ(m.mpc_desig, c.mpc) << c.line;
        EXPECT_EQ(m.desig, c.desig) << c.line;
        EXPECT_EQ(m.name, c.name) << c.line;
    }
}

// Packed provisional designations of the MPC's scheme: century letter (I 18, J 19, K 20), two
// digits of the year, half-month letter, order number (a letter for its tens from 100 on:
// A0 100, Z9 359, a0 360), then 0, a second letter, or a fragment's lower-case letter.
TEST(MpcLine, PackedDesignations) {
    struct Case {
        const char *packed;  // columns 1-12
        const char *mpc;     // "" when refused
    };
    const Case cases[] = {
        {"    CJ95O010", "C/1995 O1"},  {"    PK19L020", "P/2019 L2"},
        {"    PK19L02D", "P/2019 LD2"}, {"    PJ99XC0N", "P/1999 XN120"},
        {"    CI82R010", "C/1882 R1"},  {"    CK20Fa0b", "C/2020 F360-B"},
        {"    DJ93F020", "D/1993 F2"},  {"    XK10A000", ""},  // order 0 with no letter
        {"    CK20I010", ""},                                  // no half-month I
        {"    QK20F010", ""},                                  // no orbit type Q
        {"0029P       ", "29P"},        {"0141P      d", "141P-D"},
        {"0001I       ", "1I"},         {"0000P       ", ""},
        {"0073P      B", ""},  // a fragment is lower case
        {"0073P    b  ", ""},  // and stands at the right
    };
    const std::string encke = FIXTURELINES().at(1);
    for (const Case &c : cases) {
        tavrolin::io::MpcComet m;
        std::string why;
        const std::string line = std::string(c.packed) + encke.substr(12, 90);  // no name field
        const bool ok = tavrolin::io::parse_mpc_line(line, &m, &why);
        EXPECT_EQ(ok, c.mpc[0] != '\0') << c.packed << ": " << why;
        if (ok) {
            EXPECT_EQ(m.mpc_desig, c.mpc) << c.packed;
        }
    }
}

TEST(MpcLine, CometDatDesignation) {
    struct Case {
        const char *mpc, *word;
    };
    const Case cases[] = {
        {"1P", "1P"},
        {"73P-B", "73P-B"},
        {"C/1995 O1", "C1995O1"},
        {"P/2019 LD2", "P2019LD2"},
        {"P/2013 EW90", "P2013EW90"},  // 9 characters: kept whole
        {"C/2014 UN271", "C14UN271"},  // 10: the century goes
        {"P/1999 XN120", "P99XN120"},
        {"C/2020 F360-B", "C20F360-B"},
        {"P/2010 WK123-BC", "P10WK123-"},  // still longer: cut to 9
        {"1I", "1I"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tavrolin::io::comet_dat_designation(c.mpc), c.word) << c.mpc;
}

TEST(MpcLine, UniqueDesignations) {
    std::set<std::string> used;
    const char *const in[] = {"2P", "2P", "C14UN271", "C14UN271", "2P", "P2013EW90", "P2013EW90"};
    const char *const out[] = {"2P",   "2P_2",      "C14UN271", "C14UN27_2",
                               "2P_3", "P2013EW90", "P2013EW_2"};
    for (size_t k = 0; k < std::size(in); ++k)
        EXPECT_EQ(tavrolin::io::unique_designation(in[k], &used), out[k]) << k;
}

// The values of Hale-Bopp's line as it spells them, and the record the converter makes.
TEST(MpcLine, ValuesOfOneLine) {
    const std::string hb = FIXTURELINES().at(5);
    for (const std::string &line : {hb, hb + "\r"}) {
        tavrolin::io::MpcComet m;
        std::string why;
        ASSERT_TRUE(tavrolin::io::parse_mpc_line(line, &m, &why)) << why;
        EXPECT_EQ(m.peridate.YEAR, 1997);
        EXPECT_EQ(m.peridate.MONTH, 3);
        EXPECT_DOUBLE_EQ(m.peridate.DAY, 29.6466);
        EXPECT_DOUBLE_EQ(m.q, 0.890662);
        EXPECT_DOUBLE_EQ(m.e, 0.994972);
        EXPECT_DOUBLE_EQ(m.peri, 130.4139);
        EXPECT_DOUBLE_EQ(m.node, 282.7613);
        EXPECT_DOUBLE_EQ(m.incl, 89.2742);
        EXPECT_DOUBLE_EQ(m.h, -2.0);
        EXPECT_DOUBLE_EQ(m.g, 4.0);
        EXPECT_FALSE(m.h_blank || m.g_blank);
        ASSERT_TRUE(m.has_epoch);
        EXPECT_EQ(m.epoch.YEAR * 10000 + m.epoch.MONTH * 100 + m.epoch.DAY, 20220824);
        EXPECT_EQ(m.text.date, "1997.03296466");
        EXPECT_EQ(tavrolin::io::comet_dat_record(m, m.desig),
                  "C1995O1   Hale-Bopp                1997.03296466   0.994972   0.890662   "
                  "89.2742  282.7613  130.4139  -2.0  4.0");
    }
}

// A line shifted by a column, cut short, or holding another comet's designation is refused
// with the reason; a line cut inside its name field keeps the packed designation.
TEST(MpcLine, ShiftedAndCutLines) {
    const std::string hb = FIXTURELINES().at(5);
    struct Case {
        const char *what;
        std::string line;
        const char *why;  // nullptr: accepted
        const char *desig;
    };
    const Case cases[] = {
        {"shifted right", " " + hb, "column 13 is not blank: the fields are not in their columns",
         ""},
        {"shifted left", hb.substr(1),
         "column 14 is not blank: the fields are not in their columns", ""},
        {"cut inside q", hb.substr(0, 35),
         "line too short (35 characters; the elements end in column 79)", ""},
        {"cut inside G", hb.substr(0, 98), "line too short: it ends inside G (columns 97-100)", ""},
        {"cut before the name", hb.substr(0, 100), nullptr, "C1995O1"},
        {"cut inside the designation", hb.substr(0, 107), nullptr, "C1995O1"},
        {"cut inside the name", hb.substr(0, 116), nullptr, "C1995O1"},
        {"another designation", hb.substr(0, 102) + "C/1995 Y1 (Hyakutake)",
         "the designation of columns 103-158 (C/1995 Y1) is not that of columns 1-12 (C/1995 O1)",
         ""},
        {"1001 characters", hb + std::string(1001 - hb.size(), ' '),
         "line longer than 1000 characters", ""},
    };
    for (const Case &c : cases) {
        tavrolin::io::MpcComet m;
        std::string why;
        const bool ok = tavrolin::io::parse_mpc_line(c.line, &m, &why);
        EXPECT_EQ(ok, c.why == nullptr) << c.what << ": " << why;
        if (c.why != nullptr) {
            EXPECT_EQ(why, c.why) << c.what;
        }
        if (ok) {
            EXPECT_EQ(m.desig, c.desig) << c.what;
        }
    }
}

}  // namespace
