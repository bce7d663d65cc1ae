// What the observations say of a comet at a moment of a plan (tonight, an ephemeris row):
// its last estimate, how old it is and how it stands against the prediction, and, from the
// estimates of the last 120 days, a fitted law that replaces the element file's. Pure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RECORDS.h"
#include "icq.h"
#include "magfit.h"

namespace tavrolin::phot {

// The estimates a fit over recent observations needs, and how far back it looks.
constexpr size_t kRecentEstimates = 10;
constexpr double kRecentDays = 120;
// A comet this much or more brighter than predicted is flagged, magnitudes.
constexpr double kBrighterFlag = 1.0;

// One comet's observations as a plan uses them.
//   has_last        an estimate at or before the moment exists
//   last_jd, last_mag  the latest such estimate (UTC Julian date, magnitude)
//   last_pred       the element file's prediction at last_jd
//   minus_pred      last_mag - last_pred (negative: brighter than predicted)
//   fitted          a law was fitted to the estimates of the kRecentDays before the moment
//                   (at least kRecentEstimates of them): fit holds it; n is the file's
//                   (held) when the estimates' r spans too little for n
struct Observed {
    bool has_last = false;
    double last_jd = 0, last_mag = 0, last_pred = 0, minus_pred = 0;
    bool fitted = false;
    MagFit fit;
};

// The comet's observations at a moment.
//   el        the comet's elements (H and n of the element file)
//   records   the comet's usable estimates (select_estimates), any order
//   at_jd     the moment, UTC Julian date; estimates after it are not used
//   fit       also fit the law to the recent estimates
Observed observed_at(const ORBITELREC &el, const std::vector<const io::IcqRecord *> &records,
                     double at_jd, bool fit);

// The magnitude at distances r, delta: the fitted law when there is one, else the element
// file's.
double observed_mag(const Observed &o, const ORBITELREC &el, double r_au, double delta_au);

// The flag of a comet brighter than predicted by at least kBrighterFlag: "brighter than
// predicted by 1.4 mag" (the difference to one decimal), or "" when it is not.
//   difference  observed (or fitted) minus predicted magnitude
std::string brighter_flag(double difference);

}  // namespace tavrolin::phot
