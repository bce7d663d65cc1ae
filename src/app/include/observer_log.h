// tavrolin log: one observation of the observer's own, written as an ICQ line to standard
// output or added to the end of a log file, with the prediction for that moment.
#pragma once

#include <string>
#include <vector>

#include "element_source.h"
#include "icq.h"

namespace tavrolin::app {

// What to log.
//   desig     the comet, a designation or a name of the element file
//   elements  the element file as the user named it
//   jd_utc    the moment of the estimate, UTC Julian date (written to 0.01 day)
//   fields    the observation's fields as icq_write.h's format_icq_line takes them (the
//             designation, year, month and day are filled in here)
//   output    the log file to add the line to; "" or "-" for standard output
struct LogRequest {
    std::string desig, elements = "COMET.DAT";
    double jd_utc = 0;
    io::IcqRecord fields;
    std::string output;
};

// What was logged.
//   status  ok; usage when the comet is not one of the file's or a field does not fit the
//           layout (nothing is written); failure when a file could not be read or written
//   line    the ICQ line written (without line end), when status is ok
//   notes   lines for standard error without line end: the element file's notes, then the
//           prediction ("2P Encke at 2026-12-23 19:40 UTC: predicted 12.0 (r 1.105 AU,
//           Δ 0.921 AU, H 11.5, n 6.0); the estimate 9.6 is 2.4 mag brighter")
//   error   the reason when status is not ok
struct LogResult {
    Status status = Status::ok;
    std::string line;
    std::vector<std::string> notes;
    std::string error;
};

// Checks the fields, writes the line whole or not at all (added to the end of a file, never
// replacing what is there), and predicts the magnitude for the moment.
LogResult run_log(const LogRequest &request);

}  // namespace tavrolin::app
