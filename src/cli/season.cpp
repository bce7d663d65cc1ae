// tavrolin season: one comet night by night over a span (its dark time, the Moon, when and how
// high it is up), or every comet of the element file summed up over the span. This file reads
// the options into a request and calls the use case; it holds no astronomy.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "COMMANDS.h"
#include "COMMON.h"
#include "PAR.h"
#include "season_case.h"

namespace tavrolin::cli {

namespace {

// Turns the season command line into one app::SeasonRequest and an exit status. add_season
// registers the options, which write into a shared SeasonArgs, and returns a Command whose
// callback hands that struct to run_season. run_season checks site, dates, span and format in that
// order and returns at the first error, so nothing is computed from a bad command line. The
// remaining values pass through as they are, and the outcome's status picks between a usage error,
// a failure and STATUS_OK.
const char *const SUB = "season";

// The values here are the defaults that stand when an option is not typed. An empty desig, from,
// to or tz means "not given", and run_season tests for exactly that.
struct SeasonArgs {
    std::string desig;
    std::string site;
    std::string from, to;
    double max_mag = 12;
    double min_alt = 10;
    double twilight = -12;
    std::string horizon;
    std::string tz;
    bool local = false;
    std::string format = "text";
    std::string output;
    std::string svg;
    std::string elements = "COMET.DAT";
    std::string observations;
    bool fit_observations = false;
};

// max_mag_given has to come in separately, because a max_mag of 12 in the struct looks the same
// whether it was typed or is the default.
int run_season(const SeasonArgs &a, const GlobalOptions &global, bool max_mag_given) {
    app::SeasonRequest r;
    std::string error;
    SiteOption so;
    if (!resolve_site(a.site, &so, &error)) return usage_error(SUB, error);
    r.site.lat_deg = so.lat_deg;
    r.site.lon_deg = so.lon_deg;
    r.site.height_m = so.height_m;
    if (a.from.empty()) {
        // Julian days begin at noon, so midnight UTC falls on .5; shifting by half a day around
        // floor gives the start of today's UTC date. For example 2461000.8 becomes
        // floor(2461000.3) + 0.5 = 2461000.5.
        r.from_jd = std::floor(now_jd_utc() - 0.5) + 0.5;
    } else if (!parse_date(a.from, &r.from_jd, nullptr, &error)) {
        return usage_error(SUB, "--from: " + error);
    }
    // Stands when --to is absent. The help text of --to quotes the same number by hand, so the two
    // must change together.
    r.nights = 365;
    if (!a.to.empty()) {
        double to = 0;
        if (!parse_date(a.to, &to, nullptr, &error)) return usage_error(SUB, "--to: " + error);
        // Both ends count as nights, and floor drops any time of day. From 2461000.5 to 2461002.9
        // gives 2461002 - 2461000 + 1 = 3; equal dates give 1, and an earlier --to gives 0 or
        // less.
        const double n = std::floor(to - 0.5) - std::floor(r.from_jd - 0.5) + 1;
        if (n < 1) return usage_error(SUB, "--to " + a.to + " is before --from");
        if (n > 3660) return usage_error(SUB, "--from to --to spans more than 3660 nights");
        // The cast cannot overflow: the two checks above leave n between 1 and 3660.
        r.nights = static_cast<int>(n);
    }
    // Covers the default span as well as a typed --to, so it stands after both. It adds one day
    // beyond the count of nights: a start at 2461000.5 with 365 nights is tested as 2461366.5.
    if (std::floor(r.from_jd - 0.5) + 0.5 + r.nights + 1 >= kYear10000Jd)
        return usage_error(SUB, "the span would run past the year 9999");
    static const std::map<std::string, app::SeasonFormat> formats = {
        {"text", app::SeasonFormat::text},
        {"csv", app::SeasonFormat::csv},
        {"json", app::SeasonFormat::json},
        {"ecsv", app::SeasonFormat::ecsv}};
    // The match is exact and case-sensitive, so "CSV" is refused while "csv" is found.
    const auto f = formats.find(a.format);
    if (f == formats.end())
        return usage_error(SUB, "--format " + a.format + " is none of text, csv, json, ecsv");
    r.format = f->second;
    r.desig = a.desig;
    r.elements.given = a.elements;
    r.max_mag = a.max_mag;
    // With one comet the limit applies only if it was typed; otherwise the default 12 would act as
    // a limit that the help says does not exist. "season 12P" gives false, "season 12P --max-mag
    // 12" gives true.
    r.one_comet_limit = !a.desig.empty() && max_mag_given;
    r.min_alt_deg = a.min_alt;
    r.sun_limit_deg = a.twilight;
    r.horizon = a.horizon;
    r.tz = a.tz;
    // A zone makes sense only for local times, so --tz alone switches them on without --local.
    r.local = a.local || !a.tz.empty();
    r.output = a.output;
    r.svg = a.svg;
    r.observations = a.observations;
    r.fit_observations = a.fit_observations;
    r.threads = par::resolve_threads(global.threads);
    const app::SeasonOutcome out = app::run_season(r);
    // Notes are printed before the status is looked at, so they also appear when the run fails.
    // They go to stderr to keep them out of a table on standard output.
    for (const std::string &n : out.notes) std::fprintf(stderr, "%s\n", n.c_str());
    if (out.status == app::Status::usage) return usage_error(SUB, out.error);
    if (out.status != app::Status::ok) return failure(SUB, out.error);
    return STATUS_OK;
}

}  // namespace

Command add_season(CLI::App &parent, const GlobalOptions &global) {
    // The options keep references to these fields and the callback runs after this function has
    // returned, so the struct lives on the heap and the callback's copy of the pointer keeps it
    // alive.
    auto args = std::make_shared<SeasonArgs>();
    CLI::App *app = parent.add_subcommand(
        "season",
        "A comet's season from the site night by night: the dark time and its moonless part, "
        "when the comet is up, how long, how high and how bright; without DESIG every comet "
        "of the element file over the span, brightest first");
    app->footer(
        "Example: tavrolin season 12P --site 52.37,4.89 --from 2027-01-01 --to 2027-12-31 "
        "--svg 12P.svg\n"
        "Times are UTC (--local or --tz: the text table in that zone). Exit status 0 done, 1 a "
        "file could not be read or written (or a record was skipped), 2 a usage error.");
    // Having no dashes makes it positional, and it is not marked required: leaving it out keeps
    // desig empty, which selects the whole element file.
    app->add_option("DESIG", args->desig,
                    "designation or name of the comet (default: every comet of the file)")
        ->check(not_empty());
    add_site_option(app, &args->site);
    app->add_option("--from", args->from, "the first night's date (default: today)")
        ->check(not_empty())
        ->type_name("DATE");
    app->add_option("--to", args->to, "the last night's date (default: 365 nights in all)")
        ->check(not_empty())
        ->type_name("DATE");
    // The option pointer is kept because only its count tells later whether the user typed the
    // limit.
    CLI::Option *max_mag =
        app->add_option(
               "--max-mag", args->max_mag,
               "every comet: list those not fainter than this on their best night (default 12); "
               "one "
               "comet: nights on which it is fainter are marked fainter (default: no limit)")
            ->transform(number_from(-30, 40))
            ->type_name("MAG");
    app->add_option("--min-alt", args->min_alt,
                    "degrees the comet must be up while dark, apparent (default 10)")
        ->transform(number_from(-5, 90))
        ->type_name("DEG");
    // The transform works on the typed text before it is converted to double, which is how a name
    // such as nautical can fill a numeric field.
    app->add_option("--twilight", args->twilight,
                    "dark means the Sun's centre below civil (-6), nautical (-12, the "
                    "default), astronomical (-18) or a number of degrees from -18 to 0")
        ->transform(twilight_limit())
        ->type_name("NAME|DEG");
    app->add_option("--horizon", args->horizon,
                    "the site's horizon: lines of azimuth and altitude in degrees (from north "
                    "through east), # comments; the comet counts as up only above it")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--tz", args->tz,
                    "the site's time zone for the text table (an IANA name such as "
                    "Pacific/Honolulu; implies --local)")
        ->check(not_empty())
        ->type_name("AREA/CITY");
    app->add_flag("--local", args->local,
                  "text table in local time with its offset (the machine's zone unless --tz)");
    // Stored as plain text; type_name only changes what the help shows. An unknown format is
    // therefore caught in run_season, not during parsing.
    app->add_option("--format", args->format,
                    "output format: text, csv, json or ecsv (astropy's ECSV; default text)")
        ->type_name("text|csv|json|ecsv");
    app->add_option("-o,--output", args->output,
                    "write the table to FILE (default: standard "
                    "output)")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--svg", args->svg,
                    "one comet: also draw its season as a grid of nights and hours, SVG, or PNG "
                    "or an A4 PDF by the name's ending (.svg, .png or .pdf)")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--observations", args->observations,
                    "an ICQ file of estimates: every comet's last estimate before its best night, "
                    "its age and its difference from the prediction (columns obs_mag, "
                    "obs_age_days, obs_minus_pred), and a flag when 1 mag or more brighter")
        ->check(not_empty())
        ->type_name("OBS.icq");
    app->add_flag("--fit-observations", args->fit_observations,
                  "comets with at least 10 estimates in the 120 days before the first night "
                  "take their magnitudes (and the limit) from a law fitted to them");
    add_elements_option(app, &args->elements);
    // count() is read inside the callback, since at registration nothing has been parsed and it
    // would be 0. global is held by reference and must outlive the returned Command.
    return Command{app, [args, &global, max_mag]() {
                       return run_season(*args, global, max_mag->count() > 0);
                   }};
}

}  // namespace tavrolin::cli
