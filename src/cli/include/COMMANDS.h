// The subcommands of tavrolin, one file each in this folder. Each registers itself and its
// options on the top-level parser and returns what to run when it was chosen.
#pragma once

#include "COMMON.h"

namespace tavrolin::cli {

// The program on its command line (argv[0] the program's name): parses the options, runs the
// subcommand, or without one the classic dialogue, and returns the exit status. Defined in
// main.cpp, whose main() calls it.
int run(int argc, char **argv);

// tavrolin ephem: one comet's ephemeris at any step, for people and scripts (ephem.cpp).
Command add_ephem(CLI::App &parent, const GlobalOptions &global);

// tavrolin chart: a finder chart of a comet's track, and its light curve (chart.cpp).
Command add_chart(CLI::App &parent, const GlobalOptions &global);

// tavrolin advance: an element file carried to a new epoch with the planets' pull (advance.cpp).
Command add_advance(CLI::App &parent, const GlobalOptions &global);

// tavrolin tonight: the comets up in the dark from a site tonight (tonight.cpp).
Command add_tonight(CLI::App &parent, const GlobalOptions &global);

// tavrolin import: the MPC's one-line elements to a COMET.DAT, with --epoch carried (import.cpp).
Command add_import(CLI::App &parent, const GlobalOptions &global);

// tavrolin fit: a comet's magnitude law fitted to ICQ observations (fit.cpp).
Command add_fit(CLI::App &parent, const GlobalOptions &global);

// tavrolin season: a comet's nights over a span, or every comet summed up (season.cpp).
Command add_season(CLI::App &parent, const GlobalOptions &global);

// tavrolin export: an element file written for other programs (export.cpp).
Command add_export(CLI::App &parent, const GlobalOptions &global);

// tavrolin log: one estimate as an ICQ line, with the prediction for it (log.cpp).
Command add_log(CLI::App &parent, const GlobalOptions &global);

// tavrolin config: every setting in force and where it comes from, and the named sites
// (config.cpp).
Command add_config(CLI::App &parent, const GlobalOptions &global);

// A new subcommand: a file NAME.cpp here with add_NAME (options into its use case's request in
// src/app, then the call), one declaration above and one line in main.cpp's list.

}  // namespace tavrolin::cli
