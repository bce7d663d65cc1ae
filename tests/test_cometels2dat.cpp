// cometels2dat, the converter from the Minor Planet Center's one-line comet elements to
// COMET.DAT: the records it writes, field by field against the MPC lines of the fixture
// (tests/fixtures/cometels/CometEls.txt, real elements from kstars-data); the options; the
// messages and the exit status for bad lines and bad options; and a run of tavrolin on its
// output against the same comets typed by hand.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "MPCLINE.h"

namespace {

const std::string CONVERTER = std::string(TAVROLIN_BIN_DIR) + "/cometels2dat";
const std::string FIXTURES = std::string(TAVROLIN_TEST_DIR) + "/fixtures/cometels";
const std::string FIXTURE = FIXTURES + "/CometEls.txt";

std::string READFILE(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WRITEFILE(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> SPLITLINES(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> WORDS(const std::string &line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

// A scratch folder, removed at the end of the test.
struct Scratch {
    std::string dir;
    Scratch() {
        char tmpl[] = "/tmp/cometels2dat-test-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Scratch() { (void)std::system(("rm -rf '" + dir + "'").c_str()); }
};

struct Result {
    int status = -1;
    std::string out, err;
};

// Runs a shell command in folder dir with the given standard input.
Result RUN(const std::string &dir, const std::string &command, const std::string &input) {
    WRITEFILE(dir + "/stdin.txt", input);
    std::string cmd = "cd '" + dir + "' && " + command + " < stdin.txt > stdout.txt 2> stderr.txt";
    int raw = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = READFILE(dir + "/stdout.txt");
    r.err = READFILE(dir + "/stderr.txt");
    return r;
}

Result CONVERT(const std::string &args, const std::string &input = "") {
    Scratch s;
    return RUN(s.dir, "'" + CONVERTER + "' " + args, input);
}

// The designations of the records of a converter output, in order.
std::vector<std::string> DESIGS(const std::string &out) {
    std::vector<std::string> d;
    std::vector<std::string> lines = SPLITLINES(out);
    for (size_t k = 1; k < lines.size(); ++k) d.push_back(WORDS(lines[k]).at(0));
    return d;
}

// Line n (1-based) of the fixture.
std::string FIXTURELINE(size_t n) {
    return SPLITLINES(READFILE(FIXTURE)).at(n - 1);
}

// The expected records, typed from the MPC lines of the fixture: designation, name,
// perihelion date, e, q, i, node, argument of perihelion, H, n (the MPC's G).
struct RecordCase {
    const char *fields[10];
};
const RecordCase kRecords[] = {
    // numbered periodic comets
    {{"1P", "Halley", "1986.02226950", "0.966503", "0.598630", "162.1946", "59.2191", "112.1408",
      "4.0", "6.0"}},
    {{"2P", "Encke", "2023.10219963", "0.847971", "0.337456", "11.4366", "334.2307", "187.0986",
      "11.5", "6.0"}},
    // the parent and two fragments, one- and two-letter
    {{"73P", "Schwassmann-Wachmann", "2022.08257898", "0.685329", "0.972962", "11.2278", "69.6101",
      "199.4891", "11.5", "6.0"}},
    {{"73P-T", "Schwassmann-Wachmann", "2022.08272046", "0.685526", "0.972815", "11.2298",
      "69.6129", "199.4692", "11.5", "6.0"}},
    {{"73P-BU", "Schwassmann-Wachmann", "2022.08248786", "0.666060", "0.960384", "11.0695",
      "70.6770", "199.8749", "19.0", "4.0"}},
    // non-periodic with a name; H negative
    {{"C1995O1", "Hale-Bopp", "1997.03296466", "0.994972", "0.890662", "89.2742", "282.7613",
      "130.4139", "-2.0", "4.0"}},
    // C/2014 UN271 is 10 characters without '/' and blank: the century goes; e > 1
    {{"C14UN271", "Bernardinelli-Bernstein", "2031.01235128", "1.000293", "10.942819", "95.4304",
      "189.8984", "326.2781", "2.5", "3.2"}},
    // e = 1 exactly, and the epoch columns blank
    {{"C2018F3", "Johnson", "2017.08152313", "1.000000", "2.483172", "105.5348", "173.0311",
      "293.0113", "13.0", "4.0"}},
    // a name with a blank
    {{"P2004V3", "Siding_Spring", "2023.11229633", "0.445995", "3.950715", "50.4438", "356.1301",
      "322.4723", "11.5", "4.0"}},
    // no name: the designation again; 9 characters exactly
    {{"P2013EW90", "P2013EW90", "2021.02143781", "0.194649", "3.312659", "31.7920", "160.2936",
      "346.1111", "14.3", "4.0"}},
    // day below 10 (" 3.5417" in columns 23-29), a fragment of a provisional designation
    {{"C2018F4-A", "C2018F4-A", "2019.12035417", "1.000094", "3.442556", "78.0847", "26.5158",
      "263.2235", "11.0", "6.0"}},
    // H and G blank: H = 10, n = 4
    {{"P1996R2", "Lagerkvist", "2019.02127782", "0.314552", "2.587322", "2.6009", "40.0092",
      "333.3845", "10.0", "4.0"}},
};
const char *const kFieldNames[10] = {"designation", "name", "perihelion", "e", "q",
                                     "i",           "node", "peri",       "H", "n"};

TEST(Cometels2dat, FixtureRecordsFieldByField) {
    Result r = CONVERT("'" + FIXTURE + "'");
    std::vector<std::string> lines = SPLITLINES(r.out);
    ASSERT_EQ(lines.size(), 1 + std::size(kRecords)) << r.out;
    for (size_t k = 0; k < std::size(kRecords); ++k) {
        std::vector<std::string> w = WORDS(lines[k + 1]);
        ASSERT_EQ(w.size(), 10u) << kRecords[k].fields[0] << ": " << lines[k + 1];
        for (int f = 0; f < 10; ++f)
            EXPECT_EQ(w[f], kRecords[k].fields[f])
                << kRecords[k].fields[0] << ", field " << kFieldNames[f];
    }
}

// What the run needs of every record: a heading of at most 79 characters (the run reads no
// more of it, and the rest would become the first record), ten words, a designation of at
// most 9 characters with no '/' in its first two places, a name of at most 35.
TEST(Cometels2dat, OutputIsReadableByTheRun) {
    Result r = CONVERT("'" + FIXTURE + "'");
    std::vector<std::string> lines = SPLITLINES(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines[0].size(), 79u) << lines[0];
    for (size_t k = 1; k < lines.size(); ++k) {
        std::vector<std::string> w = WORDS(lines[k]);
        ASSERT_EQ(w.size(), 10u) << lines[k];
        EXPECT_LE(w[0].size(), 9u) << lines[k];
        EXPECT_NE(w[0][0], '/') << lines[k];
        EXPECT_NE(w[0].size() > 1 ? w[0][1] : 'x', '/') << lines[k];
        EXPECT_LE(w[1].size(), 35u) << lines[k];
    }
}

// Every kind of bad line of the fixture, and the note for the blank H and G, with the line
// number; the exit status says that lines were skipped.
TEST(Cometels2dat, BadLinesAreReportedAndSkipped) {
    Result r = CONVERT("'" + FIXTURE + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string where = FIXTURE + ":";
    const struct {
        const char *message;
    } kMessages[] = {
        {"12: P1996R2: H and G blank, H = 10 and n = 4 used"},
        {"13: skipped: line too short (59 characters; the elements end in column 79)"},
        {"14: skipped: e (columns 42-49) is not a number: \"0.6x2514\""},
        {"15: skipped: q = 0.000000 AU; the perihelion distance must be positive"},
        {"16: skipped: e = -0.598201 is negative"},
        // C/2018 F3 has no epoch: named once the others' shared epoch is known.
        {"8: C2018F3 has no epoch (an orbit fitted without perturbations); its elements are "
         "written as they are"},
        {"cometels2dat: 12 comets written, 4 lines skipped, 0 left out by the options"},
    };
    std::vector<std::string> err = SPLITLINES(r.err);
    ASSERT_EQ(err.size(), std::size(kMessages)) << r.err;
    for (size_t k = 0; k + 1 < std::size(kMessages); ++k)
        EXPECT_EQ(err[k], where + kMessages[k].message);
    EXPECT_EQ(err.back(), kMessages[std::size(kMessages) - 1].message);
    // The heading names the epoch of the others.
    EXPECT_EQ(SPLITLINES(r.out)[0].substr(SPLITLINES(r.out)[0].size() - 15), "epoch 2022.0824");
}

// Lines made from the good Encke line of the fixture (line 2) by one change each, read
// from standard input.
TEST(Cometels2dat, LinesFromStandardInput) {
    const std::string encke = FIXTURELINE(2);
    auto with = [&](size_t col, const std::string &text) {
        std::string s = encke;
        return s.replace(col - 1, text.size(), text);
    };
    const struct {
        const char *what;
        std::string input;
        int status;
        const char *record;  // the record written, or nullptr
        const char *err;     // the first message on standard error, or nullptr
    } kCases[] = {
        {"CRLF line end", encke + "\r\n", 0,
         "2P Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6.0", nullptr},
        {"blank lines are not records", "\n   \n" + encke + "\n\n", 0,
         "2P Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6.0", nullptr},
        {"no line end at the end", encke, 0,
         "2P Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6.0", nullptr},
        {"G blank only", with(97, "    "), 0,
         "2P Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 4.0",
         "<stdin>:1: 2P: G blank, n = 4 used"},
        {"H blank only", with(92, "    "), 0,
         "2P Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 10.0 6.0",
         "<stdin>:1: 2P: H blank, H = 10 used"},
        {"line ends inside H", encke.substr(0, 93), 1, nullptr,
         "<stdin>:1: skipped: line too short: it ends inside H (columns 92-95)"},
        {"H not a number", with(92, "11.x"), 1, nullptr,
         "<stdin>:1: skipped: H (columns 92-95) is not a number: \"11.x\""},
        {"q negative", with(31, "-0.337456"), 1, nullptr,
         "<stdin>:1: skipped: q = -0.337456 AU; the perihelion distance must be positive"},
        {"month 13", with(20, "13"), 1, nullptr,
         "<stdin>:1: skipped: perihelion month (columns 20-21) is not a month: \"13\""},
        {"day 31 of November", with(20, "11 31.9963"), 1, nullptr,
         "<stdin>:1: skipped: perihelion day (columns 23-29) is not a day of the month: "
         "\"31.9963\""},
        // The designation comes from columns 1-12, so a line cut in its name field keeps it.
        {"line cut before its name field", encke.substr(0, 100), 0,
         "2P 2P 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6.0", nullptr},
        {"line cut inside its designation", encke.substr(0, 103), 0,
         "2P 2P 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6.0", nullptr},
        {"designation field of another comet", with(103, "3P/Biela"), 1, nullptr,
         "<stdin>:1: skipped: the designation of columns 103-158 (3P) is not that of columns "
         "1-12 (2P)"},
        // Encke's perihelion year stands in columns 15-18: shifted right its last digit is
        // in column 19, shifted left its first is in column 14, both of them blank columns.
        {"line shifted right by one column", " " + encke, 1, nullptr,
         "<stdin>:1: skipped: column 19 is not blank: the fields are not in their columns"},
        {"line shifted left by one column", encke.substr(1), 1, nullptr,
         "<stdin>:1: skipped: column 14 is not blank: the fields are not in their columns"},
        {"columns 1-12 no designation", with(1, "0002Q"), 1, nullptr,
         "<stdin>:1: skipped: columns 1-12 are no packed designation: \"0002Q       \""},
        {"inclination above 180", with(72, "180.0001"), 1, nullptr,
         "<stdin>:1: skipped: i = 180.0001 degrees; the inclination must be 0 to 180"},
        {"inclination 180 exactly", with(72, "180.0000"), 0,
         "2P Encke 2023.10219963 0.847971 0.337456 180.0000 334.2307 187.0986 11.5 6.0", nullptr},
        {"node of 360", with(62, "360.0000"), 1, nullptr,
         "<stdin>:1: skipped: the node = 360.0000 degrees; it must be at least 0 and below 360"},
        {"negative argument of perihelion", with(52, "-10.0000"), 1, nullptr,
         "<stdin>:1: skipped: the argument of perihelion = -10.0000 degrees; it must be at "
         "least 0 and below 360"},
        {"epoch that is no date", with(82, "20221324"), 1, nullptr,
         "<stdin>:1: skipped: the epoch (columns 82-89) is not a date YYYYMMDD: \"20221324\""},
        {"line of 1001 characters", encke + std::string(1001 - encke.size(), 'x'), 1, nullptr,
         "<stdin>:1: skipped: line longer than 1000 characters"},
        {"CR line ends and a byte-order mark", "\xEF\xBB\xBF" + encke + "\r" + encke + "\r", 0,
         nullptr, "<stdin>:2: designation 2P already written; this one is 2P_2"},
        {"day without fraction", with(23, "21     "), 0,
         "2P Encke 2023.1021 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6.0", nullptr},
        {"name with a blank and a provisional designation",
         with(1, "    PK09T020").replace(102, 24, "P/2009 T2 (La Sagra)    "), 0,
         "P2009T2 La_Sagra 2023.10219963 0.847971 0.337456 11.4366 334.2307 187.0986 11.5 6.0",
         nullptr},
    };
    for (const auto &c : kCases) {
        Result r = CONVERT("", c.input);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        std::vector<std::string> lines = SPLITLINES(r.out);
        if (c.record) {
            ASSERT_EQ(lines.size(), 2u) << c.what << "\n" << r.out;
            std::vector<std::string> got = WORDS(lines[1]), want = WORDS(c.record);
            EXPECT_EQ(got, want) << c.what;
        } else if (c.status != 0) {
            EXPECT_EQ(lines.size(), 1u) << c.what << "\n" << r.out;
        } else {
            EXPECT_EQ(lines.size(), 3u) << c.what << "\n" << r.out;
        }
        std::vector<std::string> err = SPLITLINES(r.err);
        ASSERT_FALSE(err.empty()) << c.what;
        if (c.err)
            EXPECT_EQ(err[0], c.err) << c.what;
        else
            EXPECT_EQ(err.size(), 1u) << c.what << "\n" << r.err;  // the count line only
    }
}

// Repeats keep the output's designations unique and within 9 characters.
TEST(Cometels2dat, RepeatedDesignationsGetASuffix) {
    const std::string encke = FIXTURELINE(2), un271 = FIXTURELINE(7);
    Result r =
        CONVERT("", encke + "\n" + encke + "\n" + un271 + "\n" + un271 + "\n" + encke + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(DESIGS(r.out),
              (std::vector<std::string>{"2P", "2P_2", "C14UN271", "C14UN27_2", "2P_3"}));
    std::vector<std::string> err = SPLITLINES(r.err);
    ASSERT_EQ(err.size(), 4u) << r.err;
    EXPECT_EQ(err[0], "<stdin>:2: designation 2P already written; this one is 2P_2");
    EXPECT_EQ(err[1], "<stdin>:4: designation C14UN271 already written; this one is C14UN27_2");
}

// The fixture's perihelia: 73P-BU 2022 Aug 24.88, 73P Aug 25.79, 73P-T Aug 27.20; q of
// 1P 0.598630, 2P 0.337456; H of 1P 4.0, C/1995 O1 -2.0, C/2014 UN271 2.5, P/1996 R2 blank.
TEST(Cometels2dat, OptionsSelectTheComets) {
    const struct {
        const char *args;
        std::vector<std::string> desigs;
    } kCases[] = {
        {"--since 2022.0825 --until 2022.0827", {"73P", "73P-T"}},  // --until takes its day whole
        {"--since=2022.0825 --until=2022.0826", {"73P"}},
        {"--since 2031.0123", {"C14UN271"}},
        {"--until 1997.0329", {"1P", "C1995O1"}},
        {"--max-q 0.59863", {"1P", "2P"}},  // up to the limit itself
        {"--max-q 0.5986", {"2P"}},
        {"--max-h 4", {"1P", "C1995O1", "C14UN271"}},
        {"--max-h -2.0", {"C1995O1"}},
        {"--max-h 10 --since 2019.0212", {"C14UN271", "P1996R2"}},  // the blank H counts as 10
        {"--max-q 1 --max-h 11.5 --since 2020.0101", {"2P", "73P", "73P-T"}},
    };
    for (const auto &c : kCases) {
        Result r = CONVERT(std::string(c.args) + " '" + FIXTURE + "'");
        EXPECT_EQ(r.status, 1) << c.args;  // the fixture's bad lines are still reported
        EXPECT_EQ(DESIGS(r.out), c.desigs) << c.args;
        std::string left =
            std::to_string(std::size(kRecords) - c.desigs.size()) + " left out by the options";
        EXPECT_NE(r.err.find(left), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST(Cometels2dat, UsageErrors) {
    const struct {
        const char *args;
        const char *message;  // the first line on standard error
    } kCases[] = {
        {"--since 2026.13", "cometels2dat: --since wants a date YYYY.MMDD, not \"2026.13\""},
        {"--since 2026.1301", "cometels2dat: --since wants a date YYYY.MMDD, not \"2026.1301\""},
        {"--until 2025.0229", "cometels2dat: --until wants a date YYYY.MMDD, not \"2025.0229\""},
        {"--until 2026.01015", "cometels2dat: --until wants a date YYYY.MMDD, not \"2026.01015\""},
        {"--max-q 0", "cometels2dat: --max-q wants a positive distance in AU, not \"0\""},
        {"--max-q 1e1", "cometels2dat: --max-q wants a positive distance in AU, not \"1e1\""},
        {"--max-h bright", "cometels2dat: --max-h wants a magnitude, not \"bright\""},
        {"--max-h", "cometels2dat: --max-h needs a value"},
        {"--brightest", "cometels2dat: unknown option --brightest"},
        {"a.txt b.txt", "cometels2dat: more than one input file: a.txt, b.txt"},
    };
    for (const auto &c : kCases) {
        Result r = CONVERT(c.args, FIXTURELINE(2) + "\n");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        std::vector<std::string> err = SPLITLINES(r.err);
        ASSERT_FALSE(err.empty()) << c.args;
        EXPECT_EQ(err[0], c.message) << c.args;
    }
}

// The converter's output for 2P/Encke and C/2014 UN271 and the same two comets typed by hand
// (fixtures/cometels/COMET_HAND.DAT, one record spread over three lines, "6" for "6.0") give
// the same report, row for row.
TEST(Cometels2dat, RunOnConvertedElementsMatchesHandTyped) {
    const std::string input = FIXTURELINE(2) + "\n" + FIXTURELINE(7) + "\n";
    const std::string answers = "2026.0101\n3\n10\nn\n";
    const std::string earth = READFILE(std::string(TAVROLIN_DATA_DIR) + "/EARTHTRM.DAT");
    ASSERT_FALSE(earth.empty());

    Scratch conv, hand;
    Result c = RUN(conv.dir, "'" + CONVERTER + "'", input);
    ASSERT_EQ(c.status, 0) << c.err;
    WRITEFILE(conv.dir + "/COMET.DAT", c.out);
    WRITEFILE(hand.dir + "/COMET.DAT", READFILE(FIXTURES + "/COMET_HAND.DAT"));
    std::vector<std::string> reports;
    for (const Scratch *s : {&conv, &hand}) {
        WRITEFILE(s->dir + "/EARTHTRM.DAT", earth);
        Result run = RUN(s->dir, "'" TAVROLIN_EXE "'", answers);
        ASSERT_EQ(run.status, 0) << s->dir << ": " << run.err;
        reports.push_back(READFILE(s->dir + "/COMETOUT.TXT"));
        ASSERT_NE(reports.back().find("Ephemeris for Comet:"), std::string::npos)
            << s->dir << " has no ephemeris: " << reports.back();
    }

    std::vector<std::string> rows[2];
    for (int k = 0; k < 2; ++k)
        for (const std::string &line : SPLITLINES(reports[k]))
            if (line.rfind("Ephemeris for Comet:", 0) == 0 || line.rfind("2026.", 0) == 0)
                rows[k].push_back(line);
    ASSERT_EQ(rows[1].size(), 2u + 2u * 3u) << reports[1];  // two titles, three rows each
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[0].at(0).rfind("Ephemeris for Comet: Encke (2P).", 0), 0u) << rows[0].at(0);
    EXPECT_EQ(rows[0].at(4).rfind("Ephemeris for Comet: Bernardinelli-Bernstein (C14UN271).", 0),
              0u)
        << rows[0].at(4);
    EXPECT_EQ(reports[0], reports[1]);
}

// Input that cannot be read and output that cannot be written end the conversion with a
// message and status 1, never with a count of comets written; no comet at all is a failure too.
TEST(Cometels2dat, InputAndOutputFaults) {
    Scratch s;
    WRITEFILE(s.dir + "/one.txt", FIXTURELINE(2) + "\n");
    WRITEFILE(s.dir + "/empty.txt", "");
    WRITEFILE(s.dir + "/onebad.txt", FIXTURELINE(2) + "\ngarbage\n");
    WRITEFILE(s.dir + "/nul.txt", FIXTURELINE(2) + "\n" + std::string("\0\0\0", 3) + "\n");
    ASSERT_EQ(std::system(("mkdir '" + s.dir + "/folder'").c_str()), 0);
    const std::string conv = "'" + CONVERTER + "'";
    const struct {
        const char *what;
        std::string command;
        std::string err;  // standard error, whole
    } kCases[] = {
        {"no such file", conv + " no-such-file.txt",
         "cometels2dat: cannot open no-such-file.txt: No such file or directory\n"},
        {"a folder", conv + " folder", "cometels2dat: cannot read folder: Is a directory\n"},
        {"a full disk", conv + " one.txt >/dev/full",
         "cometels2dat: cannot write the output: No space left on device\n"},
        {"/dev/zero", conv + " /dev/zero",
         "/dev/zero:1: a NUL byte: /dev/zero is not a text file; the conversion stops\n"},
        {"NUL bytes after a good line", conv + " nul.txt",
         "nul.txt:2: a NUL byte: nul.txt is not a text file; the conversion stops\n"},
        // One of each: the counts in the singular.
        {"one comet, one bad line", conv + " onebad.txt",
         "onebad.txt:2: skipped: line too short (7 characters; the elements end in column 79)\n"
         "cometels2dat: 1 comet written, 1 line skipped, 0 left out by the options\n"},
        {"no comet at all", conv + " empty.txt",
         "cometels2dat: 0 comets written, 0 lines skipped, 0 left out by the options\n"
         "cometels2dat: no comet to write; the output holds the heading alone\n"},
    };
    for (const auto &c : kCases) {
        WRITEFILE(s.dir + "/stdin.txt", "");
        const std::string cmd =
            "cd '" + s.dir + "' && timeout 20 " + c.command + " 2>stderr.txt </dev/null" +
            (c.command.find(">/dev/full") == std::string::npos ? " >/dev/null" : "");
        const int raw = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << c.what;
        EXPECT_EQ(READFILE(s.dir + "/stderr.txt"), c.err) << c.what;
    }
}

// The data scripts' twin of the designation rule (tools/cometdesig.py) gives the words of
// comet_dat_designation, so COMET.DAT files made by either name a comet alike.
TEST(Cometels2dat, DesignationRuleOfTheDataScriptsAgrees) {
    const std::vector<std::string> desigs = {
        "1P",          "73P-B",        "73P-BU",       "C/1995 O1",     "P/2019 LD2",
        "P/2013 EW90", "C/2014 UN271", "P/1999 XN120", "C/2020 F360-B", "P/2010 WK123-BC",
        "C/2018 F4-A", "1I",           "D/1993 F2",    "A/2017 U1",     "X/1106 C1"};
    std::string args, want;
    for (const std::string &d : desigs) {
        args += " '" + d + "'";
        want += tavrolin::io::comet_dat_designation(d) + "\n";
    }
    Scratch s;
    const Result r =
        RUN(s.dir, "/usr/bin/python3 '" TAVROLIN_TEST_DIR "/../tools/cometdesig.py'" + args, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, want);
}

}  // namespace
