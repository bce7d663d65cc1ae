// The export use case (see export_case.h).
#include "export_case.h"

#include <algorithm>
#include <cstdio>

#include "CARRY.h"
#include "EPOCHNOTE.h"
#include "PAR.h"
#include "export_formats.h"
#include "output_sink.h"

namespace tavrolin::app {

namespace {

// Builds a fresh outcome, unlike a helper that passes one through: notes that should survive the
// failure must be handed in by the caller.
ExportOutcome fail(Status s, std::string error, std::vector<std::string> notes = {}) {
    ExportOutcome out;
    out.status = s;
    out.error = std::move(error);
    out.notes = std::move(notes);
    return out;
}

std::string format_names() {
    std::string s;
    for (const out::ExportFormat &f : out::export_formats())
        s += (s.empty() ? "" : ", ") + std::string(f.name);
    return s;
}

}  // namespace

// Checks the request and target, reads the elements, picks the comets, carries them if needed and
// formats them in memory. The output is written by write_whole at the very end, so an earlier
// return has written nothing to it.
ExportOutcome export_elements(const ExportRequest &r) {
    const out::ExportFormat *format = out::find_export_format(r.format);
    if (format == nullptr)
        return fail(Status::usage, "--format " + r.format + " is none of " + format_names());
    if (r.epoch_jd && !orbit::epoch_in_reach(*r.epoch_jd))
        return fail(Status::usage,
                    "--epoch " + io::epoch_word(*r.epoch_jd) +
                        " lies outside 1800-01-01 to 2200-01-01, the dates the planets' series "
                        "serves");
    const std::string path = element_path(r.elements.given, r.elements.search);
    Status refused = Status::ok;
    std::string why;
    if (!target_ok(r.output, "-o", {{path, "the element file"}}, &refused, &why))
        return fail(refused, why);

    // A copy, because the request is const and an epoch must be demanded here whatever the caller
    // set; the later dereference of src.epoch_jd relies on this.
    ElementRequest er = r.elements;
    er.need_epoch = true;
    if (er.no_epoch_hint.empty())
        er.no_epoch_hint =
            "; make it from the MPC's lines with 'tavrolin import CometEls.txt', "
            "which names one";
    // The range limits the epoch of the file only when comets may have to be carried from it;
    // without --epoch no range is set here.
    if (r.epoch_jd) {
        er.epoch_first_jd = orbit::kFirstEpochJd;
        er.epoch_end_jd = orbit::kLastEpochJd;
        er.epoch_range = "1800-01-01 to 2200-01-01, the dates the planets' series serves";
    }
    const ElementSource src = read_elements(er);
    if (src.status != Status::ok) return fail(src.status, src.error, src.notes);
    ExportOutcome out;
    out.notes = src.notes;
    // Refused records make the status failure, but the export goes on with the usable ones.
    if (src.refused() > 0) out.status = Status::failure;

    // The comets asked for, in file order (every usable one when none is named).
    std::vector<size_t> chosen;
    if (r.desigs.empty()) {
        for (size_t k = 0; k < src.usable.size(); ++k) chosen.push_back(k);
    } else {
        // Flags rather than a list: a comet named twice is exported once, and the order is that of
        // the file. Asking for indices 3, 1, 3 gives chosen = 1, 3.
        std::vector<bool> taken(src.usable.size(), false);
        for (const std::string &d : r.desigs) {
            const Selection sel = select_comet(src, d);
            if (sel.status != Status::ok) return fail(sel.status, sel.error, out.notes);
            taken[sel.index] = true;
        }
        for (size_t k = 0; k < taken.size(); ++k)
            if (taken[k]) chosen.push_back(k);
    }
    // k is a position in chosen, not in the element source.
    auto label = [&](size_t k) {
        const io::CometRecord &rec = src.comet(chosen[k]);
        return src.path + ", record " + std::to_string(rec.record) + " (" + rec.el.DESIG + ")";
    };

    // The values, carried to the epoch asked for (as advance carries them). Each comet's
    // result has its own slot, written in file order, so the notes are the same for any
    // thread count.
    const double epoch0 = *src.epoch_jd;
    std::vector<io::ElementValues> values;
    // Needed because a failed comet leaves no value: if the second of three fails, of_value is 0,
    // 2, and a message about value 1 belongs to chosen entry 2.
    std::vector<size_t> of_value;  // the index into chosen of each value
    double epoch = epoch0;
    // When the epoch asked for equals that of the file, the values are passed on without
    // integration.
    if (r.epoch_jd && *r.epoch_jd != epoch0) {
        const double epoch1 = *r.epoch_jd;
        const unsigned threads = par::resolve_threads(r.threads);
        std::string planets;
        if (!orbit::shipped_planets_whole(&planets))
            return fail(Status::failure, planets, out.notes);
        // Ordering the two epochs lets comets be carried backward in time as well as forward.
        const orbit::PlanetTable table =
            orbit::planet_table(std::min(epoch0, epoch1), std::max(epoch0, epoch1), threads);
        // One slot per comet, and at least one even when none is chosen.
        const size_t slots = std::max<size_t>(1, chosen.size());
        std::vector<orbit::CarriedComet> carried(slots);
        par::ordered_run(
            chosen.size(), threads, slots,
            [&](size_t k, size_t slot) {
                // This callback changes only its own slot; the shared lists, notes and status are
                // left to the second callback, which takes the results in order.
                carried[slot] = orbit::carry_comet(orbit::values_of(src.comet(chosen[k])), epoch0,
                                                   epoch1, table);
            },
            [&](size_t k, size_t slot) {
                if (carried[slot].status == orbit::IntegrationStatus::ok) {
                    values.push_back(carried[slot].values);
                    of_value.push_back(k);
                } else {
                    out.notes.push_back("tavrolin export: " + label(k) +
                                        ": the integration failed (a step below 1e-9 day or a "
                                        "value that is not finite); the comet is left out");
                    out.status = Status::failure;
                }
                return true;
            });
        epoch = epoch1;
    } else {
        for (size_t k = 0; k < chosen.size(); ++k) {
            values.push_back(orbit::values_of(src.comet(chosen[k])));
            of_value.push_back(k);
        }
    }

    const out::ExportText t = format->write(values, epoch);
    for (const out::ExportMessage &m : t.messages) {
        // Such a message concerns no single comet, so its index must not be looked up.
        if (m.whole_file) {
            out.notes.push_back("tavrolin export: " + std::string(format->name) + ": " + m.text);
            continue;
        }
        out.notes.push_back("tavrolin export: " + label(of_value[m.index]) + ": " + m.text);
        // A comet the format cannot take makes the status failure while the others are still
        // written.
        if (m.left_out) out.status = Status::failure;
    }
    // Covers an empty choice, failed integrations and comets the format left out alike.
    if (t.written == 0)
        return fail(Status::failure,
                    "no comet could be written in the " + std::string(format->name) +
                        " format; nothing written",
                    out.notes);
    std::string reason;
    if (!write_whole(r.output, t.text, &reason)) return fail(Status::failure, reason, out.notes);
    out.written = t.written;
    return out;
}

}  // namespace tavrolin::app
