// The export command's use case: the comets of an epoch-dated element file, carried first to
// another epoch when asked (as advance carries them), written in another program's format
// (export_formats.h) whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "element_source.h"

namespace tavrolin::app {

// What to write.
//   elements  the element file; its heading must name its epoch (read_elements with
//             need_epoch is asked for here)
//   format    a name of the format table: "mpc", "xephem", "stellarium", "celestia"
//   epoch_jd  when set: carry the comets to this epoch first (Julian date, 0h TT), within
//             1800-2200, the years the planets' series serves
//   desigs    the comets to write, by designation or name (select_comet's rule), written in
//             file order; empty: every usable comet
//   output    "" or "-" for standard output, else a path (written whole or not at all)
//   threads   worker threads for carrying (par::resolve_threads: 0 is every core)
struct ExportRequest {
    ElementRequest elements;
    std::string format;
    std::optional<double> epoch_jd;
    std::vector<std::string> desigs;
    std::string output;
    unsigned threads = 0;
};

// How it went.
//   status   ok; usage for an unknown format, an epoch out of reach, a comet not in the file,
//            an output that is an input; failure when a file could not be read or written, a
//            record was refused, a comet could not be carried or the format cannot hold it
//            (named in notes and left out: the others are written)
//   written  the comets written
//   notes    lines for standard error (without line end), in order: the element file's
//            notes, then "FILE, record N (DESIG): ..." for each comet carried without success
//            or that the format holds differently or not at all, and "FORMAT: ..." for what the
//            format holds differently in the whole file
//   error    one line when status is not ok and nothing was written (or the reason the
//            output failed)
struct ExportOutcome {
    Status status = Status::ok;
    size_t written = 0;
    std::vector<std::string> notes;
    std::string error;
};

// Reads, selects, carries, writes. Nothing is written when no comet could be.
ExportOutcome export_elements(const ExportRequest &request);

}  // namespace tavrolin::app
