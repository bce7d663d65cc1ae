/*
 * Computes a comet's sky positions over a span of Julian dates, and chooses and words the date
 * labels along its track. comet_at evaluates one date, comet_track repeats it at even steps, and
 * chart_track pairs those marks with a finer line for drawing. Labelling works on a list of mark
 * dates: one group of functions picks indices into it, and label_texts or hour_label_texts words
 * them, leaving out what the preceding label already says. mark_near_sun has to run before
 * hidden_stretches, which reads the flags it sets.
 */
#include "TRACK.h"

#include <cmath>
#include <cstdio>

#include "CALTOJD.h"
#include "CONSTANTS.h"
#include "GENERAL.h"
#include "HELIOGEO.h"
#include "JDTOCAL.h"
#include "OBJPOS.h"
#include "PHYS.h"
#include "row_place.h"
#include "STRCHRTS.h"
#include "SUNPOSHI.h"

namespace tavrolin {

namespace {
const char *const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void calendar(double jd, int *y, int *m, int *d) {
    DATEREC date{};
    JDTOCALENDAR(jd, &date);
    *y = date.YEAR;
    *m = date.MONTH;
    *d = static_cast<int>(std::floor(date.DAY + 1e-9));
}
}  // namespace

TrackPoint comet_at(const ORBITELREC &el, double jd) {
    TrackPoint p;
    p.jd = jd;
    const double T = JDTOT(jd);
    double rsun[3];
    SUNRECTCO(T, 0, 0.0, rsun);
    ORBITCONREC con;
    CALCORBITCON(&el, OBLIQUITY2000, &con);
    astro::RowPlace row;
    astro::row_place(T, &el, &con, rsun, &row);
    const GEOPOSREC &geo = row.geo;
    p.r = row.r;
    p.delta = geo.DELTA;
    p.mag = row.mag;
    p.ra_deg = geo.RA * RADTODEG;
    p.dec_deg = geo.DEC * RADTODEG;
    double sun[3];
    RECTTOSPH(rsun, sun);
    p.sun_ra_deg = sun[0] * RADTODEG;
    p.sun_dec_deg = sun[1] * RADTODEG;
    if (p.ra_deg >= 360) p.ra_deg -= 360;  // an R.A. a hair below 2 pi rounds up to 360
    // One non-finite value or an R.A. outside 0 to 360 rejects the point; comet_track then drops
    // it, and the chart lookups below are skipped.
    p.ok = std::isfinite(p.ra_deg) && std::isfinite(p.dec_deg) && std::isfinite(p.r) &&
           std::isfinite(p.delta) && std::isfinite(p.mag) && p.ra_deg >= 0 && p.ra_deg < 360;
    if (p.ok) {
        // The report's own arguments, so a chart number on a boundary agrees with it.
        p.sa2000 = SKYATLAS2K(geo.RA * RADTOHOURS, geo.DEC * RADTODEG);
        p.uran = URANOCHART(geo.RA * RADTOHOURS, geo.DEC * RADTODEG);
    }
    return p;
}

// Haversine formula, which stays accurate at small separations and needs no special case at the
// 0/360 seam. With both declinations 0 and R.A. 350 and 10, the half difference is 170 degrees,
// its sine equals that of 10, and the result is 20 degrees. The min() stops rounding from pushing
// the asin argument above 1.
double elongation_deg(const TrackPoint &p) {
    const double d2r = DEGTORAD;
    const double a = std::sin((p.dec_deg - p.sun_dec_deg) * d2r / 2);
    const double b = std::sin((p.ra_deg - p.sun_ra_deg) * d2r / 2);
    const double h = a * a + std::cos(p.dec_deg * d2r) * std::cos(p.sun_dec_deg * d2r) * b * b;
    return 2 * std::asin(std::min(1.0, std::sqrt(h))) * RADTODEG;
}

void mark_near_sun(std::vector<TrackPoint> *pts, double min_elong_deg) {
    for (TrackPoint &p : *pts) p.hidden = elongation_deg(p) < min_elong_deg;
}

std::vector<std::pair<double, double>> hidden_stretches(const std::vector<TrackPoint> &pts) {
    std::vector<std::pair<double, double>> out;
    for (size_t k = 0; k < pts.size(); ++k) {
        if (!pts[k].hidden) continue;
        // A hidden point directly after another extends the open stretch; otherwise it starts one
        // whose two ends are equal. Hidden points at days 1, 2 and 4, with day 3 visible, give
        // (1,2) and (4,4).
        if (k > 0 && pts[k - 1].hidden)
            out.back().second = pts[k].jd;
        else
            out.emplace_back(pts[k].jd, pts[k].jd);
    }
    return out;
}

std::vector<TrackPoint> comet_track(const ORBITELREC &el, double jd0, double jd1, double step) {
    std::vector<TrackPoint> out;
    // The conditions are negated so that a NaN argument also returns an empty track.
    if (!(step > 0) || !(jd1 >= jd0)) return out;
    // The 1e-6 of a step keeps the end date when division falls just short: 0.3 / 0.1 is slightly
    // below 3 in doubles, yet should give steps 0 to 3.
    const double n = std::floor((jd1 - jd0) / step + 1e-6);
    for (double k = 0; k <= n; ++k) {
        // Each date is computed from jd0, so rounding errors do not add up along the track.
        TrackPoint p = comet_at(el, jd0 + k * step);
        if (p.ok) out.push_back(p);
    }
    return out;
}

ChartTrack chart_track(const ORBITELREC &el, double jd0, double jd1, double step) {
    ChartTrack t;
    if (!(step > 0) || !(jd1 >= jd0)) return t;
    t.marks = comet_track(el, jd0, jd1, step);
    // Must stay the same formula as in comet_track: missing is the number of dates tried less the
    // points kept, and a smaller count here would wrap the unsigned subtraction.
    const double count = std::floor((jd1 - jd0) / step + 1e-6) + 1;
    t.missing = static_cast<size_t>(count) - t.marks.size();
    if (t.marks.empty()) return t;
    // The line ends at the last mark date rather than jd1: 10.5 days at step 1 stops at day 10.
    const double end = jd0 + (count - 1) * step;
    // Four line intervals per mark, held between 400 and 8000: 10 marks get 400, 200 get 800, 3000
    // get 8000.
    const double samples = std::min(8000.0, std::max(400.0, 4 * count));
    if (end > jd0) t.line = comet_track(el, jd0, end, (end - jd0) / samples);
    // Makes the line reach the last mark if its final sample was dropped or rounded short, and
    // gives a one-date track its single point.
    if (t.line.empty() || t.line.back().jd < t.marks.back().jd) t.line.push_back(t.marks.back());
    return t;
}

std::vector<double> day_marks(double jd0, double jd1) {
    std::vector<double> out;
    // Julian days begin at noon, so 0h falls on .5. From 2460000.7 the first mark is 2460001.5,
    // while a start at 2460000.5 is itself a mark.
    for (double jd = std::ceil(jd0 - 0.5 - 1e-9) + 0.5; jd <= jd1 + 1e-9; jd += 1)
        out.push_back(jd);
    return out;
}

std::string iso_date(double jd) {
    int y, m, d;
    calendar(jd, &y, &m, &d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string day_month(double jd, bool with_year) {
    int y, m, d;
    calendar(jd, &y, &m, &d);
    char buf[32];
    if (with_year)
        std::snprintf(buf, sizeof buf, "%d %s %d", d, MONTHS[m - 1], y);
    else
        std::snprintf(buf, sizeof buf, "%d %s", d, MONTHS[m - 1]);
    return buf;
}

LabelRule label_rule_for_span(double days) {
    if (days <= 15) return LabelRule::every_mark;
    if (days <= 70) return LabelRule::weekly;
    return LabelRule::monthly;
}

// yearly maps to itself, so a loop that thins labels with this needs its own stopping test.
LabelRule sparser(LabelRule rule) {
    switch (rule) {
        case LabelRule::every_mark:
            return LabelRule::weekly;
        case LabelRule::weekly:
            return LabelRule::monthly;
        case LabelRule::monthly:
            return LabelRule::two_monthly;
        case LabelRule::two_monthly:
            return LabelRule::quarterly;
        default:
            return LabelRule::yearly;
    }
}

std::vector<TickLabel> label_texts(const std::vector<double> &marks,
                                   const std::vector<size_t> &at) {
    return label_texts(marks, at, std::vector<bool>(at.size(), false));
}

std::vector<TickLabel> year_labels(const std::vector<double> &marks, size_t max_labels) {
    // The first mark of each year.
    std::vector<std::pair<size_t, int>> firsts;
    int last_y = 0;
    for (size_t k = 0; k < marks.size(); ++k) {
        int y, m, d;
        calendar(marks[k], &y, &m, &d);
        // A later mark counts when its year differs from the one before. The first mark has no
        // predecessor and counts only on 1 January, so a list starting in March 2020 begins with
        // 2021.
        if (k > 0 ? y != last_y : m == 1 && d == 1) firsts.emplace_back(k, y);
        last_y = y;
    }
    static const int EVERY[] = {1, 2, 5, 10, 20, 50, 100};
    std::vector<TickLabel> out;
    // Tries wider year spacings until the labels fit. For 2001 to 2012 and a limit of 6, n = 1
    // gives 12 labels and n = 2 gives the six even years. If no spacing fits, the result for 100
    // is returned.
    for (int n : EVERY) {
        out.clear();
        for (const auto &f : firsts)
            if (f.second % n == 0) out.push_back({f.first, std::to_string(f.second)});
        if (out.size() <= std::max<size_t>(1, max_labels)) break;
    }
    return out;
}

std::vector<std::string> caption_dates(const std::vector<double> &jds, double first_jd,
                                       double last_jd) {
    int y0, y1, m, d;
    calendar(first_jd, &y0, &m, &d);
    calendar(last_jd, &y1, &m, &d);
    std::vector<std::string> out;
    int last_y = 0;
    for (size_t i = 0; i < jds.size(); ++i) {
        int y;
        calendar(jds[i], &y, &m, &d);
        // Years appear only when the whole span crosses a year boundary, and then on the first
        // date and wherever the year changes.
        out.push_back(day_month(jds[i], y0 != y1 && (i == 0 || y != last_y)));
        last_y = y;
    }
    return out;
}

// Each label shows just what changed since the last: 28 December, 4 January and 11 January become
// "28 Dec 2023", "4 Jan 2024", "11". A true fresh[i] forces the full date; entries beyond the end
// of fresh count as false.
std::vector<TickLabel> label_texts(const std::vector<double> &marks, const std::vector<size_t> &at,
                                   const std::vector<bool> &fresh) {
    std::vector<TickLabel> out;
    int last_y = 0, last_m = 0;
    for (size_t i = 0; i < at.size(); ++i) {
        int y, m, d;
        calendar(marks[at[i]], &y, &m, &d);
        TickLabel t;
        t.mark = at[i];
        if (i == 0 || y != last_y || (i < fresh.size() && fresh[i]))
            t.text = day_month(marks[at[i]], true);
        else if (m != last_m)
            t.text = day_month(marks[at[i]], false);
        else
            t.text = std::to_string(d);
        out.push_back(t);
        last_y = y;
        last_m = m;
    }
    return out;
}

namespace {
// Minutes since 0h UT of a Julian date, rounded to the minute, and the day's 0h.
long minute_of_day(double jd, double *day0) {
    // Adding half a minute before the floor moves a time such as 23:59:40 to the next day, where
    // it rounds to minute 0, so the day and the minute agree.
    const double j = std::floor(jd - 0.5 + 0.5 / 1440) + 0.5;
    if (day0 != nullptr) *day0 = j;
    return std::lround((jd - j) * 1440) % 1440;
}
}  // namespace

std::vector<TickLabel> hour_labels(const std::vector<double> &marks, int hours) {
    std::vector<size_t> at;
    for (size_t k = 0; k < marks.size(); ++k) {
        const double minutes = (marks[k] - std::floor(marks[k] - 0.5) - 0.5) * 1440;
        if (std::fabs(minutes - std::round(minutes)) > 0.5) continue;
        const long m = minute_of_day(marks[k], nullptr);
        // With hours = 6 this keeps 0h, 6h, 12h and 18h. hours must not be zero, since it is a
        // divisor.
        if (m % 60 == 0 && (m / 60) % hours == 0) at.push_back(k);
    }
    return hour_label_texts(marks, at, {});
}

std::vector<TickLabel> hour_label_texts(const std::vector<double> &marks,
                                        const std::vector<size_t> &at,
                                        const std::vector<bool> &fresh) {
    std::vector<TickLabel> out;
    double last_day = -1;
    for (size_t i = 0; i < at.size(); ++i) {
        double day0;
        const long m = minute_of_day(marks[at[i]], &day0);
        const bool first = out.empty() || (i < fresh.size() && fresh[i]);
        std::string text;
        // The date is written on the first label, on a fresh one and at a change of day, with the
        // hour added unless it is 0h. Six-hourly labels from 18h read "3 May 2024 18h", "4 May",
        // "6h".
        if (first || day0 != last_day) {
            text = day_month(day0, first);
            if (m != 0) text += " " + std::to_string(m / 60) + "h";
        } else {
            text = std::to_string(m / 60) + "h";
            if (m % 60 != 0) {
                const long mm = m % 60;
                text = std::to_string(m / 60) + (mm < 10 ? ":0" : ":") + std::to_string(mm);
            }
        }
        out.push_back({at[i], text});
        last_day = day0;
    }
    return out;
}

std::vector<TickLabel> tick_labels(const std::vector<double> &marks, LabelRule rule) {
    std::vector<size_t> at;
    if (marks.empty()) return {};
    int months_apart = 1;
    if (rule == LabelRule::two_monthly) months_apart = 2;
    if (rule == LabelRule::quarterly) months_apart = 3;
    if (rule == LabelRule::yearly) months_apart = 12;
    int y0, m0, d0;
    calendar(marks[0], &y0, &m0, &d0);
    int last_month_index = 0;
    for (size_t k = 0; k < marks.size(); ++k) {
        int y, m, d;
        calendar(marks[k], &y, &m, &d);
        // Counts calendar months from the first mark's month: November 2023 to February 2024 is 12
        // + (2 - 11) = 3, which a quarterly rule accepts.
        const int month_index = (y - y0) * 12 + (m - m0);
        bool take = k == 0;
        if (!take) {
            switch (rule) {
                case LabelRule::every_mark: {
                    // Marks less than a day apart are labelled once a day.
                    const double days = marks[k] - marks[0];
                    take = std::fabs(days - std::round(days)) < 1e-6;
                    break;
                }
                case LabelRule::weekly: {
                    const double weeks = (marks[k] - marks[0]) / 7.0;
                    take = std::fabs(weeks - std::round(weeks)) < 1e-6;
                    break;
                }
                default:
                    // Takes the first mark in each qualifying month. last_month_index moves only
                    // when a mark is taken, which keeps later marks of that month out, and its
                    // starting value 0 does the same for the first mark's month.
                    take = month_index != last_month_index && month_index % months_apart == 0;
            }
        }
        if (!take) continue;
        at.push_back(k);
        last_month_index = month_index;
    }
    return label_texts(marks, at);
}

}  // namespace tavrolin
