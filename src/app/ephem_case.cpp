/*
 * Computes the ephemeris of one comet, a row per time step, and writes it as text, CSV, JSON or
 * ECSV. Row count, year limit and output target are checked before the element file is read and a
 * comet selected from it. An optional observation file then adds observed values to the table and,
 * on request, replaces the brightness law by a fitted one. Failures return through one helper that
 * keeps the notes gathered so far. A short table or refused observation lines are reported only
 * after the table has been written.
 */
#include "ephem_case.h"

#include "ecsv.h"

#include <cstdio>
#include <utility>

#include "EPHEM.h"
#include "EPOCHNOTE.h"
#include "FORMAT.h"
#include "icq.h"
#include "output_sink.h"
#include "plan_observations.h"

namespace tavrolin::app {

namespace {

// 10000 January 1, 0h UTC: times are written with four-digit years.
constexpr double kYear10000Jd = 5373484.5;

// Takes the outcome by value and hands it back with the error set, so notes already gathered, and
// the table if filled, still reach the caller.
EphemOutcome stop(EphemOutcome out, Status status, std::string error) {
    out.status = status;
    out.error = std::move(error);
    return out;
}

// The table in its format, through the sink; false with the reason.
bool write_table(const EphemRequest &r, const out::EphemTable &table, std::string *reason) {
    OutputSink sink(r.output);
    if (!sink.open(reason)) return false;
    switch (r.format) {
        case TableFormat::text:
            out::write_ephem_text(sink.stream(), table);
            break;
        case TableFormat::csv:
            out::write_ephem_csv(sink.stream(), table);
            break;
        case TableFormat::json:
            out::write_ephem_json(sink.stream(), table);
            break;
        case TableFormat::ecsv:
            out::write_ephem_ecsv(sink.stream(), table);
            break;
    }
    // The result is that of commit, so a table that was formatted in full but could not be
    // committed counts as not written.
    return sink.commit(reason);
}

}  // namespace

EphemOutcome ephem(const EphemRequest &r) {
    EphemOutcome out;
    // Minutes to days: a step of 90 gives 0.0625. Without the cast an integer step shorter than a
    // day would divide to 0.
    const double step_days = static_cast<double>(r.step_minutes) / 1440;
    long count = r.count;
    if (r.to_jd) {
        count = sky::rows_between(r.from_jd, *r.to_jd, r.step_minutes);
        if (count < 1)
            return stop(out, Status::usage,
                        "--to " + r.to_text + " lies before the first row, " +
                            out::iso_utc_minute(r.from_jd));
    }
    // Applies to a count given directly as well as to one derived from --to, and comes before any
    // file is read.
    if (count > kMaxEphemRows)
        return stop(out, Status::usage,
                    "the table would have " + std::to_string(count) + " rows; at most " +
                        std::to_string(kMaxEphemRows) +
                        " are written (a longer --step or a nearer --to)");
    // The first row is at from_jd itself, so count rows span count - 1 steps: 25 rows of 60
    // minutes end exactly one day after the first.
    const double last = r.from_jd + static_cast<double>(count - 1) * step_days;
    // Written as a negated comparison so that a NaN is refused too; a last row exactly at the
    // limit is also refused.
    if (!(last < kYear10000Jd))
        return stop(out, Status::usage, "the rows would run past the year 9999");

    // The path is resolved ahead of the read so that the output can be compared with the element
    // file before any work is done.
    const std::string path = element_path(r.elements.given, r.elements.search);
    Status status = Status::ok;
    std::string error;
    if (!target_ok(r.output, "-o", {{path, "the element file"}}, &status, &error))
        return stop(out, status, error);
    const ElementSource src = read_elements(r.elements);
    out.notes = src.notes;
    if (src.status != Status::ok) return stop(out, src.status, src.error);
    const Selection sel = select_comet(src, r.desig);
    if (sel.status != Status::ok) return stop(out, sel.status, sel.error);
    // file_el keeps the values of the file for the observed rows and the note; el is a separate
    // copy because a fit may replace its brightness law.
    const ORBITELREC &file_el = src.comet(sel.index).el;
    ORBITELREC el = file_el;

    // The observations: the last estimate at each row; with fit_observations the law fitted
    // to the estimates of the 120 days before the first row in place of the file's.
    io::IcqFile obs;
    phot::Observed at_start;
    if (r.fit_observations && r.observations.empty())
        return stop(out, Status::usage, "--fit-observations needs --observations OBS.icq");
    if (!r.observations.empty()) {
        // One file cannot serve as both elements and observations, nor be read and then written
        // over. Standard output has no path to compare, so that test is skipped for it.
        if (same_file(r.observations, path) ||
            (!is_standard_output(r.output) && same_file(r.output, r.observations)))
            return stop(out, Status::usage,
                        "--observations must name another file than the element file and -o");
        // Built from every usable comet in the element file, not just the selected one.
        std::vector<std::string> desigs;
        for (size_t k = 0; k < src.usable.size(); ++k) desigs.push_back(src.comet(k).el.DESIG);
        const io::DesigTable desig_table(desigs);
        std::string reason;
        if (!io::read_icq_file(r.observations, r.observations, &desig_table, &obs, &reason))
            return stop(out, Status::failure, "cannot read " + r.observations + ": " + reason);
        for (const std::string &m : obs.messages) {
            std::string line = m;
            while (!line.empty() && line.back() == '\n') line.pop_back();
            out.notes.push_back(line);
        }
        // Tested after the messages are copied, so they accompany this failure as notes.
        if (obs.not_text) return stop(out, Status::failure, r.observations + ": not a text file");
        // A list of one comet goes in, so element 0 is its result; the same holds for the fitted
        // law below.
        at_start = observe_comets({file_el}, obs, r.from_jd, r.fit_observations)[0];
        if (at_start.fitted) el = with_fitted_laws({file_el}, {at_start})[0];
    }

    out.table.desig = el.DESIG;
    out.table.name = el.NAME;
    out.table.elements_file = src.path;
    out.table.epoch_jd = src.epoch_jd;
    out.table.site = r.site;
    sky::EphemTimes times;
    times.from_jd_utc = r.from_jd;
    times.step_minutes = r.step_minutes;
    times.count = count;
    // made is the number of rows obtained and may be below count; that is judged only after the
    // write, so the rows that exist are not lost.
    const long made =
        sky::ephemeris(el, times, r.site ? &*r.site : nullptr, &out.table.rows, &r.horizon);
    if (!r.observations.empty()) {
        // Parallel arrays: index k in all three belongs to row k of the table.
        std::vector<double> jd, rr, dd;
        for (const sky::EphemRow &row : out.table.rows)
            jd.push_back(row.jd_utc), rr.push_back(row.r_au), dd.push_back(row.delta_au);
        out.table.observed = observed_rows(file_el, obs, at_start, jd, rr, dd);
        // snprintf cuts the text to this size, so a long observation path shortens the note
        // instead of overrunning the buffer.
        char note[256];
        if (at_start.fitted) {
            std::snprintf(note, sizeof note,
                          "Mag from a fit to %zu estimates of the 120 days before the first row "
                          "(%s): H %.2f, n %.2f%s, where the element file has H %.1f, n %.1f",
                          at_start.fit.used, r.observations.c_str(), at_start.fit.h, at_start.fit.n,
                          at_start.fit.n_fixed ? " (held)" : "", file_el.ABSMAG, file_el.SLOPE);
        } else {
            std::snprintf(note, sizeof note,
                          "Obs: the last estimate at or before the row (%s), its age and its "
                          "difference from the prediction then",
                          r.observations.c_str());
        }
        out.table.observed_note = note;
    }
    if (src.epoch_jd)
        if (auto note = io::epoch_warning(*src.epoch_jd, r.from_jd, last, src.path))
            out.notes.push_back(*note);

    std::string reason;
    if (!write_table(r, out.table, &reason)) return stop(out, Status::failure, reason);
    // Rows 0 to made - 1 exist, so the first missing one is at made steps: with 10 rows made at a
    // one-day step, the message names the time 10 days after the start.
    if (made < count)
        return stop(out, Status::failure,
                    std::string(el.DESIG) + ": the elements give no position from " +
                        out::iso_utc_minute(r.from_jd + static_cast<double>(made) * step_days) +
                        " on; " + std::to_string(made) + " of " + std::to_string(count) +
                        " rows written");
    // Comes last, so a short table takes precedence as the reported error.
    if (obs.refused > 0)
        return stop(out, Status::failure,
                    r.observations + ": " + std::to_string(obs.refused) +
                        (obs.refused == 1 ? " line was" : " lines were") + " skipped (see above)");
    return out;
}

}  // namespace tavrolin::app
