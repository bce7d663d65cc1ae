// A comet computed into buffers gives the report and standard error what the serial run
// gives them: the text in order, each message after the report's last check before it, the
// rest dropped at the first check that fails, and a once-only message said by the first
// comet only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "COMETBUFFER.h"
#include "TAVROLIN.h"

namespace {

// What a comet's routines might do: report bytes, checks and messages, in this order.
void COMPUTE(SECTION *s, bool *told) {
    FILE *const report = OFP;
    BEGINSECTION(s);
    std::fputs("title\n", OFP);  // before any check
    std::fputs("early message\n", COMETMESSAGES());
    EXPECT_TRUE(COMETCHECKPOINT());  // after row 1
    std::fputs("row 1\n", OFP);
    EXPECT_TRUE(COMETCHECKPOINT());                       // after row 2
    std::fprintf(COMETMESSAGES(), "late %s", "message");  // in two pieces
    std::fputs("\n", COMETMESSAGES());
    SAYONCE("said once\n", told);
    std::fwrite("row 3\n", 1, 6, OFP);
    ENDSECTION();
    OFP = report;
}

int CHECKS = 0;     // checks made by WRITESECTION so far
int FAILFROM = 99;  // the first check that fails
bool CHECK() {
    return ++CHECKS < FAILFROM;
}

struct Written {
    bool ok;
    std::string report, err;
};

Written WRITE(const SECTION &s, int failfrom) {
    CHECKS = 0;
    FAILFROM = failfrom;
    FILE *const saved = OFP;
    OFP = std::tmpfile();
    testing::internal::CaptureStderr();
    Written w;
    w.ok = WRITESECTION(s, CHECK);
    w.err = testing::internal::GetCapturedStderr();
    std::fflush(OFP);
    std::rewind(OFP);
    char buf[256];
    const size_t n = std::fread(buf, 1, sizeof buf, OFP);
    w.report.assign(buf, n);
    std::fclose(OFP);
    OFP = saved;
    return w;
}

}  // namespace

TEST(CometBuffer, WrittenAsTheSerialRunWouldWrite) {
    const struct {
        int failfrom;
        bool ok;
        const char *report, *err;
    } cases[] = {
        {99, true, "title\nrow 1\nrow 3\n", "early message\nlate message\nsaid once\n"},
        // The writer checks the report where the last check before each message was made: the
        // check after row 2 is made before the late message and again before the once-only one
        // (as the report's real check, a failure stays a failure). Here the second fails.
        {2, false, "title\nrow 1\n", "early message\nlate message\n"},
        // The check after row 2 fails: nothing of the comet after it reaches standard error.
        {1, false, "title\nrow 1\n", "early message\n"},
    };
    for (const auto &c : cases) {
        bool told = false;
        SECTION s;
        COMPUTE(&s, &told);
        EXPECT_FALSE(told);  // set only when the message reaches standard error
        const Written w = WRITE(s, c.failfrom);
        EXPECT_EQ(w.ok, c.ok) << "fail from " << c.failfrom;
        EXPECT_EQ(w.report, c.report) << "fail from " << c.failfrom;
        EXPECT_EQ(w.err, c.err) << "fail from " << c.failfrom;
    }
}

TEST(CometBuffer, OnceOnlyMessageFromTheFirstComet) {
    bool told = false;
    SECTION first, second;
    COMPUTE(&first, &told);
    COMPUTE(&second, &told);
    EXPECT_EQ(WRITE(first, 99).err, "early message\nlate message\nsaid once\n");
    EXPECT_TRUE(told);
    EXPECT_EQ(WRITE(second, 99).err, "early message\nlate message\n");
}

TEST(CometBuffer, WithoutASectionStandardErrorAndNoCheck) {
    EXPECT_FALSE(COMETCHECKPOINT());
    EXPECT_EQ(COMETMESSAGES(), stderr);
    bool told = false;
    testing::internal::CaptureStderr();
    SAYONCE("once\n", &told);
    SAYONCE("once\n", &told);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "once\n");
    EXPECT_TRUE(told);
}
