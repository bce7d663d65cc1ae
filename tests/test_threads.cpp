// The classic run on several threads: the report, standard output, standard error and the
// exit status are those of the serial run, for a COMET.DAT that mixes good records, records
// that cannot be read, records refused for their values, comets whose positions stop being
// finite early and late, a skipped designation and a cut one; with and without encounters,
// with dates that leave the calendar, and with a report that cannot be written (/dev/full,
// which fails once the first 1 MiB block is written, in the middle of the ephemeris pass).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runharness.h"

using namespace harness;

namespace {

// Sixty ordinary comets of every kind of orbit, then the odd records at both ends.
std::string MIXEDCOMETS() {
    const char *const e[] = {"0.2", "0.6", "0.95", "1.0", "1.3"};
    std::string good;
    for (int k = 0; k < 60; ++k) {
        char line[160];
        std::snprintf(line, sizeof line, "TG%02d Good_%d 2026.%02d15 %s %.2f %d %d %d %.1f 4\n", k,
                      k, 1 + k % 12, e[k % 5], 0.4 + 0.07 * k, (k * 37) % 180, (k * 53) % 360,
                      (k * 71) % 360, 5 + 0.1 * k);
        good += line;
    }
    return kHeading + "# a comment line\n" + kAlpha +
           "TQ1 Far 2026.0315 0.5 1e300 10 50 30 8 4\n"  // no finite position from row 1
           "TB1 Bad 2026.0315 0.5 abc 10 50 30 8 4\n"    // not a number
           "TZ1 Zero 2026.0315 0.5 0 10 50 30 8 4\n"     // refused: q not above 0
           "/X Slash 2026.0315 0.5 1.0 10 50 30 8 4\n"   // skipped designation
           "TOOLONGDESIGNATION Long 2026.0315 0.5 1.0 10 50 30 8 4\n"  // cut
           "TM1 Bright 2026.0315 0.5 1.0 10 50 30 8 1e308\n"           // no finite magnitude
           + good + kBeta +
           "TQ2 Far 2026.0315 0.5 1e300 10 50 30 8 4\n"  // late: after the first 1 MiB
           "TB2 Bad 2026.0315 0.5 1.0 x 50 30 8 4\n" +
           kAlpha;
}

struct ThreadCase {
    const char *what;
    std::string answers;
    bool fullreport;                  // COMETOUT.TXT is a link to /dev/full
    int status;                       // of every run
    std::vector<std::string> errhas;  // in standard error, in this order
    std::string errlacks;             // not in standard error
    bool big;                         // the report is larger than the first 1 MiB block
};

}  // namespace

TEST(Threads, EveryCountGivesTheSerialRun) {
    const std::string comets = MIXEDCOMETS();
    const std::string late = "COMET.DAT (TQ2): the elements give no finite";
    const std::string early =
        "COMET.DAT (TQ1): the elements give no finite R.A., declination, distance from the "
        "Earth, distance from the Sun or magnitude on 2026.01.01; the comet's rows stop there.\n";
    const std::string bad = "(TB1): field q is not a number; the record is skipped.\n";
    const std::string zero = "(TZ1): q must be above 0; the record is skipped.\n";
    const std::string bright = "COMET.DAT (TM1): the elements give no finite magnitude";
    const std::string lastbad = "(TB2): field i is not a number; the record is skipped.\n";
    const std::string leave = "The dates leave the years -4712 to 32767";
    const ThreadCase cases[] = {
        {"no encounters",
         "2026.0101 365 1 n\n",
         false,
         0,
         {early, bad, zero, bright, late, lastbad},
         leave,
         true},
        {"encounters",
         "2026.0101 365 1 y 5\n",
         false,
         0,
         {early, bright, late, lastbad},
         leave,
         true},
        // The late comet's message would come after the failed write: it is not given.
        {"encounters, report on /dev/full",
         "2026.0101 365 1 y 5\n",
         true,
         1,
         {early, bright, lastbad, "Cant write COMETOUT.TXT \n"},
         late,
         false},
        {"dates that leave the calendar",
         "32767.1101 90 2 y 10\n",
         false,
         0,
         {leave, "COMET.DAT (TQ1): the elements give no finite", lastbad},
         "",
         false},
    };
    for (const ThreadCase &c : cases) {
        RunResult serial;
        for (const char *threads : {"1", "2", "3", "8"}) {
            Scratch s({{"COMET.DAT", comets}, {"MESSIER.DAT", SHIPPED("MESSIER.DAT")}});
            if (c.fullreport) {
                const std::string link = "ln -s /dev/full '" + s.dir() + "/COMETOUT.TXT'";
                ASSERT_EQ(std::system(link.c_str()), 0);
            }
            setenv("TAVROLIN_THREADS", threads, 1);
            const RunResult r = s.RUN(c.answers, 240);
            unsetenv("TAVROLIN_THREADS");
            const std::string what = std::string(c.what) + ", " + threads + " thread(s)";
            EXPECT_EQ(r.status, c.status) << what << "\n" << r.err;
            if (std::string(threads) == "1") {
                serial = r;
                // What the serial run must show, so that the comparisons compare something.
                size_t at = 0;
                for (const std::string &piece : c.errhas) {
                    const size_t found = r.err.find(piece, at);
                    EXPECT_NE(found, std::string::npos) << what << ": " << piece << "\n" << r.err;
                    if (found != std::string::npos) at = found;
                }
                if (!c.errlacks.empty()) {
                    EXPECT_EQ(r.err.find(c.errlacks), std::string::npos) << what << "\n" << r.err;
                }
                EXPECT_LE(COUNT(r.err, leave), 1) << what;  // said once, by the first comet
                if (c.big) {
                    EXPECT_GT(r.report.size(), size_t(1) << 20) << what;
                }
                continue;
            }
            EXPECT_EQ(r.err, serial.err) << what;
            EXPECT_EQ(r.out, serial.out) << what;
            EXPECT_EQ(r.reportexists, serial.reportexists) << what;
            EXPECT_TRUE(r.report == serial.report) << what << ": the reports differ";
        }
    }
}

// The thread count comes from --threads or TAVROLIN_THREADS; a count out of range is a usage
// error before the dialogue starts.
TEST(Threads, CountOutOfRangeIsAUsageError) {
    Scratch s({{"COMET.DAT", kHeading + kAlpha}});
    for (const char *bad : {"0", "1025", "many"}) {
        setenv("TAVROLIN_THREADS", bad, 1);
        const RunResult r = s.RUN("2026.0101 2 1 n\n");
        unsetenv("TAVROLIN_THREADS");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--threads"), std::string::npos) << bad << ": " << r.err;
        EXPECT_FALSE(r.reportexists) << bad;
    }
}
