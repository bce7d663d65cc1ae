// tonight and advance on several threads: standard output, standard error and the exit status
// are those of one thread.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "runharness.h"

using namespace harness;

// tonight and advance split their comets over the threads the same way: standard output,
// standard error and the exit status are the same for every count, with a record that cannot
// be read among the shipped comets.
TEST(Threads, SubcommandsGiveTheSameOutputForEveryCount) {
    std::string records = SHIPPED("COMET.DAT");
    records = records.substr(records.find('\n') + 1);
    const std::string dated = "Desig Name PeriDate e q i Node Peri H n epoch 2026.0301\n" +
                              records + "TB1 Bad 2026.0315 0.5 abc 10 50 30 8 4\n" + kBeta;
    const char *const commands[] = {
        "advance --epoch 2026-12-23 DATED.DAT",
        "tonight --site 52.37,4.89 --date 2026-03-01 --max-mag 20 --elements DATED.DAT",
        ("tonight --site -35.3,149.1,600 --date 2026-06-21 --max-mag 20 --min-alt 0 --format csv "
         "--elements DATED.DAT"),
    };
    Scratch s({{"DATED.DAT", dated}});
    for (const char *command : commands) {
        std::string serialout, serialerr;
        int serialstatus = -1;
        for (const char *threads : {"1", "2", "3", "8"}) {
            const std::string cmd = "cd '" + s.dir() + "' && timeout 240 " + TAVROLIN_EXE +
                                    " --threads " + threads + " " + command +
                                    " </dev/null >stdout.txt 2>stderr.txt";
            const int rc = std::system(cmd.c_str());
            const int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
            const std::string out = READFILE(s.dir() + "/stdout.txt");
            const std::string err = READFILE(s.dir() + "/stderr.txt");
            const std::string what = std::string(command) + ", " + threads + " thread(s)";
            if (std::string(threads) == "1") {
                serialout = out;
                serialerr = err;
                serialstatus = status;
                // The bad record is named and the others are there.
                EXPECT_EQ(status, 1) << what << "\n" << err;
                EXPECT_NE(err.find("(TB1): field q is not a number"), std::string::npos) << what;
                EXPECT_GT(LINES(out).size(), 5u) << what << "\n" << out;
                continue;
            }
            EXPECT_EQ(status, serialstatus) << what;
            EXPECT_EQ(out, serialout) << what;
            EXPECT_EQ(err, serialerr) << what;
        }
    }
}
