/*
 * Reads a comet element file and picks a comet from it, reporting trouble as a status and a text
 * rather than by throwing. read_elements resolves the path, reads the file, vets its epoch and
 * then lists the usable records by index, gathering notes in file order. select_comet looks
 * through that list by designation and then by name, and turns to the skipped records just to
 * explain a miss. The records stay in the file's own list, so the indices in usable hold as long
 * as that list is unchanged.
 */
#include "element_source.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "DATAPATH.h"
#include "EPOCHNOTE.h"
#include "numbers.h"

namespace tavrolin::app {

namespace {

// The cast is needed because tolower is undefined for a negative char, which a byte above 127 can
// be.
std::string lower(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string without_line_end(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The classic run's rule (SKIPPEDDESIG): '/' as the first or second character.
bool skipped_designation(const char *desig) {
    // "/X" and "C/2023 A3" are skipped, "2P" is not. The second character is read only when the
    // first is not the terminator, so an empty designation is not read past its end.
    return desig[0] == '/' || (desig[0] != '\0' && desig[1] == '/');
}

const char *const kSlashRule =
    "skipped: a designation with '/' as its first or second character is not computed";

std::string record_at(const io::CometRecord &r) {
    return "record " + std::to_string(r.record) + " (line " + std::to_string(r.line) + ")";
}

// The heading's epoch: kept when in range; a note (or, when needed, the error) otherwise.
void vet_epoch(const ElementRequest &req, ElementSource *src) {
    // A fault the reader found in the heading comes first, then the range, then a missing epoch.
    // When the epoch is not needed, a missing one passes without a note.
    const io::ElementFile &f = src->file;
    const std::string at = src->path + ", line 1: ";
    std::string problem;
    if (!f.epoch_problem.empty()) {
        problem = at + f.epoch_problem;
    } else if (f.has_epoch) {
        // The first date is included and the end date is not. An epoch outside the range leaves
        // epoch_jd unset, so callers see it as not given.
        if (f.epoch_jd >= req.epoch_first_jd && f.epoch_jd < req.epoch_end_jd)
            src->epoch_jd = f.epoch_jd;
        else
            problem = at + "the heading's epoch " + io::epoch_word(f.epoch_jd) + " lies outside " +
                      req.epoch_range;
    } else if (req.need_epoch) {
        src->status = Status::failure;
        src->error = src->path +
                     " does not name its epoch (its heading does not end in 'epoch YYYY.MMDD')" +
                     req.no_epoch_hint;
        return;
    }
    if (problem.empty()) return;
    if (req.need_epoch) {
        src->status = Status::failure;
        src->error = problem;
    } else {
        src->notes.push_back(problem);
    }
}

}  // namespace

// Relies on the numeric order of the Status values being the order of severity; reordering them
// changes the result.
Status worse(Status a, Status b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// Returns copies in the order of usable, so a position in the result is the same as one in that
// list.
std::vector<ORBITELREC> ElementSource::elements() const {
    std::vector<ORBITELREC> out;
    out.reserve(usable.size());
    for (size_t k : usable) out.push_back(file.comets[k].el);
    return out;
}

std::string ElementSource::refused_line() const {
    // Counts the records the reader refused. Those skipped for a '/' in the designation are not
    // among them; each has its own note.
    if (file.refused == 0) return "";
    return path + ": " + std::to_string(file.refused) +
           (file.refused == 1 ? " record was" : " records were") + " skipped (see above)";
}

std::string element_path(const std::string &given, bool search) {
    // Any '/' marks the name as a path to be taken as it stands: "CometEls.txt" is searched for,
    // "./CometEls.txt" is not.
    if (!search || given.find('/') != std::string::npos) return given;
    return io::find_data_file(given);
}

std::string data_file_message(const std::string &message) {
    // The cause is recognised by the system's own wording for a missing file, so the message must
    // contain that text unchanged for the search places to be added.
    if (message.find(std::strerror(ENOENT)) == std::string::npos) return message;
    return message + " (looked for in " + io::data_search_places() + ")";
}

ElementSource read_elements(const ElementRequest &req) {
    ElementSource src;
    src.given = req.given;
    src.path = element_path(req.given, req.search);
    std::string reason;
    if (!io::read_element_file(src.path, src.path.c_str(), &src.file, &reason, nullptr,
                               req.rules)) {
        src.status = Status::failure;
        src.error = "cannot read " + src.path + ": " +
                    (req.search ? io::data_file_reason(req.given, reason) : reason);
        return src;
    }
    if (src.file.not_text) {
        src.status = Status::failure;
        src.error = src.path + " is not a text file (it holds NUL bytes); no comet is read from it";
        return src;
    }
    // Comes before the records are gone through, so a file refused for its epoch yields no usable
    // comets.
    vet_epoch(req, &src);
    if (src.status != Status::ok) return src;
    // The reader's notes, the skipped designations and the shared ones, in file order.
    const std::vector<io::ElementMessage> &said = src.file.messages;
    size_t next = 0;
    for (size_t k = 0; k < src.file.comets.size(); ++k) {
        // Merges two lists that are both in file order: a message whose before is 2 comes out
        // after the notes on comets 0 and 1 and ahead of any on comet 2. Messages beyond the last
        // comet are added after the loop.
        while (next < said.size() && said[next].before <= k)
            src.notes.push_back(without_line_end(said[next++].text));
        const io::CometRecord &r = src.file.comets[k];
        const std::string at = src.path + ", line " + std::to_string(r.line) + ", record " +
                               std::to_string(r.record) + " (" + r.el.DESIG + "): ";
        // The record is left out of usable but stays in the file's list, which is how select_comet
        // can still say why it is not computed.
        if (skipped_designation(r.el.DESIG)) {
            src.notes.push_back(at + kSlashRule);
            continue;
        }
        // A repeated designation, compared without regard to case, earns a note naming the first
        // earlier record, yet the record remains usable; select_comet refuses it if it is asked
        // for by that designation.
        for (size_t j : src.usable)
            if (lower(src.file.comets[j].el.DESIG) == lower(r.el.DESIG)) {
                src.notes.push_back(at + "the designation is also that of " +
                                    record_at(src.file.comets[j]));
                break;
            }
        src.usable.push_back(k);
    }
    while (next < said.size()) src.notes.push_back(without_line_end(said[next++].text));
    if (src.usable.empty()) {
        src.status = Status::failure;
        src.error = src.path + " holds no comet that can be used";
    }
    return src;
}

Selection select_comet(const ElementSource &src, const std::string &desig) {
    Selection sel;
    const std::string want = lower(desig);
    std::vector<size_t> by_desig, by_name;
    // k is a position in usable, not in the file's list, and that is what sel.index returns.
    for (size_t k = 0; k < src.usable.size(); ++k) {
        if (lower(src.comet(k).el.DESIG) == want) by_desig.push_back(k);
        if (lower(src.comet(k).el.NAME) == want) by_name.push_back(k);
    }
    // A single match by designation settles it, even if other comets bear the same text as a name.
    if (by_desig.size() == 1) {
        sel.index = by_desig[0];
        return sel;
    }
    // A failure and not a usage error, since no other wording of the request by designation could
    // tell the records apart; the file has to change.
    if (by_desig.size() > 1) {
        std::string list;
        for (size_t k : by_desig)
            list += (list.empty() ? "that of " : " and of ") + record_at(src.comet(k));
        sel.status = Status::failure;
        sel.error = src.path + ": the designation " + src.comet(by_desig[0]).el.DESIG + " is " +
                    list + "; make the file name each comet once";
        return sel;
    }
    if (by_name.size() == 1) {
        sel.index = by_name[0];
        return sel;
    }
    // Here the user can still choose, so it is a usage error that lists the designations to pick
    // from.
    if (by_name.size() > 1) {
        std::string list;
        for (size_t k : by_name)
            list += (list.empty() ? "" : ", ") + std::string(src.comet(k).el.DESIG);
        sel.status = Status::usage;
        sel.error = src.path + ": several comets are named " + io::quoted(desig) + ": " + list +
                    "; give the designation";
        return sel;
    }
    // Done after the usable records, so a skipped one cannot hide a comet that can be computed.
    for (const io::CometRecord &r : src.file.comets)
        if (skipped_designation(r.el.DESIG) &&
            (lower(r.el.DESIG) == want || lower(r.el.NAME) == want)) {
            sel.status = Status::usage;
            sel.error = src.path + ", line " + std::to_string(r.line) + ", record " +
                        std::to_string(r.record) + " (" + r.el.DESIG + "): " + kSlashRule;
            return sel;
        }
    sel.error = src.path + ": no comet " + io::quoted(desig) +
                " in the element file (neither a designation nor a name)";
    // With refused records the comet may have been in the file after all, so the miss is a
    // failure; without them the request itself is at fault.
    if (src.file.refused > 0) {
        sel.status = Status::failure;
        sel.error += "; " + std::to_string(src.file.refused) +
                     (src.file.refused == 1 ? " record was" : " records were") +
                     " skipped (see above), it may be among them";
    } else {
        sel.status = Status::usage;
    }
    return sel;
}

}  // namespace tavrolin::app
