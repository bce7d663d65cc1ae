// The program is built and starts: the classic dialogue opens and ends cleanly, with its
// message and without a report, when its input ends at once.
#include <gtest/gtest.h>

#include <string>

#include "runharness.h"

namespace {

using namespace harness;

TEST(Build, ProgramStarts) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}, {"MESSIER.DAT", SHIPPED("MESSIER.DAT")}});
    const RunResult r = s.RUN("");
    // A missing or broken program gives the shell's 126 or 127, or a signal.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("Tavrolin"), std::string::npos) << r.out;
    EXPECT_EQ(r.err,
              "\nStandard input ended before every question was answered; nothing was written.\n");
    EXPECT_FALSE(r.reportexists);
}

}  // namespace
