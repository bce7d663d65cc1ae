// The import command's use case: the Minor Planet Center's one-line comet elements
// (CometEls.txt) made into a COMET.DAT, optionally carried to one epoch with the planets' pull,
// and written whole or not at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "element_source.h"

namespace tavrolin::app {

// What to import.
//   input       the MPC's lines: a path, or "-" for standard input
//   epoch_jd    when set: carry every comet from its own epoch to this one (a Julian date, 0h
//               TT, within 1800-2200); epoch_text is it as the user wrote it
//   keep_epochs without epoch_jd: write every comet with its own epoch's elements (the heading
//               names an epoch only when all share it); false: the comets of other epochs are
//               carried to the epoch most of them share (the later of equal counts)
//   since_key, until_key  keep comets whose perihelion date, as the key Y*10000 + M*100 + D,
//               is at least since_key / at most until_key (the whole day of until_key)
//   max_q       keep comets whose perihelion distance is at most this, AU
//   max_h       keep comets whose absolute magnitude H is at most this
//   output      the file's target: "" or "-" standard output, else a path; it may not be the
//               input
//   threads     worker threads for carrying (0: every core); progress: a progress line on
//               standard error while carrying (shown only when it is a terminal)
struct ImportRequest {
    std::string input = "-";
    std::optional<double> epoch_jd;
    std::string epoch_text;
    bool keep_epochs = false;
    std::optional<double> since_key, until_key;
    std::optional<double> max_q, max_h;
    std::string output;
    unsigned threads = 0;
    bool progress = true;
};

// How it went.
//   status   ok; usage for an epoch out of reach or a target that is the input; failure when a
//            line was skipped, a comet could not be carried (it is left out), the input could
//            not be read (or holds a NUL byte), no comet was left to write, or the output could
//            not be written
//   notes    lines for standard error in the input's order, "WHERE:LINE: ..." (WHERE the path
//            or <stdin>): skipped lines, designations made unique, blank magnitudes, comets
//            without an epoch or that could not be carried; then how many were carried from
//            which epochs, or (keep_epochs) whether the comets share one epoch; last, when written,
//            the count line "tavrolin import: 3 comets written, 1 lines skipped, 0 left out by the
//            options"
//   error    one line when nothing was written
//   written, skipped, left_out  comets written, lines skipped, comets left out by the options
struct ImportOutcome {
    Status status = Status::ok;
    std::vector<std::string> notes;
    std::string error;
    size_t written = 0;
    long skipped = 0, left_out = 0;
};

ImportOutcome import_elements(const ImportRequest &request);

}  // namespace tavrolin::app
