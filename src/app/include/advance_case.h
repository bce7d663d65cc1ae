// The advance command's use case: an element file whose heading names its epoch, carried to a
// new epoch with the planets' pull, and written whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "element_source.h"

namespace tavrolin::app {

// What to carry.
//   elements   the element file (read with need_epoch, the epochs of 1800-2200 and the names'
//              bytes kept; the use case sets these)
//   epoch_jd   the new epoch, a Julian date (0h TT of a date); must lie within 1800-2200
//   epoch_text the new epoch as the user wrote it, for the messages
//   output     the new file's target: "" or "-" standard output, else a path; it may be the
//              element file itself, which is read whole before the new one replaces it (but
//              standard output may not be, as in "advance > COMET.DAT", which the shell has
//              emptied before the program starts)
//   threads    worker threads for the planets' table and the comets (0: every core)
//   progress   a progress line on standard error while the comets are carried (shown only when
//              it is a terminal)
struct AdvanceRequest {
    ElementRequest elements;
    double epoch_jd = 0;
    std::string epoch_text;
    std::string output;
    unsigned threads = 0;
    bool progress = true;
};

// How it went.
//   status  ok; usage for an epoch out of reach; failure when the target cannot be written
//           (checked before the work), the file could not be read or names no usable epoch, a
//           record was refused or skipped, a comet's integration failed (the comet is left out,
//           the others written), or the output could not be written
//   notes   lines for standard error, in file order: the element file's notes, then each comet
//           whose integration failed ("PATH, line 5, record 4 (2P): the integration failed (a
//           step below 1e-9 day or a value that is not finite); the comet is left out")
//   error   one line when the command stopped (nothing was written)
//   carried the number of comets written
struct AdvanceOutcome {
    Status status = Status::ok;
    std::vector<std::string> notes;
    std::string error;
    size_t carried = 0;
};

// Reads, carries on the request's threads (the same file and messages for any count) and
// writes. Nothing is written when the file cannot be read or holds no comet to carry.
AdvanceOutcome advance_elements(const AdvanceRequest &request);

}  // namespace tavrolin::app
