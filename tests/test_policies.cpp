// The policies every subcommand shares, one table over all of them: the element file's '/'
// rule, a heading's epoch that is no date, a file with NUL bytes, an output on a full device,
// an output that names the element file, and an output the user may not write. Each row runs
// the built program in a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runharness.h"

using namespace harness;

namespace {

const std::string kDatedHeading = "Desig Name PeriDate e q i Node Peri H n epoch 2027.0101\n";
// Ordinary made-up orbits, near the Earth at the end of 2026.
const std::string kComets =
    "2P Alpha 2027.0115 0.6 1.0 10 50 30 8 4\n"
    "12P Beta 2026.1201 0.8 0.9 20 120 200 9 4\n";
// The orbit of 2P: listed wherever 2P is, were the rule not kept.
const std::string kSlash = "C/1995 Slash 2027.0115 0.6 1.0 10 50 30 8 4\n";

// One subcommand as the table runs it: its words, with " -o OUT" appended for the output rows.
struct Sub {
    const char *name;
    std::string args;
    bool needs_epoch;   // reads the heading's epoch as its own input (an unreadable one stops it)
    bool writes_input;  // -o may name the element file (read whole before it is replaced)
};

const Sub kSubs[] = {
    {"tonight", "tonight --site 52.37,4.89 --date 2026-12-23", false, false},
    {"ephem", "ephem 2P --from 2026-12-23 --to 2026-12-25", false, false},
    {"chart", "chart 2P --from 2026-12-23 --to 2026-12-30", false, false},
    {"season", "season 2P --site 52.37,4.89 --from 2026-12-23 --to 2026-12-25", false, false},
    {"advance", "advance --epoch 2027.0201", true, true},
    {"export", "export --format mpc", true, false},
};

// Runs the program with an environment of the test's own (the user's site, data folder,
// configuration and zone do not count).
RunResult run(const Scratch &s, const std::string &args) {
    setenv("TAVROLIN_DATA", TAVROLIN_DATA_DIR, 1);
    setenv("TAVROLIN_THREADS", "2", 1);
    setenv("TZ", "UTC", 1);
    setenv("HOME", s.dir().c_str(), 1);
    setenv("XDG_CONFIG_HOME", s.dir().c_str(), 1);
    unsetenv("TAVROLIN_SITE");
    return s.RUNARGS(args, "");
}

}  // namespace

// A record whose designation has '/' as its first or second character is skipped as the
// classic run skips it, with a note naming the file, line and record; no output shows it.
TEST(Policies, SlashDesignationSkipped) {
    for (const Sub &sub : kSubs) {
        SCOPED_TRACE(sub.name);
        Scratch s({{"COMET.DAT", kDatedHeading + kComets + kSlash}});
        const RunResult r = run(s, sub.args + " -o OUT");
        EXPECT_NE(r.err.find("COMET.DAT, line 4, record 3 (C/1995): skipped: a designation with "
                             "'/' as its first or second character is not computed"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(READFILE(s.dir() + "/OUT").find("C/1995"), std::string::npos);
        EXPECT_EQ(READFILE(s.dir() + "/OUT").find("Slash"), std::string::npos);
        EXPECT_NE(r.status, 2) << r.err;
    }
}

// A heading's epoch that is no date: one wording, with the file and line; a command that
// needs the epoch stops (status 1, nothing written), the others go on without it.
TEST(Policies, BadEpochWord) {
    for (const Sub &sub : kSubs) {
        SCOPED_TRACE(sub.name);
        Scratch s(
            {{"COMET.DAT", "Desig Name PeriDate e q i Node Peri H n epoch 2027.1301\n" + kComets}});
        const RunResult r = run(s, sub.args + " -o OUT");
        EXPECT_NE(r.err.find("COMET.DAT, line 1: the heading's epoch 2027.1301 is not a date "
                             "YYYY.MMDD"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.status, sub.needs_epoch ? 1 : 0) << r.err;
        struct stat st;
        EXPECT_EQ(stat((s.dir() + "/OUT").c_str(), &st) == 0, !sub.needs_epoch);
    }
}

// An element file with NUL bytes: status 1, one wording, nothing written.
TEST(Policies, NulFile) {
    for (const Sub &sub : kSubs) {
        SCOPED_TRACE(sub.name);
        Scratch s({{"COMET.DAT", kDatedHeading + std::string("2P Alpha\0\0", 10) + "\n"}});
        const RunResult r = run(s, sub.args + " -o OUT");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("COMET.DAT is not a text file (it holds NUL bytes); no comet is "
                             "read from it"),
                  std::string::npos)
            << r.err;
        struct stat st;
        EXPECT_NE(stat((s.dir() + "/OUT").c_str(), &st), 0);
    }
}

// The outputs: a full device gives the system's reason and status 1; the element file as the
// output is refused before any work (status 2) and left as it was, except for advance, which
// writes a new version of it whole; a file the user may not write (no write permission bit,
// which holds for root too) is refused and left as it was.
TEST(Policies, Outputs) {
    for (const Sub &sub : kSubs) {
        SCOPED_TRACE(sub.name);
        const std::string elements = kDatedHeading + kComets;
        Scratch s({{"COMET.DAT", elements}, {"RO.TXT", "old\n"}});
        ASSERT_EQ(chmod((s.dir() + "/RO.TXT").c_str(), 0444), 0);

        RunResult r = run(s, sub.args + " -o /dev/full");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;

        r = run(s, sub.args + " -o ./COMET.DAT");
        if (sub.writes_input) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(READFILE(s.dir() + "/COMET.DAT"), elements);
            WRITEFILE(s.dir() + "/COMET.DAT", elements);
        } else {
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_NE(r.err.find("-o must not name the element file (./COMET.DAT)"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(READFILE(s.dir() + "/COMET.DAT"), elements);
        }

        if (std::string(sub.name) == "tonight") {
            // The night's page too: a full device, and the element file.
            r = run(s, sub.args + " --html /dev/full");
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
            r = run(s, sub.args + " --html COMET.DAT");
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_EQ(READFILE(s.dir() + "/COMET.DAT"), elements);
        }

        r = run(s, sub.args + " -o RO.TXT");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("-o RO.TXT: Permission denied"), std::string::npos) << r.err;
        EXPECT_EQ(READFILE(s.dir() + "/RO.TXT"), "old\n");
    }
}
