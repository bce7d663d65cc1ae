// The columns that the observations add to a plan's table.
#include "observed_out.h"

#include "FORMAT.h"

namespace tavrolin::out {

// Turns one comet's ObservedCells into five CSV fields in the order of these names, or into three
// padded text cells that line up under the matching heading.
const char *const kObservedColumns[5] = {"obs_mag", "obs_age_days", "obs_minus_pred", "mag_source",
                                         "flag"};

std::vector<std::string> observed_csv_fields(const ObservedCells &c) {
    if (!c.has_last) return {"", "", "", c.fitted ? "fit" : "elements", c.flag};
    return {fixed(c.obs_mag, 1), fixed(c.age_days, 1), fixed(c.minus_pred, 1),
            c.fitted ? "fit" : "elements", c.flag};
}

std::string observed_text_heading() {
    return "   Obs  Age d   O-P";
}

std::string observed_text_cells(const ObservedCells &c) {
    if (!c.has_last) return pad("-", 6, false) + pad("-", 7, false) + pad("-", 6, false);
    // The plus starts at half the last printed digit: 0.04 stays unsigned, 0.26 becomes +0.3, and
    // a negative difference brings its own minus.
    const std::string diff = (c.minus_pred >= 0.05 ? "+" : "") + fixed(c.minus_pred, 1);
    return pad(fixed(c.obs_mag, 1), 6, false) + pad(fixed(c.age_days, 0), 7, false) +
           pad(diff, 6, false);
}

}  // namespace tavrolin::out
