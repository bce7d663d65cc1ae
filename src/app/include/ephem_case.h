// The ephem command's use case: one comet's ephemeris at any step, as a table (text, CSV,
// JSON) written whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "EPHEMOUT.h"
#include "OBSERVER.h"
#include "horizon_mask.h"
#include "element_source.h"
#include "table_format.h"

namespace tavrolin::app {

// The most rows one command writes (a year at one-minute steps is 525,960).
constexpr long kMaxEphemRows = 1000000;

// What to compute.
//   desig         designation or name of the comet (select_comet's rule)
//   elements      the element file
//   from_jd       the first row, UTC Julian date
//   to_jd         when set: the last row, included when it falls on a step (to_text: as the
//                 user wrote it); else count rows
//   step_minutes  the time between rows, minutes, above 0
//   site          when set: the site's columns (altitude, azimuth, ...)
//   horizon       the site's horizon for above_horizon (empty: the flat horizon)
//   format        the table's format; output: its target, "" or "-" standard output
//   observations  when not empty: an ICQ file of estimates; each row gets the last estimate at
//                 or before it, its age and its difference from the prediction
//   fit_observations  with observations: the magnitudes from a law fitted to the estimates of
//                 the 120 days before the first row (when there are enough), in place of the
//                 element file's
struct EphemRequest {
    std::string desig;
    ElementRequest elements;
    double from_jd = 0;
    std::optional<double> to_jd;
    std::string to_text;
    long step_minutes = 1440;
    long count = 30;
    std::optional<sky::Site> site;
    sky::HorizonMask horizon;
    TableFormat format = TableFormat::text;
    std::string output;
    std::string observations;
    bool fit_observations = false;
};

// How it went.
//   status  ok; usage when the rows cannot be made as asked (--to before the first row, more
//           than kMaxEphemRows rows, rows past the year 9999, no such comet, the target names
//           the element file); failure when a file could not be read or written, or the
//           elements give no position from some row on (the rows before it are written), or a
//           line of the observations was skipped
//   notes   lines for standard error: the element file's notes, the observation file's, the
//           note on the elements' age
//   error   one line when the command failed
//   table   the table (its rows those the elements gave)
struct EphemOutcome {
    Status status = Status::ok;
    std::vector<std::string> notes;
    std::string error;
    out::EphemTable table;
};

EphemOutcome ephem(const EphemRequest &request);

}  // namespace tavrolin::app
