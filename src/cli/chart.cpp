// tavrolin chart: the finder chart of one comet's track, and on request its light curve.
#include <cmath>
#include <memory>
#include <string>

#include "COMMANDS.h"
#include "COMMON.h"
#include "EPHEM.h"
#include "chart_case.h"

namespace tavrolin::cli {

namespace {

const char *const SUB = "chart";

// The options as parsed. Empty texts and zeros stand for options not given, and run_chart relies
// on that to choose its defaults and to find forbidden combinations.
struct ChartArgs {
    std::string desig;
    std::string from, to;
    std::string step;  // empty: 1d
    double star_limit = 0;
    // The option accepts 0.5 to 180, so 0 can only mean that no field was asked for.
    double field = 0;
    int pages = 0;  // 0: not given, one page
    bool dark = false;
    std::string light_curve;
    std::string output;
    std::string elements = "COMET.DAT";
    std::string paper = "a4";
    std::string night, site;
    double min_alt = 10;
};

// Checks the options in an order where later ones can build on earlier ones (--to defaults from
// --from), fills the request, and turns the outcome into an exit status. The first error ends the
// run before make_chart is called.
int run_chart(const ChartArgs &a) {
    app::ChartRequest r;
    std::string error;
    // The night chart has its own span and marks (the dark time, a mark an hour, one page).
    if (!a.night.empty() && (!a.from.empty() || !a.to.empty() || !a.step.empty() || a.pages > 0))
        return usage_error(SUB,
                           "--night cannot be combined with --from, --to, --step or --pages "
                           "(the night chart spans the dark time, a mark an hour, on one page)");
    // The default is given as text, so it goes through the same parser as a typed step. The field
    // itself stays empty until here, which is how the --night check above knows that --step was
    // not used.
    if (!sky::parse_step(a.step.empty() ? "1d" : a.step, &r.step_minutes, &error))
        return usage_error(SUB, "--step: " + error);
    if (a.from.empty()) {
        // Julian days begin at noon, so 0h falls on a half. Now at 2461000.3 gives
        // floor(2460999.8) + 0.5 = 2460999.5, and at 2461000.7 it gives 2461000.5: in both cases
        // the last midnight.
        r.from_jd = std::floor(now_jd_utc() - 0.5) + 0.5;  // today, 0h UT
    } else if (!parse_date(a.from, &r.from_jd, nullptr, &error)) {
        return usage_error(SUB, "--from: " + error);
    }
    if (a.to.empty()) {
        // Counted from the first mark, not from today, so from_jd has to be settled before this
        // point.
        r.to_jd = r.from_jd + 30;
    } else if (!parse_date(a.to, &r.to_jd, nullptr, &error)) {
        return usage_error(SUB, "--to: " + error);
    }
    // Written as a negated "less than" so that a NaN would be refused too.
    if (!(r.to_jd < kYear10000Jd))
        return usage_error(SUB, "the marks would run past the year 9999");
    if (!a.night.empty() && !parse_date(a.night, &r.night_jd, nullptr, &error))
        return usage_error(SUB, "--night: " + error);
    // A night runs on past its own date, hence the margin of a day and a half. A date two days
    // before the limit ends half a day short of it and passes; a date one day before it would end
    // half a day beyond and is refused.
    if (!a.night.empty() && !(r.night_jd + 1.5 < kYear10000Jd))
        return usage_error(SUB, "--night " + a.night + ": the night would run past the year 9999");
    // A night chart needs a site, so with --night resolve_site is called even for an empty --site
    // and has to find one or fail. Without --night an empty --site leaves has_site as it was, and
    // --min-alt is then not passed on.
    if (!a.site.empty() || !a.night.empty()) {
        SiteOption so;
        if (!resolve_site(a.site, &so, &error)) return usage_error(SUB, error);
        r.has_site = true;
        r.lat_deg = so.lat_deg, r.lon_deg = so.lon_deg, r.height_m = so.height_m;
        r.min_alt_deg = a.min_alt;
    }
    r.desig = a.desig;
    r.elements.given = a.elements;
    r.star_limit = a.star_limit;
    r.field_deg = a.field;
    // The field keeps 0 for "not given", which the --night check needs; the request gets a real
    // count of at least one.
    r.pages = a.pages > 0 ? a.pages : 1;
    r.dark = a.dark;
    r.output = a.output;
    r.light_curve = a.light_curve;
    // Unlike the default from_jd, this is the present moment with its time of day, not cut to 0h.
    r.today_jd = now_jd_utc();
    r.paper = a.paper;
    const app::ChartOutcome out = app::make_chart(r);
    // Notes are printed before the status is looked at, so they reach the user even when the chart
    // fails.
    for (const std::string &n : out.notes) std::fprintf(stderr, "%s\n", n.c_str());
    if (out.status == app::Status::usage) return usage_error(SUB, out.error);
    if (out.status != app::Status::ok) return failure(SUB, out.error);
    return STATUS_OK;
}

}  // namespace

Command add_chart(CLI::App &parent, const GlobalOptions & /*global*/) {
    // Shared with the callback below, because CLI11 fills the fields and runs the command after
    // this function has returned.
    auto args = std::make_shared<ChartArgs>();
    CLI::App *app = parent.add_subcommand(
        "chart",
        "finder chart of a comet's track among the stars, as SVG (standard output or -o), PNG "
        "or PDF, with the atlas charts it crosses; --night gives one night's chart; "
        "--light-curve adds its magnitude against date");
    app->add_option("DESIG", args->desig,
                    "designation or name of the comet in the element file (without regard to "
                    "case)")
        ->required()
        ->check(not_empty());
    app->add_option("--from", args->from,
                    "first mark, UTC, e.g. 2026-12-23 or 2026-12-23T18:00 "
                    "(default: today, 0h)")
        ->check(not_empty())
        ->type_name("DATE[THH:MM]");
    app->add_option("--to", args->to, "last mark (default: 30 days after --from)")
        ->check(not_empty())
        ->type_name("DATE[THH:MM]");
    app->add_option("--step", args->step,
                    "time between the marks: 1d, 6h, 30m, 2w, or days (default 1d); marks less "
                    "than a day apart are labelled with their hour")
        ->check(not_empty())
        ->type_name("STEP");
    app->add_option("--star-limit", args->star_limit,
                    "faintest star drawn, magnitude, up to 10.5 (default by the field: 10.5 up "
                    "to 10 degrees, 9.5 up to 30, 8.5 beyond)")
        ->transform(number_from(-2.0, 10.5))
        ->type_name("MAG");
    app->add_option("--field", args->field,
                    "width of the field, degrees, 0.5 to 180 (default: fitted to the track, at "
                    "least 5)")
        ->transform(number_from(0.5, 180.0))
        ->type_name("DEG");
    // The range starts at 1, which keeps 0 free as the sign that --pages was not given.
    app->add_option("--pages", args->pages,
                    "split the track into N consecutive charts, each with its own dates "
                    "(default 1)")
        ->transform(whole_number_from(1, 100))
        ->type_name("N");
    app->add_option("--night", args->night,
                    "the chart of one night at the site: the track over its dark time with a mark "
                    "every hour, the best time marked, a 5-degree field, stars to 10.5 (not with "
                    "--from, --to, --step or --pages)")
        ->check(not_empty())
        ->type_name("DATE");
    add_site_option(app, &args->site);
    app->add_option("--min-alt", args->min_alt,
                    "with a site: the track is drawn apart where the comet is not this many "
                    "degrees up in a dark (nautical) sky (default 10)")
        ->transform(number_from(-5, 90))
        ->type_name("DEG");
    app->add_flag("--dark", args->dark, "red on black, for use at the telescope");
    app->add_option("--light-curve", args->light_curve,
                    "also write the predicted magnitude against date to this file (.svg, .png "
                    "or .pdf)")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("-o,--output", args->output,
                    "write the chart to this file, whole or not at all; .png and .pdf are drawn "
                    "in the program, anything else is SVG")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--paper", args->paper, "page of a PDF: a4 (default) or letter")
        ->check(not_empty())
        ->type_name("SIZE");
    add_elements_option(app, &args->elements);
    return {app, [args]() { return run_chart(*args); }};
}

}  // namespace tavrolin::cli
