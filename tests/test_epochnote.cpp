// The note about old elements: when it is given, what it says, and that the classic run
// gives it once on standard error without touching the report.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CARRY.h"
#include "EPOCHNOTE.h"
#include "runharness.h"

using namespace harness;

namespace {

const double kEpoch = 2461406.5;  // 2027 January 1.0

TEST(EpochNote, GivenBeyond200Days) {
    struct Case {
        double first, last;
        bool note;
        const char *middle;
    };
    const Case cases[] = {
        {kEpoch - 200, kEpoch + 200, false, nullptr},  // exactly 200 days: none
        {kEpoch - 30, kEpoch + 30, false, nullptr},
        {kEpoch + 150, kEpoch + 201, true, "2027.0625"},  // the last date too far
        {kEpoch - 400, kEpoch - 370, true, "2025.1212"},  // wholly before
        {kEpoch + 250, kEpoch - 10, true, "2027.0501"},   // either order
    };
    for (const Case &c : cases) {
        const auto note = tavrolin::io::epoch_warning(kEpoch, c.first, c.last);
        EXPECT_EQ(note.has_value(), c.note) << c.first - kEpoch << " " << c.last - kEpoch;
        if (!note) continue;
        EXPECT_NE(note->find("COMET.DAT: the elements osculate at 2027.0101"), std::string::npos)
            << *note;
        EXPECT_NE(note->find(std::string("tavrolin advance --epoch ") + c.middle + " -o COMET.DAT"),
                  std::string::npos)
            << *note;
        EXPECT_EQ(note->find('\n'), std::string::npos);
    }
    EXPECT_EQ(tavrolin::io::epoch_word(2461406.5), "2027.0101");
    EXPECT_EQ(tavrolin::io::epoch_word(2461406.49), "2026.1231");
}

// The size of the error the note names follows how far the dates reach: arcminutes within
// about three years of the epoch, degrees or more beyond (173 years, 8000).
TEST(EpochNote, SizeByTheSpan) {
    struct Case {
        double first, last;
        const char *size;
    };
    const Case cases[] = {
        {kEpoch + 201, kEpoch + 210, "may move the comets by arcminutes; "},
        {kEpoch - 1100, kEpoch - 1000, "may move the comets by arcminutes; "},
        {kEpoch + 1000, kEpoch + 1101, "may move the comets by degrees or more; "},
        {kEpoch + 63192, kEpoch + 63200, "may move the comets by degrees or more; "},
        {kEpoch + 2912096, kEpoch + 2912097, "may move the comets by degrees or more; "},
    };
    for (const Case &c : cases) {
        const auto note = tavrolin::io::epoch_warning(kEpoch, c.first, c.last);
        ASSERT_TRUE(note.has_value()) << c.first - kEpoch;
        EXPECT_NE(note->find(c.size), std::string::npos) << *note;
    }
}

// Only epochs that advance takes are suggested: the nearest of them when it brings the dates
// within the limit, else none (a run of 9999.1231 would otherwise suggest 10000.0102, one of
// 1583.0101 the epoch 1583.0101).
TEST(EpochNote, OnlyEpochsAdvanceTakes) {
    EXPECT_EQ(tavrolin::io::kRenewFirstJd, tavrolin::orbit::kFirstEpochJd);
    EXPECT_EQ(tavrolin::io::kRenewLastJd, tavrolin::orbit::kLastEpochJd);
    const double y2200 = 2524593.5, y1800 = 2378496.5;
    const double y9999 = 5373483.5;  // 9999 December 31
    const double y1583 = 2299238.5;  // 1583 January 1
    const double y1750 = 2360234.5;  // 1750 January 1
    struct Case {
        double epoch, first, last;
        const char *says, *never;
    };
    const char *kFar =
        "these dates lie too far beyond 1800-2200, the epochs that renewal "
        "carries elements to, for any renewal to help.";
    const Case cases[] = {
        {kEpoch, y9999, y9999 + 30, kFar, "--epoch"},
        {kEpoch, y1583, y1583 + 30, kFar, "--epoch"},
        {y2200, y2200 + 36525, y2200 + 36526, kFar, "--epoch"},  // already at the last epoch
        {kEpoch, y2200 + 30, y2200 + 60,
         "renewal carries elements only to epochs of 1800-2200; the nearest to the dates is "
         "2200.0101: renew them with 'tavrolin advance --epoch 2200.0101 -o COMET.DAT'",
         "2200.0215"},
        {kEpoch, y1800 - 10, y1800 - 1, "'tavrolin advance --epoch 1800.0101 -o COMET.DAT'",
         "1799"},
        {kEpoch, y2200 - 20, y2200 - 10, "'tavrolin advance --epoch 2199.1217 -o COMET.DAT'",
         "only to epochs"},
        // Elements whose own epoch advance refuses are sent to import.
        {y1750, kEpoch, kEpoch + 10,
         "import fresh MPC elements with 'tavrolin import --epoch 2027.0106 -o COMET.DAT "
         "CometEls.txt'.",
         "advance"},
    };
    for (const Case &c : cases) {
        const auto note = tavrolin::io::epoch_warning(c.epoch, c.first, c.last);
        ASSERT_TRUE(note.has_value()) << c.first;
        EXPECT_NE(note->find(c.says), std::string::npos) << *note;
        EXPECT_EQ(note->find(c.never), std::string::npos) << *note;
        EXPECT_EQ(note->find('\n'), std::string::npos) << *note;
    }
}

// What the classic run's heading gives: the note only for a heading that ends in a calendar
// epoch, and only when a row lies far from it.
TEST(EpochNote, FromTheHeading) {
    struct Case {
        const char *heading;
        double first;
        long count;
        double step;
        bool note;
    };
    const Case cases[] = {
        {"Desig Name PeriDate e q i Node Peri H n epoch 2027.0101", kEpoch + 100, 11, 10, false},
        {"Desig Name PeriDate e q i Node Peri H n epoch 2027.0101", kEpoch + 100, 12, 10, true},
        {"Desig Name PeriDate e q i Node Peri H n epoch 2027.0101", kEpoch + 300, 0, 1, false},
        {"Desig Name PeriDate e q i Node Peri H n EPOCH 2027.0101", kEpoch - 300, 1, 1, true},
        {"Desig Name PeriDate e q i Node Peri H n epoch 2027.0101", kEpoch + 320, 5, -40, true},
        {"Desig Name PeriDate e q i Node Peri H n", kEpoch + 3000, 5, 1, false},
        {"Desig Name PeriDate e q i Node Peri H n epoch 2027.0230", kEpoch + 3000, 5, 1, false},
        {"epoch 2027.0101 is not the last word", kEpoch + 3000, 5, 1, false},
        {"", kEpoch + 3000, 5, 1, false},
    };
    for (const Case &c : cases) {
        char *text = nullptr;
        size_t size = 0;
        std::FILE *err = open_memstream(&text, &size);
        ASSERT_NE(err, nullptr);
        tavrolin::io::note_heading_epoch(err, c.heading, c.first, c.count, c.step);
        std::fclose(err);
        const std::string out(text, size);
        std::free(text);
        EXPECT_EQ(COUNT(out, "\n"), c.note ? 1 : 0) << c.heading << " / " << c.count << ": " << out;
    }
}

TEST(EpochNote, ClassicRunSaysItOnceAndKeepsTheReport) {
    const std::string dated = "Desig Name PeriDate e q i Node Peri H n epoch 2027.0101\n";
    const std::string bad = "Desig Name PeriDate e q i Node Peri H n epoch 2027.1399\n";
    Scratch plain({{"COMET.DAT", kHeading + kAlpha + kBeta}});
    Scratch old({{"COMET.DAT", dated + kAlpha + kBeta}});
    Scratch near({{"COMET.DAT", dated + kAlpha + kBeta}});
    Scratch unreadable({{"COMET.DAT", bad + kAlpha + kBeta}});
    const RunResult p = plain.RUN("2026.0101 5 10 n\n");
    const RunResult o = old.RUN("2026.0101 5 10 n\n");
    const RunResult n = near.RUN("2026.1201 5 10 n\n");
    const RunResult u = unreadable.RUN("2026.0101 5 10 n\n");
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(COUNT(o.err, "\n"), 1) << o.err;
    EXPECT_NE(
        o.err.find("COMET.DAT: the elements osculate at 2027.0101 and the dates reach 365 days"),
        std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("tavrolin advance --epoch 2026.0121 -o COMET.DAT"), std::string::npos)
        << o.err;
    EXPECT_EQ(o.report, p.report);
    EXPECT_EQ(n.err, "");  // 2026-12-01 .. 2027-01-10
    EXPECT_EQ(u.err, "");  // no calendar date: the epoch is unknown
    EXPECT_EQ(u.report, p.report);
}

}  // namespace

namespace {

// tonight says it too, once, naming the file it read, beside its table (whose age column
// shows the epoch).
TEST(EpochNote, TonightSaysItOnce) {
    const std::string records = harness::kAlpha + harness::kBeta;
    harness::Scratch s({{"OLD.DAT", "Desig Name epoch 2022.0824\n" + records},
                        {"NEW.DAT", "Desig Name epoch 2026.1201\n" + records},
                        {"NONE.DAT", "Desig Name\n" + records}});
    auto run = [&](const std::string &file) {
        const std::string cmd = "cd '" + s.dir() + "' && " + TAVROLIN_EXE +
                                " tonight --site 52.37,4.89 --date 2026-12-23 --elements " + file +
                                " >out.txt 2>err.txt";
        const int rc = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << file;
        return std::make_pair(harness::READFILE(s.dir() + "/out.txt"),
                              harness::READFILE(s.dir() + "/err.txt"));
    };
    const auto old = run("OLD.DAT"), fresh = run("NEW.DAT"), none = run("NONE.DAT");
    EXPECT_EQ(harness::COUNT(old.second, "osculate at 2022.0824"), 1) << old.second;
    EXPECT_NE(old.second.find("'tavrolin advance --epoch 2026.1223 -o OLD.DAT OLD.DAT'"),
              std::string::npos)
        << old.second;
    EXPECT_EQ(fresh.second.find("osculate"), std::string::npos) << fresh.second;
    EXPECT_EQ(none.second.find("osculate"), std::string::npos) << none.second;
    EXPECT_NE(old.first.find("TST2 Beta"), std::string::npos) << old.first;
    EXPECT_NE(none.first.find("TST2 Beta"), std::string::npos) << none.first;
}

}  // namespace
