// The program's entry. Without arguments (or with only global options such as --threads) it
// is the classic dialogue that writes COMETOUT.TXT; with a subcommand it is a command-line tool.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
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

    std::vector<Command> commands;
    // The subcommands, one file each (see COMMANDS.h).
    commands.push_back(add_chart(app, global));
    commands.push_back(add_advance(app, global));
    commands.push_back(add_tonight(app, global));
    commands.push_back(add_import(app, global));
    commands.push_back(add_export(app, global));
    (void)global;
    commands.push_back(add_ephem(app, global));
    commands.push_back(add_fit(app, global));
    commands.push_back(add_season(app, global));
    commands.push_back(add_log(app, global));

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
    return tavrolin::cli::run(argc, argv);
}
#endif
