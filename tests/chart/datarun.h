// Runs the program as a user runs it, with the shipped data files found through TAVROLIN_DATA.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "runharness.h"

namespace chartrun {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs "tavrolin ARGS" in the scratch folder; standard output and error are read back.
inline Outcome Tavrolin(const harness::Scratch &s, const std::string &args) {
    const std::string cmd = "cd '" + s.dir() + "' && TAVROLIN_DATA='" + TAVROLIN_DATA_DIR +
                            "' timeout 60 " + TAVROLIN_EXE + " " + args +
                            " >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = harness::READFILE(s.dir() + "/stdout.txt");
    r.err = harness::READFILE(s.dir() + "/stderr.txt");
    return r;
}

}  // namespace chartrun
