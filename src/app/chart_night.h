// The chart's use of the observer's night (private to app): the night chart's dates and best
// time, and the stretches of a track that a site's dark sky does not show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "NIGHT.h"
#include "OBSERVER.h"
#include "RECORDS.h"
#include "TONIGHT.h"
#include "TRACK.h"

namespace tavrolin::app {

// Where and how the comet is looked for.
//   site          the observer's site
//   min_alt_deg   the altitude the comet must reach (apparent), degrees
//   twilight_deg  the Sun's altitude that ends twilight, degrees (e.g. -12)
struct Watch {
    sky::Site site;
    double min_alt_deg = 10;
    double twilight_deg = sky::kNauticalTwilight;
};

// One night's chart.
//   from_jd, to_jd  the first and last marks: the whole UT hours within the dark time (its
//                   ends when it holds none), UTC Julian dates
//   best            the comet at its best time when it is up that night (ok false: not up)
//   best_label      "best 22:40 UT, 35°"
//   caption         the caption's line on the night: its date, the site, the dark time, the
//                   time the comet is up
struct NightChart {
    sky::Night night;
    double from_jd = 0, to_jd = 0;
    TrackPoint best;
    std::string best_label;
    std::string caption;
    bool up = false;                      // the comet has an up window in the dark time
    double up_from_jd = 0, up_to_jd = 0;  // that window (tonight's), UTC Julian dates
};

// The night of date_jd (any UTC instant of its date) at the watch's site for the comet: the
// same night and best time as tonight computes them (sky::night_of_date, sky::tonight_comet).
NightChart night_chart(const ORBITELREC &el, const Watch &watch, double date_jd,
                       std::optional<double> epoch_jd);

// The same from a night and a comet's row that tonight's table already computed (row null:
// the comet is not up that night), so the page shows the table's own dark time and best time.
NightChart night_chart_of(const sky::Night &night, const sky::Visibility *row, const ORBITELREC &el,
                          const Watch &watch);

// Flags each point hidden when the comet is below min_alt_deg at its instant or the Sun above
// the twilight limit (a night chart's points).
void mark_not_up(const ORBITELREC &el, const Watch &watch, std::vector<TrackPoint> *pts);

// The track line of a night chart drawn apart exactly outside the caption's up window: a
// point added at each end of the window that lies within the line, and each point flagged
// hidden outside the window (the added points start and end the hidden stretches, so the
// caption's "not observable" times meet the up window's). Without a window nothing changes.
//   line  the line's points, ascending in time, already flagged by mark_not_up
void mark_up_window(const ORBITELREC &el, const NightChart &night, std::vector<TrackPoint> *line);

// Flags each point hidden when the comet does not reach min_alt_deg in the dark time of the
// night in progress at the point's instant (or, by day, of the coming night): the rule of
// tonight's list, for charts over many days.
void mark_not_seen_at_night(const ORBITELREC &el, const Watch &watch,
                            std::optional<double> epoch_jd, std::vector<TrackPoint> *pts);

// "below 10° in a dark sky at 52.37, 4.89" for the caption.
std::string watch_reason(const Watch &watch);

}  // namespace tavrolin::app
