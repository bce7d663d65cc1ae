// The program's entry. Without arguments (or with only global options such as --threads) it
// is the classic dialogue that writes COMETOUT.TXT; with a subcommand it is a command-line tool.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "numbers.h"
#include "COMMANDS.h"
#include "COMMON.h"
#include "TAVROLIN.h"

#ifndef TAVROLIN_VERSION
#define TAVROLIN_VERSION "unknown"
#endif

namespace {

// The status to end with once standard output is flushed: a help or version text, or a table,
// that could not be written is a failure (status 1) with the system's reason, unless the
// command has already failed and said why.
int flushed(int status) {
    errno = 0;  // std::cout flushes through stdout, whose failure sets it
    std::cout.flush();
    const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout;
    if (!lost || status != tavrolin::cli::STATUS_OK) return status;
    std::fprintf(stderr, "tavrolin: standard output could not be written: %s\n",
                 errno != 0 ? std::strerror(errno) : "a write failed");
    return tavrolin::cli::STATUS_FAILURE;
}

// Writes the help or version text that e asks for, in one piece, so that a failed write is
// seen with its reason.
int answer(const CLI::App &app, const CLI::Error &e) {
    std::ostringstream text, err;
    const int status = app.exit(e, text, err);
    std::fputs(err.str().c_str(), stderr);
    const std::string out = text.str();
    errno = 0;
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) {
        std::fprintf(stderr, "tavrolin: standard output could not be written: %s\n",
                     std::strerror(errno));
        return tavrolin::cli::STATUS_FAILURE;
    }
    return flushed(status);
}

// The line of each subcommand in the list of tavrolin --help, in one style: what the command
// gives, lower case, no full stop, within one line of the list. (Its own --help keeps the
// longer description it was added with.)
struct Summary {
    const char *name, *line;
};
constexpr Summary kSummaries[] = {
    {"tonight", "the comets in a dark sky from the site tonight, brightest first"},
    {"ephem", "one comet's ephemeris at any step; with a site its altitude and air mass"},
    {"chart", "a finder chart of one comet's track among the stars: SVG, PNG or PDF"},
    {"season", "one comet's observing season night by night, or every comet's"},
    {"fit", "one comet's magnitude law fitted to the observers' estimates (ICQ)"},
    {"log", "an estimate of your own as an ICQ line, with the prediction for it"},
    {"advance", "an element file carried to a new epoch with the planets' pull"},
    {"import", "the MPC's one-line elements (CometEls.txt) as a COMET.DAT"},
    {"export", "elements for other programs: MPC, XEphem, Stellarium, Celestia"},
    {"config", "every setting in force and where it comes from"},
};

// The list of subcommands with the lines of kSummaries (a subcommand without one shows its
// description).
class SummaryFormatter : public CLI::Formatter {
  public:
    std::string make_subcommand(const CLI::App *sub) const override {
        std::string line = sub->get_description();
        for (const Summary &s : kSummaries)
            if (sub->get_name() == s.name) line = s.line;
        std::stringstream out;
        CLI::detail::format_help(out, sub->get_display_name(true), line, get_column_width());
        return out.str();
    }
};

}  // namespace

// The whole program on its arguments; main() below only calls it. The command-line fuzz
// harness builds this file with TAVROLIN_NO_MAIN and calls it in-process.
int tavrolin::cli::run(int argc, char **argv) {
    using namespace tavrolin::cli;
    // Even without arguments the options are parsed: TAVROLIN_THREADS applies to the classic
    // run too.
    CLI::App app{
        "Tavrolin: comet ephemerides for visual observers.\n"
        "Without arguments: the classic dialogue, which writes COMETOUT.TXT for every "
        "comet of COMET.DAT.",
        "tavrolin"};
    app.set_version_flag("--version", "tavrolin " TAVROLIN_VERSION);
    app.require_subcommand(0, 1);
    app.fallthrough();
    GlobalOptions global;
    app.add_option("--threads", global.threads,
                   "worker threads (default: $TAVROLIN_THREADS, else every core)")
        ->envname("TAVROLIN_THREADS")
        ->check(whole_number_from(1, 1024))
        ->type_name("N");

    app.formatter(std::make_shared<SummaryFormatter>());

    std::vector<Command> commands;
    // The subcommands, one file each (see COMMANDS.h), in the order of an observer's evening
    // (the order of --help and of every list of them): what is up tonight, one comet's
    // ephemeris and chart, its season; then the estimates (fit, log); then the elements
    // (advance, import, export) and the settings (config). Each has its line in kSummaries.
    commands.push_back(add_tonight(app, global));
    commands.push_back(add_ephem(app, global));
    commands.push_back(add_chart(app, global));
    commands.push_back(add_season(app, global));
    commands.push_back(add_fit(app, global));
    commands.push_back(add_log(app, global));
    commands.push_back(add_advance(app, global));
    commands.push_back(add_import(app, global));
    commands.push_back(add_export(app, global));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return answer(app, e);
    } catch (const CLI::CallForAllHelp &e) {
        return answer(app, e);
    } catch (const CLI::CallForVersion &e) {
        return answer(app, e);
    } catch (const CLI::ParseError &e) {
        // Named after the subcommand whose options were wrong, when one was chosen.
        std::string who = "tavrolin";
        const CLI::App *chosen = &app;
        for (const Command &c : commands)
            if (c.app->parsed()) {
                who += " " + c.app->get_name();
                chosen = c.app;
            }
        std::string what = e.what();
        // CLI11 names --threads when its value came from the environment.
        const std::string threads = "--threads: ";
        bool given = false;
        for (int k = 1; k < argc; ++k)
            if (std::strncmp(argv[k], "--threads", 9) == 0) given = true;
        if (what.compare(0, threads.size(), threads) == 0 && !given)
            what = "TAVROLIN_THREADS (the default of --threads): " + what.substr(threads.size());
        // Words left over, in the order given (CLI11's own message reverses them).
        if (dynamic_cast<const CLI::ExtrasError *>(&e) != nullptr) {
            const std::vector<std::string> left = app.remaining(true);
            if (chosen == &app && !left.empty() && left[0][0] != '-') {
                std::string names;
                for (const Command &c : commands)
                    names += (names.empty() ? "" : ", ") + c.app->get_name();
                what = tavrolin::io::quoted(left[0]) + " is no command; the commands are " + names;
            } else if (!left.empty()) {
                std::string words;
                for (const std::string &w : left) words += (words.empty() ? "" : " ") + w;
                what = "not expected: " + words;
            }
        }
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", who.c_str(), what.c_str(),
                     who.c_str());
        return STATUS_USAGE;
    }
    for (const Command &c : commands)
        if (c.app->parsed()) return flushed(c.run());
    // Only global options: the classic run, on the threads asked for (0: one a core).
    return MAIN(global.threads);
}

#ifndef TAVROLIN_NO_MAIN
int main(int argc, char **argv) {
    // Nothing is meant to throw this far; should something, it ends with a message and
    // status 1 rather than an abort.
    try {
        return tavrolin::cli::run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tavrolin: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tavrolin: an unexpected error\n");
    }
    return tavrolin::cli::STATUS_FAILURE;
}
#endif
