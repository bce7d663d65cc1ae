// A comet's track for the charts: positions from the same units, in the same order, as the
// rows of the classic report, and the rules for labelling the dates along it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "RECORDS.h"

namespace tavrolin {

// The comet at one date, as a report row gives it.
struct TrackPoint {
    double jd = 0;                   // Julian date of the position (the report's "0h UT" dates)
    double ra_deg = 0, dec_deg = 0;  // geocentric, light-time corrected, J2000.0; R.A. 0-360
    double r = 0, delta = 0;         // distances from the Sun and the Earth, AU
    double mag = 0;                  // H + 5 log delta + 2.5 n log r
    double sun_ra_deg = 0, sun_dec_deg = 0;  // the Sun, geocentric, J2000.0
    int sa2000 = 0, uran = 0;                // Sky Atlas 2000.0 and Uranometria 2000.0 charts
    bool ok = false;                         // false when the elements give no finite position
    bool hidden = false;  // the comet cannot be seen at this date (set by mark_near_sun or the
                          // caller's own rule); charts draw such a stretch apart
};

// The elongation of a point: the comet's angular distance from the Sun, degrees 0 to 180.
double elongation_deg(const TrackPoint &p);

// Flags as hidden the points less than min_elong_deg from the Sun (and clears the others).
void mark_near_sun(std::vector<TrackPoint> *pts, double min_elong_deg);

// The stretches of hidden points: (first, last) Julian dates of each run of consecutive hidden
// points, in order.
std::vector<std::pair<double, double>> hidden_stretches(const std::vector<TrackPoint> &pts);

// The comet of el at the Julian date jd: the Sun SUNRECTCO(T, 0, 0), the orbit constants
// for the mean obliquity of J2000.0, the heliocentric position POSRECTCO, one light-time
// step, the geocentric place RECTHELIOTOGEO, the magnitude COMETMAGNITUDE and the atlas
// charts SKYATLAS2K and URANOCHART, exactly as the classic run chains them.
TrackPoint comet_at(const ORBITELREC &el, double jd);

// The comet at jd0, jd0 + step, ... up to jd1 (included within a millionth of a step).
//   step  days, above 0
// Points whose position is not finite are left out.
std::vector<TrackPoint> comet_track(const ORBITELREC &el, double jd0, double jd1, double step);

// The Julian dates of 0h of every day from jd0 to jd1 (both included when they are 0h), for
// date axes; empty when jd1 < jd0.
std::vector<double> day_marks(double jd0, double jd1);

// What a chart draws of a comet: the marks at jd0, jd0 + step, ... up to jd1, and finer
// samples over the same span for the drawn line (at least 400, four a mark, at most 8000,
// ending at the last mark).
//   missing  the marks whose position is not finite (left out of marks)
struct ChartTrack {
    std::vector<TrackPoint> marks, line;
    size_t missing = 0;
};
// step in days, above 0; jd1 >= jd0.
ChartTrack chart_track(const ORBITELREC &el, double jd0, double jd1, double step);

// "2026-12-23" for a Julian date (its calendar day, the time of day dropped).
std::string iso_date(double jd);
// "23 Dec" / "23 Dec 2026".
std::string day_month(double jd, bool with_year);

// How often the dates along a track are labelled, from every mark to once a year.
enum class LabelRule { every_mark, weekly, monthly, two_monthly, quarterly, yearly };

// The rule for a span of the given days: every mark up to 15 days, weekly up to 70, monthly
// beyond (the common finder-chart convention).
LabelRule label_rule_for_span(double days);
// The next sparser rule (yearly stays yearly).
LabelRule sparser(LabelRule rule);

// A label at one mark of the track.
struct TickLabel {
    size_t mark = 0;   // index into the marks
    std::string text;  // "23 Dec 2026", "1 Jan", "24"
};

// The labels of the marks (Julian dates, ascending) under a rule. every_mark labels each
// mark a whole number of days after the first (so marks less than a day apart are labelled
// once a day); weekly each mark a whole number of weeks after the first; monthly (and the sparser
// ones) the first mark and the first mark of each new month (of every 2nd, 3rd, 12th month
// counted from the first). The first label carries the year, a label in a new month names
// the month (and the year when that changes), the others are day numbers.
std::vector<TickLabel> tick_labels(const std::vector<double> &marks, LabelRule rule);

// The texts of labels at chosen marks (indices into marks, ascending), by the same rules: the
// first with the year, one in another month than the label before it with the month (and the
// year when that changes), the others day numbers.
std::vector<TickLabel> label_texts(const std::vector<double> &marks, const std::vector<size_t> &at);
// The same, with labels that a reader meets afresh (fresh[i] true for at[i], e.g. where the
// track comes back into the field) written as a first one is, with the year.
//   fresh  one flag for each of at
std::vector<TickLabel> label_texts(const std::vector<double> &marks, const std::vector<size_t> &at,
                                   const std::vector<bool> &fresh);

// Labels of marks less than a day apart (Julian dates, ascending): the marks that fall on a
// whole UT hour divisible by hours (1, 2, 3, 6, 12 or 24; within half a minute), in the given
// subset of marks when `at` is not empty (indices into marks, ascending). The first label and
// the first of each new UT day carry the date ("19 Jul", with the year on the first: "19 Jul
// 2026"), the others the hour ("6h", "12h"); labels flagged in fresh (one flag for each
// candidate, may be empty) are written as a first one is.
std::vector<TickLabel> hour_labels(const std::vector<double> &marks, int hours);
// The texts for chosen marks (indices into marks, ascending) by the same rule.
std::vector<TickLabel> hour_label_texts(const std::vector<double> &marks,
                                        const std::vector<size_t> &at,
                                        const std::vector<bool> &fresh);

// Labels for an axis of many years: the year alone ("2030") at the first mark of every n-th
// year (the years that n divides; the first mark counts when it is 1 January), n the smallest of 1,
// 2, 5, 10, 20, 50 and 100 that gives at most max_labels (at least 1) labels over the marks (Julian
// dates, ascending).
std::vector<TickLabel> year_labels(const std::vector<double> &marks, size_t max_labels);

// The dates of a list (Julian dates, ascending) as a caption writes them: "23 Dec", and
// "23 Dec 2026" for the first and where the year changes when first_jd .. last_jd (the
// span the caption states) runs into another year.
std::vector<std::string> caption_dates(const std::vector<double> &jds, double first_jd,
                                       double last_jd);

}  // namespace tavrolin
