// tavrolin export: the comets of an epoch-dated element file written for another program,
// carried first to --epoch when given. This file reads the options into the request and calls
// the use case (export_case.h); it holds no astronomy.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "COMMANDS.h"
#include "export_case.h"
#include "export_formats.h"

namespace tavrolin::cli {

namespace {

const char *const SUB = "export";

struct ExportArgs {
    std::string epoch, format, output;
    std::string elements = "COMET.DAT";
    std::vector<std::string> desigs;
};

// Settles the epoch, copies the remaining options unchanged, and maps the outcome to an exit
// status. Format names and designations are not checked here; they go to the use case as typed.
int run_export(const ExportArgs &a, const GlobalOptions &global) {
    app::ExportRequest r;
    // Without --epoch the request's epoch is not set, and the elements are written without being
    // carried.
    if (!a.epoch.empty()) {
        double jd = 0;
        bool has_time = false;
        std::string error;
        if (a.epoch == "today") {
            // The half day shifts between noon-based Julian days and midnight: 2461041.9 gives
            // floor(2461041.4) + 0.5 = 2461041.5. The date is the UTC one, and only the exact word
            // "today" in lower case gets here.
            jd = std::floor(now_jd_utc() - 0.5) + 0.5;  // today's date, 0h
        } else {
            if (!parse_date(a.epoch, &jd, &has_time, &error))
                return usage_error(SUB, "--epoch: " + error);
            if (has_time)
                return usage_error(SUB,
                                   "--epoch is a date (the epoch is its 0h TT), without a "
                                   "time: \"" +
                                       a.epoch + "\"");
        }
        r.epoch_jd = jd;
    }
    r.elements.given = a.elements;
    r.format = a.format;
    r.desigs = a.desigs;
    r.output = a.output;
    r.threads = global.threads;
    const app::ExportOutcome out = app::export_elements(r);
    for (const std::string &n : out.notes) std::fprintf(stderr, "%s\n", n.c_str());
    // The error text decides first: if there is one, it is printed and the status only chooses
    // between usage error and failure.
    if (!out.error.empty()) {
        if (out.status == app::Status::usage) return usage_error(SUB, out.error);
        return failure(SUB, out.error);
    }
    // With no error text the status itself is the exit code, so the numbers of app::Status must
    // agree with the exit statuses.
    return static_cast<int>(out.status);
}

// Joins the names with '|' from the table of formats, so a format added there shows up in the help
// without a change here.
std::string format_names() {
    std::string s;
    for (const out::ExportFormat &f : out::export_formats())
        s += (s.empty() ? "" : "|") + std::string(f.name);
    return s;
}

}  // namespace

Command add_export(CLI::App &parent, const GlobalOptions &global) {
    auto args = std::make_shared<ExportArgs>();
    CLI::App *app = parent.add_subcommand(
        "export",
        "write the comets of an epoch-dated element file for another program (the MPC's "
        "one-line layout, XEphem, Stellarium, Celestia), carried first to --epoch when given");
    app->add_option("--format", args->format, "the format: " + format_names())
        ->required()
        ->check(not_empty())
        ->type_name("FORMAT");
    app->add_option("--epoch", args->epoch,
                    "carry the elements to this epoch first: a date (0h TT), 2027-01-01 or "
                    "2027.0101, or 'today'")
        ->check(not_empty())
        ->type_name("DATE");
    add_elements_option(app, &args->elements);
    // Bound to a vector, so several comets can be named in one call; an empty list stands for
    // every comet.
    app->add_option("DESIG", args->desigs,
                    "the comets to write, by designation or name (default: every comet)")
        ->check(not_empty())
        ->type_name("DESIG");
    app->add_option("-o,--output", args->output,
                    "write the file here (whole or not at all); default: standard output")
        ->check(not_empty())
        ->type_name("FILE");
    // args is shared with the callback, while global is only referred to and must still exist when
    // the command runs.
    return Command{app, [args, &global] { return run_export(*args, global); }};
}

}  // namespace tavrolin::cli
