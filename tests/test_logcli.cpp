// tavrolin log, run as a user runs it: the line on standard output or added to a log, the
// prediction on standard error, fields that do not fit refused with the log left as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "runharness.h"

namespace {

using Outcome = harness::RunResult;

Outcome Tavrolin(const harness::Scratch &s, const std::string &args) {
    return harness::RUNWITHDATA(s, args);
}

const char *kFull =
    "log 2P --date 2026-12-23T19:40 --mag 9.6 --method S --ref TK --aperture 20 --type L "
    "--focal 5 --power 40 --coma 3.5 --dc 5 --tail 0.4 --pa 290 --uncertain --observer XXX01";

TEST(LogCommand, WritesTheLineAndThePrediction) {
    const harness::Scratch s({{"COMET.DAT", harness::SHIPPED("COMET.DAT")}});
    const Outcome r = Tavrolin(s, kFull);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "  2        2026 12 23.82  S  9.6:TK 20.0L 5  40    3.5  5   0.4 290        XXX01\n");
    // The prediction is ephem's magnitude at the same moment.
    const Outcome e =
        Tavrolin(s, "ephem 2P --from 2026-12-23T19:40 --to 2026-12-23T19:40 --format csv");
    ASSERT_EQ(e.status, 0) << e.err;
    const std::string row = e.out.substr(e.out.find('\n') + 1);
    std::vector<std::string> cells;
    size_t at = 0;
    for (size_t k = row.find(','); k != std::string::npos; at = k + 1, k = row.find(',', at))
        cells.push_back(row.substr(at, k - at));
    const std::string mag = cells[7];
    EXPECT_NE(r.err.find("2P Encke at 2026-12-23 19:40 UTC: predicted " + mag + " "),
              std::string::npos)
        << r.err << " / ephem " << mag;
    char diff[64];
    std::snprintf(diff, sizeof diff, "the estimate 9.6 is %.1f mag brighter", std::stod(mag) - 9.6);
    EXPECT_NE(r.err.find(diff), std::string::npos) << r.err;
}

// Added to the end of a log, never replacing it; a log without a final line end gets one; a
// field that does not fit writes nothing.
TEST(LogCommand, AddsToTheLogWholeOrNotAtAll) {
    const std::string old =
        "  2        2026 12 20.80  S  9.9 TK 20.0L 5  40    3.0  4         XXX01";
    const harness::Scratch s({{"COMET.DAT", harness::SHIPPED("COMET.DAT")}, {"my.icq", old}});
    ASSERT_EQ(Tavrolin(s, std::string(kFull) + " -o my.icq").status, 0);
    const Outcome second =
        Tavrolin(s,
                 "log encke --date 2026-12-24T05:10 --mag [12.5 --method B --aperture 10 "
                 "--type B --power 25 --observer YYY02 -o my.icq");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("the limit [12.5"), std::string::npos) << second.err;
    const std::string want = old + "\n" +
                             "  2        2026 12 23.82  S  9.6:TK 20.0L 5  40    3.5  5   0.4 290 "
                             "       XXX01\n" +
                             "  2        2026 12 24.22  B[12.5    10.0B    25                   "
                             "         YYY02\n";
    EXPECT_EQ(harness::READFILE(s.dir() + "/my.icq"), want);
    struct Case {
        const char *args;
        const char *says;
    };
    const Case refused[] = {
        {"--mag 9.65", "more than one decimal"},
        {"--mag 9.6 --method Q", "the method Q is none of"},
        {"--mag 9.6 --type Z", "the instrument Z"},
        {"--mag 9.6 --focal 0", "--focal"},
        {"--mag 9.6 --dc 12", "condensation"},
        {"--mag 9.6 --pa 400", "--pa"},
        {"--mag nan", "--mag"},
        {"--mag 9.6 --ref tk", "comparison-star source"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.args);
        const Outcome r = Tavrolin(
            s, std::string("log 2P --date 2026-12-23T19:40 --observer XXX01 -o my.icq ") + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(harness::READFILE(s.dir() + "/my.icq"), want);
    }
    const Outcome self = Tavrolin(s, "log 2P --date 2026-12-23 --observer XXX01 -o COMET.DAT");
    EXPECT_EQ(self.status, 2);
    EXPECT_NE(self.err.find("-o must not name the element file"), std::string::npos) << self.err;
    EXPECT_EQ(harness::READFILE(s.dir() + "/COMET.DAT"), harness::SHIPPED("COMET.DAT"));
    // And what log wrote, fit reads (three estimates are too few for n, enough for H alone).
    const Outcome fit = Tavrolin(s, "fit 2P my.icq --fix-n 6 --format csv");
    EXPECT_EQ(fit.status, 1) << fit.err;  // two visual estimates: H alone needs three
    EXPECT_NE(fit.err.find("only 2 usable estimates"), std::string::npos) << fit.err;
}

}  // namespace
