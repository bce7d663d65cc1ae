#include "advance_case.h"

#include <algorithm>
#include <cstdio>

#include "CARRY.h"
#include "PLANETS.h"
#include "ELEMWRITE.h"
#include "PAR.h"
#include "PROGRESS.h"
#include "output_sink.h"

namespace tavrolin::app {

namespace {

// 1800 January 1.0 and 2200 January 1.0: the reach of the planets' series.
constexpr double kReachFirstJd = 2378496.5;
constexpr double kReachEndJd = 2524593.5;

AdvanceOutcome stop(Status status, std::string error, std::vector<std::string> notes = {}) {
    AdvanceOutcome out;
    out.status = status;
    out.error = std::move(error);
    out.notes = std::move(notes);
    return out;
}

}  // namespace

AdvanceOutcome advance_elements(const AdvanceRequest &r) {
    if (!orbit::epoch_in_reach(r.epoch_jd))
        return stop(Status::usage,
                    "--epoch " + r.epoch_text +
                        " lies outside 1800-01-01 to 2200-01-01, the dates the planets' series "
                        "serves");
    ElementRequest er = r.elements;
    er.need_epoch = true;
    er.epoch_first_jd = kReachFirstJd;
    er.epoch_end_jd = kReachEndJd;
    er.epoch_range = "1800-01-01 to 2200-01-01, the dates the planets' series serves";
    er.no_epoch_hint = "; make it from the MPC's lines with 'tavrolin import --epoch " +
                       r.epoch_text + " CometEls.txt'";
    // The records are vetted as for every observer's command, but the names keep their
    // bytes: the file written is an element file again, in the encoding it came in.
    er.rules = io::ElementRules{true, false};
    const std::string path = element_path(er.given, er.search);
    Status status = Status::ok;
    std::string error;
    // -o may name the element file itself: it is read whole before the new one replaces it.
    // Standard output may not be it (the shell has emptied it before the program starts).
    std::vector<InputFile> inputs;
    if (is_standard_output(r.output)) inputs.push_back({path, "the element file"});
    if (!target_ok(r.output, "-o", inputs, &status, &error)) return stop(status, error);

    const ElementSource src = read_elements(er);
    if (src.status != Status::ok) return stop(src.status, src.error, src.notes);
    AdvanceOutcome out;
    out.notes = src.notes;
    if (src.refused() > 0 || src.usable.size() < src.file.comets.size())
        out.status = Status::failure;
    const double epoch0 = *src.epoch_jd;

    // The planets' table and then the comets on worker threads; the comets each into its own
    // slot, written in file order as they finish, so the file and the notes are the same for
    // any thread count.
    const unsigned threads = par::resolve_threads(r.threads);
    std::string planets;
    if (!orbit::shipped_planets_whole(&planets)) return stop(Status::failure, planets, src.notes);
    const orbit::PlanetTable table =
        orbit::planet_table(std::min(epoch0, r.epoch_jd), std::max(epoch0, r.epoch_jd), threads);
    std::string text = io::element_heading(true, r.epoch_jd);
    const size_t n = src.usable.size();
    io::ProgressLine progress(r.progress ? stderr : nullptr, "tavrolin advance", n);
    // A slot for every comet: the results are small, and a slow comet then holds up no other
    // while the writer waits for it in file order.
    const size_t slots = std::max<size_t>(1, n);
    std::vector<orbit::CarriedComet> carried(slots);
    par::ordered_run(
        n, threads, slots,
        [&](size_t k, size_t slot) {
            carried[slot] =
                orbit::carry_comet(orbit::values_of(src.comet(k)), epoch0, r.epoch_jd, table);
        },
        [&](size_t k, size_t slot) {
            const io::CometRecord &rec = src.comet(k);
            std::string why;
            if (carried[slot].status == orbit::IntegrationStatus::ok &&
                !io::element_record_fits(carried[slot].values, &why)) {
                out.notes.push_back(src.path + ", line " + std::to_string(rec.line) + ", record " +
                                    std::to_string(rec.record) + " (" + rec.el.DESIG + "): " + why +
                                    "; the comet is left out");
                out.status = Status::failure;
            } else if (carried[slot].status == orbit::IntegrationStatus::ok) {
                text += io::element_record(carried[slot].values);
                ++out.carried;
            } else {
                out.notes.push_back(src.path + ", line " + std::to_string(rec.line) + ", record " +
                                    std::to_string(rec.record) + " (" + rec.el.DESIG +
                                    "): the integration failed (a step below 1e-9 day or a "
                                    "value that is not finite); the comet is left out");
                out.status = Status::failure;
            }
            progress.update(k + 1);
            return true;
        });
    progress.finish();

    std::string reason;
    if (!write_whole(r.output, text, &reason)) {
        out.status = Status::failure;
        out.error = reason;
    }
    return out;
}

}  // namespace tavrolin::app
