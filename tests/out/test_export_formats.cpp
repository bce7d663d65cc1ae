// The element writers for other programs: the MPC layout rebuilt column for column from real
// MPC lines, the designations packed as the MPC packs them, values rounded across month and
// circle ends, records out of a format's range left out; the shapes of the .edb, .ini and
// .ssc records. (PyEphem, configparser and a reader of the .ssc syntax check the files
// themselves in tests/app.)
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "CALTOJD.h"
#include "MPCLINE.h"
#include "export_formats.h"

using namespace tavrolin;
using namespace tavrolin::out;
using namespace tavrolin::io;

namespace {

// Real lines of the MPC's CometEls.txt (kstars-data's copy), cut after the name.
const char *const kMpcLines[] = {
    "0002P         2023 10 21.9963  0.337456  0.847971  187.0986  334.2307   11.4366  20220824  "
    "11.5  6.0  2P/Encke",
    "0073P     bu  2022 08 24.8786  0.960384  0.666060  199.8749   70.6770   11.0695  20220824  "
    "19.0  4.0  73P-BU/Schwassmann-Wachmann",
    "    CJ95O010  1997 03 29.6466  0.890662  0.994972  130.4139  282.7613   89.2742  20220824  "
    "-2.0  4.0  C/1995 O1 (Hale-Bopp)",
    "    CK14UR1N  2031 01 23.5128 10.942819  1.000293  326.2781  189.8984   95.4304  20220824  "
    " 2.5  3.2  C/2014 UN271 (Bernardinelli-Bernstein)",
    "    PK04V030  2023 11 22.9633  3.950715  0.445995  322.4723  356.1301   50.4438  20220824  "
    "11.5  4.0  P/2004 V3 (Siding Spring)",
    "    PK13E90W  2021 02 14.3781  3.312659  0.194649  346.1111  160.2936   31.7920  20220824  "
    "14.3  4.0  P/2013 EW90",
    "    CK18F04a  2019 12  3.5417  3.442556  1.000094  263.2235   26.5158   78.0847  20220824  "
    "11.0  6.0  C/2018 F4-A",
    "0002I         2019 12  8.5549  2.006548  3.356636  209.1251  308.1480   44.0527  20220824  "
    "11.0  4.0  2I/Borisov",
};

// Reads a line with the program's own parser and carries the result over to the writers' type.
// EXPECT is used because ASSERT cannot stand in a function that returns a value; a line that fails
// to parse marks the test failed and the function goes on.
ElementValues values_of_line(const std::string &line) {
    MpcComet c;
    std::string why;
    EXPECT_TRUE(parse_mpc_line(line, &c, &why)) << why;
    ElementValues v;
    v.desig = c.desig;
    // A line without a name, such as P/2013 EW90, gets the designation as its name. The rebuilt
    // line must then show no name in brackets.
    v.name = c.name.empty() ? c.desig : name_word(c.name);
    // CALENDARTOJD takes a pointer, so it is given a copy and the parsed record stays as it was.
    DATEREC d = c.peridate;
    v.tp_jd = CALENDARTOJD(&d);
    v.q = c.q;
    v.e = c.e;
    v.incl_deg = c.incl;
    v.node_deg = c.node;
    v.peri_deg = c.peri;
    v.h = c.h;
    v.n = c.g;
    return v;
}

// The day may carry a fraction: 31.25 is the 31st at 6h. The remaining fields of the record are
// zero.
double jd_of(int y, int m, double d) {
    DATEREC date{};
    date.YEAR = static_cast<int16_t>(y);
    date.MONTH = static_cast<int16_t>(m);
    date.DAY = d;
    return CALENDARTOJD(&date);
}

const double kEpoch = 2459815.5;  // 2022 August 24, 0h TT

// A comet with plain angles and magnitudes that fit the columns, so that a test varies just the
// values it is about.
ElementValues comet(const char *desig, const char *name, double tp, double q, double e) {
    ElementValues v;
    v.desig = desig;
    v.name = name;
    v.tp_jd = tp;
    v.q = q;
    v.e = e;
    v.incl_deg = 10;
    v.node_deg = 20;
    v.peri_deg = 30;
    v.h = 10;
    v.n = 4;
    return v;
}

// Splits the output into lines without their newlines; index 0 is the first line written.
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

TEST(ExportMpc, RebuildsTheMpcLinesColumnForColumn) {
    for (const char *line : kMpcLines) {
        // One comet at a time, parsed and written back. The text can only match if widths,
        // padding, decimals and the packed designation are all right.
        const ExportText t = write_mpc({values_of_line(line)}, kEpoch);
        ASSERT_EQ(t.written, 1u) << line;
        EXPECT_EQ(t.text, std::string(line) + "\n");
        // The streamed part is evaluated only when the check fails, that is when there is a
        // message, so messages[0] is not read from an empty list.
        EXPECT_TRUE(t.messages.empty()) << line << ": " << t.messages[0].text;
    }
}

TEST(ExportMpc, DesignationsPackedAsTheMpcPacksThem) {
    struct Case {
        const char *word;
        // Settles the century of a two-digit year: 14 with a perihelion in 2031 is 2014, and 99
        // with one in 2000 is 1999.
        int peri_year;
        const char *mpc, *packed;  // nullptr: no MPC designation
    };
    // The packed form has 12 characters. A numbered comet has four digits and its type, with a
    // fragment's letter in the last place. Otherwise J or K stands for 19 or 20, then come the
    // two-digit year, the half-month letter, the number in two characters and the second letter, a
    // fragment or 0. Numbers from 100 on use a letter for the tens: in UN271, 27 is R, giving
    // UR1N; in XN120, 12 is C, giving XC0N.
    const Case cases[] = {
        {"1P", 1986, "1P", "0001P       "},
        {"73P-B", 2022, "73P-B", "0073P      b"},
        {"C1995O1", 1997, "C/1995 O1", "    CJ95O010"},
        {"P2019LD2", 2020, "P/2019 LD2", "    PK19L02D"},
        {"C14UN271", 2031, "C/2014 UN271", "    CK14UR1N"},  // century taken near perihelion
        {"P99XN120", 2000, "P/1999 XN120", "    PJ99XC0N"},
        {"C2018F4-A", 2019, "C/2018 F4-A", "    CK18F04a"},
        {"A2017U1", 2017, "A/2017 U1", "    AK17U010"},
        {"Encke", 2023, nullptr, nullptr},
        {"C14U1", 2014, nullptr, nullptr},    // short enough for its full year: no such word
        {"C2019I4", 2019, nullptr, nullptr},  // no half-month I
        {"2P_2", 2023, nullptr, nullptr},
        {"X", 2000, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        std::string mpc = "-", packed = "-";
        const bool ok = mpc_designation(c.word, c.peri_year, &mpc, &packed);
        EXPECT_EQ(ok, c.mpc != nullptr) << c.word;
        // Goes on before the comparisons, because a refused word has null pointers for its
        // expected texts.
        if (!ok || c.mpc == nullptr) continue;
        EXPECT_EQ(mpc, c.mpc) << c.word;
        EXPECT_EQ(packed, c.packed) << c.word;
        // The way back must give the very word the case started from, even one with a shortened
        // year such as C14UN271.
        EXPECT_EQ(comet_dat_designation(mpc), c.word) << c.word;
    }
}

TEST(ExportMpc, RoundsAcrossMonthAndCircleEnds) {
    // Four decimals turn day 31.99996 into 32.0000, a day July does not have, so the date must
    // move on to August 1.0000.
    ElementValues v = comet("C2020F3", "NEOWISE", jd_of(2020, 7, 31.99996), 0.2954171234, 0.99914);
    // 359.99996 rounds to 360.0000 and the node's -0.00001 to a negative zero; both must be
    // written 0.0000.
    v.peri_deg = 359.99996;
    v.node_deg = -0.00001;
    v.h = 12.34;
    const ExportText t = write_mpc({v}, kEpoch);
    ASSERT_EQ(t.written, 1u);
    const std::string line = t.text.substr(0, t.text.size() - 1);
    // The offsets count from 0 and the format's columns from 1: offset 14 is column 15.
    EXPECT_EQ(line.substr(14, 15), "2020 08  1.0000");
    EXPECT_EQ(line.substr(30, 9), " 0.295417");
    EXPECT_EQ(line.substr(51, 8), "  0.0000");
    EXPECT_EQ(line.substr(61, 8), "  0.0000");
    EXPECT_EQ(line.substr(91, 4), "12.3");
    // Several values were rounded, yet there is a single message, and it is for the whole file.
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_TRUE(t.messages[0].whole_file);
    EXPECT_NE(t.messages[0].text.find("rounded"), std::string::npos);
}

TEST(ExportMpc, RecordsOutOfTheColumnsAreLeftOut) {
    struct Case {
        ElementValues v;
        // A piece of the message that must name the reason.
        const char *says;
    };
    ElementValues faint = comet("C2019Y4", "ATLAS", jd_of(2020, 5, 31), 0.25, 0.999);
    faint.h = 100;
    // The limits come from the widths. 150.000000 takes ten characters where columns 31-39 hold
    // nine, 12.000000 takes nine where columns 42-49 hold eight, and 100.0 takes five where
    // columns 92-95 hold four. The last case is a repeat, marked _2, whose first comet is not in
    // the list.
    const Case cases[] = {
        {comet("Encke", "Encke", jd_of(2023, 10, 22), 0.34, 0.85), "no MPC comet designation"},
        {comet("C2019Y4", "ATLAS", jd_of(2020, 5, 31), 150, 0.5), "columns 31-39"},
        {comet("C2019Y4", "ATLAS", jd_of(2020, 5, 31), 1, 12), "columns 42-49"},
        {faint, "columns 92-95"},
        {comet("2P", "En(cke)", jd_of(2023, 10, 22), 0.34, 0.85), "would not read back"},
        {comet("C14UN27_2", "B", jd_of(2031, 1, 23), 10.9, 1.0003), "first comet"},
    };
    for (const Case &c : cases) {
        // The refused comet comes first and a good one second, so the test also shows that the
        // writer goes on after leaving one out.
        const ExportText t =
            write_mpc({c.v, comet("2P", "Encke", jd_of(2023, 10, 22), 0.34, 0.85)}, kEpoch);
        EXPECT_EQ(t.written, 1u) << c.says;
        ASSERT_EQ(t.messages.size(), 1u) << c.says;
        EXPECT_TRUE(t.messages[0].left_out) << c.says;
        // The index is the comet's place in the input, not in the output.
        EXPECT_EQ(t.messages[0].index, 0u) << c.says;
        EXPECT_NE(t.messages[0].text.find(c.says), std::string::npos) << t.messages[0].text;
        EXPECT_EQ(t.text.substr(0, 5), "0002P") << c.says;
    }
    // An epoch with a fraction of a day has no columns: every comet is left out.
    const ExportText t =
        write_mpc({comet("2P", "Encke", jd_of(2023, 10, 22), 0.34, 0.85)}, kEpoch + 0.25);
    EXPECT_EQ(t.written, 0u);
    EXPECT_TRUE(t.text.empty());
}

TEST(ExportMpc, RepeatsThatImportMadeUniqueTakeTheirFirstComet) {
    // C14UN27_2 has lost the last digit of C14UN271, so its designation cannot be had from the
    // word alone and must come from the comet it repeats. 2P_2 has its own word as its name, which
    // counts as no name: its line ends in a bare 2P.
    const ExportText t = write_mpc({comet("C14UN271", "BB", jd_of(2031, 1, 23), 10.9, 1.0003),
                                    comet("C14UN27_2", "BB", jd_of(2031, 1, 24), 10.9, 1.0003),
                                    comet("2P", "Encke", jd_of(2023, 10, 22), 0.34, 0.85),
                                    comet("2P_2", "2P_2", jd_of(2023, 10, 22), 0.34, 0.85)},
                                   kEpoch);
    // Guards the reads of l[1] and l[3] below.
    ASSERT_EQ(t.written, 4u);
    const std::vector<std::string> l = lines_of(t.text);
    EXPECT_EQ(l[1].substr(0, 12), "    CK14UR1N");
    EXPECT_EQ(l[1].substr(102), "C/2014 UN271 (BB)");
    EXPECT_EQ(l[3].substr(0, 12), "0002P       ");
    EXPECT_EQ(l[3].substr(102), "2P");
}

TEST(ExportXephem, OneRecordTypePerConic) {
    struct Case {
        double e;
        char type;
        size_t fields;
    };
    // The eccentricity picks the record type: below 1 an ellipse, exactly 1 a parabola, above 1 a
    // hyperbola. The three types have different numbers of fields.
    const Case cases[] = {{0.5, 'e', 13}, {1.0, 'p', 10}, {1.2, 'h', 11}};
    for (const Case &c : cases) {
        const ExportText t =
            write_xephem({comet("C2019Y4", "ATLAS", jd_of(2020, 5, 31.25), 0.25, c.e)}, kEpoch);
        ASSERT_EQ(t.written, 1u);
        const std::vector<std::string> l = lines_of(t.text);
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].substr(0, 2), "* ");
        EXPECT_NE(l[0].find("2022-08-24"), std::string::npos) << l[0];
        size_t commas = 0;
        // The comparison adds 1 for each comma; a record has one field more than it has commas.
        for (char ch : l[1]) commas += ch == ',';
        EXPECT_EQ(commas + 1, c.fields) << l[1];
        // 20 characters: the name of 17 with its comma, then the type letter with its comma.
        EXPECT_EQ(l[1].substr(0, 20), std::string("C/2019 Y4 (ATLAS),") + c.type + ",") << l[1];
        EXPECT_NE(l[1].find("05/31.250000/2020"), std::string::npos) << l[1];
    }
}

TEST(ExportStellarium, SectionsNamedFromTheDesignationAndUnique) {
    // Two identical comets, so that their section names collide. An .ini reader may refuse or
    // merge sections of the same name, hence the _2 on the second.
    const ExportText t =
        write_stellarium({comet("C2019Y4", "ATLAS", jd_of(2020, 5, 31), 0.25, 0.9),
                          comet("C2019Y4", "ATLAS", jd_of(2020, 5, 31), 0.25, 0.9),
                          comet("67P", "Churyumov-Gerasimenko", jd_of(2021, 11, 2), 1.21, 0.65)},
                         kEpoch);
    EXPECT_EQ(t.written, 3u);
    // The newline before the bracket ties the match to the start of a line. The name loses its
    // slash and spaces and goes to lower case, but keeps its round brackets.
    EXPECT_NE(t.text.find("\n[c2019y4(atlas)]\nname = C/2019 Y4 (ATLAS)\n"), std::string::npos);
    EXPECT_NE(t.text.find("\n[c2019y4(atlas)_2]\n"), std::string::npos);
    EXPECT_NE(t.text.find("\n[67pchuryumovgerasimenko]\nname = 67P/Churyumov-Gerasimenko\n"),
              std::string::npos);
}

TEST(ExportCelestia, ParabolaWrittenAsANearHyperbolaWithANote) {
    // An eccentricity of exactly 1 in the second comet; the first is an ordinary ellipse and
    // should draw no message of its own.
    const ExportText t = write_celestia({comet("C2019Y4", "ATLAS", jd_of(2020, 5, 31), 0.25, 0.9),
                                         comet("C2018F3", "Johnson", jd_of(2017, 8, 15), 2.48, 1)},
                                        kEpoch);
    EXPECT_EQ(t.written, 2u);
    ASSERT_EQ(t.messages.size(), 2u);
    EXPECT_TRUE(t.messages[0].whole_file);
    // The second message belongs to the parabola, at index 1. It is a note and not a refusal, so
    // left_out stays false and both comets count as written.
    EXPECT_EQ(t.messages[1].index, 1u);
    EXPECT_FALSE(t.messages[1].left_out);
    EXPECT_NE(t.text.find("\"C/2018 F3 (Johnson):C2018F3\" \"Sol\""), std::string::npos);
    EXPECT_NE(t.text.find("Eccentricity 1.000001\n"), std::string::npos);
}

TEST(ExportFormats, TableHasEveryFormatOnce) {
    const char *const names[] = {"mpc", "xephem", "stellarium", "celestia"};
    // Ends the test on a wrong size, before the loop indexes four entries.
    ASSERT_EQ(export_formats().size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_STREQ(export_formats()[k].name, names[k]);
        // Compares addresses: the search must return the table's own entry, and export_formats()
        // the same objects on each call.
        EXPECT_EQ(find_export_format(names[k]), &export_formats()[k]);
    }
    // Names match by exact case, and an empty name finds nothing.
    EXPECT_EQ(find_export_format("MPC"), nullptr);
    EXPECT_EQ(find_export_format(""), nullptr);
}
