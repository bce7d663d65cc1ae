// Fuzz target: the whole command line, run in-process through the program's entry
// (tavrolin::cli::run). The input is the element file and the arguments: its first line is
// COMET.DAT's heading, the records follow up to a line "--", and the lines after it are the
// arguments, one a line (the subcommand first). The program runs in a private folder with the
// shipped data (but the star catalogue) found through TAVROLIN_DATA; any crash, hang, sanitizer
// report or a status other than 0, 1 and 2 is a fault. The classic dialogue (no subcommand) is not
// run: it would wait for answers.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "COMMANDS.h"
#include "fuzzcommon.h"

namespace {

const char *const kCommands[] = {"tonight", "ephem", "chart", "advance", "import"};

bool IsCommand(const std::string &word) {
    for (const char *c : kCommands)
        if (word == c) return true;
    return false;
}

}  // namespace

// The shipped data, copied once into a folder of the process's own, so that no input can
// change the tree's files. The star catalogue is left out: read under the sanitizers it takes
// seconds, so charts end at its absence, after their options, elements and track (the data
// readers have their own harness, fuzz_skydata).
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    static std::string data = std::string(fuzz::SCRATCHDIR()) + "-data";
    const std::string copy = "rm -rf '" + data + "' && cp -r '" TAVROLIN_DATA_DIR "' '" + data +
                             "' && rm -f '" + data + "/STARS.BIN'";
    if (std::system(copy.c_str()) != 0) std::abort();
    std::atexit([] { (void)std::system(("rm -rf '" + data + "'").c_str()); });
    // import - reads standard input: let it end at once.
    if (std::freopen("/dev/null", "r", stdin) == nullptr) std::abort();
    setenv("TAVROLIN_DATA", data.c_str(), 1);
    setenv("TZ", "UTC", 1);
    setenv("TAVROLIN_THREADS", "1", 1);
    unsetenv("TAVROLIN_SITE");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t cut = input.find("\n--\n");
    if (cut == std::string::npos) return 0;
    std::vector<std::string> args = {"tavrolin"};
    for (size_t at = cut + 4; at < input.size() && args.size() < 24;) {
        size_t nl = input.find('\n', at);
        if (nl == std::string::npos) nl = input.size();
        args.push_back(input.substr(at, nl - at));
        at = nl + 1;
    }
    // A subcommand must be chosen, after the global options if any; and no help text, whose
    // writing is the same for every input.
    size_t first = 1;
    while (first < args.size() && args[first].rfind("--threads", 0) == 0) ++first;
    if (first >= args.size() || !IsCommand(args[first])) return 0;
    for (const std::string &a : args) {
        if (a.find('\0') != std::string::npos) return 0;  // argv cannot hold a NUL
        // Dates within a few years of now: a table of centuries at 6-hour steps is honest work
        // (half a million rows), but a run of seconds that teaches the fuzzer nothing.
        if (a.size() >= 4 && std::isdigit(static_cast<unsigned char>(a[0])) &&
            std::isdigit(static_cast<unsigned char>(a[1])) &&
            std::isdigit(static_cast<unsigned char>(a[2])) &&
            std::isdigit(static_cast<unsigned char>(a[3]))) {
            const int year = std::atoi(a.substr(0, 4).c_str());
            if (year < 2015 || year > 2040) return 0;
        }
        // Files are read and written in the private folder only.
        if (a.find("..") != std::string::npos || a.find('/') == 0 ||
            a.find("=/") != std::string::npos)
            return 0;
    }

    const fuzz::InScratch here;
    fuzz::WRITEINPUT("COMET.DAT", data, cut + 1);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int status = tavrolin::cli::run(static_cast<int>(args.size()), argv.data());
    fuzz::CHECK(status == 0 || status == 1 || status == 2);
    std::fflush(stdout);
    std::clearerr(stdout);
    // What the run wrote is removed, so that the folder holds one input's files at a time.
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(".", ec))
        std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
