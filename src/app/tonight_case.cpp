#include "tonight_case.h"

#include <algorithm>
#include <utility>

#include "EPOCHNOTE.h"
#include "NIGHT.h"
#include "PAR.h"
#include "TONIGHTOUT.h"
#include "observation_source.h"
#include "ecsv.h"
#include "output_sink.h"
#include "plan_observations.h"
#include "tonight_page.h"

namespace tavrolin::app {

namespace {

// 10000 January 1, 0h UTC: times are written with four-digit years.
constexpr double kYear10000Jd = 5373484.5;

TonightOutcome stop(TonightOutcome out, Status status, std::string error) {
    out.status = status;
    out.error = std::move(error);
    return out;
}

// The table in its format, through the sink; false with the reason.
bool write_table(const TonightRequest &r, const sky::TonightTable &table,
                 const out::ObservedByComet *observed, std::string *reason) {
    OutputSink sink(r.output);
    if (!sink.open(reason)) return false;
    switch (r.format) {
        case TableFormat::text:
            out::write_tonight_text(sink.stream(), table, r.local, observed);
            break;
        case TableFormat::csv:
            out::write_tonight_csv(sink.stream(), table, observed);
            break;
        case TableFormat::json:
            out::write_tonight_json(sink.stream(), table, observed);
            break;
        case TableFormat::ecsv:
            out::write_tonight_ecsv(sink.stream(), table, observed);
            break;
    }
    return sink.commit(reason);
}

}  // namespace

sky::TonightTable tonight_table(const std::vector<ORBITELREC> &comets, const sky::Site &site,
                                const sky::Night &night, const sky::TonightOptions &options,
                                std::optional<double> epoch_jd, unsigned threads) {
    sky::TonightTable table;
    table.site = site;
    table.night = night;
    table.options = options;
    const sky::NightSamples samples = sky::night_samples(site, night, options, epoch_jd);
    table.moon = samples.moon;
    table.hint = sky::twilight_hint(site, night);
    // The comets' nights on worker threads, each into its own slot, added to the table in the
    // comets' order. A slot for every comet: the results are small, and a slow comet then
    // holds up no other while the writer waits for it in order.
    const size_t slots = std::max<size_t>(1, comets.size());
    std::vector<sky::CometNight> done(slots);
    par::ordered_run(
        comets.size(), par::resolve_threads(threads), slots,
        [&](size_t k, size_t slot) { done[slot] = sky::tonight_comet(comets[k], samples); },
        [&](size_t, size_t slot) {
            sky::add_to_table(&table, std::move(done[slot]));
            return true;
        });
    sky::sort_rows(&table);
    return table;
}

TonightOutcome tonight(const TonightRequest &r) {
    TonightOutcome out;
    // The night: of the date given, the one in progress at the instant given, or now.
    const sky::Night night = !r.date_jd   ? sky::night_at(r.site, r.now_jd, r.twilight_deg)
                             : r.has_time ? sky::night_at(r.site, *r.date_jd, r.twilight_deg)
                                          : sky::night_of_date(r.site, *r.date_jd, r.twilight_deg);
    // The last time the night shows (the end of its dark time, of a polar night's window, or a
    // polar day's lowest Sun) must fall before 10000 January 1, 0h UTC (to the minute).
    const double shown = night.darkness == sky::Darkness::Dark         ? night.dark_end
                         : night.darkness == sky::Darkness::PolarNight ? night.window_end
                                                                       : night.dark_start;
    if (!(shown < kYear10000Jd - 0.5 / 1440))
        return stop(out, Status::usage,
                    "--date " + r.date_text + ": the night would run past the year 9999");

    const std::string path = element_path(r.elements.given, r.elements.search);
    const std::vector<InputFile> inputs = {{path, "the element file"}};
    Status status = Status::ok;
    std::string error;
    if (!r.html.empty() && !is_standard_output(r.output) && same_file(r.output, r.html))
        return stop(out, Status::usage, "-o and --html name the same file (" + r.html + ")");
    if (!target_ok(r.output, "-o", inputs, &status, &error)) return stop(out, status, error);
    if (!r.html.empty() && (r.html == "-" || !target_ok(r.html, "--html", inputs, &status, &error)))
        return stop(out, r.html == "-" ? Status::usage : status,
                    r.html == "-" ? "--html names a file, not standard output" : error);
    if (!r.pdf.empty() && ((!is_standard_output(r.output) && same_file(r.output, r.pdf)) ||
                           (!r.html.empty() && same_file(r.html, r.pdf))))
        return stop(out, Status::usage,
                    "--pdf names the same file as another output (" + r.pdf + ")");
    if (!r.pdf.empty() && (r.pdf == "-" || !target_ok(r.pdf, "--pdf", inputs, &status, &error)))
        return stop(out, r.pdf == "-" ? Status::usage : status,
                    r.pdf == "-" ? "--pdf names a file, not standard output" : error);

    if (r.fit_observations && r.observations.empty())
        return stop(out, Status::usage, "--fit-observations needs --observations OBS.icq");
    if (!r.observations.empty() &&
        (same_file(r.observations, path) ||
         (!is_standard_output(r.output) && same_file(r.output, r.observations))))
        return stop(out, Status::usage,
                    "--observations must name another file than the element file and -o");

    const ElementSource src = read_elements(r.elements);
    out.notes = src.notes;
    if (src.status != Status::ok) return stop(out, src.status, src.error);
    const std::vector<ORBITELREC> file_comets = src.elements();
    // The observations: read, each comet's at the night's end; fitted laws in place of the
    // file's, so that the magnitudes and the limit are the fitted ones.
    std::vector<ORBITELREC> comets = file_comets;
    std::vector<phot::Observed> observed;
    ObservationSource obs;
    if (!r.observations.empty()) {
        obs = read_observations(r.observations, src);
        for (const std::string &n : obs.notes) out.notes.push_back(n);
        if (obs.status != Status::ok) return stop(out, obs.status, obs.error);
        const double end =
            night.darkness == sky::Darkness::Dark ? night.dark_end : night.window_end;
        observed = observe_comets(file_comets, obs.file, end, r.fit_observations);
        comets = with_fitted_laws(file_comets, observed);
    }
    out.table = tonight_table(comets, r.site, night, r.options, src.epoch_jd, r.threads);
    out::ObservedByComet cells;
    if (!r.observations.empty()) {
        for (const sky::Visibility &v : out.table.rows)
            for (size_t k = 0; k < file_comets.size(); ++k)
                if (v.desig == file_comets[k].DESIG) {
                    cells[v.desig] =
                        observed_cells(observed[k], file_comets[k], v.best_jd, v.r_au, v.delta_au);
                    break;
                }
    }
    out.table.zone = r.zone;
    if (src.epoch_jd)
        if (const auto note =
                io::epoch_warning(*src.epoch_jd, night.window_start, night.window_end, src.given))
            out.notes.push_back(*note);

    std::string reason;
    if (!write_table(r, out.table, r.observations.empty() ? nullptr : &cells, &reason))
        return stop(out, Status::failure, reason);
    // Scripts read the table on standard output and the left-out line beside it.
    if (r.format != TableFormat::text) out.notes.push_back(out::left_out_line(out.table));
    if (!r.html.empty()) {
        std::string page, note;
        if (!night_page(out.table, comets, src.epoch_jd, r.local, src.given, &page, &note, &error))
            return stop(out, Status::failure, error);
        if (!note.empty()) out.notes.push_back(note);
        if (!write_whole(r.html, page, &reason)) return stop(out, Status::failure, reason);
    }
    if (!r.pdf.empty()) {
        std::string plan, note;
        if (!night_plan(out.table, comets, src.epoch_jd, r.local, src.given, &plan, &note, &error))
            return stop(out, Status::failure, error);
        if (!note.empty() && r.html.empty()) out.notes.push_back(note);
        if (!write_whole(r.pdf, plan, &reason)) return stop(out, Status::failure, reason);
    }
    if (src.refused() > 0)
        return stop(out, Status::failure, src.refused_line() + "; the table holds the others");
    if (!obs.refused_line().empty())
        return stop(out, Status::failure, obs.refused_line() + "; the table holds the others");
    // As in ephem and chart: elements that give no position are a failed computation.
    if (const int n = out.table.left_out.no_position; n > 0)
        return stop(out, Status::failure,
                    src.path + ": " + std::to_string(n) +
                        (n == 1 ? " comet's elements give" : " comets' elements give") +
                        " no position; the table holds the others");
    return out;
}

}  // namespace tavrolin::app
