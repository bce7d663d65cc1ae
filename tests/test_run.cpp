// The whole program as an observer uses it: the dialogue, the report and its layout, and the
// messages when a file is missing, each run in a scratch folder with piped answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "runharness.h"

using harness::COUNT;
using harness::kAlpha;
using harness::kBeta;
using harness::kClosing;
using harness::kHeading;
using harness::LINES;
using harness::OBJECTAT;
using harness::RunResult;
using harness::Scratch;

namespace {

// A comet skipped by the '/' rule.
const std::string kSkipped = "C/2026 Skipped 2026.0315 0.5 1.0 10 50 30 8 4\n";

// Spaces and tabs matter here: the console output must begin with exactly these bytes. The
// report's banner is laid out differently and is spelled out in its own test.
const std::string kBanner =
    "\n\n"
    "\t\t\t        Tavrolin\n"
    "\t\t\t         Vers09\n"
    "\t\t      a comet ephemeris generator\n";
// The prompts run together on one line because piped answers are not echoed, so no line ends
// appear between them.
const std::string kPrompts =
    "Enter starting date for ephemeris (YYYY.MMDD):"
    "Number of positions : "
    "Number of days between positions : "
    "List close encounters with Comet and Bright Deep Sky objects (y/n):";
// Kept apart from kPrompts because it appears only after a yes, and once more for each value
// refused.
const std::string kFovPrompt = "   Enter close encounter field of view in degrees (1-10): ";
// Printed under each comet's title, even when the comet has no rows, so counting this block counts
// the comets.
const std::string kColumnHeadings =
    "Date 0h UT     Epoch 2000       Distance(AU)        SA Uran        arcsec pos  \n"
    "YYYY/MM/DD    R.A.      DEC     Sun    Earth   Mag  2K chrt  Elong  min   angle\n"
    "-------------------------------------------------------------------------------\n";

// One ephemeris row; the motion columns stand on every row but a comet's first.
const std::regex kFirstRow(
    "\\d{4}\\.\\d\\d\\.\\d\\d  [ \\d]\\d:\\d\\d\\.\\d  ( [+-]\\d|[+-]\\d\\d)\xF8\\d\\d'"
    "   \\d\\.\\d{3}[ \\d]{3}\\d\\.\\d{3}[ \\d-]{3}\\d\\.\\d  [ \\d]\\d  [ \\d]{2}\\d  [ "
    "\\d]{2}\\d\xF8");
// The shared part is 65 bytes wide and the motion columns add 13 more. The degree sign is the
// single byte F8, so these widths are byte counts.
const std::regex kLaterRow(
    "\\d{4}\\.\\d\\d\\.\\d\\d  [ \\d]\\d:\\d\\d\\.\\d  ( [+-]\\d|[+-]\\d\\d)\xF8\\d\\d'"
    "   \\d\\.\\d{3}[ \\d]{3}\\d\\.\\d{3}[ \\d-]{3}\\d\\.\\d  [ \\d]\\d  [ \\d]{2}\\d  [ "
    "\\d]{2}\\d\xF8"
    " [ \\d]\\d\\.\\d{3}  [ \\d]{2}\\d\xF8");

// regex_match must cover the whole line, so titles, headings and encounter lines drop out. Rows
// keep their report order, and those of different comets are joined in one list; SECTIONOF
// separates them first where that matters.
std::vector<std::string> ROWS(const std::string &report) {
    std::vector<std::string> rows;
    for (const auto &line : LINES(report))
        if (std::regex_match(line, kFirstRow) || std::regex_match(line, kLaterRow))
            rows.push_back(line);
    return rows;
}

// Cuts out one comet's ephemeris, from its title up to the next title or the banner of the
// encounter section, or to the end of the report. A comet that is not listed gives an empty
// string, from which ROWS then finds no rows.
std::string SECTIONOF(const std::string &report, const std::string &name) {
    size_t at = report.find("Ephemeris for Comet: " + name);
    if (at == std::string::npos) return "";
    size_t end = report.find("Ephemeris for Comet: ", at + 1);
    size_t enc = report.find("   =====", at);
    // npos is the largest size_t, so the minimum picks whichever end mark exists and stays npos
    // only when neither does.
    end = std::min(end, enc);
    return report.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

// Checks the pattern itself, as a wrong pattern would make ROWS lose rows in the tests below. The
// literal is split after the F8 byte because the following 18 would otherwise be read as further
// hex digits of the escape.
TEST(Run, LayoutRegexMatchesTheDocumentedRow) {
    EXPECT_TRUE(
        std::regex_match("1997.04.01   0:31.3  +44\xF8"
                         "18'   0.914   1.355  -0.8   4   45   46\xF8  1.234   45\xF8",
                         kLaterRow));
}

TEST(Run, ConsoleTextByteForByte) {
    Scratch s({{"COMET.DAT", kHeading + kAlpha}});
    RunResult r = s.RUN("2026.0101\n3\n1\nn\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind(kBanner, 0), 0u) << r.out;
    // The prompts and the calculating line must follow each other without a gap, which also shows
    // that no field of view was asked for after the answer n.
    EXPECT_NE(r.out.find("\n\n" + kPrompts + "\n .....Calculating comet ephemerids..\n" + kClosing),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - kClosing.size()), kClosing);
}

TEST(Run, ReportBannerTitleHeadingsAndRows) {
    Scratch s({{"COMET.DAT", kHeading + kAlpha}});
    RunResult r = s.RUN("2026.0101 3 1 n\n");  // all four answers on one line
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.report.rfind("\n\t\t\t      Tavrolin\n\t\t\t       Vers09\n"
                             "\t\t      a comet ephemeris generator\n",
                             0),
              0u);
    // The title gives the record's name first and its designation in brackets, and the perihelion
    // 2026.0315 is spread out as 2026.03.15.
    const std::string title =
        "\n\n\nEphemeris for Comet: Alpha (TST1).   Perihelion: 2026.03.15\n\n";
    ASSERT_NE(r.report.find("\n\n\n" + title + kColumnHeadings), std::string::npos) << r.report;
    std::vector<std::string> rows = ROWS(r.report);
    // Stops the test here if the count is wrong, since the lines below index the rows directly.
    ASSERT_EQ(rows.size(), 3u) << r.report;
    EXPECT_TRUE(std::regex_match(rows[0], kFirstRow)) << rows[0];
    // The first row has no earlier position to measure motion from, so it ends after the
    // elongation at 65 bytes.
    EXPECT_EQ(rows[0].size(), 65u);
    EXPECT_TRUE(std::regex_match(rows[1], kLaterRow)) << rows[1];
    EXPECT_EQ(rows[0].substr(0, 10), "2026.01.01");
    EXPECT_EQ(rows[1].substr(0, 10), "2026.01.02");
    EXPECT_EQ(rows[2].substr(0, 10), "2026.01.03");
    // The report ends with the last row: no encounter section was asked for.
    EXPECT_EQ(r.report.substr(r.report.size() - rows[2].size() - 1), rows[2] + "\n");
}

TEST(Run, EncounterAnswers) {
    struct Case {
        const char *answer;
        bool encounters;
    };
    // A first letter y or Y means yes, whatever follows it; the other answers tried, x and ok
    // included, count as no.
    const Case cases[] = {{"y", true},  {"Y", true},   {"yes", true}, {"Yes", true},
                          {"n", false}, {"no", false}, {"x", false},  {"ok", false}};
    for (const Case &c : cases) {
        Scratch s({{"COMET.DAT", kHeading + kAlpha}, {"MESSIER.DAT", "M31 0 42.7 41 16 3.4\n"}});
        // The trailing 5 is the field of view. After a no it is left unread and must do no harm.
        RunResult r = s.RUN(std::string("2026.0101 2 1 ") + c.answer + " 5\n");
        ASSERT_EQ(r.status, 0) << c.answer << r.err;
        // One prompt exactly, because 5 is accepted at the first asking.
        EXPECT_EQ(COUNT(r.out, kFovPrompt), c.encounters ? 1 : 0) << c.answer;
        EXPECT_EQ(r.report.find("Calculating encounters") != std::string::npos, c.encounters)
            << c.answer;
    }
}

TEST(Run, FieldOfViewAskedUntilValid) {
    struct Case {
        const char *answers;
        int prompts;
        const char *shown;
    };
    // In the first case 0.5 and 11 are both refused and 1 is taken, which makes three prompts.
    // 10.5 is taken at once. The shown value is padded to four characters with one decimal, so 5
    // becomes a space and 5.0.
    const Case cases[] = {
        {"0.5 11 1\n", 3, " 1.0"}, {"5\n", 1, " 5.0"}, {"10.5\n", 1, "10.5"}, {"1\n", 1, " 1.0"}};
    for (const Case &c : cases) {
        Scratch s({{"COMET.DAT", kHeading + kAlpha}, {"MESSIER.DAT", ""}});
        RunResult r = s.RUN(std::string("2026.0101 2 1 y\n") + c.answers);
        ASSERT_EQ(r.status, 0) << c.answers << r.err;
        EXPECT_EQ(COUNT(r.out, kFovPrompt), c.prompts) << c.answers;
        const std::string line =
            std::string(" .....Calculating encounters with Messier & NGC Objects within ") +
            c.shown + "\xF8\n";
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
        // The same value must appear in the report's section banner as on the console.
        EXPECT_NE(r.report.find("\n\n\n   =================================================="
                                "==================\n      Calculating encounters with Messier "
                                "& NGC Objects within " +
                                std::string(c.shown) + "\xF8\n   ========"),
                  std::string::npos)
            << r.report;
    }
}

TEST(Run, RecordsOfTheElementFile) {
    struct Case {
        const char *what;
        std::string file;
        std::vector<std::string> comets;  // names in the report, in order
    };
    // A record is a run of ten fields separated by blanks or line ends, so it may spread over
    // several lines. In the cut-short case the last record has only nine, and it is dropped while
    // the run still ends with status 0. The heading is one line of whatever length.
    const Case cases[] = {
        {"skipped designations",
         kHeading + kSkipped + kAlpha + "/X Slash 2026.0315 0.5 1 1 1 1 1 1\n",
         {"Alpha"}},
        {"record over several lines",
         kHeading + "TST1 Alpha\n2026.0315 0.5\n1.0 10\n50 30 8\n4\n",
         {"Alpha"}},
        {"no final line end",
         kHeading + kAlpha + "TST2 Beta 2026.0601 0.9 1.2 120 200 300 6 3",
         {"Alpha", "Beta"}},
        {"last record cut short",
         kHeading + kAlpha + "TST2 Beta 2026.0601 0.9 1.2 120 200 300 6",
         {"Alpha"}},
        {"long heading", std::string(300, '#') + "\n" + kAlpha, {"Alpha"}},
    };
    for (const Case &c : cases) {
        Scratch s({{"COMET.DAT", c.file}});
        RunResult r = s.RUN("2026.0101 2 1 n\n");
        ASSERT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_EQ(COUNT(r.report, "Ephemeris for Comet: "), static_cast<int>(c.comets.size()))
            << c.what;
        size_t at = 0;
        for (const std::string &name : c.comets) {
            // Each search starts where the previous name was found, so the names must come in the
            // listed order. The space after the name keeps a longer name from matching.
            at = r.report.find("Ephemeris for Comet: " + name + " ", at);
            EXPECT_NE(at, std::string::npos) << c.what << ": " << name;
        }
        // Two positions were asked for, so each listed comet must have two rows and a skipped one
        // adds none.
        EXPECT_EQ(ROWS(r.report).size(), 2 * c.comets.size()) << c.what;
    }
}

TEST(Run, NumberOfPositionsAndSteps) {
    struct Case {
        const char *answers;
        std::vector<std::string> dates;  // of each comet's rows
    };
    // A count of zero or less gives no rows, a zero step repeats the date and a negative step goes
    // back in time: from 2026.01.01, -10 days leads to 2025.12.22 and then 2025.12.12. The last
    // case crosses the end of February in a common year.
    const Case cases[] = {
        {"2026.0101 0 1 n\n", {}},
        {"2026.0101 -5 1 n\n", {}},
        {"2026.0101 3 0 n\n", {"2026.01.01", "2026.01.01", "2026.01.01"}},
        {"2026.0101 3 -10 n\n", {"2026.01.01", "2025.12.22", "2025.12.12"}},
        {"2026.0228 2 1 n\n", {"2026.02.28", "2026.03.01"}},
    };
    for (const Case &c : cases) {
        Scratch s({{"COMET.DAT", kHeading + kAlpha + kBeta}});
        RunResult r = s.RUN(c.answers);
        ASSERT_EQ(r.status, 0) << c.answers << r.err;
        // Both comets get their title and headings, and each starts at the entered date.
        EXPECT_EQ(COUNT(r.report, kColumnHeadings), 2) << c.answers;
        // Looking at each comet's section separately shows that the second comet starts again from
        // the entered date instead of carrying on from the first one's last row.
        for (const char *name : {"Alpha", "Beta"}) {
            std::vector<std::string> rows = ROWS(SECTIONOF(r.report, name));
            ASSERT_EQ(rows.size(), c.dates.size()) << c.answers << name;
            for (size_t k = 0; k < rows.size(); ++k)
                EXPECT_EQ(rows[k].substr(0, 10), c.dates[k]) << c.answers << name;
        }
    }
}

TEST(Run, ZeroStepRepeatsThePosition) {
    Scratch s({{"COMET.DAT", kHeading + kAlpha}});
    RunResult r = s.RUN("2026.0101 3 0 n\n");
    std::vector<std::string> rows = ROWS(r.report);
    ASSERT_EQ(rows.size(), 3u);
    // With no motion the second row is the first row's 65 bytes followed by zero motion and a zero
    // angle.
    EXPECT_EQ(rows[1].substr(0, 65), rows[0]);
    EXPECT_EQ(rows[1].substr(65), "  0.000    0\xF8");
    EXPECT_EQ(rows[2], rows[1]);
}

TEST(Run, LargestNumberOfPositionsEnds) {
    Scratch s({{"COMET.DAT", kHeading + kAlpha}});
    // 32767 is the largest signed 16-bit value. The small step keeps the whole span to about 328
    // days.
    RunResult r = s.RUN("2026.0101 32767 0.01 n\n", 120);
    ASSERT_EQ(r.status, 0) << r.err;
    // Both kinds of row end in a degree sign, the first after the elongation and later ones after
    // the motion angle, so counting that ending counts the rows without running the patterns over
    // the whole report.
    EXPECT_EQ(COUNT(r.report, "\xF8\n"), 32767);
}

TEST(Run, MissingFiles) {
    // closing tells whether the console shows the closing text, rows whether the report holds any
    // ephemeris row.
    struct Case {
        const char *what;
        std::map<std::string, std::string> files;
        const char *answers;
        int status;
        const char *err;
        bool closing;
        bool rows;
    };
    // A missing element file, or a missing object file when encounters are wanted, ends the run
    // with status 1. Missing Earth terms only bring a message: the run goes on with the built-in
    // ones and ends with status 0.
    const Case cases[] = {
        {"no COMET.DAT",
         {},
         "2026.0101 2 1 n\n",
         1,
         "Cant open COMET.DAT. \nCOMET.DAT: No such file or directory (looked for in the current "
         "folder; TAVROLIN_DATA is not set).\n",
         false,
         false},
        {"no MESSIER.DAT with encounters",
         {{"COMET.DAT", kHeading + kAlpha}},
         "2026.0101 2 1 y 5\n",
         1,
         "Cant open MESSIER.DAT. \nMESSIER.DAT: No such file or directory (looked for in the "
         "current folder; TAVROLIN_DATA is not set).\n",
         false,
         false},
        {"no EARTHTRM.DAT",
         {{"COMET.DAT", kHeading + kAlpha}, {"EARTHTRM.DAT", ""}},
         "2026.0101 2 1 n\n",
         0,
         "Cant Open EarthTrm.DAT.\nEARTHTRM.DAT: No such file or directory (looked for in the "
         "current folder; TAVROLIN_DATA is not set); the built-in terms "
         "are used.\n",
         true,
         true},
    };
    for (const Case &c : cases) {
        Scratch s(c.files);
        RunResult r = s.RUN(c.answers);
        EXPECT_EQ(r.status, c.status) << c.what;
        // The whole error text is compared, so any extra message fails the case too.
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(r.out.find(kClosing) != std::string::npos, c.closing) << c.what;
        EXPECT_EQ(!ROWS(r.report).empty(), c.rows) << c.what;
        // A run that failed leaves no report where there was none.
        EXPECT_EQ(r.reportexists, c.status == 0) << c.what;
    }
}

// Holds the built-in Earth terms to the ones in the file: two comets with 20 positions 7 days
// apart must give identical reports. Changing one set of terms without the other can break this.
TEST(Run, MissingEarthTermsGiveTheSameReport) {
    Scratch with({{"COMET.DAT", kHeading + kAlpha + kBeta}});
    Scratch without({{"COMET.DAT", kHeading + kAlpha + kBeta}, {"EARTHTRM.DAT", ""}});
    RunResult a = with.RUN("2026.0101 20 7 n\n");
    RunResult b = without.RUN("2026.0101 20 7 n\n");
    EXPECT_EQ(a.report, b.report);
}

TEST(Run, ReportThatCannotBeOpened) {
    Scratch s({{"COMET.DAT", kHeading + kAlpha}});
    // A directory in the report's place makes opening it fail even for root, whom permission bits
    // would not stop.
    ASSERT_EQ(std::system(("mkdir '" + s.dir() + "/COMETOUT.TXT'").c_str()), 0);
    RunResult r = s.RUN("2026.0101 2 1 n\n");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "Cant open COMETOUT.TXT \nCOMETOUT.TXT: Is a directory.\n");
    EXPECT_EQ(r.out.find("ephemeris written"), std::string::npos);
    // Neither the calculating line nor the closing words may appear, so the run must stop before
    // it computes anything.
    EXPECT_EQ(r.out.find("Calculating comet"), std::string::npos);
}

TEST(Run, EncounterSection) {
    // Alpha passes near the objects placed on its track; Beta meets nothing.
    Scratch probe({{"COMET.DAT", kHeading + kAlpha}});
    // This first run, without encounters, only finds out where Alpha will be. The second run uses
    // the same date, count and step, so its rows fall on the same positions.
    RunResult p = probe.RUN("2026.0101 5 10 n\n");
    std::vector<std::string> rows = ROWS(p.report);
    ASSERT_EQ(rows.size(), 5u);
    // Objects at the comet's position on the third and fifth dates (R.A. and Dec as shown).
    const std::string messier = OBJECTAT("M1", rows[2]) + OBJECTAT("M2", rows[4]) +
                                OBJECTAT("M3", rows[4]) + OBJECTAT("M4", rows[4]) +
                                OBJECTAT("M5", rows[4]);
    Scratch s({{"COMET.DAT", kHeading + kAlpha + kBeta}, {"MESSIER.DAT", messier}});
    RunResult r = s.RUN("2026.0101 5 10 y 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Splits off the encounter section, so the searches below cannot match text in the ephemeris
    // part.
    const size_t banner = r.report.find("   =====");
    ASSERT_NE(banner, std::string::npos);
    const std::string section = r.report.substr(banner);
    // Only Alpha gets a heading; a comet that meets nothing is left out of the section altogether.
    EXPECT_EQ(COUNT(section, "Encounters with Comet: "), 1) << section;
    const std::string head =
        "\n\nEncounters with Comet: Alpha (TST1).   Perihelion: 2026.03.15\n"
        "Date 0h UT     Epoch 2000         SA Uran                   \n"
        "YYYY/MM/DD    R.A.      DEC   Mag 2K chrt  OBJECTS Within 1.0\xF8 of Comet.\n"
        "-------------------------------------------------------------------------------\n";
    const size_t at = section.find(head);
    ASSERT_NE(at, std::string::npos) << section;
    std::vector<std::string> lines = LINES(section.substr(at + head.size()));
    // Checked before lines[0] and lines[1] are used.
    ASSERT_GE(lines.size(), 2u);
    // Rows count from 0, so rows[2] is the third date, 2026.01.21, and rows[4] the fifth,
    // 2026.02.10.
    EXPECT_EQ(lines[0].substr(0, 10), rows[2].substr(0, 10));
    EXPECT_NE(lines[0].find("  M1("), std::string::npos) << lines[0];
    // Three objects at most, in table order: M5 is not tested.
    EXPECT_EQ(lines[1].substr(0, 10), rows[4].substr(0, 10));
    // The distances are 0.0 because the objects were placed at the position the row shows.
    EXPECT_NE(lines[1].find("  M2(0.0) M3(0.0) M4(0.0)"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("M5"), std::string::npos);
    // Dates on which no object is within the field get no line.
    EXPECT_EQ(lines.size(), 2u);
    // The row start repeats the ephemeris row's date, position and magnitude.
    EXPECT_EQ(lines[1].substr(0, 28), rows[4].substr(0, 28));
}

// A designation with '/' as its first or second character is skipped in both passes: a twin of
// Alpha on Alpha's track meets Alpha's objects only when its designation is not skipped.
TEST(Run, SlashDesignationsSkippedInBothPasses) {
    // As in EncounterSection, a run without encounters supplies the position at which M1 is
    // placed.
    Scratch probe({{"COMET.DAT", kHeading + kAlpha}});
    std::vector<std::string> rows = ROWS(probe.RUN("2026.0101 5 10 n\n").report);
    ASSERT_EQ(rows.size(), 5u);
    const std::string messier = OBJECTAT("M1", rows[2]);
    const std::string orbit = " Twin 2026.0315 0.5 1.0 10 50 30 8 4\n";  // Alpha's
    struct Case {
        const char *desig;
        bool shown;
    };
    // In C/TST and P/ the slash is the second character and the record is skipped; in TS/ and 1P/X
    // it is the third and the comet is shown.
    const Case cases[] = {
        {"C/TST", false}, {"/X", false},  {"//", false},   {"P/", false},
        {"TS/", true},    {"1P/X", true}, {"C-TST", true},
    };
    for (const Case &c : cases) {
        Scratch s({{"COMET.DAT", kHeading + kAlpha + c.desig + orbit}, {"MESSIER.DAT", messier}});
        RunResult r = s.RUN("2026.0101 5 10 y 1\n");
        ASSERT_EQ(r.status, 0) << c.desig << r.err;
        // The closing bracket and full stop pin down the entire designation, so a part of it
        // cannot match.
        const std::string twin = std::string("Twin (") + c.desig + ").";
        // This counts the ephemeris pass and the next line the encounter pass; a rule kept in only
        // one of them fails here.
        EXPECT_EQ(COUNT(r.report, "Ephemeris for Comet: " + twin), c.shown ? 1 : 0) << c.desig;
        EXPECT_EQ(COUNT(r.report, "Encounters with Comet: " + twin), c.shown ? 1 : 0) << c.desig;
        EXPECT_EQ(COUNT(r.report, "Encounters with Comet: Alpha (TST1)."), 1) << c.desig;
        // M1 is met once by Alpha and once more by the twin when it is shown.
        EXPECT_EQ(COUNT(r.report, "  M1("), c.shown ? 2 : 1) << c.desig;
    }
}

TEST(Run, EncounterSectionWithoutObjects) {
    Scratch s({{"COMET.DAT", kHeading + kAlpha}, {"MESSIER.DAT", ""}});
    RunResult r = s.RUN("2026.0101 5 1 y 5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tail =
        "   ====================================================================\n\n\n";
    // The section consists of its banner alone, so the report ends with the banner's lower border
    // and blank lines.
    EXPECT_EQ(r.report.substr(r.report.size() - tail.size()), tail);
    EXPECT_EQ(COUNT(r.report, "Encounters with Comet"), 0);
}

// Golden standard error of a run whose file messages and comet messages interleave: each comes
// where its record stands in the file (a refused record, a cut name, a comet whose rows stop,
// a record refused after it), the same on one thread and on several.
TEST(Run, MessagesComeInFileOrder) {
    const std::string file =
        "Desig Name PeriDate e q i Node Peri H n\n"
        "TST1 Alpha 2026.0315 0.5 1.0 10 50 30 8 4\n"
        "TST2 Bad 2026.0315 0.5 x 10 50 30 8 4\n"
        "TST3 Longnamethatgoesonandonandonandonforever 2026.0601 0.9 1.2 120 200 300 6 3\n"
        "TST4 Late 2026.0315 0.5 1e300 10 50 30 8 4\n"
        "TST5 Broken 2026.13 0.5 1.0 10 50 30 8 4\n"
        "TST6 Beta 2026.0601 0.9 1.2 120 200 300 6 3\n";
    const std::string golden =
        "COMET.DAT, line 3, record 2 (TST2): field q is not a number; the record is skipped.\n"
        "COMET.DAT, record 3 (TST3): the name is longer than 35 characters and is cut to them.\n"
        "COMET.DAT (TST4): the elements give no finite R.A., declination, distance from the "
        "Earth, distance from the Sun or magnitude on 2026.01.01; the comet's rows stop there.\n"
        "COMET.DAT, line 6, record 5 (TST5): the perihelion date 2026.13 is not a calendar date; "
        "the record is skipped.\n";
    // With several threads the comets may finish in any order, yet the messages must come out as
    // they do with one.
    for (const char *threads : {"1", "4"}) {
        setenv("TAVROLIN_THREADS", threads, 1);
        const harness::Scratch s({{"COMET.DAT", file}, {"MESSIER.DAT", ""}});
        const harness::RunResult r = s.RUN("2026.0101\n3\n1\nn\n");
        // Refused records and a comet whose rows stop do not make the run fail.
        EXPECT_EQ(r.status, 0) << threads;
        EXPECT_EQ(r.err, golden) << threads;
    }
    // The variable belongs to the whole test process, so it is cleared for the tests that run
    // afterwards.
    unsetenv("TAVROLIN_THREADS");
}
