// tavrolin ephem: the ephemeris of one comet at any step, with its true motion and, for a
// site, its altitude, for people (text) and scripts (CSV, JSON). Options, the library, the
// writer.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "COMMANDS.h"
#include "DATAPATH.h"
#include "ELEMFILE.h"
#include "EPHEM.h"
#include "EPHEMOUT.h"
#include "EPOCHNOTE.h"
#include "icq.h"
#include "plan_observations.h"

namespace tavrolin::cli {

namespace {

// The most rows one command writes (a year at one-minute steps is 525,960).
constexpr long kMaxRows = 1000000;

struct EphemArgs {
    std::string desig;
    std::string from, to;
    std::string step = "1d";
    std::string site;
    std::string elements = "COMET.DAT";
    std::string output;
    Format format = Format::text;
    std::string observations;
    bool fit_observations = false;
};

int run_ephem(const EphemArgs &a) {
    const char *sub = "ephem";
    std::string error;
    long step = 0;
    if (!sky::parse_step(a.step, &step, &error)) return usage_error(sub, "--step: " + error);

    double from = 0;
    if (a.from.empty()) {
        from = sky::round_down_to_step(now_jd_utc(), step);
    } else if (!parse_date(a.from, &from, nullptr, &error)) {
        return usage_error(sub, "--from: " + error);
    }
    long count = 30;
    if (!a.to.empty()) {
        double to = 0;
        if (!parse_date(a.to, &to, nullptr, &error)) return usage_error(sub, "--to: " + error);
        count = sky::rows_between(from, to, step);
        if (count < 1)
            return usage_error(sub,
                               "--to " + a.to + " lies before the first row, " + iso_minute(from));
    }
    if (count > kMaxRows)
        return usage_error(sub, "the table would have " + std::to_string(count) +
                                    " rows; at most " + std::to_string(kMaxRows) +
                                    " are written (a longer --step or a nearer --to)");
    const double last = from + static_cast<double>(count - 1) * static_cast<double>(step) / 1440;
    if (!(last < kYear10000Jd)) return usage_error(sub, "the rows would run past the year 9999");

    // The site: --site, else TAVROLIN_SITE; neither means no site columns.
    std::optional<sky::Site> site;
    const char *env = std::getenv("TAVROLIN_SITE");
    if (!a.site.empty() || (env != nullptr && *env != '\0')) {
        SiteOption so;
        if (!resolve_site(a.site, &so, &error)) return usage_error(sub, error);
        sky::Site s;
        s.lat_deg = so.lat_deg;
        s.lon_deg = so.lon_deg;
        s.height_m = so.height_m;
        site = s;
    }

    const std::string path = elements_path(a.elements);
    if (!a.output.empty() && same_file(a.output, path))
        return usage_error(sub, "-o must not name the element file (" + a.output + ")");
    io::ElementFile file;
    std::string reason;
    if (!io::read_element_file(path, path.c_str(), &file, &reason, nullptr, io::kObserverRules))
        return failure(sub, path + ": " + io::data_file_reason(a.elements, reason));
    if (file.not_text) return failure(sub, path + ": not a text file");
    for (const io::ElementMessage &m : file.messages) std::fputs(m.text.c_str(), stderr);
    if (!file.epoch_problem.empty()) std::fprintf(stderr, "%s\n", file.epoch_problem.c_str());
    // Designations with '/' among their first two characters are skipped, as the classic run
    // skips them.
    std::vector<const io::CometRecord *> usable;
    std::vector<std::pair<std::string, std::string>> names;
    for (const io::CometRecord &r : file.comets) {
        if (r.el.DESIG[0] == '/' || r.el.DESIG[1] == '/') continue;
        usable.push_back(&r);
        names.emplace_back(r.el.DESIG, r.el.NAME);
    }
    const int k = select_comet(names, a.desig, &error);
    // A comet not in the file, or a name that several share: the command line cannot be
    // carried out as written; unless records were refused, one of which may be the comet.
    if (k == -1 && file.refused > 0)
        return failure(sub, path + ": " + error + "; " + std::to_string(file.refused) +
                                (file.refused == 1 ? " record was" : " records were") +
                                " skipped (see above), it may be among them");
    if (k < 0) return usage_error(sub, path + ": " + error);
    const ORBITELREC &file_el = usable[static_cast<size_t>(k)]->el;
    ORBITELREC el = file_el;

    // The observations: the last estimate at each row; with --fit-observations the law fitted
    // to the estimates of the 120 days before the first row in place of the file's.
    io::IcqFile obs;
    phot::Observed at_start;
    if (a.fit_observations && a.observations.empty())
        return usage_error(sub, "--fit-observations needs --observations OBS.icq");
    if (!a.observations.empty()) {
        if (same_file(a.observations, path) ||
            (!a.output.empty() && same_file(a.output, a.observations)))
            return usage_error(sub,
                               "--observations must name another file than the element "
                               "file and -o");
        std::vector<std::string> desigs;
        for (const io::CometRecord *r : usable) desigs.push_back(r->el.DESIG);
        const io::DesigTable desig_table(desigs);
        if (!io::read_icq_file(a.observations, a.observations, &desig_table, &obs, &reason))
            return failure(sub, "cannot read " + a.observations + ": " + reason);
        for (const std::string &m : obs.messages) std::fputs(m.c_str(), stderr);
        if (obs.not_text) return failure(sub, a.observations + ": not a text file");
        at_start = app::observe_comets({file_el}, obs, from, a.fit_observations)[0];
        if (at_start.fitted) el = app::with_fitted_laws({file_el}, {at_start})[0];
    }

    out::EphemTable table;
    table.desig = el.DESIG;
    table.name = el.NAME;
    table.elements_file = path;
    if (file.has_epoch) table.epoch_jd = file.epoch_jd;
    table.site = site;
    sky::EphemTimes times;
    times.from_jd_utc = from;
    times.step_minutes = step;
    times.count = count;
    const long made = sky::ephemeris(el, times, site ? &*site : nullptr, &table.rows);
    if (!a.observations.empty()) {
        std::vector<double> jd, r, d;
        for (const sky::EphemRow &row : table.rows)
            jd.push_back(row.jd_utc), r.push_back(row.r_au), d.push_back(row.delta_au);
        table.observed = app::observed_rows(file_el, obs, at_start, jd, r, d);
        char note[256];
        if (at_start.fitted) {
            std::snprintf(note, sizeof note,
                          "Mag from a fit to %zu estimates of the 120 days before the first row "
                          "(%s): H %.2f, n %.2f%s, where the element file has H %.1f, n %.1f",
                          at_start.fit.used, a.observations.c_str(), at_start.fit.h, at_start.fit.n,
                          at_start.fit.n_fixed ? " (held)" : "", file_el.ABSMAG, file_el.SLOPE);
        } else {
            std::snprintf(note, sizeof note,
                          "Obs: the last estimate at or before the row (%s), its age and its "
                          "difference from the prediction then",
                          a.observations.c_str());
        }
        table.observed_note = note;
    }
    if (file.has_epoch) {
        if (auto note = io::epoch_warning(file.epoch_jd, from, last, path))
            std::fprintf(stderr, "%s\n", note->c_str());
    }

    std::ofstream file_out;
    if (!a.output.empty()) {
        file_out.open(a.output, std::ios::binary | std::ios::trunc);
        if (!file_out) return failure(sub, a.output + ": " + std::strerror(errno));
    }
    std::ostream &os = a.output.empty() ? std::cout : file_out;
    errno = 0;  // a failed write through the stream leaves its reason here
    switch (a.format) {
        case Format::text:
            out::write_ephem_text(os, table);
            break;
        case Format::csv:
            out::write_ephem_csv(os, table);
            break;
        case Format::json:
            out::write_ephem_json(os, table);
            break;
    }
    os.flush();
    if (file_out.is_open()) file_out.close();
    const int written = errno;
    if (!os || (!a.output.empty() && file_out.fail()))
        return failure(sub, (a.output.empty() ? std::string("standard output") : a.output) +
                                ": the table could not be written: " +
                                std::strerror(written != 0 ? written : EIO));
    if (made < count)
        return failure(
            sub,
            std::string(el.DESIG) + ": the elements give no position from " +
                iso_minute(from + static_cast<double>(made) * static_cast<double>(step) / 1440) +
                " on; " + std::to_string(made) + " of " + std::to_string(count) + " rows written");
    if (obs.refused > 0)
        return failure(sub, a.observations + ": " + std::to_string(obs.refused) +
                                (obs.refused == 1 ? " line was" : " lines were") +
                                " skipped (see above)");
    return STATUS_OK;
}

}  // namespace

Command add_ephem(CLI::App &parent, const GlobalOptions &global) {
    (void)global;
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
    app->add_option("--step", args->step,
                    "time between rows: 1d, 6h, 10m, 90min, 2w, or days (default 1d)")
        ->type_name("STEP");
    add_site_option(app, &args->site);
    add_format_option(app, &args->format);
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
    app->add_flag("--fit-observations", args->fit_observations,
                  "with at least 10 estimates in the 120 days before the first row, the "
                  "magnitudes from a law fitted to them");
    add_elements_option(app, &args->elements);
    return Command{app, [args]() { return run_ephem(*args); }};
}

}  // namespace tavrolin::cli
