// Runs the built program in a scratch folder with given files and piped answers, and
// collects what it wrote: standard output, standard error, the exit status and the report.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace harness {

inline std::string READFILE(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WRITEFILE(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string SHIPPED(const std::string &name) {
    return READFILE(std::string(TAVROLIN_DATA_DIR) + "/" + name);
}

struct RunResult {
    int status = -1;       // exit status; 124 when the time limit ended the run
    std::string out, err;  // standard output and standard error
    std::string report;    // COMETOUT.TXT, empty when absent
    bool reportexists = false;
    std::string dir;  // the scratch folder, kept for inspection
};

// A scratch folder holding the files named; EARTHTRM.DAT is the shipped one unless given
// (an empty string for a file means: do not create it).
class Scratch {
  public:
    explicit Scratch(std::map<std::string, std::string> files, bool shippedearth = true) {
        char tmpl[] = "/tmp/tavrolin-test-XXXXXX";
        dir_ = mkdtemp(tmpl);
        if (shippedearth && files.find("EARTHTRM.DAT") == files.end())
            files["EARTHTRM.DAT"] = SHIPPED("EARTHTRM.DAT");
        for (const auto &f : files)
            if (!(f.second.empty() && f.first == "EARTHTRM.DAT"))
                WRITEFILE(dir_ + "/" + f.first, f.second);
    }
    ~Scratch() {
        if (std::getenv("TAVROLIN_KEEP_SCRATCH") == nullptr)
            (void)std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    const std::string &dir() const { return dir_; }

    // Runs the program with the answers on standard input (closed after them), within a time
    // limit of the given seconds.
    RunResult RUN(const std::string &answers, int seconds = 60) const {
        return RUNARGS("", answers, seconds);
    }

    // The same with arguments (a shell word list, e.g. "ephem 2P --format csv").
    // env: assignments put before the program (e.g. "TZ=UTC "), empty for none. A redirection
    // of standard input among the arguments comes after the answers' and wins.
    RunResult RUNARGS(const std::string &args, const std::string &answers, int seconds = 60,
                      const std::string &env = "") const {
        WRITEFILE(dir_ + "/answers.txt", answers);
        std::string cmd = "cd '" + dir_ + "' && " + env + "timeout " + std::to_string(seconds) +
                          " " + TAVROLIN_EXE + " <answers.txt" + (args.empty() ? "" : " " + args) +
                          " >stdout.txt 2>stderr.txt";
        int rc = std::system(cmd.c_str());
        RunResult r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = READFILE(dir_ + "/stdout.txt");
        r.err = READFILE(dir_ + "/stderr.txt");
        struct stat st;
        r.reportexists = stat((dir_ + "/COMETOUT.TXT").c_str(), &st) == 0;
        // Only a plain file is read back: a report linked to a device such as /dev/full
        // would read without end.
        if (r.reportexists && S_ISREG(st.st_mode)) r.report = READFILE(dir_ + "/COMETOUT.TXT");
        r.dir = dir_;
        return r;
    }

  private:
    std::string dir_;
};

// Runs a subcommand in the scratch folder with no standard input, the shipped data on
// TAVROLIN_DATA for the files the folder lacks, and no home or config file.
inline RunResult RUNWITHDATA(const Scratch &s, const std::string &args) {
    return s.RUNARGS(args, "", 60,
                     std::string("TAVROLIN_DATA='") + TAVROLIN_DATA_DIR +
                         "' HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent TZ=UTC ");
}

// The lines of a text, without their line ends.
inline std::vector<std::string> LINES(const std::string &text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Counts the occurrences of a piece of text.
inline int COUNT(const std::string &text, const std::string &piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// Element records and texts that several tests share.
inline const std::string kHeading = "Desig Name Perihelion e q i Node Peri H n\n";
// Two comets with made-up but ordinary orbits.
inline const std::string kAlpha = "TST1 Alpha 2026.0315 0.5 1.0 10 50 30 8 4\n";
inline const std::string kBeta = "TST2 Beta 2026.0601 0.9 1.2 120 200 300 6 3\n";
inline const std::string kClosing =
    " .....ephemeris written to file: CometOut.txt\n\n"
    "      Clear Skies.... Happy Comet Observing............vob'95.\n";

// A MESSIER.DAT record placing an object at the position shown in an ephemeris row.
inline std::string OBJECTAT(const std::string &name, const std::string &row) {
    const std::string h = row.substr(12, 2), m = row.substr(15, 4);
    const std::string d = row.substr(21, 3), dm = row.substr(25, 2);
    const bool south = d.find('-') != std::string::npos;
    return name + " " + h + " " + m + " " + d + " " + (south ? "-" : "") + dm + " 5.0\n";
}

}  // namespace harness
