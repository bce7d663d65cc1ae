// tavrolin advance: an element file whose heading names its epoch, carried to another epoch
// with the planets' pull. This file reads the options into the use case's request (app) and
// calls it.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "COMMANDS.h"
#include "advance_case.h"
#include "numbers.h"

namespace tavrolin::cli {

namespace {

// An empty file or output means that it was not given. The elements field cannot tell this,
// because it starts with a default name.
struct AdvanceArgs {
    std::string epoch;
    std::string file;
    std::string elements = "COMET.DAT";
    std::string output;
};

int run_advance(const AdvanceArgs &a, CLI::App *app, const GlobalOptions &global) {
    const char *sub = "advance";
    app::AdvanceRequest r;
    bool has_time = false;
    std::string error;
    if (!parse_date(a.epoch, &r.epoch_jd, &has_time, &error))
        return usage_error(sub, "--epoch: " + error);
    // parse_date also accepts a time of day and reports it through has_time, so a text with a time
    // parses well and has to be refused separately.
    if (has_time)
        return usage_error(sub, "--epoch is a date (the epoch is its 0h TT), without a time: " +
                                    io::quoted(a.epoch));
    // a.elements holds COMET.DAT even when nothing was typed, so only the option's count shows
    // that --elements was given beside FILE.
    if (!a.file.empty() && app->count("--elements") > 0)
        return usage_error(sub, "give the element file once: as FILE or as --elements FILE");
    r.epoch_text = a.epoch;
    r.elements.given = a.file.empty() ? a.elements : a.file;
    // FILE turns the search off; --elements and its default leave it on.
    r.elements.search = a.file.empty();
    r.output = a.output;
    r.threads = global.threads;
    return report(sub, app::advance_elements(r));
}

}  // namespace

Command add_advance(CLI::App &parent, const GlobalOptions &global) {
    // CLI11 writes into these fields while parsing, after this function has returned; the
    // callback's copy of the pointer keeps them alive until then.
    auto args = std::make_shared<AdvanceArgs>();
    CLI::App *app = parent.add_subcommand(
        "advance",
        "carry an element file whose heading names its epoch to a new epoch, with the pull of "
        "the planets; writes the new COMET.DAT to standard output or to -o FILE");
    app->add_option("--epoch", args->epoch,
                    "the new epoch, a date (0h TT): 2027-01-01 or 2027.0101")
        ->required()
        ->check(not_empty())
        ->type_name("DATE");
    app->add_option("FILE", args->file,
                    "the element file (default: --elements, else the COMET.DAT the run reads)")
        ->check(not_empty())
        ->type_name("FILE");
    add_elements_option(app, &args->elements);
    app->add_option("-o,--output", args->output,
                    "write the new file here (whole or not at all); default: standard output")
        ->check(not_empty())
        ->type_name("FILE");
    // global is held by reference and read when the command runs, so it must outlive the returned
    // Command.
    return Command{app, [args, app, &global] { return run_advance(*args, app, global); }};
}

}  // namespace tavrolin::cli
