/*
 * Turns MPC comet lines, from a file or standard input, into an element file. The lines become
 * entries, with unreadable and filtered ones counted apart; the epochs of the entries then settle
 * whether the comets are carried to one epoch on worker threads or written as they stand. One
 * outcome passes through the steps and gathers notes, counts and status, so a skipped line or a
 * comet left out gives failure although the rest is written. The heading depends on the epoch
 * found, so the body is built in memory and both are written together at the end.
 */
#include "import_case.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "CARRY.h"
#include "ELEMWRITE.h"
#include "EPOCHNOTE.h"
#include "JDTOCAL.h"
#include "MPCLINE.h"
#include "PAR.h"
#include "PROGRESS.h"
#include "output_sink.h"

namespace tavrolin::app {

namespace {

// One comet read, under the designation it gets in the output.
struct Entry {
    io::MpcComet c;
    // Differs from c.desig when that designation was already taken by an earlier entry.
    std::string desig;
    // Counted from 1 in the input, for the messages.
    long line = 0;
};

// Packs a date into one number that sorts by time: 2024 April 12.5 becomes 20240412.5. It is good
// for comparing only, since differences between keys are not days.
double key_of(const DATEREC &d) {
    return d.YEAR * 10000.0 + d.MONTH * 100.0 + d.DAY;
}

ImportOutcome stop(ImportOutcome out, Status status, std::string error) {
    out.status = status;
    out.error = std::move(error);
    return out;
}

// Tests the perihelion date, q and H against the options that are set; an unset one filters
// nothing. The since date is included, and adding 1 to the until key includes that whole day: with
// 20240412, a key of 20240412.9 stays and 20240413.0 goes. Values equal to max_q or max_h stay.
bool kept(const ImportRequest &r, const io::MpcComet &c) {
    const double key = key_of(c.peridate);
    return !((r.since_key && key < *r.since_key) || (r.until_key && key >= *r.until_key + 1.0) ||
             (r.max_q && c.q > *r.max_q) || (r.max_h && c.h > *r.max_h));
}

// Reads the lines into entries; false when the input could not be read (out's error set).
bool read_lines(const ImportRequest &r, const std::string &where, std::vector<Entry> *entries,
                ImportOutcome *out) {
    std::FILE *in = stdin;
    if (r.input != "-" && (in = std::fopen(r.input.c_str(), "rb")) == nullptr) {
        *out = stop(*out, Status::failure, "cannot open " + r.input + ": " + std::strerror(errno));
        return false;
    }
    // Holds the designations given out so far, so that a repeated one can be changed.
    std::set<std::string> used;
    long lineno = 0;
    bool nul = false;
    std::string line;
    const auto at = [&](long n) { return where + ":" + std::to_string(n) + ": "; };
    // Left only by the breaks below, at the end of input or at a NUL byte, so that the file is
    // closed and errors are judged in one place after it.
    for (io::MpcLineReader reader(in);;) {
        const io::MpcLineReader::Got got = reader.next(&line);
        if (got == io::MpcLineReader::Got::end) break;
        // Counts blank, overlong and unreadable lines too, so the numbers in the notes match the
        // input.
        ++lineno;
        if (got == io::MpcLineReader::Got::nul) {
            nul = true;
            break;
        }
        if (got == io::MpcLineReader::Got::too_long) {
            out->notes.push_back(at(lineno) + "skipped: line longer than " +
                                 std::to_string(io::kMpcLineMax) + " characters");
            ++out->skipped;
            continue;
        }
        // Blank lines are passed over without a note and do not count as skipped.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        Entry e;
        std::string why;
        if (!io::parse_mpc_line(line, &e.c, &why)) {
            out->notes.push_back(at(lineno) + "skipped: " + why);
            ++out->skipped;
            continue;
        }
        // A comet filtered by the options is counted apart from skipped lines, as it does not make
        // the status failure.
        if (!kept(r, e.c)) {
            ++out->left_out;
            continue;
        }
        // Comes after the filter, so a comet that was left out does not use up a designation.
        e.desig = io::unique_designation(e.c.desig, &used);
        e.line = lineno;
        if (e.desig != e.c.desig)
            out->notes.push_back(at(lineno) + "designation " + e.c.desig +
                                 " already written; this one is " + e.desig);
        if (e.c.h_blank || e.c.g_blank)
            out->notes.push_back(at(lineno) + e.desig + ": " +
                                 (e.c.h_blank && e.c.g_blank
                                      ? "H and G blank, H = 10 and n = 4 used"
                                  : e.c.h_blank ? "H blank, H = 10 used"
                                                : "G blank, n = 4 used"));
        entries->push_back(e);
    }
    // Taken before fclose, which may change errno. If the stream reports an error but errno is 0,
    // EIO stands in, so the value is nonzero whenever reading failed.
    const int readerror = std::ferror(in) ? (errno != 0 ? errno : EIO) : 0;
    if (in != stdin) std::fclose(in);
    // A read error or a NUL byte discards all entries, even those read correctly before it.
    if (readerror != 0) {
        *out = stop(*out, Status::failure,
                    "cannot read " + where + ": " + std::strerror(readerror) + "; nothing written");
        return false;
    }
    if (nul) {
        *out = stop(*out, Status::failure,
                    at(lineno) + "a NUL byte: " + where + " is not a text file; nothing written");
        return false;
    }
    // Skipped lines set the status but do not stop the import: the function still returns true and
    // the entries are used.
    if (out->skipped > 0) out->status = Status::failure;
    return true;
}

// An epoch as the messages write it, "2022-08-24".
std::string iso_epoch(double jd) {
    DATEREC d{};
    JDTOCALENDAR(jd, &d);
    char buf[32];
    // The cast drops the fraction of the day, so any time on the 24th is written as 24.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.YEAR, d.MONTH, static_cast<int>(d.DAY));
    return buf;
}

// What writing one comet gave: its record, or the note why it is left out.
struct Carried {
    // Both may be set: an undated comet has a record and also a note. A comet that is left out has
    // only the note.
    std::string record, note;
    bool left_out = false;
    double carried_from = 0;  // the epoch it was carried from, 0 when not carried
};

// The comets written for one epoch, target: each carried to it from its own epoch on the
// worker threads (unless carry_all is false and the comet already has it), in input order.
std::string carry_to(const ImportRequest &r, const std::string &where,
                     const std::vector<Entry> &entries, const std::map<double, size_t> &epochs,
                     double target, bool carry_all, ImportOutcome *out) {
    // One table for every epoch that is carried from, and the new one.
    double lo = target, hi = target;
    // Widens the range from the target to every epoch that will be integrated from. Epochs out of
    // reach are passed over so that they do not stretch the table; their comets are left out
    // below.
    for (const auto &[jd, count] : epochs)
        if (orbit::epoch_in_reach(jd) && (carry_all || jd != target)) {
            lo = std::min(lo, jd);
            hi = std::max(hi, jd);
        }
    const unsigned threads = par::resolve_threads(r.threads);
    // Stays empty when nothing needs integrating. Without carry_all the target is one of the
    // epochs in the map, so a comet with a different epoch implies at least two entries there, and
    // the table exists wherever it is dereferenced below.
    std::optional<orbit::PlanetTable> table;
    if ((carry_all || epochs.size() > 1) && orbit::epoch_in_reach(target))
        table = orbit::planet_table(lo, hi, threads);
    io::ProgressLine progress(r.progress ? stderr : nullptr, "tavrolin import", entries.size());
    const size_t slots = std::max<size_t>(1, entries.size());
    std::vector<Carried> done(slots);
    std::string body;
    std::map<double, size_t> carried_from;
    par::ordered_run(
        entries.size(), threads, slots,
        [&](size_t k, size_t slot) {
            const Entry &e = entries[k];
            const std::string at = where + ":" + std::to_string(e.line) + ": ";
            const double t0 = orbit::epoch_of(e.c);
            Carried c;
            // Must be the first test: t0 has meaning only for a comet with an epoch, and the later
            // branches depend on it.
            if (!e.c.has_epoch) {
                c.note = at + e.desig +
                         " has no epoch (an orbit fitted without perturbations); its elements "
                         "are written as they are";
                c.record = io::comet_dat_record(e.c, e.desig) + "\n";
            } else if (!carry_all && t0 == target) {
                c.record = io::comet_dat_record(e.c, e.desig) + "\n";
            } else if (!orbit::epoch_in_reach(t0) || !orbit::epoch_in_reach(target)) {
                // Names the epoch that is at fault: the target if the comet's own is within reach,
                // otherwise the comet's own.
                c.note = at + e.desig + ": the epoch " +
                         io::epoch_word(orbit::epoch_in_reach(t0) ? target : t0) +
                         " lies outside 1800-01-01 to 2200-01-01, the dates the planets' series "
                         "serves; the "
                         "comet is left out";
                c.left_out = true;
            } else {
                const orbit::CarriedComet cc =
                    orbit::carry_comet(orbit::values_of(e.c, e.desig), t0, target, *table);
                std::string why;
                // A successful integration may still give values that the record layout cannot
                // hold, so the fit is checked before the record is made.
                if (cc.status == orbit::IntegrationStatus::ok &&
                    !io::element_record_fits(cc.values, &why)) {
                    c.note = at + e.desig + ": " + why + "; the comet is left out";
                    c.left_out = true;
                } else if (cc.status == orbit::IntegrationStatus::ok) {
                    c.record = io::element_record(cc.values);
                    // With carry_all a comet already at the target also passes through
                    // carry_comet, but it is not counted as carried.
                    if (t0 != target) c.carried_from = t0;
                } else {
                    c.note = at + e.desig +
                             ": the integration failed (a step below 1e-9 day or a value that "
                             "is not finite); the comet is left out";
                    c.left_out = true;
                }
            }
            done[slot] = std::move(c);
        },
        [&](size_t k, size_t slot) {
            // The workers fill only their slots; body, the outcome and the epoch counts are
            // changed here, in input order, so records and notes do not depend on which thread
            // finishes first.
            Carried &c = done[slot];
            if (!c.note.empty()) out->notes.push_back(c.note);
            if (c.left_out) out->status = Status::failure;
            if (!c.record.empty()) {
                body += c.record;
                ++out->written;
            }
            if (c.carried_from != 0) ++carried_from[c.carried_from];
            progress.update(k + 1);
            return true;
        });
    progress.finish();
    if (!carried_from.empty()) {
        size_t n = 0;
        std::string from;
        // The map is sorted, so the epochs are listed from earliest to latest. One comet from
        // 2021-01-21 and two from 2022-01-21 give n = 3 and "2021-01-21 (1), 2022-01-21 (2)".
        for (const auto &[jd, count] : carried_from) {
            n += count;
            from += (from.empty() ? "" : ", ") + iso_epoch(jd) + " (" + std::to_string(count) + ")";
        }
        out->notes.push_back("tavrolin import: " + std::to_string(n) + " comet" +
                             (n == 1 ? "" : "s") + " carried to " + iso_epoch(target) + " from " +
                             from);
    }
    return body;
}

}  // namespace

// Checks the epoch and the target before reading, so a bad request fails without consuming the
// input.
ImportOutcome import_elements(const ImportRequest &r) {
    ImportOutcome out;
    std::string planets;
    if (r.epoch_jd && !orbit::shipped_planets_whole(&planets))
        return stop(out, Status::failure, planets);
    if (r.epoch_jd && !orbit::epoch_in_reach(*r.epoch_jd))
        return stop(
            out, Status::usage,
            "--epoch " + r.epoch_text +
                " lies outside 1800-01-01 to 2200-01-01, the dates the planets' series serves");
    const std::string where = r.input == "-" ? "<stdin>" : r.input;
    std::vector<InputFile> inputs;
    // Standard input has no path to compare with the output, so the list stays empty for it.
    if (r.input != "-") inputs.push_back({r.input, "the MPC's lines"});
    Status status = Status::ok;
    std::string error;
    if (!target_ok(r.output, "-o", inputs, &status, &error)) return stop(out, status, error);

    std::vector<Entry> entries;
    // read_lines has already set the status and error in out, so it is returned as it is.
    if (!read_lines(r, where, &entries, &out)) return out;

    std::string body;
    bool heading_epoch = false;
    double heading_jd = 0;
    // The epochs of the dated comets, with their counts.
    std::map<double, size_t> epochs;
    size_t undated = 0;
    for (const Entry &e : entries) {
        if (e.c.has_epoch)
            ++epochs[orbit::epoch_of(e.c)];
        else
            ++undated;
    }
    // The epoch the file is written for: --epoch, else the one most comets share (the later
    // of equal counts), unless keep_epochs; comets of another epoch are carried to it.
    if (r.epoch_jd || (!r.keep_epochs && !epochs.empty())) {
        // The 0 is only a placeholder: without --epoch this branch requires a dated comet, so the
        // loop below replaces it.
        double target = r.epoch_jd ? *r.epoch_jd : 0;
        if (!r.epoch_jd) {
            size_t most = 0;
            // The map runs from earlier to later epochs, and >= lets a later one win a tie: with 5
            // comets at 2459800.5 and 5 at 2460000.5, the target is 2460000.5.
            for (const auto &[jd, count] : epochs)
                if (count >= most) {
                    most = count;
                    target = jd;
                }
        }
        // carry_all is true only for an epoch given by the user. With an epoch chosen from the
        // comets, those already at it keep their values as read.
        body = carry_to(r, where, entries, epochs, target, r.epoch_jd.has_value(), &out);
        // The heading names the new epoch, so that the file can be carried on. An orbit
        // without an epoch (fitted without the planets' pull) is written as it is and was
        // named; a later advance carries it from the heading's epoch like the others.
        heading_epoch = true;
        heading_jd = target;
    } else {
        // As the comets stand: the heading names the epoch when every comet shares it.
        for (const Entry &e : entries) {
            // Reached with keep_epochs or when no comet has an epoch; nothing is integrated here.
            body += io::comet_dat_record(e.c, e.desig) + "\n";
            ++out.written;
        }
        // A single undated comet is enough to leave the epoch out, since a heading that names one
        // would apply it to that comet too.
        if (epochs.size() == 1 && undated == 0) {
            heading_epoch = true;
            heading_jd = epochs.begin()->first;
        } else if (!epochs.empty()) {
            out.notes.push_back("tavrolin import: the comets do not share one epoch (comets: " +
                                std::to_string(entries.size()) +
                                ", without an epoch: " + std::to_string(undated) +
                                ", different epochs: " + std::to_string(epochs.size()) +
                                "), so the heading names none (--keep-epochs; without it, or "
                                "with --epoch DATE, they are carried to one)");
        }
    }
    // Catches an empty input, one where every line was skipped or filtered, and one where every
    // comet was left out while carrying, so that a heading without records is not written.
    if (out.written == 0)
        return stop(out, Status::failure,
                    "no comet of " + where + " to write" +
                        (out.left_out > 0 ? " (the options left out every one read)" : "") +
                        "; nothing written");
    if (!write_whole(r.output, io::element_heading(heading_epoch, heading_jd) + body, &error))
        return stop(out, Status::failure, error);
    // The summary is added only after a successful write. The status is left alone, so it can
    // still be failure from a skipped line or a comet left out.
    out.notes.push_back("tavrolin import: " + std::to_string(out.written) +
                        (out.written == 1 ? " comet" : " comets") + " written, " +
                        std::to_string(out.skipped) + (out.skipped == 1 ? " line" : " lines") +
                        " skipped, " + std::to_string(out.left_out) + " left out by the options");
    return out;
}

}  // namespace tavrolin::app
