// The columns that the observations add to a plan's table (tonight, ephem): the last
// estimate, its age, its difference from the prediction, where the table's magnitude comes
// from, and the flag of a comet brighter than predicted. Pure but for the stream.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavrolin::out {

// One comet's (or row's) observed columns.
//   has_last       an estimate at or before the moment exists
//   obs_mag        the last estimate's magnitude
//   age_days       days from it to the row's moment
//   minus_pred     obs_mag minus the element file's prediction at the estimate's time
//   fitted, used   the table's magnitude comes from a law fitted to used estimates of the
//                  last 120 days (else from the element file)
//   flag           "brighter than predicted by 1.4 mag", or ""
struct ObservedCells {
    bool has_last = false;
    double obs_mag = 0, age_days = 0, minus_pred = 0;
    bool fitted = false;
    size_t used = 0;
    std::string flag;
};

// The cells of the comets of a table (tonight), by designation; a comet not in it has none.
using ObservedByComet = std::map<std::string, ObservedCells>;

// The CSV columns, in order, after a table's own: obs_mag,obs_age_days,obs_minus_pred,
// mag_source,flag (mag_source "fit" or "elements").
extern const char *const kObservedColumns[5];
// The CSV fields of one row (obs_mag and obs_minus_pred with one decimal, the age with one;
// empty when there is no estimate).
std::vector<std::string> observed_csv_fields(const ObservedCells &c);
// The text columns' heading and one row's cells, 19 columns: "   Obs  Age d   O-P", "   9.6      3
// -2.3" ("-" when none).
std::string observed_text_heading();
std::string observed_text_cells(const ObservedCells &c);

}  // namespace tavrolin::out
