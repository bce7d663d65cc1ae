// Where the program finds its data files, end to end: the program of the build tree finds the
// tree's data/ from any folder; a copy laid out as an install elsewhere (bin/ and
// share/tavrolin/ beside it) finds the data beside it; every "not found" names each place it
// looked, and what is wrong with $TAVROLIN_DATA when it names no usable folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "DATAPATH.h"
#include "runharness.h"

namespace {

using harness::READFILE;
using harness::Scratch;
using harness::SHIPPED;
using harness::WRITEFILE;

struct Ran {
    int status = -1;
    std::string out, err;
};

// Runs "EXE ARGS" in the folder with the environment words env (e.g. "TAVROLIN_DATA=/x"),
// TAVROLIN_DATA and TAVROLIN_DATA_ONLY first removed, answers on standard input.
Ran RunIn(const std::string &dir, const std::string &exe, const std::string &env,
          const std::string &args, const std::string &answers = "") {
    WRITEFILE(dir + "/answers.in", answers);
    const std::string cmd = "cd '" + dir + "' && env -u TAVROLIN_DATA -u TAVROLIN_DATA_ONLY " +
                            env + " timeout 60 '" + exe + "' " + args +
                            " <answers.in >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    Ran r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = READFILE(dir + "/out.txt");
    r.err = READFILE(dir + "/err.txt");
    return r;
}

// A folder laid out as an install under another prefix: bin/tavrolin (a copy of the built
// program) and share/tavrolin/ holding an element file of one made-up comet, so that its
// answers show which element file was read.
class Relocated {
  public:
    Relocated() : root_({}, false) {
        const std::string cmd = "mkdir -p '" + root_.dir() + "/bin' '" + root_.dir() +
                                "/share/tavrolin' && cp '" + TAVROLIN_EXE + "' '" + root_.dir() +
                                "/bin/tavrolin'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        WRITEFILE(data() + "/COMET.DAT", harness::kHeading + harness::kAlpha);
        WRITEFILE(data() + "/EARTHTRM.DAT", SHIPPED("EARTHTRM.DAT"));
    }
    std::string exe() const { return root_.dir() + "/bin/tavrolin"; }
    std::string data() const { return root_.dir() + "/share/tavrolin"; }

  private:
    Scratch root_;
};

TEST(DataPath, TheBuildFindsTheTreesData) {
    // From an empty folder, with nothing set: the chart, the night and the classic run.
    Scratch empty({}, false);
    Ran r = RunIn(empty.dir(), TAVROLIN_EXE, "", "chart 2P --from 2026-12-23 -o x.svg");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(READFILE(empty.dir() + "/x.svg").find("</svg>"), std::string::npos);
    r = RunIn(empty.dir(), TAVROLIN_EXE, "", "tonight --site 52.37,4.89 --date 2026-12-23");
    EXPECT_EQ(r.status, 0) << r.err;
    r = RunIn(empty.dir(), TAVROLIN_EXE, "", "", "2026.1223 3 1 y 5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The same report as with the shipped files in the current folder.
    Scratch local({{"COMET.DAT", SHIPPED("COMET.DAT")}, {"MESSIER.DAT", SHIPPED("MESSIER.DAT")}});
    EXPECT_EQ(RunIn(local.dir(), TAVROLIN_EXE, "", "", "2026.1223 3 1 y 5\n").status, 0);
    EXPECT_EQ(READFILE(empty.dir() + "/COMETOUT.TXT"), READFILE(local.dir() + "/COMETOUT.TXT"));
    EXPECT_FALSE(READFILE(local.dir() + "/COMETOUT.TXT").empty());
}

TEST(DataPath, ARelocatedInstallFindsTheDataBesideIt) {
    Relocated install;
    Scratch empty({}, false);
    const Ran r =
        RunIn(empty.dir(), install.exe(), "", "ephem alpha --from 2026-03-01 --to 2026-03-02");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(install.data() + "/COMET.DAT"), std::string::npos) << r.out;
    // The current folder comes first, then $TAVROLIN_DATA.
    Scratch here({{"COMET.DAT", harness::kHeading + harness::kBeta}}, false);
    EXPECT_EQ(
        RunIn(here.dir(), install.exe(), "", "ephem beta --to 2026-03-02 --from 2026-03-01").status,
        0);
    EXPECT_EQ(RunIn(empty.dir(), install.exe(), "TAVROLIN_DATA='" + here.dir() + "'",
                    "ephem beta --from 2026-03-01 --to 2026-03-02")
                  .status,
              0);
}

TEST(DataPath, NotFoundNamesEveryPlace) {
    Relocated install;
    Scratch empty({}, false);
    Scratch file({{"plain.txt", "x"}}, false);
    Scratch hollow({}, false);
    const std::string installed = tavrolin::io::installed_data_dir();
    const std::string tree = std::string("the build tree's data folder ") + TAVROLIN_DATA_DIR;
    struct Case {
        const char *name;
        bool relocated;   // the copy of Relocated, else the build tree's program
        std::string env;  // environment words
        std::string places;
    };
    const Case cases[] = {
        {"tree, nothing set", false, "",
         "the current folder, " + tree + " and " + installed + "; TAVROLIN_DATA is not set"},
        {"tree, TAVROLIN_DATA empty", false, "TAVROLIN_DATA=",
         "the current folder, " + tree + " and " + installed + "; TAVROLIN_DATA is not set"},
        {"relocated, nothing set", true, "",
         "the current folder, " + install.data() + " and " + installed +
             "; TAVROLIN_DATA is not set"},
        {"no such folder", true, "TAVROLIN_DATA=/nonexistent/tavrolin",
         "the current folder, $TAVROLIN_DATA /nonexistent/tavrolin (no such folder), " +
             install.data() + " and " + installed},
        {"a file", false, "TAVROLIN_DATA='" + file.dir() + "/plain.txt'",
         "the current folder, $TAVROLIN_DATA " + file.dir() +
             "/plain.txt (a file, not a folder), " + tree + " and " + installed},
        {"an empty folder, with a trailing slash", false, "TAVROLIN_DATA='" + hollow.dir() + "/'",
         "the current folder, $TAVROLIN_DATA " + hollow.dir() + " (an empty folder), " + tree +
             " and " + installed},
        {"a folder without the file", false, "TAVROLIN_DATA='" + file.dir() + "'",
         "the current folder, $TAVROLIN_DATA " + file.dir() + ", " + tree + " and " + installed},
        {"only the first two", true, "TAVROLIN_DATA_ONLY=1 TAVROLIN_DATA='" + file.dir() + "'",
         "the current folder and $TAVROLIN_DATA " + file.dir()},
    };
    for (const Case &c : cases) {
        const std::string exe = c.relocated ? install.exe() : TAVROLIN_EXE;
        const Ran r = RunIn(empty.dir(), exe, c.env, "ephem X --elements NOSUCH.DAT");
        EXPECT_EQ(r.status, 1) << c.name;
        const std::string want =
            "NOSUCH.DAT: No such file or directory (looked for in " + c.places + ")\n";
        EXPECT_NE(r.err.find(want), std::string::npos) << c.name << "\n" << r.err << want;
    }
    // The classic run names the places too, for each of its files.
    const Ran r =
        RunIn(empty.dir(), install.exe(), "TAVROLIN_DATA_ONLY=1", "", "2026.1223 3 1 n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Cant Open EarthTrm.DAT.\nEARTHTRM.DAT: No such file or directory (looked for in the "
              "current folder; TAVROLIN_DATA is not set); the built-in terms are used.\n"
              "Cant open COMET.DAT. \nCOMET.DAT: No such file or directory (looked for in the "
              "current folder; TAVROLIN_DATA is not set).\n");
}

}  // namespace
