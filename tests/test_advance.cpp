// tavrolin advance end to end: the file carried and carried back, where it reads from and
// writes to, and the errors that stop it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <string>

#include "CALTOJD.h"
#include "CONIC.h"
#include "ELEMFILE.h"
#include "runharness.h"

using namespace harness;
using namespace tavrolin;
using namespace tavrolin::io;

namespace {

const std::string kDated = "Desig Name PeriDate e q i Node Peri H n epoch 2022.0824\n";
// 2P and 87P with the MPC's elements of epoch 2022 August 24, and a hyperbolic comet.
const std::string kComets =
    "2P        Encke                    2023.10219963  0.847971  0.337456   11.4366 334.2307 "
    "187.0986  11.5  6.0\n"
    "87P       Bus                      2020.05303777  0.40497   2.060289    2.9203 180.7203  "
    "27.6104   7.2 10.0\n"
    "C2022E3   ZTF                      2023.01128463  1.000269  1.112115  109.1737 302.5526 "
    "145.8138  10.6  4.0\n";

struct Ran {
    int status;
    std::string out, err;
};

Ran Command(const Scratch &s, const std::string &args) {
    const std::string cmd = "cd '" + s.dir() + "' && timeout 60 " + TAVROLIN_EXE + " " + args +
                            " </dev/null >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, READFILE(s.dir() + "/stdout.txt"),
            READFILE(s.dir() + "/stderr.txt")};
}

// Heliocentric positions of a file's comets at jd, by the two-body orbit of their elements.
std::vector<orbit::State> Positions(const std::string &text, double jd) {
    const ElementFile f = parse_element_text(text, "T");
    std::vector<orbit::State> out;
    for (const CometRecord &r : f.comets) {
        DATEREC d = r.peridate;
        const orbit::Elements el{CALENDARTOJD(&d), r.el.PERIDIST, r.el.ECCENTR,
                                 r.el.INCL,        r.el.NODE,     r.el.ARGPERI};
        out.push_back(orbit::state_from_elements(el, jd));
    }
    return out;
}

double Apart(const orbit::State &a, const orbit::State &b) {
    return std::sqrt((a.r[0] - b.r[0]) * (a.r[0] - b.r[0]) + (a.r[1] - b.r[1]) * (a.r[1] - b.r[1]) +
                     (a.r[2] - b.r[2]) * (a.r[2] - b.r[2]));
}

TEST(Advance, CarriedAndCarriedBack) {
    Scratch s({{"OLD.DAT", kDated + kComets}});
    const Ran there = Command(s, "advance --epoch 2026-12-23 OLD.DAT");
    ASSERT_EQ(there.status, 0) << there.err;
    EXPECT_EQ(there.err, "");
    const std::vector<std::string> lines = LINES(there.out);
    ASSERT_EQ(lines.size(), 4u) << there.out;
    EXPECT_EQ(lines[0], "Desig Name PeriDate(YYYY.MMDDdd) e q(AU) i Node Peri H n epoch 2026.1223");
    EXPECT_EQ(lines[1].rfind("2P ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("87P ", 0), 0u);
    EXPECT_NE(lines[2].find("  7.2 10.0"), std::string::npos) << lines[2];

    // At the new epoch the new elements and the old two-body orbit part by the planets' pull
    // (87P came 0.18 AU from Jupiter: 0.03 AU); at the old epoch the old elements hold.
    const double t0 = 2459815.5, t1 = 2461397.5;
    const auto old_at_t1 = Positions(kDated + kComets, t1);
    const auto new_at_t1 = Positions(there.out, t1);
    ASSERT_EQ(new_at_t1.size(), 3u);
    EXPECT_GT(Apart(old_at_t1[1], new_at_t1[1]), 0.02);

    // Back to the old epoch: the positions of the old elements there, within the rounding of
    // the written digits.
    WRITEFILE(s.dir() + "/NEW.DAT", there.out);
    const Ran back = Command(s, "advance --epoch 2022.0824 --elements NEW.DAT");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find("epoch 2022.0824\n"), std::string::npos);
    const auto old_at_t0 = Positions(kDated + kComets, t0);
    const auto back_at_t0 = Positions(back.out, t0);
    ASSERT_EQ(back_at_t0.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_LT(Apart(old_at_t0[k], back_at_t0[k]), 1e-6) << k;

    // The classic run reads the new file, and says nothing for dates near its epoch.
    Scratch run({{"COMET.DAT", there.out}});
    const RunResult r = run.RUN("2026.1201 10 5 n\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(COUNT(r.report, "Ephemeris for Comet:"), 3);
}

TEST(Advance, WhereItReadsAndWrites) {
    Scratch s({{"COMET.DAT", kDated + kComets}, {"OTHER.DAT", kDated + kComets}});
    const Ran plain = Command(s, "advance --epoch 2023.0101");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const Ran named = Command(s, "advance --epoch 2023-01-01 OTHER.DAT");
    EXPECT_EQ(named.out, plain.out);
    // -o: the file written, standard output empty, the input untouched.
    const Ran out = Command(s, "advance --epoch 2023.0101 -o NEW.DAT");
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, "");
    EXPECT_EQ(READFILE(s.dir() + "/NEW.DAT"), plain.out);
    EXPECT_EQ(READFILE(s.dir() + "/COMET.DAT"), kDated + kComets);
    // -o may name the input.
    const Ran over = Command(s, "advance --epoch 2023.0101 -o OTHER.DAT OTHER.DAT");
    EXPECT_EQ(over.status, 0) << over.err;
    EXPECT_EQ(READFILE(s.dir() + "/OTHER.DAT"), plain.out);
    // A folder that does not exist: status 1, one line, nothing written.
    const Ran nowhere = Command(s, "advance --epoch 2023.0101 -o none/NEW.DAT");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(COUNT(nowhere.err, "\n"), 1) << nowhere.err;
    EXPECT_EQ(nowhere.out, "");
    // Standard output redirected onto the input, which the shell has already emptied.
    const int rc = std::system(("cd '" + s.dir() + "' && " + TAVROLIN_EXE +
                                " advance --epoch 2023.0101 >COMET.DAT 2>shell.txt")
                                   .c_str());
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1);
    EXPECT_NE(READFILE(s.dir() + "/shell.txt").find("write the output with -o FILE"),
              std::string::npos);
}

TEST(Advance, Refusals) {
    struct Case {
        const char *file, *args;
        int status;
        const char *says;
    };
    const std::string records = kComets;
    const Case cases[] = {
        {"plain", "advance --epoch 2027.0101", 1, "does not name its epoch"},
        {"plain", "advance --epoch 2027.0101", 1, "tavrolin import --epoch 2027.0101"},
        {"badepoch", "advance --epoch 2027.0101", 1, "the heading's epoch 2022.1345 is not a date"},
        {"dated", "advance --epoch 2027.0230", 2, "not a calendar date"},
        {"dated", "advance --epoch 2027.0101T06:00", 2, "without a time"},
        {"dated", "advance --epoch 1700.0101", 2, "outside 1800-01-01 to 2200-01-01"},
        {"dated", "advance", 2, "--epoch is required"},
        {"dated", "advance --epoch 2027.0101 COMET.DAT --elements COMET.DAT", 2,
         "give the element file once"},
        {"dated", "advance --epoch 2027.0101 NONE.DAT", 1, "cannot read NONE.DAT"},
        {"old", "advance --epoch 2027.0101", 1, "outside 1800-01-01 to 2200-01-01"},
        {"dated", "advance --epoch 2027.0101 -o ''", 2, "--output: the value is empty"},
        {"dated", "advance --epoch ''", 2, "--epoch: the value is empty"},
        {"heading", "advance --epoch 2027.0101", 1, "holds no comet that can be used"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.args);
        std::string text;
        if (std::string(c.file) == "plain")
            text = "Desig Name PeriDate e q i Node Peri H n\n" + records;
        if (std::string(c.file) == "badepoch") text = "Desig Name epoch 2022.1345\n" + records;
        if (std::string(c.file) == "dated") text = kDated + records;
        if (std::string(c.file) == "old") text = "Desig epoch 1750.0101\n" + records;
        if (std::string(c.file) == "heading") text = kDated;
        Scratch s({{"COMET.DAT", text}});
        const Ran r = Command(s, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(COUNT(r.err, "\n"), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A record that cannot be read is named and left out; the others are carried; status 1.
    Scratch s({{"COMET.DAT", kDated + "BAD Bad 2023.1022 x 1 2 3 4 5 6\n" + records}});
    const Ran r = Command(s, "advance --epoch 2023.0101");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("(BAD): field e is not a number"), std::string::npos) << r.err;
    EXPECT_EQ(LINES(r.out).size(), 4u) << r.out;
}

}  // namespace
