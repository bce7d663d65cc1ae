// tavrolin fit: one comet's magnitude law fitted to the observers' estimates of an ICQ file.
// Options, the use case, the messages.
#include <cstdio>
#include <memory>
#include <string>

#include "COMMANDS.h"
#include "magnitude_fit.h"
#include "output_sink.h"

namespace tavrolin::cli {

namespace {

// Turns the command line of the fit subcommand into one app::FitRequest, lets app::run_fit do the
// work and prints what comes back. add_fit binds its options to the fields of a shared FitArgs;
// parsing fills them later, and the returned Command then hands them to run_fit. run_fit tests the
// method letters and the dates first, so a usage error ends the command before the use case is
// called. Notes and closing lines go to standard error, apart from the report.
struct FitArgs {
    std::string desig, observations;
    std::string methods = "SBMIE";
    std::string since, until;
    bool split = false;
    double fix_n = 0;
    std::string light_curve, output;
    std::string elements = "COMET.DAT";
    Format format = Format::text;
};

// The flag fix_n says whether --fix-n was given, a.fix_n holds its value. The value alone could
// not tell: its default 0 is also a slope the option accepts.
int run_fit(const FitArgs &a, bool fix_n) {
    const char *sub = "fit";
    app::FitRequest q;
    q.desig = a.desig;
    q.observations = a.observations;
    q.elements = a.elements;
    std::string error;
    // Capitals only: "SBM" passes, "sbm" is refused at its first letter.
    for (char c : a.methods)
        if (c < 'A' || c > 'Z')
            return usage_error(sub, "--methods " + a.methods +
                                        ": method letters of the ICQ layout (A-Z), e.g. SBMIE");
    q.methods = a.methods;
    if (!a.since.empty() && !parse_date(a.since, &q.since_jd, nullptr, &error))
        return usage_error(sub, "--since: " + error);
    if (!a.until.empty()) {
        bool has_time = false;
        if (!parse_date(a.until, &q.until_jd, &has_time, &error))
            return usage_error(sub, "--until: " + error);
        // A bare date reads as 0h, so the limit moves to about 0.09 ms before the next midnight:
        // the estimates of that day count, one at 0h of the next does not. A limit given with a
        // time stays at that instant.
        if (!has_time) q.until_jd += 1 - 1e-9;  // the whole day
    }
    // Here 0 means a date not given; no accepted date yields it, since the years start at 1583.
    // The test comes after the whole-day step, so the same bare date for both options is a span of
    // one day, not an error.
    if (q.since_jd != 0 && q.until_jd != 0 && q.until_jd < q.since_jd)
        return usage_error(sub, "--until " + a.until + " lies before --since " + a.since);
    q.split = a.split;
    q.fix_n = fix_n;
    q.n = a.fix_n;
    q.light_curve = a.light_curve;
    q.output = a.output;
    q.format = a.format == Format::csv    ? app::FitFormat::csv
               : a.format == Format::json ? app::FitFormat::json
                                          : app::FitFormat::text;
    q.now_jd = now_jd_utc();
    const app::FitResult r = app::run_fit(q);
    for (const std::string &n : r.notes) std::fprintf(stderr, "%s\n", n.c_str());
    int status = static_cast<int>(r.status);
    // A report that cannot be written makes the status a failure even when the fit itself went
    // well; the closing lines still follow.
    if (!r.report.empty()) {
        std::string reason;
        if (!app::write_whole("-", r.report, &reason)) {
            std::fprintf(stderr, "tavrolin fit: %s\n", reason.c_str());
            status = STATUS_FAILURE;
        }
    }
    for (const std::string &c : r.closing)
        std::fprintf(stderr, "tavrolin %s: %s\n", sub, c.c_str());
    return status;
}

}  // namespace

Command add_fit(CLI::App &parent, const GlobalOptions & /*global*/) {
    // CLI11 keeps references to these fields and writes to them after add_fit has returned, so
    // they live on the heap, owned jointly with the closure returned below.
    auto args = std::make_shared<FitArgs>();
    CLI::App *app = parent.add_subcommand(
        "fit",
        "Fit one comet's magnitude law m = H + 5 log delta + 2.5 n log r to the observers' "
        "estimates of an ICQ file (robust: Huber loss, threshold 0.5 mag)");
    app->footer(
        "Example: tavrolin fit 2P observations.icq --light-curve 2P-fit.svg\n"
        "Exit status 0 done, 1 a file could not be read or written, the fit was refused or "
        "lines of the observations were skipped, 2 a usage error.");
    app->add_option("DESIG", args->desig,
                    "the comet: a designation or a name of the element file, in any case")
        ->required();
    app->add_option("OBS", args->observations, "the observations, ICQ 80-column lines")
        ->required()
        ->check(not_empty());
    app->add_option("--methods", args->methods,
                    "the magnitude methods taken, letters of column 27 (default SBMIE: the "
                    "visual total magnitudes)")
        ->check(not_empty())
        ->type_name("LETTERS");
    app->add_option("--since", args->since, "the first date taken, UTC (2026-10-01)")
        ->check(not_empty())
        ->type_name("DATE[THH:MM]");
    app->add_option("--until", args->until, "the last date taken, UTC, the whole day included")
        ->check(not_empty())
        ->type_name("DATE[THH:MM]");
    app->add_flag("--split", args->split, "fit before and after the perihelion separately");
    CLI::Option *fix = app->add_option("--fix-n", args->fix_n, "hold the slope n and fit H alone")
                           ->check(number_from(-10, 30))
                           ->type_name("N");
    app->add_option("--light-curve", args->light_curve,
                    "write the estimates and the fitted and the file's curves as SVG")
        ->check(not_empty())
        ->type_name("FILE.svg");
    app->add_option("-o,--output", args->output,
                    "write the element file with this comet's H and n replaced by the fit "
                    "(every other byte as it was; it may be the element file itself)")
        ->check(not_empty())
        ->type_name("COMET.DAT");
    add_format_option(app, &args->format);
    add_elements_option(app, &args->elements);
    // The count is read when the command runs: at this point nothing has been parsed and it would
    // be 0.
    return Command{app, [args, fix]() { return run_fit(*args, fix->count() > 0); }};
}

}  // namespace tavrolin::cli
