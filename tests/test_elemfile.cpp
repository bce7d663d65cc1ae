// The element file reader: records spread over lines, refused records that cost only
// themselves, comment lines, line ends and encodings, the heading's epoch, and the values as
// the run uses them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ELEMFILE.h"
#include "TEXTFILE.h"

using tavrolin::io::ElementFile;
using tavrolin::io::parse_element_text;

namespace {

const std::string H = "Desig Name Perihelion e q i Node Peri H n\n";
// The ten words are designation, name, perihelion date as YYYY.MMDD, e, q, i, node, argument of
// perihelion, H and n. The line end belongs to the constant, so cases can be joined with + and
// keep their line count.
const std::string A = "TST1 Alpha 2026.0315 0.5 1.0 10 50 30 8 4\n";
const std::string B = "TST2 Beta 2026.0601 0.9 1.2 120 200 300 6 3\n";
// With e = 1 this is a parabola, for which a = q / (1 - e) has no finite value; ValuesConverted
// uses it for that branch.
const std::string C = "TST3 Gamma 2025.1231 1.0 0.5 90 10 20 7 4\n";

// Flattens the comets into one string, such as "TST1@2#1 TST2@3#2". The blank goes only between
// entries, so a file without comets gives "". Refused records also use up a record number: one bad
// record ahead of TST1 makes it #2.
std::string DESIGS(const ElementFile &f) {
    std::string s;
    for (const auto &c : f.comets)
        s += std::string(s.empty() ? "" : " ") + c.el.DESIG + "@" + std::to_string(c.line) + "#" +
             std::to_string(c.record);
    return s;
}

// The number ahead of the colon is how many comets were read before the message arose: 0 for a
// refusal ahead of the first comet, 1 for one that follows TST1. Each expected text ends in its
// own line end, so no separator is added here.
std::string MESSAGES(const ElementFile &f) {
    std::string s;
    for (const auto &m : f.messages) s += std::to_string(m.before) + ":" + m.text;
    return s;
}

TEST(ElementFile, RecordsAndRefusals) {
    struct Case {
        const char *what;
        // A std::string rather than a char pointer, because the NUL case needs its length given: a
        // pointer would end the text at the first NUL.
        std::string text;
        std::string comets;    // designation@line#record of each comet read
        std::string messages;  // "before:" and the text of each message
    };
    // When two such files are joined, the second heading is read as ten words of a record and
    // refused at its third, so the comet after it is record 3.
    const std::string conv =
        "Desig Name PeriDate(YYYY.MMDDdd) e q(AU) i Node Peri(deg,J2000) H n\n";
    // clang-format off
    const Case cases[] = {
        {"plain", H + A + B, "TST1@2#1 TST2@3#2", ""},
        {"record spread over three lines",
         H + "TST1 Alpha\n2026.0315 0.5 1.0\n  10 50 30 8 4\n" + B, "TST1@2#1 TST2@5#2", ""},
        {"two records on one line", H + "TST1 Alpha 2026.0315 0.5 1.0 10 50 30 8 4 " + B,
         "TST1@2#1 TST2@2#2", ""},
        {"missing field, two good records after it",
         H + "TST0 Zero 2026.0315 0.5 1.0 10 50 30 8\n" + A + B, "TST1@3#2 TST2@4#3",
         "0:COMET.DAT, line 2, record 1 (TST0): field n is not a number; the record is "
         "skipped.\n"},
        {"name written with a blank", H + "TST0 Hale Bopp 1997.0401 0.99 0.9 89 282 130 -2 4\n" + A + B,
         "TST1@3#2 TST2@4#3",
         "0:COMET.DAT, line 2, record 1 (TST0): field perihelion date is not a number; the "
         "record is skipped.\n"},
        {"comment lines", H + "# a comment\n" + A + "  #another\n" + B, "TST1@3#1 TST2@5#2", ""},
        {"two converter outputs joined with cat", conv + A + conv + B, "TST1@2#1 TST2@4#3",
         "1:COMET.DAT, line 3, record 2 (Desig): field perihelion date is not a number; the "
         "record is skipped.\n"},
        {"CR line ends", "Heading\r" + std::string("TST1 Alpha 2026.0315 0.5 1.0 10 50 30 8 4\r") +
         "TST2 Beta 2026.0601 0.9 1.2 120 200 300 6 3\r", "TST1@2#1 TST2@3#2", ""},
        {"CRLF line ends", "Heading\r\nTST1 Alpha 2026.0315 0.5 1.0 10 50 30 8 4\r\n"
         "TST2 Beta\r\n2026.0601 0.9 1.2 120 200 300 6 3\r\n", "TST1@2#1 TST2@3#2", ""},
        {"byte-order mark", "\xEF\xBB\xBF" + H + A, "TST1@2#1", ""},
        {"heading only", H, "", ""},
        {"empty", "", "", ""},
        {"no heading", A + B, "TST1@1#1 TST2@2#2",
         "0:COMET.DAT, line 1: the first line is a complete record, not a heading; it is read "
         "as record 1.\n"},
        {"February 30", H + "TST0 Zero 2026.0230 0.5 1.0 10 50 30 8 4\n" + A, "TST1@3#2",
         "0:COMET.DAT, line 2, record 1 (TST0): the perihelion date 2026.0230 is not a "
         "calendar date; the record is skipped.\n"},
        {"a day of the calendar switch", H + "TST0 Zero 1582.1010 0.5 1.0 10 50 30 8 4\n" + A,
         "TST1@3#2",
         "0:COMET.DAT, line 2, record 1 (TST0): the perihelion date 1582.1010 is not a "
         "calendar date; the record is skipped.\n"},
        // The line of the failing word may be the start of the next record: it is read
        // again as one, here a refused one.
        {"failing word on a later line: resumed at that line",
         H + "TST0 Zero 2026.0315\n0.5 1.0 10 50 x 8 4\n" + A, "TST1@4#3",
         "0:COMET.DAT, line 2, record 1 (TST0): field peri is not a number; the record is "
         "skipped.\n"
         "0:COMET.DAT, line 3, record 2 (0.5): the perihelion date 10 is not a calendar date; "
         "the record is skipped.\n"},
        {"no orbit: resumed after the tenth word",
         H + "TST0 Zero 2026.0315 0.5 0 10 50 30 8 4 " + A + B, "TST1@2#2 TST2@3#3",
         "0:COMET.DAT, line 2, record 1 (TST0): q must be above 0; the record is skipped.\n"},
        {"last record cut short", H + A + "TST2 Beta 2026.0601 0.9 1.2\n", "TST1@2#1",
         "1:COMET.DAT, line 3, record 2 (TST2): is cut short by the end of the file; the record "
         "is skipped.\n"},
        {"long designation and name",
         H + "ABCDEFGHIJKL " + std::string(40, 'N') + " 2026.0315 0.5 1.0 10 50 30 8 4\n",
         "ABCDEFGHI@2#1",
         "0:COMET.DAT, record 1 (ABCDEFGHI): the designation is longer than 9 characters and is "
         "cut to them.\n"
         "0:COMET.DAT, record 1 (ABCDEFGHI): the name is longer than 35 characters and is cut to "
         "them.\n"},
        {"NUL bytes", std::string("Desig\0Name\n", 11) + A, "",
         "0:COMET.DAT is not a text file (it holds NUL bytes); no comet is read from it.\n"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The name is only a label for the messages here; the text comes from memory.
        const ElementFile f = parse_element_text(c.text, "COMET.DAT");
        EXPECT_EQ(DESIGS(f), c.comets) << c.what;
        EXPECT_EQ(MESSAGES(f), c.messages) << c.what;
    }
}

// The values as the run uses them, against figures worked out by hand: JD 2461114.5 is 2026
// March 15.0; q = 1 AU and e = 0.5 give a = 2 AU and n = k / 2^1.5.
TEST(ElementFile, ValuesConverted) {
    const ElementFile f = parse_element_text(H + A + C, "COMET.DAT");
    ASSERT_EQ(f.comets.size(), 2u);
    const ORBITELREC &a = f.comets[0].el;
    // PERITIME counts Julian centuries of 36525 days from J2000.0, JD 2451545.0; here it is 9569.5
    // / 36525, about 0.262.
    EXPECT_NEAR(a.PERITIME * 36525 + 2451545.0, 2461114.5, 1e-6);
    EXPECT_NEAR(a.SEMIAXIS, 2.0, 1e-12);
    // The constant is the Gaussian gravitational constant in radians per day, so the motion is
    // about 0.00608 radians per day, not degrees.
    EXPECT_NEAR(a.DAILYMOTION, 0.01720209895 / std::pow(2.0, 1.5), 1e-15);
    EXPECT_NEAR(a.INCL, 10 * M_PI / 180, 1e-14);
    EXPECT_NEAR(a.NODE, 50 * M_PI / 180, 1e-14);
    EXPECT_NEAR(a.ARGPERI, 30 * M_PI / 180, 1e-14);
    // The stored H is slightly more than the 8 in the file. The factor puts it five units in the
    // last place above 8, and EXPECT_DOUBLE_EQ allows four, so a plain 8 would fail.
    EXPECT_DOUBLE_EQ(a.ABSMAG, 8 * 1.000000000000001);
    EXPECT_STREQ(a.NAME, "Alpha");
    EXPECT_EQ(f.comets[0].peridate.MONTH, 3);
    // A parabola leaves the elliptic fields at zero.
    EXPECT_EQ(f.comets[1].el.SEMIAXIS, 0.0);
    EXPECT_EQ(f.comets[1].el.DAILYMOTION, 0.0);
}

// An epoch counts only as the last word pair of the heading, in either case of letters. A bad date
// is reported in epoch_problem, not in messages, and leaves has_epoch false and epoch_jd at 0.
TEST(ElementFile, HeadingEpoch) {
    struct Case {
        const char *what;
        std::string heading;
        bool has;
        double jd;
        std::string problem;
    };
    const Case cases[] = {
        {"epoch at the end", "Desig Name Peri e q i Node Peri H n epoch 2026.1223\n", true,
         2461397.5, ""},
        {"Epoch written in capitals", "elements EPOCH 2000.0101\n", true, 2451544.5, ""},
        {"no epoch", H, false, 0, ""},
        {"epoch not at the end", "epoch 2026.1223 and more\n", false, 0, ""},
        {"epoch that is no date", "elements epoch 2026.1332\n", false, 0,
         "the heading's epoch 2026.1332 is not a date YYYY.MMDD"},
    };
    for (const Case &c : cases) {
        // The good record after each heading shows that a faulty epoch costs no comet.
        const ElementFile f = parse_element_text(c.heading + A, "COMET.DAT");
        EXPECT_EQ(f.has_epoch, c.has) << c.what;
        EXPECT_NEAR(f.epoch_jd, c.jd, 1e-6) << c.what;
        EXPECT_EQ(f.epoch_problem, c.problem) << c.what;
        EXPECT_EQ(f.comets.size(), 1u) << c.what;
        EXPECT_TRUE(f.messages.empty()) << c.what;
    }
}

// Files on disk: a missing one gives the system's reason, /dev/zero ends at once as not text.
TEST(ElementFile, FromDisk) {
    ElementFile f;
    std::string reason;
    EXPECT_FALSE(
        tavrolin::io::read_element_file("/nonexistent/COMET.DAT", "COMET.DAT", &f, &reason));
    EXPECT_EQ(reason, "No such file or directory");
    // The root folder exists but cannot be read as a file, which is a different failure from a
    // missing path.
    EXPECT_FALSE(tavrolin::io::read_element_file("/", "COMET.DAT", &f, &reason));
    EXPECT_EQ(reason, "Is a directory");
    // This device never reaches an end of file, so the reader has to stop by itself. The call
    // still returns true: the result says whether the file could be read, and not_text says that
    // it holds no elements.
    ASSERT_TRUE(tavrolin::io::read_element_file("/dev/zero", "COMET.DAT", &f, &reason));
    EXPECT_TRUE(f.not_text);
    // The same f is passed again after the /dev/zero read, so the empty messages checked below
    // also need the earlier result to be replaced.
    ASSERT_TRUE(tavrolin::io::read_element_file(std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT",
                                                "COMET.DAT", &f, &reason));
    EXPECT_GT(f.comets.size(), 20u);
    EXPECT_TRUE(f.messages.empty());
}

}  // namespace
