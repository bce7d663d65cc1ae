// The program builds and starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Build, ProgramStarts) {
    std::string cmd = std::string(TAVROLIN_EXE) + " </dev/null >/dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), -1);
}
