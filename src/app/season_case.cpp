// The season command's use case (see season_case.h).
#include "season_case.h"

#include <erfa.h>

#include <cmath>
#include <sstream>

#include "EPOCHNOTE.h"
#include "FORMAT.h"
#include "PAR.h"
#include "TONIGHTOUT.h"
#include "horizon_file.h"
#include "horizon_mask.h"
#include "observation_source.h"
#include "output_sink.h"
#include "plan_observations.h"
#include "render.h"
#include "site_extras.h"
#include "tzif.h"

namespace tavrolin::app {

// Samples the sky once per night, so that the comets of a season can share the result. Entry i is
// the night i days after the first; a negative number of nights gives an empty list.
std::vector<sky::NightSamples> season_samples(const sky::Site &site, double from_jd, int nights,
                                              double sun_limit_deg,
                                              const sky::TonightOptions &options,
                                              std::optional<double> epoch_jd, unsigned threads) {
    std::vector<sky::NightSamples> out(static_cast<std::size_t>(std::max(0, nights)));
    // Julian dates begin at noon, so a civil day starts at .5. A start of 2460000.7 gives
    // floor(2460000.2) + 0.5 = 2460000.5, and 2460000.3 goes back to 2459999.5.
    const double first = std::floor(from_jd - 0.5) + 0.5;
    // The vector has its full size beforehand and each call writes its own entry, so the threads
    // need no lock and the nights stay in order.
    par::parallel_for(out.size(), threads, [&](std::size_t i) {
        out[i] = sky::season_night_samples(site, first + static_cast<double>(i), sun_limit_deg,
                                           options, epoch_jd);
    });
    return out;
}

// Builds the table for a single comet, with one row per sampled night, including nights on which
// the comet is left out.
out::SeasonTable season_table(const ORBITELREC &el, const std::vector<sky::NightSamples> &nights,
                              double sun_limit_deg) {
    out::SeasonTable t;
    // season_samples gives the nights one site and one set of options, so the first stands for the
    // rest. Without nights these fields keep their defaults.
    if (!nights.empty()) {
        t.site = nights.front().site;
        t.options = nights.front().options;
    }
    t.sun_limit_deg = sun_limit_deg;
    t.nights.reserve(nights.size());
    for (const sky::NightSamples &ns : nights) t.nights.push_back(sky::season_night(el, ns));
    // The field is a fixed array, so the scan stops at its end as well as at a zero; text that
    // fills the array is taken whole.
    std::size_t n = 0;
    while (n < sizeof el.DESIG && el.DESIG[n] != '\0') ++n;
    t.desig.assign(el.DESIG, n);
    n = 0;
    while (n < sizeof el.NAME && el.NAME[n] != '\0') ++n;
    t.name.assign(el.NAME, n);
    return t;
}

// Sums up the season for each comet in parallel, then goes through the results in one thread.
// Comets marked Listed become rows and the others are counted by reason, so none is dropped
// unnoticed.
out::SeasonSummaryTable season_summary_table(const std::vector<ORBITELREC> &comets,
                                             const std::vector<sky::NightSamples> &nights,
                                             double sun_limit_deg, double min_window_days,
                                             unsigned threads) {
    out::SeasonSummaryTable t;
    if (!nights.empty()) {
        t.site = nights.front().site;
        t.options = nights.front().options;
        t.first_date_jd = nights.front().night.date_jd;
    }
    t.nights = static_cast<int>(nights.size());
    t.sun_limit_deg = sun_limit_deg;
    t.min_window_days = min_window_days;
    // One entry per comet, written by index; collecting the rows here directly would need a lock
    // and make their order depend on the threads.
    std::vector<sky::SeasonSummary> all(comets.size());
    par::parallel_for(comets.size(), threads, [&](std::size_t k) {
        all[k] = sky::season_summary(comets[k], nights, min_window_days);
    });
    for (sky::SeasonSummary &s : all) {
        switch (s.why) {
            case sky::LeftOutReason::Listed:
                t.rows.push_back(std::move(s));
                break;
            case sky::LeftOutReason::NoDark:
                ++t.left_out.no_dark;
                break;
            case sky::LeftOutReason::NoPosition:
                ++t.left_out.no_position;
                break;
            case sky::LeftOutReason::Fainter:
                ++t.left_out.fainter;
                break;
            case sky::LeftOutReason::NotUp:
                ++t.left_out.not_up;
                break;
        }
    }
    // Rows no longer follow the order of comets after this, so later code must match them by
    // designation.
    sky::sort_summaries(&t.rows);
    return t;
}

// Turns the computed grid into what the chart draws. nights must be those the grid was made from,
// because the night index locates its cells.
chart::SeasonGridData season_chart_data(const sky::SeasonGrid &g,
                                        const std::vector<sky::NightSamples> &nights,
                                        const std::string &title, const std::string &subtitle) {
    chart::SeasonGridData d;
    d.title = title;
    d.subtitle = subtitle;
    d.steps = g.steps;
    const std::size_t steps = static_cast<std::size_t>(g.steps);
    d.sky.resize(g.sun_alt.size());
    d.comet_alt.resize(g.comet_alt.size());
    d.moon_up = g.moon_up;
    d.moon_illum = g.moon_illum;
    d.waxing = g.moon_waxing;
    d.mag = g.mag;
    for (std::size_t i = 0; i < nights.size(); ++i) {
        int y, m, dd;
        double fd;
        // The year, month and day of each night come from its Julian date; the fraction of the day
        // is not used.
        eraJd2cal(nights[i].night.date_jd, 0.0, &y, &m, &dd, &fd);
        d.year.push_back(y);
        d.month.push_back(m);
        d.day.push_back(dd);
        // The limit is read from each night, not passed in, so the blanked cells agree with the
        // sampling.
        const double limit = nights[i].night.sun_limit_deg;
        for (std::size_t k = 0; k < steps; ++k) {
            // Cells lie night after night: with 96 steps, step 5 of night 2 is cell 2 * 96 + 5 =
            // 197.
            const std::size_t c = i * steps + k;
            d.sky[c] = static_cast<unsigned char>(chart::sky_state(g.sun_alt[c]));
            // NaN leaves a gap in the comet's altitude where it does not count as up or the Sun is
            // not below the limit. With a limit of -18 degrees, a Sun at -12 blanks the cell, and
            // so does one at exactly -18.
            d.comet_alt[c] = g.comet_up[c] != 0 && g.sun_alt[c] < limit
                                 ? g.comet_alt[c]
                                 : std::numeric_limits<float>::quiet_NaN();
        }
    }
    return d;
}

namespace {

// Carries the notes gathered so far, so that a failure late in the run does not lose them.
// Refusals before the elements are read have none to pass.
SeasonOutcome fail(Status s, const std::string &error, std::vector<std::string> notes = {}) {
    SeasonOutcome o;
    o.status = s;
    o.error = error;
    o.notes = std::move(notes);
    return o;
}

// The note on the nights a one-comet season leaves out as fainter than max_mag.
std::string fainter_note(const out::SeasonTable &t, double max_mag) {
    // Counts only nights dropped for faintness. Three of them read "3 nights", a single one "1
    // night", and zero gives "none" without naming the limit.
    int fainter = 0;
    for (const sky::SeasonNight &n : t.nights)
        if (n.comet.why == sky::LeftOutReason::Fainter) ++fainter;
    return "Left out: " +
           (fainter == 0 ? std::string("none")
                         : std::to_string(fainter) + (fainter == 1 ? " night" : " nights") +
                               " fainter than magnitude " + out::fixed(max_mag, 1)) +
           ".";
}

// One comet's season table in r's format.
void write_one_comet(std::ostream &table, const out::SeasonTable &t, const SeasonRequest &r) {
    switch (r.format) {
        case SeasonFormat::text:
            out::write_season_text(table, t, r.local);
            break;
        case SeasonFormat::csv:
            out::write_season_csv(table, t);
            break;
        case SeasonFormat::json:
            out::write_season_json(table, t);
            break;
        case SeasonFormat::ecsv:
            out::write_season_ecsv(table, t);
            break;
    }
}

// The season of all comets in r's format, with the observed cells when cp is not null.
void write_summary(std::ostream &table, const out::SeasonSummaryTable &t, const SeasonRequest &r,
                   const out::ObservedByComet *cp) {
    switch (r.format) {
        case SeasonFormat::text:
            out::write_season_summary_text(table, t, r.local, cp);
            break;
        case SeasonFormat::csv:
            out::write_season_summary_csv(table, t, cp);
            break;
        case SeasonFormat::json:
            out::write_season_summary_json(table, t, cp);
            break;
        case SeasonFormat::ecsv:
            // This writer takes no observed cells, so cp has no effect on the ECSV format.
            out::write_season_summary_ecsv(table, t);
            break;
    }
}

// The season chart (SVG) of comet el over nights; masked tells whether a horizon mask is set.
std::string season_chart(const ORBITELREC &el, const std::vector<sky::NightSamples> &nights,
                         const out::SeasonTable &t, const SeasonRequest &r, bool masked) {
    // The grid uses the law in el, which is the fitted one when the caller has replaced the
    // file's.
    const sky::SeasonGrid g = sky::season_grid(el, nights, 96);
    const std::string title = "Season of " + t.desig + (t.name.empty() ? "" : " " + t.name);
    const std::string subtitle =
        "from " + out::site_text(r.site.lat_deg, r.site.lon_deg, r.site.height_m) +
        "; dark: " + out::twilight_name(r.sun_limit_deg) + "; shaded where at least " +
        out::fixed(r.min_alt_deg, 0) + out::kDegreeSign + " up" +
        (masked ? " and above the horizon" : "") + " in the dark";
    return chart::season_grid_svg(season_chart_data(g, nights, title, subtitle));
}

// The observed cells at each comet's best night, from the estimates before it; observed
// holds the fits of file_comets at the span's start.
out::ObservedByComet observed_at_best(const out::SeasonSummaryTable &t,
                                      const std::vector<ORBITELREC> &file_comets,
                                      const io::IcqFile &file,
                                      const std::vector<phot::Observed> &observed) {
    out::ObservedByComet cells;
    for (const sky::SeasonSummary &s : t.rows)
        for (size_t k = 0; k < file_comets.size(); ++k)
            if (s.desig == file_comets[k].DESIG) {
                // The latest estimate is looked up again for the best night, because observed
                // describes the start of the span. No new fit is made here.
                phot::Observed at =
                    observe_comets({file_comets[k]}, file, s.best.best_jd, false)[0];
                // The fit from the span's start is put back in, so the cells are judged by the
                // same law that produced the rows.
                at.fitted = observed[k].fitted;
                at.fit = observed[k].fit;
                // file_comets still carries the file's own law, which the fitted one is compared
                // with; passing the fitted elements would make that difference zero.
                cells[s.desig] = observed_cells(at, file_comets[k], s.best.best_jd, s.best.r_au,
                                                s.best.delta_au);
                // Designations are matched in file order and the first match wins.
                break;
            }
    return cells;
}

}  // namespace

// Runs in a fixed order: check the request, read the inputs, compute, build the output in memory,
// then write. Problems with options and targets are thus reported before the long computation, and
// an error in reading or drawing leaves the output files untouched.
SeasonOutcome run_season(const SeasonRequest &r) {
    SeasonOutcome out;
    if (!r.svg.empty() && r.desig.empty())
        return fail(Status::usage, "--svg draws one comet's season: name the comet (DESIG)");
    // Two outputs to one file would leave just the one written last.
    if (!r.svg.empty() && !is_standard_output(r.output) && same_file(r.svg, r.output))
        return fail(Status::usage, "--svg and -o name one file (" + r.svg + ")");
    io::TimeZone zone;
    std::string error;
    if (const Status s = read_site_zone(r.tz, &zone, &error); s != Status::ok)
        return fail(s, error);
    const std::string path = element_path(r.elements.given, r.elements.search);
    // The inputs known at this point are listed so that target_ok can refuse an output that would
    // overwrite one of them.
    std::vector<InputFile> inputs = {{path, "the element file"}};
    if (!r.horizon.empty()) inputs.push_back({r.horizon, "the horizon file"});
    Status refused = Status::ok;
    if (!target_ok(r.output, "-o", inputs, &refused, &error)) return fail(refused, error);
    if (!r.svg.empty() && !target_ok(r.svg, "--svg", inputs, &refused, &error))
        return fail(refused, error);
    sky::TonightOptions options;
    options.min_alt_deg = r.min_alt_deg;
    // The limit applies to the season of all comets. A named comet is held to it only when
    // one_comet_limit is set and to 99 otherwise, so its nights are not dropped at max_mag.
    options.max_mag = r.desig.empty() || r.one_comet_limit ? r.max_mag : 99;
    if (const Status s = read_site_horizon(r.horizon, &options.horizon, &error); s != Status::ok)
        return fail(s, error);
    if (r.fit_observations && r.observations.empty())
        return fail(Status::usage, "--fit-observations needs --observations OBS.icq");
    // The observation file is not among inputs, so its clash with the element file and with -o is
    // tested here.
    if (!r.observations.empty() &&
        (same_file(r.observations, path) ||
         (!is_standard_output(r.output) && same_file(r.output, r.observations))))
        return fail(Status::usage,
                    "--observations must name another file than the element file and -o");
    const ElementSource src = read_elements(r.elements);
    // Taken over before the status is tested, so that a failed read still returns its notes.
    out.notes = src.notes;
    if (src.status != Status::ok) return fail(src.status, src.error, out.notes);
    ObservationSource obs;
    if (!r.observations.empty()) {
        obs = read_observations(r.observations, src);
        for (const std::string &n : obs.notes) out.notes.push_back(n);
        if (obs.status != Status::ok) return fail(obs.status, obs.error, out.notes);
    }
    std::vector<ORBITELREC> comets;
    if (r.desig.empty()) {
        comets = src.elements();
    } else {
        const Selection sel = select_comet(src, r.desig);
        if (sel.status != Status::ok) return fail(sel.status, sel.error, out.notes);
        // A list of one comet lets the observation and fitting steps below serve both kinds of
        // season.
        comets.push_back(src.comet(sel.index).el);
    }
    // The observations: each comet's at the span's first night (the fit looks back from
    // there); the fitted laws in place of the file's.
    const std::vector<ORBITELREC> file_comets = comets;
    // Stays empty without observations, so it may be indexed only when they were given.
    std::vector<phot::Observed> observed;
    if (!r.observations.empty()) {
        observed = observe_comets(file_comets, obs.file, r.from_jd, r.fit_observations);
        // From here on the season is computed with the fitted laws; a comet without a fit keeps
        // the file's.
        comets = with_fitted_laws(file_comets, observed);
    }
    const std::vector<sky::NightSamples> nights = season_samples(
        r.site, r.from_jd, r.nights, r.sun_limit_deg, options, src.epoch_jd, r.threads);
    // The warning compares the elements' epoch with the whole span, from the first night's window
    // to the last night's, and needs at least one night.
    if (src.epoch_jd && !nights.empty())
        if (const auto note = io::epoch_warning(*src.epoch_jd, nights.front().night.window_start,
                                                nights.back().night.window_end, src.given))
            out.notes.push_back(*note);
    // Table and chart are finished in memory first, so a chart that cannot be rendered stops the
    // run before the table is written.
    std::ostringstream table;
    std::string svg;
    if (!r.desig.empty()) {
        out::SeasonTable t = season_table(comets.front(), nights, r.sun_limit_deg);
        t.zone = zone;
        if (r.one_comet_limit) out.notes.push_back(fainter_note(t, r.max_mag));
        write_one_comet(table, t, r);
        if (!r.svg.empty()) {
            const std::string doc =
                season_chart(comets.front(), nights, t, r, !options.horizon.empty());
            std::string why;
            if (!render_as(format_for_path(r.svg), doc, paper_a4(), &svg, &why))
                return fail(Status::failure, "--svg " + r.svg + ": " + why, out.notes);
        }
    } else {
        out::SeasonSummaryTable t =
            season_summary_table(comets, nights, r.sun_limit_deg, r.min_window_days, r.threads);
        t.zone = zone;
        // The observed cells at each comet's best night, from the estimates before it.
        const out::ObservedByComet cells =
            r.observations.empty() ? out::ObservedByComet{}
                                   : observed_at_best(t, file_comets, obs.file, observed);
        // A null pointer means that no observations were asked for, which differs from an empty
        // map, where they were given but no row had a match.
        const out::ObservedByComet *cp = r.observations.empty() ? nullptr : &cells;
        write_summary(table, t, r, cp);
        // Outside the text format, the line on comets left out is returned among the notes.
        if (r.format != SeasonFormat::text) out.notes.push_back(out::season_left_out_line(t));
    }
    std::string reason;
    // The table goes first, so if writing the chart then fails, the new table is already in place.
    if (!write_whole(r.output, table.str(), &reason))
        return fail(Status::failure, reason, out.notes);
    if (!svg.empty() && !write_whole(r.svg, svg, &reason))
        return fail(Status::failure, reason, out.notes);
    // Refused elements do not stop the season: the results for the rest are already written, and
    // the failure status tells the caller that the input was not used in full. Refused
    // observations are reported the same way, after the elements.
    if (src.refused() > 0) return fail(Status::failure, src.refused_line(), out.notes);
    if (!obs.refused_line().empty()) return fail(Status::failure, obs.refused_line(), out.notes);
    return out;
}

}  // namespace tavrolin::app
