// The command line's shared parsers: sites, dates, the choice of one comet, and the program's
// answers to --help, --version and unknown options.
#include <gtest/gtest.h>

#include <erfa.h>
#include <unistd.h>

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "COMMON.h"
#include "DATAPATH.h"
#include "FORMAT.h"
#include "element_source.h"

using namespace tavrolin::cli;

// Accepted values are compared for exact equality, so the parser must produce the same double that
// the compiler makes of the literal, with no rounding on the way.
TEST(Cli, Sites) {
    struct Case {
        const char *text;
        bool ok;
        // Compared only when ok is true; the zeros in the refused rows are placeholders.
        double lat, lon, h;
    };
    // The rows pin the limits: latitude 90 is accepted and 90.1 refused, longitude 360 is refused,
    // and so is a height of 20000. Two fields give height 0. Blanks around a number are allowed,
    // but a blank inside one, as in "4 .89", or a field holding nothing but blanks is refused.
    const Case cases[] = {
        {"52.37,4.89", true, 52.37, 4.89, 0},
        {"-35.3,149.1", true, -35.3, 149.1, 0},
        {"-35.3,-70.7,2400", true, -35.3, -70.7, 2400},
        {"90,0", true, 90, 0, 0},
        {"90.1,0", false, 0, 0, 0},
        {"10,360", false, 0, 0, 0},
        {"10", false, 0, 0, 0},
        {"10,20,30,40", false, 0, 0, 0},
        {"10,,30", false, 0, 0, 0},
        {"north,20", false, 0, 0, 0},
        {"10,20x", false, 0, 0, 0},
        {"nan,20", false, 0, 0, 0},
        {"10,20,20000", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"52.37, 4.89", true, 52.37, 4.89, 0},
        {" -35.3 ,\t149.1 , 600 ", true, -35.3, 149.1, 600},
        {"52.37, ", false, 0, 0, 0},
        {"52.37,4 .89", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // A fresh pair for each row, so that values or a message left by an earlier row cannot
        // satisfy the checks.
        SiteOption s;
        std::string err;
        EXPECT_EQ(parse_site(c.text, &s, &err), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s.lat_deg, c.lat) << c.text;
            EXPECT_EQ(s.lon_deg, c.lon) << c.text;
            EXPECT_EQ(s.height_m, c.h) << c.text;
        } else {
            EXPECT_FALSE(err.empty()) << c.text;
            EXPECT_EQ(err.find('\n'), std::string::npos) << c.text;
        }
    }
}

// The steps share the process environment and one SiteOption, so their order matters: no variable,
// a good one, an option over it, a bad one. The variable is cleared at both ends, so that neither
// the caller's setting nor this test's leaks into a result.
TEST(Cli, SiteFromEnvironment) {
    SiteOption s;
    std::string err;
    ::unsetenv("TAVROLIN_SITE");
    EXPECT_FALSE(resolve_site("", &s, &err));
    EXPECT_NE(err.find("TAVROLIN_SITE"), std::string::npos);
    ::setenv("TAVROLIN_SITE", "-33.9,18.4", 1);
    ASSERT_TRUE(resolve_site("", &s, &err));
    EXPECT_EQ(s.lat_deg, -33.9);
    // The variable still holds -33.9,18.4 here and s still holds its latitude, so reading 1
    // afterwards shows that the option's text was the one parsed.
    ASSERT_TRUE(resolve_site("1,2", &s, &err));  // the option wins
    EXPECT_EQ(s.lat_deg, 1);
    ::setenv("TAVROLIN_SITE", "here", 1);
    EXPECT_FALSE(resolve_site("", &s, &err));
    // rfind with position 0 matches at the start only: the message has to open with the variable's
    // name, which tells the user that the bad value came from the environment and not from an
    // option.
    EXPECT_EQ(err.rfind("TAVROLIN_SITE", 0), 0u);
    ::unsetenv("TAVROLIN_SITE");
}

// Julian days begin at noon, so a date without a time, taken as 0h UTC, ends in .5. 2026-12-23
// gives 2461397.5, and 06:00 on that day adds 6/24 to give 2461397.75.
TEST(Cli, Dates) {
    struct Case {
        const char *text;
        bool ok;
        double jd;  // expected UTC Julian date
        // Whether the text carried a time of day; the Julian date alone cannot tell a bare date
        // from one written with T00:00.
        bool time;
    };
    const Case cases[] = {
        {"2026-12-23", true, 2461397.5, false},
        {"2026.1223", true, 2461397.5, false},
        {"2026-12-23T18:40", true, 2461397.5 + (18 * 60 + 40) / 1440.0, true},
        {"2026.1223T06:00Z", true, 2461397.75, true},
        {"2000-01-01T12:00", true, 2451545.0, true},
        {"2024-02-29", true, 2460369.5, false},
        {"2026-02-29", false, 0, false},
        {"2026-13-01", false, 0, false},
        {"2026-00-10", false, 0, false},
        {"2026-04-31", false, 0, false},
        {"2026-04-00", false, 0, false},
        {"2026.3", false, 0, false},
        {"2026", false, 0, false},
        {"2026-12-23T24:00", false, 0, false},
        {"2026-12-23T12:60", false, 0, false},
        {"2026-12-23T1840", false, 0, false},
        {"2026-12-23x", false, 0, false},
        {"1500-01-01", false, 0, false},
        {"26-12-23", false, 0, false},
    };
    for (const Case &c : cases) {
        double jd = 0;
        bool t = false;
        std::string err;
        EXPECT_EQ(parse_date(c.text, &jd, &t, &err), c.ok) << c.text << ": " << err;
        if (c.ok) {
            // Doubles of this size lie about 4.7e-10 day apart, so 1e-9 allows some two steps of
            // rounding, roughly 0.1 ms.
            EXPECT_NEAR(jd, c.jd, 1e-9) << c.text;
            EXPECT_EQ(t, c.time) << c.text;
        }
    }
}

TEST(Cli, IsoMinute) {
    struct Case {
        double jd;
        const char *text;
    };
    const Case cases[] = {
        {2461397.5, "2026-12-23T00:00Z"},
        {2461397.5 + 18.7 / 24, "2026-12-23T18:42Z"},
        {2461397.5 + (23 * 60 + 59.6) / 1440, "2026-12-24T00:00Z"},  // rounds into the next day
        {2461406.5 - 0.2 / 1440, "2027-01-01T00:00Z"},
        {2451545.0, "2000-01-01T12:00Z"},
    };
    for (const Case &c : cases) EXPECT_EQ(tavrolin::out::iso_utc_minute(c.jd), c.text) << c.jd;
}

TEST(Cli, SelectComet) {
    const std::vector<std::pair<std::string, std::string>> comets = {{"C2025A1", "PANSTARRS"},
                                                                     {"12P", "Pons-Brooks"},
                                                                     {"C2025B2", "PANSTARRS"},
                                                                     {"ATLAS", "Tsuchinshan"},
                                                                     {"C2024G3", "ATLAS"}};
    // The source is filled by hand, so the choice is tested without reading an element file.
    tavrolin::app::ElementSource src;
    src.path = "COMET.DAT";
    for (const auto &[desig, name] : comets) {
        tavrolin::io::CometRecord r;
        std::snprintf(r.el.DESIG, sizeof r.el.DESIG, "%s", desig.c_str());
        std::snprintf(r.el.NAME, sizeof r.el.NAME, "%s", name.c_str());
        // usable holds positions in file.comets. It is filled before the record is appended,
        // because size() is then the index the record is about to get: 0 for the first comet, 4
        // for the last.
        src.usable.push_back(src.file.comets.size());
        src.file.comets.push_back(r);
    }
    using tavrolin::app::Status;
    struct Case {
        const char *desig;
        Status status;
        size_t index;
        const char *inmessage;
    };
    // Matching ignores case and takes a designation or a name. PANSTARRS is the name of records 0
    // and 2, so it is refused and the message has to list both designations for the user to choose
    // from.
    const Case cases[] = {
        {"12p", Status::ok, 1, ""},
        {"pons-brooks", Status::ok, 1, ""},
        {"PANSTARRS", Status::usage, 0, "C2025A1, C2025B2"},
        {"atlas", Status::ok, 3, ""},  // a designation that matches exactly wins over a name
        {"Halley", Status::usage, 0, "Halley"},
    };
    for (const Case &c : cases) {
        const tavrolin::app::Selection sel = tavrolin::app::select_comet(src, c.desig);
        EXPECT_EQ(sel.status, c.status) << c.desig;
        if (c.status == Status::ok) {
            EXPECT_EQ(sel.index, c.index) << c.desig;
        }
        EXPECT_NE(sel.error.find(c.inmessage), std::string::npos) << c.desig << ": " << sel.error;
    }
}

TEST(Cli, DataSearchPath) {
    // The current folder first, then $TAVROLIN_DATA, then the installed folder; a name found
    // nowhere is given back as it is.
    const std::string dir = std::string(TAVROLIN_BIN_DIR) + "/test_cli_data";
    // The folder is emptied first, so files left by an earlier run cannot affect the lookup.
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    FILE *f = std::fopen((dir + "/ONLYHERE.DAT").c_str(), "w");
    // Stops the test here, since fclose must not be given a null pointer. The file stays empty:
    // the lookup needs it to exist, not to hold anything.
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ::setenv("TAVROLIN_DATA", dir.c_str(), 1);
    EXPECT_EQ(tavrolin::io::find_data_file("ONLYHERE.DAT"), dir + "/ONLYHERE.DAT");
    EXPECT_EQ(tavrolin::io::find_data_file("NOWHERE.DAT"), "NOWHERE.DAT");
    ::unsetenv("TAVROLIN_DATA");
    // The same name now comes back bare, which shows that the variable is read at each call and
    // not remembered from the first.
    EXPECT_EQ(tavrolin::io::find_data_file("ONLYHERE.DAT"), "ONLYHERE.DAT");
}

namespace {

struct Ran {
    // The exit status, or -1 when the command did not exit normally.
    int status;
    std::string out, err;
};

// Runs the program through the shell and returns its status and both streams. The arguments are
// pasted in unquoted, so the shell splits them into words. Input comes from /dev/null, so a
// command that asks a question meets end of file instead of waiting.
Ran RunTavrolin(const std::string &args) {
    // Each test runs as a process of its own, some at the same time: files of its own.
    const std::string base =
        std::string(TAVROLIN_BIN_DIR) + "/test_cli_run." + std::to_string(::getpid());
    const std::string cmd =
        std::string(TAVROLIN_EXE) + " " + args + " </dev/null >" + base + ".out 2>" + base + ".err";
    const int rc = std::system(cmd.c_str());
    // Gives an empty string for a file that cannot be opened.
    auto slurp = [](const std::string &path) {
        std::string s;
        if (FILE *f = std::fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            std::fclose(f);
        }
        return s;
    };
    // Both files are read while r is built, before they are removed below.
    Ran r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(base + ".out"), slurp(base + ".err")};
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

}  // namespace

TEST(Cli, ProgramAnswers) {
    Ran r = RunTavrolin("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("tavrolin ", 0), 0u) << r.out;
    r = RunTavrolin("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage"), std::string::npos);
    r = RunTavrolin("--no-such-option");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    r = RunTavrolin("no-such-command");
    EXPECT_EQ(r.status, 2);
    r = RunTavrolin("--threads 0");
    EXPECT_EQ(r.status, 2);
}

// The subcommands in the order of an observer's evening, each with one line in one style.
TEST(Cli, HelpListsTheEveningInOrder) {
    const Ran r = RunTavrolin("--help");
    ASSERT_EQ(r.status, 0);
    // Searching from this heading on keeps the usage text above it out of the order check. Without
    // the heading, substr throws and the test fails.
    const std::string list = r.out.substr(r.out.find("Subcommands:"));
    const char *order[] = {"tonight", "ephem",   "chart",  "season", "fit",
                           "log",     "advance", "import", "export", "config"};
    size_t at = 0;
    int listed = 0;
    for (const char *name : order) {
        // The newline, the two-space indent and the space after the name tie the match to the
        // start of an entry, so the same word inside another command's description does not count.
        const size_t here = list.find(std::string("\n  ") + name + " ");
        if (here == std::string::npos) continue;  // not built into this program
        EXPECT_GT(here, at) << name << " is out of order:\n" << list;
        at = here;
        ++listed;
        const std::string line = list.substr(here + 1, list.find('\n', here + 1) - here - 1);
        EXPECT_LE(line.size(), 110u) << line;
        // The search for the description starts just past the indent and the name: for "chart" at
        // column 2 + 5 = 7, from where the padding is skipped.
        const std::string text = line.substr(line.find_first_not_of(' ', 2 + std::strlen(name)));
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(text[0]))) << line;
        EXPECT_NE(text.back(), '.') << line;
    }
    // Up to three of the ten names may be absent; this bound keeps the loop from passing by
    // skipping them all.
    EXPECT_GE(listed, 7);
}

// Help and version texts that cannot be written end in failure with the system's reason,
// on every level.
TEST(Cli, AnswersThatCannotBeWrittenFail) {
    const std::string err = std::string(TAVROLIN_BIN_DIR) + "/test_cli_full.err";
    // Covers the top level, subcommands, and a subcommand that follows a global option.
    for (const char *args :
         {"--help", "--version", "tonight --help", "ephem --help", "--threads 2 import --help"}) {
        // Every write to /dev/full fails with "no space left". Buffered output may meet that error
        // only when it is flushed, so the program has to check the stream after flushing and
        // before it chooses its exit status.
        const std::string cmd =
            std::string(TAVROLIN_EXE) + " " + args + " </dev/null >/dev/full 2>" + err;
        const int rc = std::system(cmd.c_str());
        // Status 1 marks a failure while running; usage errors give 2.
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1) << args;
        std::string text;
        if (FILE *f = std::fopen(err.c_str(), "rb")) {
            char buf[1024];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        EXPECT_NE(text.find("No space left on device"), std::string::npos) << args << ": " << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << args << ": " << text;
    }
}

// The program's own usage errors: one line that names the word or value at fault.
TEST(Cli, UsageMessages) {
    struct Case {
        // Compared in full, so any change of wording, or a new command in the list, has to be made
        // here too.
        const char *args, *err;  // the whole of standard error
    };
    // An unknown command is named alone, without the x after it, while an unknown option is quoted
    // with the words that follow. For --threads, the whole number 0 appears bare and 2.5, which is
    // not a whole number, in quotes.
    const Case cases[] = {
        {"bogus x",
         "tavrolin: \"bogus\" is no command; the commands are tonight, ephem, chart, season, "
         "fit, log, advance, import, export, config (tavrolin --help lists the options)\n"},
        {"--no-such-option x",
         "tavrolin: not expected: --no-such-option x (tavrolin --help lists the options)\n"},
        {"--threads 0",
         "tavrolin: --threads: 0 is not a whole number from 1 to 1024 (tavrolin --help lists the "
         "options)\n"},
        {"--threads 2.5",
         "tavrolin: --threads: \"2.5\" is not a whole number from 1 to 1024 (tavrolin --help "
         "lists the options)\n"},
    };
    for (const Case &c : cases) {
        const Ran r = RunTavrolin(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}
