// tavrolin tonight: which comets of the element file are up in a dark sky from the site
// tonight, how high, when, and how near the Moon is. This file reads the options and the
// element file, calls the observer's layer and picks the writer; it holds no astronomy.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "numbers.h"
#include "COMMANDS.h"
#include "DATAPATH.h"
#include "ELEMFILE.h"
#include "EPOCHNOTE.h"
#include "NIGHT.h"
#include "PAR.h"
#include "TONIGHT.h"
#include "TONIGHTOUT.h"
#include "TONIGHTPAGE.h"

namespace tavrolin::cli {

namespace {

struct TonightArgs {
    std::string site;
    std::string date;
    std::string elements = "COMET.DAT";
    double max_mag = 12;
    double min_alt = 10;
    double twilight = sky::kNauticalTwilight;
    Format format = Format::text;
    bool local = false;
    std::string html;  // --html FILE.html: the night's page as well
};

int run_tonight(const TonightArgs &a, const GlobalOptions &global) {
    const char *sub = "tonight";
    SiteOption so;
    std::string error;
    if (!resolve_site(a.site, &so, &error)) return usage_error(sub, error);
    sky::Site site;
    site.lat_deg = so.lat_deg;
    site.lon_deg = so.lon_deg;
    site.height_m = so.height_m;

    // The night: of the date given, the one in progress at the instant given, or now.
    double when = 0;
    bool has_time = false;
    if (!a.date.empty() && !parse_date(a.date, &when, &has_time, &error))
        return usage_error(sub, error);
    const sky::Night night = a.date.empty() ? sky::night_at(site, now_jd_utc(), a.twilight)
                             : has_time     ? sky::night_at(site, when, a.twilight)
                                            : sky::night_of_date(site, when, a.twilight);
    // The times are written with four-digit years: the last one the night shows (the end of
    // its dark time, of a polar night's window, or a polar day's lowest Sun) must fall
    // before 10000 January 1, 0h UTC (to the minute).
    const double shown = night.darkness == sky::Darkness::Dark         ? night.dark_end
                         : night.darkness == sky::Darkness::PolarNight ? night.window_end
                                                                       : night.dark_start;
    if (!(shown < kYear10000Jd - 0.5 / 1440))
        return usage_error(sub, "--date " + a.date + ": the night would run past the year 9999");

    const std::string path = elements_path(a.elements);
    if (!a.html.empty() && same_file(a.html, path))
        return usage_error(sub, "--html must not name the element file (" + a.html + ")");
    io::ElementFile file;
    std::string reason;
    if (!io::read_element_file(path, path.c_str(), &file, &reason, nullptr, io::kObserverRules))
        return failure(sub, path + ": " + io::data_file_reason(a.elements, reason));
    for (const io::ElementMessage &m : file.messages) std::fputs(m.text.c_str(), stderr);
    if (file.not_text) return STATUS_FAILURE;
    if (!file.epoch_problem.empty())
        std::fprintf(stderr, "%s, line 1: %s\n", path.c_str(), file.epoch_problem.c_str());
    // Records whose designation has '/' as its first or second character are skipped, as the
    // classic run skips them.
    std::vector<ORBITELREC> comets;
    comets.reserve(file.comets.size());
    for (const io::CometRecord &r : file.comets)
        if (r.el.DESIG[0] != '/' && r.el.DESIG[1] != '/') comets.push_back(r.el);
    if (comets.empty()) return failure(sub, path + ": no comet could be read from it");

    sky::TonightOptions opt;
    opt.max_mag = a.max_mag;
    opt.min_alt_deg = a.min_alt;
    const std::optional<double> epoch =
        file.has_epoch ? std::optional<double>(file.epoch_jd) : std::nullopt;
    // The comets' nights on worker threads, each into its own slot, added to the table in file
    // order: the table is the one sky::tonight makes, for any thread count.
    sky::TonightTable table;
    table.site = site;
    table.night = night;
    table.options = opt;
    const sky::NightSamples samples = sky::night_samples(site, night, opt, epoch);
    table.moon = samples.moon;
    const unsigned threads = par::resolve_threads(global.threads);
    // A slot for every comet: the results are small, and a slow comet then holds up no
    // other while the writer waits for it in file order.
    const size_t slots = std::max<size_t>(1, comets.size());
    std::vector<sky::CometNight> done(slots);
    par::ordered_run(
        comets.size(), threads, slots,
        [&](size_t k, size_t slot) { done[slot] = sky::tonight_comet(comets[k], samples); },
        [&](size_t, size_t slot) {
            sky::add_to_table(&table, std::move(done[slot]));
            return true;
        });
    sky::sort_rows(&table);
    if (file.has_epoch)
        if (const auto note =
                io::epoch_warning(file.epoch_jd, night.window_start, night.window_end, a.elements))
            std::fprintf(stderr, "%s\n", note->c_str());

    errno = 0;  // a failed write through the stream leaves its reason here
    switch (a.format) {
        case Format::text:
            out::write_tonight_text(std::cout, table, a.local);
            break;
        case Format::csv:
            out::write_tonight_csv(std::cout, table);
            break;
        case Format::json:
            out::write_tonight_json(std::cout, table);
            break;
    }
    std::cout.flush();
    const int written = errno;
    if (!std::cout)
        return failure(sub, std::string("the table could not be written to standard output: ") +
                                std::strerror(written != 0 ? written : EIO));
    // Scripts read the table on standard output and the left-out line beside it.
    if (a.format != Format::text) std::fprintf(stderr, "%s\n", out::left_out_line(table).c_str());
    if (!a.html.empty()) {
        const int page = write_tonight_page(a.html, table, comets, epoch, a.local, a.elements);
        if (page != STATUS_OK) return page;
    }
    if (file.refused > 0)
        return failure(sub, path + ": " + std::to_string(file.refused) +
                                (file.refused == 1 ? " record was" : " records were") +
                                " skipped (see above); the table holds the others");
    // As in ephem and chart: elements that give no position are a failed computation.
    if (const int n = table.left_out.no_position; n > 0)
        return failure(sub, path + ": " + std::to_string(n) +
                                (n == 1 ? " comet's elements give" : " comets' elements give") +
                                " no position; the table holds the others");
    return STATUS_OK;
}

}  // namespace

Command add_tonight(CLI::App &parent, const GlobalOptions &global) {
    auto args = std::make_shared<TonightArgs>();
    CLI::App *app = parent.add_subcommand(
        "tonight",
        "Which comets are up in a dark sky from the site tonight: best time, altitude and "
        "azimuth, the times it is up, magnitude, elongation, the Moon, constellation and "
        "atlas charts; brightest first");
    app->footer(
        "Example: tavrolin tonight --site 52.37,4.89 --date 2026-12-23 --max-mag 12\n"
        "Times are UTC (--local: the text table in the machine's time zone). Exit status 0 "
        "done, 1 a file could not be read or written (or a record was skipped, or a comet's "
        "elements gave no position), 2 a usage error.");
    add_site_option(app, &args->site);
    app->add_option("--date", args->date,
                    "the night of this date (the local mean date of its evening), 2026-12-23 "
                    "or 2026.1223; with a UTC time (2026-12-24T02:00) the night in progress "
                    "then (default: the night in progress now, or in daytime the coming one)")
        ->check(not_empty())
        ->type_name("DATE");
    app->add_option("--max-mag", args->max_mag,
                    "list comets not fainter than this magnitude (default 12)")
        ->transform(number_from(-30, 40))
        ->type_name("MAG");
    app->add_option("--min-alt", args->min_alt,
                    "degrees the comet must be up while dark, apparent (default 10)")
        ->transform(number_from(-5, 90))
        ->type_name("DEG");
    // The name becomes the limit in degrees before the option takes it as a number.
    const CLI::Validator twilight(
        [](std::string &text) -> std::string {
            std::string name;
            for (char c : text)
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            static const std::map<std::string, double> limits = {
                {"civil", sky::kCivilTwilight},
                {"nautical", sky::kNauticalTwilight},
                {"astronomical", sky::kAstronomicalTwilight}};
            const auto it = limits.find(name);
            if (it == limits.end())
                return io::quoted(text) + " is none of civil, nautical, astronomical";
            text = std::to_string(it->second);
            return "";
        },
        "");
    app->add_option("--twilight", args->twilight,
                    "dark means the Sun's centre below -6 (civil), -12 (nautical, the default) "
                    "or -18 degrees (astronomical)")
        ->transform(twilight)
        ->type_name("civil|nautical|astronomical");
    add_format_option(app, &args->format);
    add_elements_option(app, &args->elements);
    app->add_flag("--local", args->local,
                  "text table in the machine's local time zone, with its offset (CSV and JSON "
                  "are always UTC)");
    app->add_option("--html", args->html,
                    "also write one self-contained HTML page: the table and each listed comet's "
                    "finder chart for the coming 30 days and its light curve")
        ->check(not_empty())
        ->type_name("FILE.html");
    return Command{app, [args, &global]() { return run_tonight(*args, global); }};
}

}  // namespace tavrolin::cli
