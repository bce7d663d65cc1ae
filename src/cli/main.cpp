// The program's entry. Without arguments (or with only global options such as --threads) it
// is the classic dialogue that writes COMETOUT.TXT; with a subcommand it is a command-line tool.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "COMMANDS.h"
#include "COMMON.h"
#include "TAVROLIN.h"

#ifndef TAVROLIN_VERSION
#define TAVROLIN_VERSION "unknown"
#endif

int main(int argc, char **argv) {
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
        ->check(CLI::Range(1u, 1024u))
        ->type_name("N");

    std::vector<Command> commands;
    // The subcommands, one file each (see COMMANDS.h).
    commands.push_back(add_chart(app, global));
    commands.push_back(add_advance(app, global));
    commands.push_back(add_tonight(app, global));
    commands.push_back(add_import(app, global));
    (void)global;
    commands.push_back(add_ephem(app, global));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        // Named after the subcommand whose options were wrong, when one was chosen.
        std::string who = "tavrolin";
        for (const Command &c : commands)
            if (c.app->parsed()) who += " " + c.app->get_name();
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", who.c_str(), e.what(),
                     who.c_str());
        return STATUS_USAGE;
    }
    for (const Command &c : commands)
        if (c.app->parsed()) return c.run();
    // Only global options: the classic run, on the threads asked for (0: one a core).
    return MAIN(global.threads);
}
