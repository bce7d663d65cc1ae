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
const std::string kStartDate = "Enter starting date for ephemeris (YYYY.MMDD):";
// The heading line that cometels2dat writes.
const std::string kConverterHeading =
    "Desig Name Perihelion(YYYY.MMDD) e q(AU) i Node Peri(deg, J2000.0) H n\n";
const std::string kNotText =
    "COMET.DAT is not a text file (it holds NUL bytes); no comet is read from it.\n";
const std::string kNoComet = "COMET.DAT holds no comet that can be used.\n";
const std::string kCantWrite = "Cant write COMETOUT.TXT \n";
const std::string kNoSpace = "COMETOUT.TXT: No space left on device.\n";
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

// A text with its line ends written as CR, or as CRLF.
std::string CRONLY(std::string text) {
    for (char &c : text)
        if (c == '\n') c = '\r';
    return text;
}

std::string CRLF(const std::string &text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// A text as UTF-16 (little-endian, with its byte-order mark), as some editors save it.
std::string UTF16(const std::string &text) {
    std::string out = "\xFF\xFE";
    for (char c : text) out += std::string(1, c) + '\0';
    return out;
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
    int dateprompts = 1;                  // times the start date is asked for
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
         0, "COMET.DAT, line 2, record 1 (TST1): field e is not a number; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        {"q = 0",
         {{"COMET.DAT", kHeading + ALPHAWITH(5, "0") + kBeta}}, run2,
         0, "COMET.DAT, line 2, record 1 (TST1): q must be above 0; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        {"e = -1",
         {{"COMET.DAT", kHeading + ALPHAWITH(4, "-1") + kBeta}}, run2,
         0, "COMET.DAT, line 2, record 1 (TST1): e must not be negative; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        {"e = NaN",
         {{"COMET.DAT", kHeading + ALPHAWITH(4, "NaN") + kBeta}}, run2,
         0, "COMET.DAT, line 2, record 1 (TST1): a value that is not finite; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        {"q = 1e300: no finite position",
         {{"COMET.DAT", kHeading + ALPHAWITH(5, "1e300") + kBeta}}, run2,
         0, "COMET.DAT (TST1): the elements give no finite R.A., declination, distance from "
            "the Earth, distance from the Sun or magnitude on 2026.01.01; the comet's rows stop "
            "there.\n",
         true, true, 2, 2, {"Comet: Beta (TST2)."}, {"nan"}},
        {"heading of 10,000 characters",
         {{"COMET.DAT", std::string(10000, 'H') + "\n" + kAlpha}}, run2,
         0, "", true, true, 1, 2, {"Comet: Alpha (TST1)."}},
        {"NUL bytes in the heading",
         {{"COMET.DAT", std::string("Desig\0Name\0e\n", 13) + kAlpha}}, run2,
         1, kNotText, false, false, 0, 0},
        {"COMET.DAT of only a heading",
         {{"COMET.DAT", kHeading}}, run2,
         1, kNoComet, false, false, 0, 0},
        {"empty COMET.DAT",
         {{"COMET.DAT", ""}}, run2,
         1, kNoComet, false, false, 0, 0},
        {"200 deep-sky objects",
         {{"COMET.DAT", kHeading + kAlpha}, {"MESSIER.DAT", messier200}}, "2026.0101 2 1 y 1\n",
         0, "MESSIER.DAT holds more than 150 objects; only the first 150 are used.\n",
         true, true, 1, 2, {"Encounters with Comet: Alpha (TST1).", "  M1("},
         {"X151", "X200", "F2("}},
        {"deep-sky record cut short",
         {{"COMET.DAT", kHeading + kAlpha},
          {"MESSIER.DAT", OBJECTAT("M1", first[0]) + "M2 5 34.5 22\n"}}, "2026.0101 2 1 y 1\n",
         0, "MESSIER.DAT, line 2, record 2 (M2): cut short by the end of the file; the object is not "
            "loaded.\n",
         true, true, 1, 2, {"  M1("}, {"M2("}},
        {"deep-sky minutes of 1e400",
         {{"COMET.DAT", kHeading + kAlpha},
          {"MESSIER.DAT", "M2 5 1e400 22 0 5.0\n" + OBJECTAT("M1", first[0])}},
         "2026.0101 2 1 y 1\n",
         0, "MESSIER.DAT, line 1, record 1 (M2): the R.A. minutes is not a finite number; the object is "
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
         1, kCantWrite + kNoSpace, false, true, 0, 0, {}, {}, 1, true},
        {"report that cannot be written, 32767 rows and encounters",
         {{"COMET.DAT", kHeading + kAlpha + kBeta}, {"MESSIER.DAT", messier200}},
         "2026.0101 32767 1 y 5\n",
         1, "MESSIER.DAT holds more than 150 objects; only the first 150 are used.\n"
            + kCantWrite + kNoSpace,
         false, true, 0, 0, {}, {}, 1, true},
        // One bad record costs only itself.
        {"a missing field, then two good records",
         {{"COMET.DAT", kHeading + "TST0 Zero 2026.0315 0.5 1.0 10 50 30 8\n" + kAlpha + kBeta}},
         run2,
         0, "COMET.DAT, line 2, record 1 (TST0): field n is not a number; the record is "
            "skipped.\n",
         true, true, 2, 4, {"Comet: Alpha (TST1).", "Comet: Beta (TST2)."}, {"Zero"}},
        {"a name written with a blank",
         {{"COMET.DAT", kHeading + "TST0 Comet Zero 2026.0315 0.5 1.0 10 50 30 8 4\n" + kAlpha}},
         run2,
         0, "COMET.DAT, line 2, record 1 (TST0): field perihelion date is not a number; the "
            "record is skipped.\n",
         true, true, 1, 2, {"Comet: Alpha (TST1)."}},
        {"a comment line",
         {{"COMET.DAT", kHeading + "# elements of 2026 March\n" + kAlpha + "  #TST9 x\n" + kBeta}},
         run2, 0, "", true, true, 2, 4},
        {"cat of two converter outputs",
         {{"COMET.DAT", kConverterHeading + kAlpha + kConverterHeading + kBeta}}, run2,
         0, "COMET.DAT, line 3, record 2 (Desig): field perihelion date is not a number; the "
            "record is skipped.\n",
         true, true, 2, 4, {"Comet: Alpha (TST1).", "Comet: Beta (TST2)."}},
        {"CR-only line ends",
         {{"COMET.DAT", CRONLY(kHeading + kAlpha + kBeta)}}, run2,
         0, "", true, true, 2, 4, {"Comet: Alpha (TST1).", "Comet: Beta (TST2)."}},
        {"CRLF line ends",
         {{"COMET.DAT", CRLF(kHeading + kAlpha + kBeta)},
          {"MESSIER.DAT", CRLF(OBJECTAT("M1", first[0]))}}, "2026.0101 2 1 y 1\n",
         0, "", true, true, 2, 4, {"Comet: Beta (TST2).", "  M1("}},
        {"byte-order mark",
         {{"COMET.DAT", "\xEF\xBB\xBF" + kAlpha + kBeta},
          {"MESSIER.DAT", "\xEF\xBB\xBF" + OBJECTAT("M1", first[0])}}, "2026.0101 2 1 y 1\n",
         0, "COMET.DAT, line 1: the first line is a complete record, not a heading; it is read "
            "as record 1.\n",
         true, true, 2, 4, {"Comet: Alpha (TST1).", "  M1("}},
        {"UTF-16 COMET.DAT",
         {{"COMET.DAT", UTF16(kHeading + kAlpha)}}, run2,
         1, kNotText, false, false, 0, 0},
        {"every record bad",
         {{"COMET.DAT", kHeading + ALPHAWITH(4, "abc")}}, run2,
         1, "COMET.DAT, line 2, record 1 (TST1): field e is not a number; the record is "
            "skipped.\n" + kNoComet,
         false, false, 0, 0},
        {"only skipped designations",
         {{"COMET.DAT", kHeading + ALPHAWITH(1, "C/2026")}}, run2,
         1, kNoComet, false, false, 0, 0},
        {"perihelion date that is no calendar date",
         {{"COMET.DAT", kHeading + ALPHAWITH(3, "2026.0230") + kBeta}}, run2,
         0, "COMET.DAT, line 2, record 1 (TST1): the perihelion date 2026.0230 is not a "
            "calendar date; the record is skipped.\n",
         true, true, 1, 2, {"Comet: Beta (TST2)."}, {"Alpha"}},
        // The catalogue.
        {"no MESSIER.DAT with encounters",
         {{"COMET.DAT", kHeading + kAlpha}}, "2026.0101 2 1 y 1\n",
         1, "Cant open MESSIER.DAT. \nMESSIER.DAT: No such file or directory (looked for in the current folder; TAVROLIN_DATA is not set).\n",
         false, false, 0, 0},
        {"MESSIER.DAT with NUL bytes",
         {{"COMET.DAT", kHeading + kAlpha}, {"MESSIER.DAT", std::string("M1 5 34.5 22 1\0", 15)}},
         "2026.0101 2 1 y 1\n",
         1, "MESSIER.DAT is not a text file (it holds NUL bytes); no object is read from it.\n",
         false, false, 0, 0},
        {"deep-sky name written with a blank, then good objects",
         {{"COMET.DAT", kHeading + kAlpha},
          {"MESSIER.DAT", "M 31 0 42.7 41 16 3.4\n" + OBJECTAT("M1", first[0]) +
                          OBJECTAT("M2", first[0])}}, "2026.0101 2 1 y 1\n",
         0, "MESSIER.DAT, line 1, record 1 (M): the R.A. hours 31 is not 0 to 23; the object is "
            "not loaded.\n",
         true, true, 1, 2, {"  M1(", " M2("}},
        {"deep-sky ranges and a repeated name",
         {{"COMET.DAT", kHeading + kAlpha},
          {"MESSIER.DAT", "A1 24 0 10 0 1\nA2 1 60 10 0 1\nA3 1 0 91 0 1\nA4 1 0 -90 -1 1\n" +
                          OBJECTAT("M1", first[0]) + OBJECTAT("M1", first[0])}},
         "2026.0101 2 1 y 1\n",
         0, "MESSIER.DAT, line 1, record 1 (A1): the R.A. hours 24 is not 0 to 23; the object "
            "is not loaded.\n"
            "MESSIER.DAT, line 2, record 2 (A2): the R.A. minutes 60 is not 0 or more and below "
            "60; the object is not loaded.\n"
            "MESSIER.DAT, line 3, record 3 (A3): the Dec degrees 91 is not -90 to 90; the "
            "object is not loaded.\n"
            "MESSIER.DAT, line 4, record 4 (A4): the Dec minutes -1 puts the declination beyond "
            "90 degrees; the object is not loaded.\n"
            "MESSIER.DAT, line 6, record 6 (M1): the name is that of record 5; the repeat is not "
            "loaded.\n",
         true, true, 1, 2, {"  M1("}, {"M1(1.0) M1("}},
        // Both passes agree: a magnitude that is not finite ends the comet in both sections.
        {"magnitude that is not finite, with encounters",
         {{"COMET.DAT", kHeading + ALPHAWITH(10, "1e308") + kBeta},
          {"MESSIER.DAT", OBJECTAT("M1", first[0])}}, "2026.0101 2 1 y 1\n",
         0, "COMET.DAT (TST1): the elements give no finite magnitude on 2026.01.01; the comet's "
            "rows stop there.\n",
         true, true, 2, 2, {"Comet: Beta (TST2)."},
         {"Encounters with Comet: Alpha", "inf"}},
        // Impossible start dates are asked for again, without a word.
        {"start dates that are no calendar dates",
         {{"COMET.DAT", kHeading + kAlpha}},
         "2026.0001\n2026.1301\n2026.0230\n2026.0229\n2026.0100\n2026\n2026.3\n1582.1005\n"
         "1582.1014\n2026.010112\n2026.0101 2 1 n\n",
         0, "", true, true, 1, 2, {"\n2026.01.01  ", "\n2026.01.02  "}, {}, 1, false, 11},
        {"start on the last Julian day",
         {{"COMET.DAT", kHeading + kAlpha}}, "1582.1004 3 1 n\n",
         0, "", true, true, 1, 3, {"\n1582.10.04  ", "\n1582.10.15  ", "\n1582.10.16  "},
         {"1582.09."}},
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
        EXPECT_EQ(COUNT(r.out, kStartDate), c.dateprompts) << c.what;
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
    EXPECT_EQ(r.err, "Cant read COMET.DAT. \nCOMET.DAT: Is a directory.\n");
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

namespace {

// Runs a shell command in the scratch folder, with the program as $T; the command writes the
// program's status to status.txt, its output to stdout.txt and its errors to stderr.txt.
RunResult SHELLRUN(const Scratch &s, const std::string &answers, const std::string &cmd) {
    harness::WRITEFILE(s.dir() + "/answers.txt", answers);
    const std::string full =
        "cd '" + s.dir() + "' && T='timeout 60 " + TAVROLIN_EXE + "' && { " + cmd + " ; }";
    EXPECT_EQ(std::system(full.c_str()), 0) << cmd;
    RunResult r;
    r.status = std::atoi(harness::READFILE(s.dir() + "/status.txt").c_str());
    r.out = harness::READFILE(s.dir() + "/stdout.txt");
    r.err = harness::READFILE(s.dir() + "/stderr.txt");
    r.report = harness::READFILE(s.dir() + "/COMETOUT.TXT");
    return r;
}

// The files of a folder but the ones the harness itself writes.
std::string FOLDER(const Scratch &s) {
    const std::string list = s.dir() + "/list.txt";
    (void)std::system(("cd '" + s.dir() +
                       "' && ls -A | grep -v -e '^answers.txt$' -e "
                       "'^std...\\.txt$' -e '^status.txt$' -e '^list.txt$' > list.txt")
                          .c_str());
    return harness::READFILE(list);
}

const std::string kTwo = "2026.0101 3 1 y 1\n";

}  // namespace

// A COMET.DAT that is a FIFO is read once: both sections hold every comet, and the run ends.
TEST(Hostile, ElementFileThatIsAPipe) {
    Scratch plain({{"COMET.DAT", kHeading + kAlpha + kBeta}});
    const RunResult ref = plain.RUN("2026.0101 1 1 n\n");
    const std::string messier =
        OBJECTAT("M1", ROWS(ref.report)[0]) + OBJECTAT("M2", ROWS(ref.report)[1]);
    Scratch file({{"COMET.DAT", kHeading + kAlpha + kBeta}, {"MESSIER.DAT", messier}});
    const RunResult a = file.RUN(kTwo);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(COUNT(a.report, "Encounters with Comet: "), 2) << a.report;

    Scratch fifo({{"MESSIER.DAT", messier}, {"elements.txt", kHeading + kAlpha + kBeta}});
    const RunResult b =
        SHELLRUN(fifo, kTwo,
                 "mkfifo COMET.DAT && (cat elements.txt > COMET.DAT &) && $T <answers.txt "
                 ">stdout.txt 2>stderr.txt; echo $? > status.txt");
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.err, "");
    EXPECT_EQ(COUNT(b.out, kClosing), 1);
    EXPECT_EQ(b.report, a.report);
}

// A failed run leaves the previous report as it was and no temporary file; a complete run
// replaces it, keeping its permissions, and a link to a report replaces the report it links to.
TEST(Hostile, OldReportSurvivesAFailedRun) {
    const std::string old = "the report of yesterday\n";
    struct Case {
        const char *what;
        std::map<std::string, std::string> files;
        std::string answers;
        const char *err;
    };
    const Case cases[] = {
        {"no COMET.DAT",
         {{"COMETOUT.TXT", old}},
         "2026.0101 2 1 n\n",
         "Cant open COMET.DAT. \nCOMET.DAT: No such file or directory (looked for in the current "
         "folder; TAVROLIN_DATA is not set).\n"},
        {"no usable comet",
         {{"COMETOUT.TXT", old}, {"COMET.DAT", kHeading}},
         "2026.0101 2 1 n\n",
         "COMET.DAT holds no comet that can be used.\n"},
        {"no MESSIER.DAT",
         {{"COMETOUT.TXT", old}, {"COMET.DAT", kHeading + kAlpha}},
         "2026.0101 2 1 y 5\n",
         "Cant open MESSIER.DAT. \nMESSIER.DAT: No such file or directory (looked for in the "
         "current folder; TAVROLIN_DATA is not set).\n"},
        {"standard input ends",
         {{"COMETOUT.TXT", old}, {"COMET.DAT", kHeading + kAlpha}},
         "2026.0101 2\n",
         "\nStandard input ended before every question was answered; nothing was written.\n"},
    };
    for (const Case &c : cases) {
        Scratch s(c.files);
        const RunResult r = s.RUN(c.answers);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(r.report, old) << c.what;
        const std::string files = c.files.count("COMET.DAT") ? "COMET.DAT\n" : "";
        EXPECT_EQ(FOLDER(s), files + "COMETOUT.TXT\nEARTHTRM.DAT\n") << c.what;
    }

    // A complete run: the report replaced, its mode kept; through a link, the linked file.
    Scratch s({{"COMET.DAT", kHeading + kAlpha}, {"old.txt", old}});
    const RunResult r =
        SHELLRUN(s, "2026.0101 2 1 n\n",
                 "chmod 640 old.txt && ln -s old.txt COMETOUT.TXT && $T <answers.txt >stdout.txt "
                 "2>stderr.txt; echo $? > status.txt; stat -c %a old.txt > mode.txt; "
                 "test -L COMETOUT.TXT && echo link >> mode.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(COUNT(r.report, "Ephemeris for Comet: Alpha"), 1);
    EXPECT_EQ(harness::READFILE(s.dir() + "/mode.txt"), "640\nlink\n");
    EXPECT_EQ(FOLDER(s), "COMET.DAT\nCOMETOUT.TXT\nEARTHTRM.DAT\nmode.txt\nold.txt\n");
}

// Console faults: a console pipe closed early, standard output or error closed at the start.
// The report is the one of an ordinary run, the status 0.
TEST(Hostile, ConsoleFaultsDoNotTouchTheReport) {
    const std::map<std::string, std::string> files = {
        {"COMET.DAT", kHeading + kAlpha + "TST3 Bad 2026.0315 abc 1 1 1 1 1 1\n" + kBeta},
        {"MESSIER.DAT", "M1 5 34.5 22 1 8.4\n"}};
    const std::string answers = "2026.0101 30 1 y 5\n";
    const std::string bad =
        "COMET.DAT, line 3, record 2 (TST3): field e is not a number; the record is skipped.\n";
    Scratch plain(files);
    const RunResult ref = plain.RUN(answers);
    ASSERT_EQ(ref.status, 0);
    ASSERT_EQ(ref.err, bad);
    struct Case {
        const char *what;
        std::string cmd;
        std::string err;
        std::string out;  // empty: not checked
    };
    const Case cases[] = {
        // The answers come late, so the reader of the console has gone when the prompts
        // after the first are written.
        {"| head -c 10",
         "(sleep 1; cat answers.txt) | { $T 2>stderr.txt; echo $? > status.txt; } | head -c 10 "
         "> stdout.txt",
         bad, "\n\n\t\t\t     "},
        {"standard output closed",
         "$T <answers.txt >&- 2>stderr.txt; echo $? > status.txt; "
         ": > stdout.txt",
         bad, ""},
        {"standard error closed",
         "$T <answers.txt >stdout.txt 2>&-; echo $? > status.txt; "
         ": > stderr.txt",
         "", ""},
        {"both closed",
         "$T <answers.txt >&- 2>&-; echo $? > status.txt; : > stdout.txt; "
         ": > stderr.txt",
         "", ""},
    };
    for (const Case &c : cases) {
        Scratch s(files);
        const RunResult r = SHELLRUN(s, answers, c.cmd);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out) << c.what;
        }
        EXPECT_EQ(r.report, ref.report) << c.what;
    }
}

// A COMET.DAT that is a device of NUL bytes ends at once, as a file that is no text.
TEST(Hostile, ElementFileThatIsDevZero) {
    Scratch s(std::map<std::string, std::string>{});
    const RunResult r = SHELLRUN(s, "2026.0101 2 1 n\n",
                                 "ln -s /dev/zero COMET.DAT && $T <answers.txt >stdout.txt "
                                 "2>stderr.txt; echo $? > status.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kNotText);
    EXPECT_EQ(COUNT(r.out, kClosing), 0);
    EXPECT_EQ(FOLDER(s), "COMET.DAT\nEARTHTRM.DAT\n");
}
