// tavrolin tonight: which comets of the element file are up in a dark sky from the site
// tonight, how high, when, and how near the Moon is. This file reads the options into the use
// case's request (app) and calls it.
#include <memory>
#include <string>

#include "COMMANDS.h"
#include "NIGHT.h"
#include "numbers.h"
#include "site_extras.h"
#include "tonight_case.h"

namespace tavrolin::cli {

namespace {

// Carries the tonight command from its options to a single app::tonight call. add_tonight ties
// each option to a field of a shared TonightArgs, whose initial values serve as the defaults, and
// returns a Command that calls run_tonight on it. run_tonight resolves the site, the date, the
// time zone and the horizon in that order, leaving at the first one that fails, and copies the
// other values unchanged. The result of app::tonight goes through report, which supplies the
// return value.
struct TonightArgs {
    std::string site;
    // Kept as typed: run_tonight parses it and also passes the original text on in the request.
    std::string date;
    std::string elements = "COMET.DAT";
    double max_mag = 12;
    double min_alt = 10;
    // The Sun's altitude in degrees, negative below the horizon. The help of --twilight states the
    // default as -12 in its own words, so a change here needs one there.
    double twilight = sky::kNauticalTwilight;
    Format format = Format::text;
    bool local = false;
    std::string horizon;       // --horizon FILE: the site's horizon
    std::string tz;            // --tz Area/City: the zone of local times
    std::string output;        // -o FILE: the table to a file
    std::string html;          // --html FILE.html: the night's page as well
    std::string pdf;           // --pdf FILE.pdf: the printable plan as well
    std::string observations;  // --observations OBS.icq: the observed columns
    bool fit_observations = false;
};

// Zone and horizon are read here, before the use case starts, so a bad one ends the command before
// any comet is computed.
int run_tonight(const TonightArgs &a, const GlobalOptions &global) {
    const char *sub = "tonight";
    app::TonightRequest r;
    SiteOption so;
    std::string error;
    if (!resolve_site(a.site, &so, &error)) return usage_error(sub, error);
    r.site.lat_deg = so.lat_deg;
    r.site.lon_deg = so.lon_deg;
    r.site.height_m = so.height_m;
    // Without --date, date_jd and has_time keep the request's own initial values, and the night
    // has to follow from now_jd.
    if (!a.date.empty()) {
        double when = 0;
        // has_time separates a plain date from a date with a time, which the Julian date alone
        // cannot do: 2026-12-24 names the night of that evening, 2026-12-24T00:00 the night in
        // progress at that moment. The season command passes nullptr here because it works in
        // whole dates.
        if (!parse_date(a.date, &when, &r.has_time, &error)) return usage_error(sub, error);
        r.date_jd = when;
    }
    // The clock is read once and stored even when a date was given, so the request carries a
    // single "now" for the whole run.
    r.now_jd = now_jd_utc();
    r.date_text = a.date;
    r.twilight_deg = a.twilight;
    r.options.max_mag = a.max_mag;
    r.options.min_alt_deg = a.min_alt;
    // A bad zone is a mistake in the command line itself, so it is reported as a usage error,
    // unlike the horizon below.
    if (const app::Status s = app::read_site_zone(a.tz, &r.zone, &error); s != app::Status::ok)
        return usage_error(sub, error);
    // The horizon comes from a file, so trouble with it is a failure and not a usage error,
    // following the footer's split between exit status 1 and 2.
    if (const app::Status s = app::read_site_horizon(a.horizon, &r.options.horizon, &error);
        s != app::Status::ok)
        return failure(sub, error);
    r.elements.given = a.elements;
    r.format = a.format;
    // Either option is enough: --tz implies local times, while --local without --tz leaves the
    // zone to the machine.
    r.local = a.local || !a.tz.empty();
    r.output = a.output;
    r.html = a.html;
    r.pdf = a.pdf;
    r.observations = a.observations;
    r.fit_observations = a.fit_observations;
    r.threads = global.threads;
    return report(sub, app::tonight(r));
}

}  // namespace

Command add_tonight(CLI::App &parent, const GlobalOptions &global) {
    // Shared ownership is needed because parsing and the callback both use these fields after this
    // function has returned; the callback holds its own copy of the pointer.
    auto args = std::make_shared<TonightArgs>();
    CLI::App *app = parent.add_subcommand(
        "tonight",
        "Which comets are up in a dark sky from the site tonight: best time, altitude and "
        "azimuth, the times it is up, magnitude, elongation, the Moon, constellation and "
        "atlas charts; brightest first");
    app->footer(
        "Example: tavrolin tonight --site 52.37,4.89 --date 2026-12-23 --max-mag 12\n"
        "Times are UTC (--local or --tz: the text table in local time). Exit status 0 "
        "done, 1 a file could not be read or written (or a record was skipped), 2 a usage "
        "error.");
    add_site_option(app, &args->site);
    // No date format is checked at this point. A malformed date passes parsing and is refused by
    // parse_date in run_tonight.
    app->add_option("--date", args->date,
                    "the night of this date (the local mean date of its evening), 2026-12-23 "
                    "or 2026.1223; with a UTC time (2026-12-24T02:00) the night in progress "
                    "then (default: the night in progress now, or in daytime the coming one)")
        ->check(not_empty())
        ->type_name("DATE");
    // The 12 in this text is written by hand, apart from the initial value in TonightArgs; change
    // both together. The limit always applies here, so unlike in season nobody needs to know
    // whether it was typed.
    app->add_option("--max-mag", args->max_mag,
                    "list comets not fainter than this magnitude (default 12)")
        ->transform(number_from(-30, 40))
        ->type_name("MAG");
    app->add_option("--min-alt", args->min_alt,
                    "degrees the comet must be up while dark, apparent (default 10)")
        ->transform(number_from(-5, 90))
        ->type_name("DEG");
    // Names are turned into degrees by the transform, ahead of the conversion to double, so the
    // field only ever receives a number.
    app->add_option("--twilight", args->twilight,
                    "dark means the Sun's centre below civil (-6), nautical (-12, the default), "
                    "astronomical (-18) or a number of degrees from -18 to 0")
        ->transform(twilight_limit())
        ->type_name("NAME|DEG");
    app->add_option("--horizon", args->horizon,
                    "the site's horizon: lines of azimuth and altitude in degrees (from north "
                    "through east), # comments; a comet counts as up only above it")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--tz", args->tz,
                    "the site's time zone for local times (an IANA name such as "
                    "Pacific/Honolulu; implies --local)")
        ->check(not_empty())
        ->type_name("AREA/CITY");
    // Fills the Format value directly, so run_tonight copies it without the name lookup that
    // run_season does.
    add_format_option(app, &args->format, true);
    add_elements_option(app, &args->elements);
    app->add_flag("--local", args->local,
                  "text table in local time with its offset: the zone of --tz, else the "
                  "machine's (CSV and JSON are always UTC)");
    app->add_option("-o,--output", args->output,
                    "write the table to FILE, whole or not at all (default: standard output)")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--html", args->html,
                    "also write one self-contained HTML page: the table and each listed comet's "
                    "finder chart for the coming 30 days and its light curve")
        ->check(not_empty())
        ->type_name("FILE.html");
    app->add_option("--pdf", args->pdf,
                    "also write a printable plan (A4): the table on the first page, then a page "
                    "a listed comet with its night chart, 30-day chart and light curve")
        ->check(not_empty())
        ->type_name("FILE.pdf");
    app->add_option("--observations", args->observations,
                    "an ICQ file of estimates: each listed comet's last estimate, its age and "
                    "its difference from the prediction (columns obs_mag, obs_age_days, "
                    "obs_minus_pred), and a flag when 1 mag or more brighter than predicted")
        ->check(not_empty())
        ->type_name("OBS.icq");
    app->add_flag("--fit-observations", args->fit_observations,
                  "comets with at least 10 estimates in the last 120 days take their magnitudes "
                  "(and the --max-mag limit) from a law fitted to them");
    // args is captured by value to keep the struct alive, global by reference, so the global
    // options must still exist when the command runs and are read with their values at that time.
    return Command{app, [args, &global]() { return run_tonight(*args, global); }};
}

}  // namespace tavrolin::cli
