// The element file as every subcommand reads it: one reading, one vetting and one wording.
// Every message names the file, and the line where there is one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ELEMFILE.h"
#include "RECORDS.h"
#include "status.h"

namespace tavrolin::app {

// 1583 January 1.0 and 10000 January 1.0 (Julian dates): the Gregorian years of four digits,
// the epochs a heading may name unless the command asks for a narrower range.
constexpr double kFirstEpochJd = 2299238.5;
constexpr double kEndEpochJd = 5373484.5;

// What to read.
//   given       the file as the user named it (--elements or an argument)
//   search      true: a name without '/' is looked for on the data search path
//               (find_data_file, DATAPATH.h); false: the path as given
//   need_epoch  the command needs the heading's epoch: a heading without one, or with one that
//               is unreadable or out of range, is a failure rather than a note
//   epoch_first_jd, epoch_end_jd  the epochs taken, first_jd <= epoch < end_jd (Julian dates)
//   epoch_range the same in words for the message, e.g. "1800-2200, the years the planets'
//               series serves"
//   no_epoch_hint  added to the message of a missing epoch when need_epoch, e.g. "; make it
//               from the MPC's lines with 'tavrolin import --epoch 2027.0101 CometEls.txt'"
//   rules       how records are read (ELEMFILE.h): physical ranges and UTF-8 names for the
//               observer's commands; a command that writes the elements out again (advance)
//               keeps the names' bytes
struct ElementRequest {
    std::string given = "COMET.DAT";
    bool search = true;
    bool need_epoch = false;
    double epoch_first_jd = kFirstEpochJd;
    double epoch_end_jd = kEndEpochJd;
    std::string epoch_range = "1583-9999";
    std::string no_epoch_hint;
    io::ElementRules rules = io::kObserverRules;
};

// An element file read and vetted.
//   path      the file read (the found one when searched); every message names it
//   given     the name as the user gave it (for the note on the elements' age, whose command
//             names the file as the user would type it)
//   file      everything the reader gave (ELEMFILE.h), records with '/' designations included
//   usable    indices into file.comets of the records the commands compute, in file order:
//             all but those whose designation has '/' as its first or second character, which
//             the classic run skips too (SKIPPEDDESIG); each skipped one has a note
//   epoch_jd  the heading's epoch (Julian date, 0h of its date) when it is readable and in
//             range; empty otherwise
//   notes     lines for standard error (without line end), in file order: the reader's notes
//             and refusals, "PATH, line 1: the heading's epoch 2027.1301 is not a date
//             YYYY.MMDD", "PATH, line 1: the heading's epoch 1200.0101 lies outside 1583-9999",
//             "PATH, line 9, record 8 (2P): the designation is also that of record 2 (line 3)",
//             "PATH, line 4, record 3 (C/1995): skipped: a designation with '/' as its first or
//             second character is not computed"
//   status    ok; or failure with error set: the file could not be read, holds NUL bytes, holds
//             no usable comet, or (need_epoch) names no usable epoch
//   error     one line without line end, e.g. "cannot read COMET.DAT: No such file or
//             directory (looked for in the current folder, ...)" (the places only for a name
//             that was searched),
//             "BIN.DAT is not a text file (it holds NUL bytes); no comet is read from it",
//             "EMPTY.DAT holds no comet that can be used"
struct ElementSource {
    std::string path;
    std::string given;
    io::ElementFile file;
    std::vector<size_t> usable;
    std::optional<double> epoch_jd;
    std::vector<std::string> notes;
    Status status = Status::ok;
    std::string error;

    // The k-th usable record, 0 <= k < usable.size().
    const io::CometRecord &comet(size_t k) const { return file.comets[usable[k]]; }
    // The usable records' elements, in file order.
    std::vector<ORBITELREC> elements() const;
    // The number of refused records (each has its note).
    size_t refused() const { return file.refused; }
    // "PATH: 1 record was skipped (see above)" or "... 3 records were ...", for commands that
    // end with status 1 after a refused record; "" when none was refused.
    std::string refused_line() const;
};

// The path an element file is read from: given itself when it holds a '/' (or search is
// false), else the first place find_data_file finds it.
std::string element_path(const std::string &given, bool search = true);

// Reads and vets the element file of the request (see ElementSource).
ElementSource read_elements(const ElementRequest &request);

// The comet a user means by desig, among the usable records.
//   index   when status is ok: the index into source.usable
//   status  ok; usage when the command line names no single comet (no match; a name several
//           comets share, whose message lists their designations); failure when the file is at
//           fault: the designation belongs to several records (their records and lines are
//           named), or no match while records were refused (one may be the comet)
//   error   one line without line end, e.g. "COMET.DAT: no comet \"xx1\" in the element file
//           (neither a designation nor a name)", "COMET.DAT: several comets are named
//           \"panstarrs\": C2021S3, C2017K2; give the designation", "COMET.DAT: the designation
//           2P is that of record 2 (line 3) and of record 8 (line 9); make the file name each
//           comet once", "COMET.DAT, line 4, record 3 (C/1995): skipped: a designation with '/'
//           as its first or second character is not computed"
// A designation equal to desig without regard to case wins; otherwise a name equal to it
// without regard to case.
struct Selection {
    Status status = Status::ok;
    size_t index = 0;
    std::string error;
};
Selection select_comet(const ElementSource &source, const std::string &desig);

// A message about a shipped data file that could not be read, with the places it was looked
// for when the file was not found ("No such file or directory" in the message): every place
// of the data search path (data_search_places, DATAPATH.h).
std::string data_file_message(const std::string &message);

}  // namespace tavrolin::app
