// tavrolin import end to end: the epoch of the MPC's lines in the heading, comets of several
// epochs carried to one, a comet without epoch left as it is, and the errors; and
// cometels2dat's heading.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "CALTOJD.h"
#include "CONIC.h"
#include "ELEMFILE.h"
#include "runharness.h"

using namespace harness;
using namespace tavrolin;
using namespace tavrolin::io;

namespace {

// Real lines of the MPC's layout (kstars-data's elements): 2P and 87P of epoch 2022 Aug 24,
// 2I of epoch 2019 Dec 23, and C/2018 F3, fitted without perturbations (no epoch).
const std::string kEncke =
    "0002P         2023 10 21.9963  0.337456  0.847971  187.0986  334.2307   11.4366  20220824  "
    "11.5  6.0  2P/Encke                                                 MPEC 2022\n";
const std::string kBus =
    "0087P         2020 05 30.3777  2.060289  0.404970   27.6104  180.7203    2.9203  20220824   "
    "7.2 10.0  87P/Bus                                                  MPEC 2020\n";
const std::string kBorisov =
    "0002I         2019 12  8.5549  2.006548  3.356636  209.1251  308.1480   44.0527  20191223  "
    "11.0  4.0  2I/Borisov                                               MPEC 2020\n";
const std::string kJohnson =
    "    CK18F030  2017 08 15.2313  2.483172  1.000000  293.0113  173.0311  105.5348            "
    "13.0  4.0  C/2018 F3 (Johnson)                                      MPC110084\n";

struct Ran {
    int status;
    std::string out, err;
};

Ran Command(const Scratch &s, const std::string &cmd) {
    const int rc = std::system(
        ("cd '" + s.dir() + "' && timeout 60 " + cmd + " </dev/null >stdout.txt 2>stderr.txt")
            .c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, READFILE(s.dir() + "/stdout.txt"),
            READFILE(s.dir() + "/stderr.txt")};
}

std::string Tavrolin(const std::string &args) {
    return std::string(TAVROLIN_EXE) + " " + args;
}

// Heliocentric positions at jd of a COMET.DAT's comets, from their two-body orbits.
std::vector<orbit::State> Positions(const std::string &text, double jd) {
    std::vector<orbit::State> out;
    for (const CometRecord &r : parse_element_text(text, "T").comets) {
        DATEREC d = r.peridate;
        out.push_back(orbit::state_from_elements(
            {CALENDARTOJD(&d), r.el.PERIDIST, r.el.ECCENTR, r.el.INCL, r.el.NODE, r.el.ARGPERI},
            jd));
    }
    return out;
}

double Apart(const orbit::State &a, const orbit::State &b) {
    return std::sqrt((a.r[0] - b.r[0]) * (a.r[0] - b.r[0]) + (a.r[1] - b.r[1]) * (a.r[1] - b.r[1]) +
                     (a.r[2] - b.r[2]) * (a.r[2] - b.r[2]));
}

std::string FirstLine(const std::string &text) {
    return text.substr(0, text.find('\n'));
}

TEST(Import, HeadingNamesTheSharedEpoch) {
    Scratch s({{"one.txt", kEncke + kBus}, {"two.txt", kEncke + kBorisov}, {"none.txt", kJohnson}});
    const std::string conv = std::string(TAVROLIN_BIN_DIR) + "/cometels2dat";
    struct Case {
        std::string cmd;
        const char *heading_end;
        bool note;
    };
    const Case cases[] = {
        {Tavrolin("import one.txt"), "H n epoch 2022.0824", false},
        {conv + " one.txt", "H n epoch 2022.0824", false},
        {Tavrolin("import two.txt"), "H n epoch 2022.0824", false},  // 2I carried to it
        {Tavrolin("import --keep-epochs two.txt"), "H n", true},
        {conv + " two.txt", "H n epoch 2022.0824", false},
        {conv + " --keep-epochs two.txt", "H n", true},
        {Tavrolin("import none.txt"), "H n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cmd);
        const Ran r = Command(s, c.cmd);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string heading = FirstLine(r.out);
        EXPECT_EQ(heading.substr(heading.size() - std::string(c.heading_end).size()),
                  c.heading_end);
        EXPECT_LT(heading.size(), 80u);
        EXPECT_EQ(r.err.find("do not share one epoch") != std::string::npos, c.note) << r.err;
        if (c.note) {
            EXPECT_NE(r.err.find("--epoch DATE"), std::string::npos) << r.err;
        }
    }
    // Without --epoch the records are cometels2dat's, digit for digit.
    EXPECT_EQ(Command(s, Tavrolin("import one.txt")).out, Command(s, conv + " one.txt").out);
}

// Carried to 2027 January 1 from their own epochs: the same as carried first to one shared
// epoch and then by advance, and carried to their own epoch, the MPC's orbits themselves.
TEST(Import, CarriesEachFromItsOwnEpoch) {
    Scratch s({{"mpc.txt", kEncke + kBorisov + kBus + kJohnson},
               {"dated.txt", kEncke + kBorisov + kBus}});
    // Imported and then advanced, as the README has it: the file carries on.
    ASSERT_EQ(Command(s, Tavrolin("import --epoch 2027.0101 -o ALL.DAT mpc.txt")).status, 0);
    const Ran on = Command(s, Tavrolin("advance --epoch 2027.0601 ALL.DAT"));
    EXPECT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(LINES(on.out).size(), 5u) << on.out;
    const Ran direct = Command(s, Tavrolin("import --epoch 2027.0101 mpc.txt"));
    ASSERT_EQ(direct.status, 0) << direct.err;
    // C/2018 F3 has no epoch: named once and written as it stands; the heading names the new
    // epoch all the same, so that advance can carry the file on.
    EXPECT_EQ(FirstLine(direct.out),
              "Desig Name PeriDate(YYYY.MMDDdd) e q(AU) i Node Peri H n epoch 2027.0101");
    EXPECT_NE(direct.err.find("C2018F3 has no epoch"), std::string::npos) << direct.err;
    EXPECT_NE(
        direct.out.find("C2018F3   Johnson                  2017.08152313   1.000000   2.483172"),
        std::string::npos)
        << direct.out;

    const Ran shared = Command(s, Tavrolin("import --epoch 2022.0824 -o SHARED.DAT dated.txt"));
    ASSERT_EQ(shared.status, 0) << shared.err;
    EXPECT_EQ(shared.out, "");
    const Ran advanced = Command(s, Tavrolin("advance --epoch 2027.0101 SHARED.DAT"));
    ASSERT_EQ(advanced.status, 0) << advanced.err;
    const double t1 = 2461406.5;
    const auto a = Positions(direct.out, t1), b = Positions(advanced.out, t1);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 3u);
    // Within the written digits (1e-8 in e and q, 1e-6 degree), relative to the distance (2I
    // is 20 AU out).
    for (size_t k = 0; k < 3; ++k) {
        const double r =
            std::sqrt(a[k].r[0] * a[k].r[0] + a[k].r[1] * a[k].r[1] + a[k].r[2] * a[k].r[2]);
        EXPECT_LT(Apart(a[k], b[k]) / r, 1e-7) << k;
    }

    // To the epoch of 2P and 87P: their MPC orbits, within the written digits.
    Scratch plain({{"mpc.txt", kEncke + kBus}});
    const Ran mpc = Command(plain, Tavrolin("import mpc.txt"));
    const double t0 = 2459815.5;
    const auto c = Positions(mpc.out, t0), d = Positions(READFILE(s.dir() + "/SHARED.DAT"), t0);
    ASSERT_EQ(c.size(), 2u);
    ASSERT_EQ(d.size(), 3u);
    for (size_t k = 0; k < 2; ++k) EXPECT_LT(Apart(c[k], d[2 * k]), 1e-7) << k;
}

// --epoch today as export takes it (today's UTC date, from the clock here), and the count
// line in the singular for one comet and one skipped line.
TEST(Import, EpochTodayAndSingularCounts) {
    Scratch s({{"one.txt", kEncke + "garbage\n"}});
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char today[16];
    std::strftime(today, sizeof today, "%Y.%m%d", &utc);
    const Ran r = Command(s, Tavrolin("import --epoch today one.txt"));
    ASSERT_EQ(r.status, 1) << r.err;  // a line was skipped
    const std::string heading = FirstLine(r.out);
    EXPECT_EQ(heading.substr(heading.size() - 15), std::string("epoch ") + today) << heading;
    EXPECT_NE(r.err.find("tavrolin import: 1 comet written, 1 line skipped, 0 left out by the "
                         "options\n"),
              std::string::npos)
        << r.err;
}

TEST(Import, Refusals) {
    struct Case {
        const char *args;
        int status;
        const char *says;
    };
    const Case cases[] = {
        {"import --epoch 2027.0101T03:00 mpc.txt", 2, "without a time"},
        {"import --epoch 1650-01-01 mpc.txt", 2, "outside 1800-01-01 to 2200-01-01"},
        {"import --epoch tomorrow mpc.txt", 2, "--epoch"},
        {"import --since 2026.1301 mpc.txt", 2, "--since"},
        {"import --max-q -1 mpc.txt", 2, "--max-q: -1 is not above 0 (tavrolin import --help"},
        {"import --max-h abc mpc.txt", 2, "--max-h: \"abc\" is not a number (tavrolin import"},
        {"import -o '' mpc.txt", 2, "--output: the value is empty"},
        {"import --since '' mpc.txt", 2, "--since: the value is empty"},
        {"import none.txt", 1, "cannot open none.txt"},
        {"import --epoch 2027.0101 -o nowhere/COMET.DAT mpc.txt", 1, "nowhere/COMET.DAT"},
        {"import nul.txt", 1, "not a text file"},
        {"import --since 2026-01-01 --until 2025-01-01 mpc.txt", 2, "lies after --until"},
        {"import --max-q nan mpc.txt", 2, "--max-q"},
        {"import --max-h -nan mpc.txt", 2, "--max-h"},
        // Nothing to write: status 1. The input named by -o: a usage error before any work.
        {"import --max-q 0.1 mpc.txt", 1, "nothing written"},
        {"import --max-q 0.1 -o mpc.txt mpc.txt", 2, "-o must not name the MPC's lines (mpc.txt)"},
        {"import --max-q 0.1 -o ./mpc.txt mpc.txt", 2, "-o must not name the MPC's lines"},
        {"import empty.txt", 1, "no comet of empty.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        Scratch s({{"mpc.txt", kEncke + kBus},
                   {"nul.txt", kEncke + std::string("\0\n", 2)},
                   {"empty.txt", "\n"}});
        const Ran r = Command(s, Tavrolin(c.args));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(READFILE(s.dir() + "/mpc.txt"), kEncke + kBus);
    }
    // A line that cannot be read is named and skipped; the rest is carried; status 1.
    Scratch s({{"mpc.txt", kEncke + "0087P  this is no line\n" + kBus}});
    const Ran r = Command(s, Tavrolin("import --epoch 2027.0101 --max-q 2.5 mpc.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("mpc.txt:2: skipped:"), std::string::npos) << r.err;
    EXPECT_EQ(LINES(r.out).size(), 3u) << r.out;
    const Ran q = Command(s, Tavrolin("import --epoch 2027.0101 --max-q 1 mpc.txt"));
    EXPECT_EQ(LINES(q.out).size(), 2u) << q.out;
    EXPECT_NE(q.err.find("1 left out by the options"), std::string::npos) << q.err;
}

}  // namespace
