// tavrolin ephem: the ephemeris of one comet at any step, with its true motion and, for a
// site, its altitude, for people (text) and scripts (CSV, JSON). This file reads the options
// into the use case's request (app) and calls it.
#include <cstdlib>
#include <memory>
#include <string>

#include "COMMANDS.h"
#include "EPHEM.h"
#include "ephem_case.h"
#include "site_extras.h"

namespace tavrolin::cli {

namespace {

// The options as parsed. Empty texts mean "not given"; step and elements start with their
// defaults, so for them a default and the same text typed by the user look alike.
struct EphemArgs {
    std::string desig;
    std::string from, to;
    std::string step = "1d";
    std::string site;
    std::string horizon;
    std::string elements = "COMET.DAT";
    std::string output;
    Format format = Format::text;
    std::string observations;
    bool fit_observations = false;
};

// Turns the options into an EphemRequest and hands it to app::ephem. Two orders matter: the step
// is parsed before the start, which may be rounded to it, and the site is settled before the
// horizon, which needs one.
int run_ephem(const EphemArgs &a) {
    const char *sub = "ephem";
    app::EphemRequest r;
    std::string error;
    if (!sky::parse_step(a.step, &r.step_minutes, &error))
        return usage_error(sub, "--step: " + error);
    if (a.from.empty()) {
        // Uses the step in minutes parsed just above, so the default first row falls on a round
        // time for that step and not on the odd minute of the run.
        r.from_jd = sky::round_down_to_step(now_jd_utc(), r.step_minutes);
    } else if (!parse_date(a.from, &r.from_jd, nullptr, &error)) {
        return usage_error(sub, "--from: " + error);
    }
    // Without --to neither field of the request is touched, and the use case chooses the end. When
    // it is given, the text as typed goes along with the parsed date.
    if (!a.to.empty()) {
        double to = 0;
        if (!parse_date(a.to, &to, nullptr, &error)) return usage_error(sub, "--to: " + error);
        r.to_jd = to;
        r.to_text = a.to;
    }
    // The site: --site, else TAVROLIN_SITE; neither means no site columns.
    const char *env = std::getenv("TAVROLIN_SITE");
    // This test keeps a run with neither source away from resolve_site and leaves r.site empty,
    // which is what leaves out the site columns. An empty variable counts as unset.
    if (!a.site.empty() || (env != nullptr && *env != '\0')) {
        SiteOption so;
        if (!resolve_site(a.site, &so, &error)) return usage_error(sub, error);
        sky::Site s;
        s.lat_deg = so.lat_deg;
        s.lon_deg = so.lon_deg;
        s.height_m = so.height_m;
        r.site = s;
    }
    if (!a.horizon.empty()) {
        // Tests the request and not a.site, so a site that came from the environment is enough.
        if (!r.site) return usage_error(sub, "--horizon needs a site (--site or TAVROLIN_SITE)");
        // The horizon is read before the ephemeris is asked for. A file that cannot be used ends
        // the run as a failure (status 1), not as a usage error (status 2), as the command was
        // well formed.
        if (app::read_site_horizon(a.horizon, &r.horizon, &error) != app::Status::ok)
            return failure(sub, error);
    }
    r.desig = a.desig;
    r.elements.given = a.elements;
    r.format = a.format;
    r.output = a.output;
    r.observations = a.observations;
    r.fit_observations = a.fit_observations;
    return report(sub, app::ephem(r));
}

}  // namespace

Command add_ephem(CLI::App &parent, const GlobalOptions & /*global*/) {
    // CLI11 fills these fields during parsing, when this function has already returned; the
    // callback shares ownership, so they still exist then.
    auto args = std::make_shared<EphemArgs>();
    CLI::App *app = parent.add_subcommand(
        "ephem",
        "The ephemeris of one comet: J2000 place, distances, magnitude, elongation, phase, the "
        "true motion on the sky, constellation and atlas charts at any step; with a site also "
        "altitude, azimuth, air mass and the Sun's and the Moon's altitudes");
    app->footer(
        "Example: tavrolin ephem 2P --from 2026-12-23T18:00 --step 10m --site 52.37,4.89 "
        "--format csv\nTimes are UTC. Exit status 0 done, 1 a file could not be read or "
        "written (or the elements give no position), 2 a usage error.");
    app->add_option("DESIG", args->desig,
                    "the comet: a designation or a name of the element file, in any case")
        ->required();
    app->add_option("--from", args->from,
                    "first row, UTC: 2026-12-23, 2026.1223 or 2026-12-23T18:40 (default: now, "
                    "rounded down to the step)")
        ->check(not_empty())
        ->type_name("DATE[THH:MM]");
    app->add_option("--to", args->to,
                    "last row, UTC, included when it falls on a step (default: 30 rows)")
        ->check(not_empty())
        ->type_name("DATE[THH:MM]");
    // No validator is attached: the text is parsed in run_ephem, where the built-in "1d" takes the
    // same path and a bad step is reported as a usage error.
    app->add_option("--step", args->step,
                    "time between rows: 1d, 6h, 10m, 90min, 2w, or days (default 1d)")
        ->type_name("STEP");
    add_site_option(app, &args->site);
    app->add_option("--horizon", args->horizon,
                    "the site's horizon (lines of azimuth and altitude in degrees) for the "
                    "above_horizon column (default: the flat horizon, altitude 0)")
        ->check(not_empty())
        ->type_name("FILE");
    add_format_option(app, &args->format, true);
    app->add_option("-o,--output", args->output,
                    "write the table to FILE (default: standard "
                    "output)")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--observations", args->observations,
                    "an ICQ file of estimates: the last one at each row, its age and its "
                    "difference from the prediction (columns obs_mag, obs_age_days, "
                    "obs_minus_pred)")
        ->check(not_empty())
        ->type_name("OBS.icq");
    // A flag of its own, separate from --observations; both are passed on as given, and this
    // function does not tie one to the other.
    app->add_flag("--fit-observations", args->fit_observations,
                  "with at least 10 estimates in the 120 days before the first row, the "
                  "magnitudes from a law fitted to them");
    add_elements_option(app, &args->elements);
    // The pointer is captured by value, which is what keeps the options alive; global is not
    // needed by this command.
    return Command{app, [args]() { return run_ephem(*args); }};
}

}  // namespace tavrolin::cli
