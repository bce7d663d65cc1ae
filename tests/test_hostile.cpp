// Hostile input and faults, end to end: files edited by hand, answers typed or piped, a report
// that cannot be written. Each case runs the program within a time limit and checks the exit
// status, standard error byte for byte, the closing lines and what the report holds; none may
// crash, hang or claim a report that was not written.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "runharness.h"

using harness::COUNT;
using harness::kAlpha;
using harness::kBeta;
using harness::kHeading;
using harness::LINES;
using harness::OBJECTAT;
using harness::RunResult;
using harness::Scratch;

namespace {

const std::string kClosing = " .....ephemeris written to file: CometOut.txt\n\n";
const std::string kPositions = "Number of positions : ";
const std::string kDatesEnd =
    "The dates leave the years -4712 to 32767 that the calendar reckoning covers; the rows of "
    "each comet stop there.\n";

// A record of TST1 with one field replaced: the field's number (1 to 10) and its text.
std::string ALPHAWITH(int field, const std::string &text) {
    std::vector<std::string> f = {"TST1", "Alpha", "2026.0315", "0.5", "1.0",
                                  "10",   "50",    "30",        "8",   "4"};
    f[field - 1] = text;
    std::string r;
    for (const auto &w : f) r += (r.empty() ? "" : " ") + w;
    return r + "\n";
}

// The ephemeris rows of a report (the lines before the encounter section that begin with a
// date), without their line ends.
std::vector<std::string> ROWS(const std::string &report) {
    static const std::regex row("^ *-?\\d+\\.\\d\\d\\.\\d\\d  .*");
    std::vector<std::string> rows;
    for (const auto &line : LINES(report.substr(0, report.find("   =====")))) {
        if (std::regex_match(line, row)) rows.push_back(line);
    }
    return rows;
}

// 100 numbers laid out as terms (amplitude, phase, frequency), as a cut-short EARTHTRM.DAT.
std::string HUNDREDNUMBERS() {
    std::string s;
    for (int k = 0; k < 100; ++k) s += k % 3 == 2 ? "6283.07\n" : "0.001 ";
    return s;
}

struct Case {
    const char *what;
    std::map<std::string, std::string> files;
    std::string answers;
    int status;
    std::string err;                      // standard error, whole
    bool closing;                         // the closing lines are printed
    bool report;                          // COMETOUT.TXT exists afterwards
    int comets;                           // titles in the ephemeris section
    int rows;                             // ephemeris rows in all
    std::vector<std::string> has = {};    // texts the report holds
    std::vector<std::string> lacks = {};  // texts it must not hold
    int positionprompts = 1;              // times "Number of positions : " is shown
    bool fullreport = false;              // COMETOUT.TXT is a link to /dev/full
};

TEST(Hostile, InputsAndFaults) {
    // Where Alpha stands on its first date, for catalogues whose objects it must meet.
    Scratch probe({{"COMET.DAT", kHeading + kAlpha}});
    const RunResult p = probe.RUN("2026.0101 1 1 n\n");
    ASSERT_EQ(p.status, 0) << p.err;
    const std::vector<std::string> first = ROWS(p.report);
    ASSERT_EQ(first.size(), 1u) << p.report;
    // A place far from Alpha: six hours of R.A. away at the opposite declination.
    const std::string far = "N 0 0.0 -80 0 1.0\n";

    // 200 objects: the first at Alpha, 2 to 150 far away, 151 to 200 at Alpha again. Only the
    // first 150 are used, so Alpha meets M1 and none of X151 to X200.
    std::string messier200 = OBJECTAT("M1", first[0]);
    for (int k = 2; k <= 150; ++k) messier200 += "F" + std::to_string(k) + far.substr(1);
    for (int k = 151; k <= 200; ++k) messier200 += OBJECTAT("X" + std::to_string(k), first[0]);

    const std::string d200(200, 'D'), n5000(5000, 'N');

    const std::string run2 = "2026.0101 2 1 n\n";
    // clang-format off
    // what; files; answers;
    //   status, standard error; closing lines, report exists, comets, rows; report has, lacks;
    //   prompts for the number of positions, report linked to /dev/full
    const Case cases[] = {
        {"designation of 200 characters",
         {{"COMET.DAT", kHeading + ALPHAWITH(1, d200)}}, run2,
         0, "COMET.DAT, record 1 (DDDDDDDDD): the designation is longer than 9 characters and "
            "is cut to them.\n",
         true, true, 1, 2, {"Ephemeris for Comet: Alpha (DDDDDDDDD).   Perihelion: 2026.03.15\n"}},
        {"name of 5000 characters",
         {{"COMET.DAT", kHeading + ALPHAWITH(2, n5000) + kBeta}}, run2,
         0, "COMET.DAT, record 1 (TST1): the name is longer than 35 characters and is cut to "
            "them.\n",
         true, true, 2, 4, {"Ephemeris for Comet: " + std::string(35, 'N') + " (TST1).",
                            "Comet: Beta (TST2)."}},
        {"number field holding abc",
         {{"COMET.DAT", kHeading + ALPHAWITH(4, "abc") + kBeta}}, run2,
         0, "COMET.DAT, record 1 (TST1): field e is not a number; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        {"q = 0",
         {{"COMET.DAT", kHeading + ALPHAWITH(5, "0") + kBeta}}, run2,
         0, "COMET.DAT, record 1 (TST1): q must be above 0; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        {"e = -1",
         {{"COMET.DAT", kHeading + ALPHAWITH(4, "-1") + kBeta}}, run2,
         0, "COMET.DAT, record 1 (TST1): e must not be negative; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        {"e = NaN",
         {{"COMET.DAT", kHeading + ALPHAWITH(4, "NaN") + kBeta}}, run2,
         0, "COMET.DAT, record 1 (TST1): a value that is not finite; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        {"q = 1e300: no finite position",
         {{"COMET.DAT", kHeading + ALPHAWITH(5, "1e300") + kBeta}}, run2,
         0, "COMET.DAT (TST1): the elements give no finite position on 2026.01.01; the comet's "
            "rows stop there.\n",
         true, true, 2, 2, {"Comet: Beta (TST2)."}, {"nan"}},
        {"heading of 10,000 characters",
         {{"COMET.DAT", std::string(10000, 'H') + "\n" + kAlpha}}, run2,
         0, "", true, true, 1, 2, {"Comet: Alpha (TST1)."}},
        {"NUL bytes in the heading",
         {{"COMET.DAT", std::string("Desig\0Name\0e\n", 13) + kAlpha}}, run2,
         0, "", true, true, 1, 2, {"Comet: Alpha (TST1)."}},
        {"COMET.DAT of only a heading",
         {{"COMET.DAT", kHeading}}, run2,
         0, "", true, true, 0, 0},
        {"empty COMET.DAT",
         {{"COMET.DAT", ""}}, run2,
         0, "", true, true, 0, 0},
        {"200 deep-sky objects",
         {{"COMET.DAT", kHeading + kAlpha}, {"MESSIER.DAT", messier200}}, "2026.0101 2 1 y 1\n",
         0, "MESSIER.DAT holds more than 150 objects; only the first 150 are used.\n",
         true, true, 1, 2, {"Encounters with Comet: Alpha (TST1).", "  M1("},
         {"X151", "X200", "F2("}},
        {"deep-sky record cut short",
         {{"COMET.DAT", kHeading + kAlpha},
          {"MESSIER.DAT", OBJECTAT("M1", first[0]) + "M2 5 34.5 22\n"}}, "2026.0101 2 1 y 1\n",
         0, "MESSIER.DAT, record 2 (M2): cut short by the end of the file; the object is not "
            "loaded.\n",
         true, true, 1, 2, {"  M1("}, {"M2("}},
        {"deep-sky minutes of 1e400",
         {{"COMET.DAT", kHeading + kAlpha},
          {"MESSIER.DAT", "M2 5 1e400 22 0 5.0\n" + OBJECTAT("M1", first[0])}},
         "2026.0101 2 1 y 1\n",
         0, "MESSIER.DAT, record 1 (M2): the R.A. minutes is not a finite number; the object is "
            "not loaded.\n",
         true, true, 1, 2, {"  M1("}, {"M2("}},
        {"EARTHTRM.DAT with 100 numbers",
         {{"COMET.DAT", kHeading + kAlpha}, {"EARTHTRM.DAT", HUNDREDNUMBERS()}}, run2,
         0, "EARTHTRM.DAT: only 100 of 621 numbers could be read; the built-in terms are used.\n",
         true, true, 1, 2},
        {"standard input closed after the date",
         {{"COMET.DAT", kHeading + kAlpha}}, "2026.0101\n",
         1, "\nStandard input ended before every question was answered; nothing was written.\n",
         false, false, 0, 0},
        {"ten typed for the number of positions",
         {{"COMET.DAT", kHeading + kAlpha}}, "2026.0101\nten\n2\n1\nn\n",
         0, "", true, true, 1, 2, {}, {}, 2},
        {"99999 positions, the rest of the line dropped",
         {{"COMET.DAT", kHeading + kAlpha}}, "2026.0101\n99999 5 5\n2\n1\nn\n",
         0, "", true, true, 1, 2, {}, {}, 2},
        {"step of 1e9 days",
         {{"COMET.DAT", kHeading + kAlpha + kBeta}}, "2026.0101 5 1e9 n\n",
         0, kDatesEnd, true, true, 2, 2},
        {"start near the last year",
         {{"COMET.DAT", kHeading + kAlpha}}, "32767.1201 5 10 n\n",
         0, kDatesEnd, true, true, 1, 4, {"\n32767.12.31  "}, {"32768."}},
        {"start near the first year, backwards",
         {{"COMET.DAT", kHeading + kAlpha}}, "-4712.0111 5 -5 n\n",
         0, kDatesEnd, true, true, 1, 3, {"\n-4712.01.01  "}, {"-4713."}},
        {"report that cannot be written",
         {{"COMET.DAT", kHeading + kAlpha}}, run2,
         1, "Cant write COMETOUT.TXT \n", false, true, 0, 0, {}, {}, 1, true},
        {"report that cannot be written, 32767 rows and encounters",
         {{"COMET.DAT", kHeading + kAlpha + kBeta}, {"MESSIER.DAT", messier200}},
         "2026.0101 32767 1 y 5\n",
         1, "MESSIER.DAT holds more than 150 objects; only the first 150 are used.\n"
            "Cant write COMETOUT.TXT \n",
         false, true, 0, 0, {}, {}, 1, true},
    };
    // clang-format on
    for (const Case &c : cases) {
        Scratch s(c.files);
        if (c.fullreport) {
            const std::string link = "ln -s /dev/full '" + s.dir() + "/COMETOUT.TXT'";
            ASSERT_EQ(std::system(link.c_str()), 0) << c.what;
        }
        const RunResult r = s.RUN(c.answers, 120);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(COUNT(r.out, kClosing), c.closing ? 1 : 0) << c.what;
        EXPECT_EQ(COUNT(r.out, kPositions), c.positionprompts) << c.what;
        EXPECT_EQ(r.reportexists, c.report) << c.what;
        if (c.fullreport) continue;  // what went to /dev/full cannot be read back
        EXPECT_EQ(COUNT(r.report, "Ephemeris for Comet: "), c.comets) << c.what;
        EXPECT_EQ(static_cast<int>(ROWS(r.report).size()), c.rows) << c.what << "\n" << r.report;
        for (const std::string &text : c.has)
            EXPECT_NE(r.report.find(text), std::string::npos) << c.what << ": " << text;
        for (const std::string &text : c.lacks)
            EXPECT_EQ(r.report.find(text), std::string::npos) << c.what << ": " << text;
    }
}

// A short EARTHTRM.DAT is reported once, and the built-in terms give the very report that the
// shipped file gives.
TEST(Hostile, ShortEarthTermsFallBackToTheBuiltInTerms) {
    struct Case {
        const char *what;
        std::string terms;
        const char *err;
    };
    const std::string hundred = HUNDREDNUMBERS();
    const Case cases[] = {
        {"100 numbers", hundred,
         "EARTHTRM.DAT: only 100 of 621 numbers could be read; the built-in terms are used.\n"},
        {"a word in place of a number", hundred + "abc\n",
         "EARTHTRM.DAT: value 101 of 621 is not a number; the built-in terms are used.\n"},
    };
    Scratch shipped({{"COMET.DAT", kHeading + kAlpha + kBeta}});
    const RunResult a = shipped.RUN("2026.0101 10 30 n\n");
    ASSERT_EQ(a.status, 0) << a.err;
    for (const Case &c : cases) {
        Scratch s({{"COMET.DAT", kHeading + kAlpha + kBeta}, {"EARTHTRM.DAT", c.terms}});
        const RunResult b = s.RUN("2026.0101 10 30 n\n");
        EXPECT_EQ(b.status, 0) << c.what;
        EXPECT_EQ(b.err, c.err) << c.what;
        EXPECT_EQ(b.report, a.report) << c.what;
        EXPECT_EQ(COUNT(b.out, kClosing), 1) << c.what;
    }
}

// A COMET.DAT that opens but cannot be read (here a folder) is said to be so; the run does not
// pass the missing comets off as a complete report.
TEST(Hostile, ElementFileThatCannotBeRead) {
    Scratch s(std::map<std::string, std::string>{{"MESSIER.DAT", ""}});
    ASSERT_EQ(std::system(("mkdir '" + s.dir() + "/COMET.DAT'").c_str()), 0);
    const RunResult r = s.RUN("2026.0101 2 1 y 5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cant read COMET.DAT. \nCant read COMET.DAT. \n");
    EXPECT_EQ(COUNT(r.out, kClosing), 0);
    EXPECT_EQ(COUNT(r.report, "Ephemeris for Comet: "), 0);
}

// A start date the report's calendar cannot write is asked for again.
TEST(Hostile, StartBeforeTheFirstYearAskedAgain) {
    Scratch s({{"COMET.DAT", kHeading + kAlpha}});
    const RunResult r = s.RUN("-5000.0101\n2026.0101 2 1 n\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(COUNT(r.out, "Enter starting date for ephemeris (YYYY.MMDD):"), 2);
    const std::vector<std::string> rows = ROWS(r.report);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 10), "2026.01.01");
}

}  // namespace
