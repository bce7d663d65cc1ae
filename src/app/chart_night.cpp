/*
 * Works out what a site's dark sky shows of a comet and turns it into chart dates, caption text
 * and hidden flags. night_chart finds the night and the comet's row for it, and night_chart_of
 * makes the marks' range and the caption from them. For the points of a night chart, mark_not_up
 * flags by instant and mark_up_window then fits the line to the caption's window.
 * mark_not_seen_at_night judges whole nights instead, for tracks over many days.
 */
#include "chart_night.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "FORMAT.h"
#include "TONIGHT.h"

namespace tavrolin::app {

namespace {

// Rounds to whole degrees, so 9.6 reads as 10; the two escaped bytes are the degree sign in UTF-8.
std::string degrees(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f\xC2\xB0", v);
    return buf;
}

std::string site_text(const sky::Site &s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f, %.2f", s.lat_deg, s.lon_deg);
    return buf;
}

sky::TonightOptions options(const Watch &w) {
    sky::TonightOptions o;
    o.max_mag = 99;  // the chart is asked for: its brightness does not decide
    o.min_alt_deg = w.min_alt_deg;
    return o;
}

}  // namespace

std::string watch_reason(const Watch &w) {
    return "below " + degrees(w.min_alt_deg) + " in a dark sky at " + site_text(w.site);
}

NightChart night_chart_of(const sky::Night &night, const sky::Visibility *row, const ORBITELREC &el,
                          const Watch &w) {
    NightChart nc;
    nc.night = night;
    // Dark from 21:20 to 03:40 UT gives marks from 22:00 to 03:00: the start is rounded up and the
    // end down, so both stay within the dark time.
    const double a = night.dark_start, b = night.dark_end;
    // Whole UT hours: Julian dates begin at noon, so an hour is a 24th past a half day.
    const double first = std::ceil((a + 0.5) * 24 - 1e-9) / 24 - 0.5;
    const double last = std::floor((b + 0.5) * 24 + 1e-9) / 24 - 0.5;
    if (last >= first) {
        nc.from_jd = first, nc.to_jd = last;
    } else {
        // Dark from 23:10 to 23:50 holds no whole hour (first would be 24:00, last 23:00), so the
        // ends themselves serve. The maximum keeps the range from running backwards.
        nc.from_jd = a, nc.to_jd = std::max(a, b);
    }
    std::string up = "not " + degrees(w.min_alt_deg) + " up in the dark time";
    if (row != nullptr) {
        nc.best = comet_at(el, row->best_jd);
        nc.best_label = "best " + out::hhmm_utc(row->best_jd) + " UT, " + degrees(row->best_alt);
        nc.up = true;
        nc.up_from_jd = row->up_from_jd, nc.up_to_jd = row->up_to_jd;
        up = "up " + degrees(w.min_alt_deg) + " or more " + out::hhmm_utc(row->up_from_jd) +
             " to " + out::hhmm_utc(row->up_to_jd) + " UT, " + nc.best_label;
    }
    nc.caption = "Night of " + day_month(night.date_jd, true) + " at " + site_text(w.site) +
                 ": dark (Sun below " + degrees(w.twilight_deg) + ") " +
                 out::hhmm_utc(night.dark_start) + " to " + out::hhmm_utc(night.dark_end) +
                 " UT \xC2\xB7 " + up;
    if (night.darkness != sky::Darkness::Dark) nc.caption += " \xC2\xB7 no full dark time";
    return nc;
}

NightChart night_chart(const ORBITELREC &el, const Watch &w, double date_jd,
                       std::optional<double> epoch_jd) {
    const sky::Night night = sky::night_of_date(w.site, date_jd, w.twilight_deg);
    const sky::NightSamples samples = sky::night_samples(w.site, night, options(w), epoch_jd);
    const sky::CometNight cn = sky::tonight_comet(el, samples);
    // A comet left out of the list for whatever reason is passed as no row. The pointer need only
    // last for this call, since the values are copied out of the row.
    return night_chart_of(night, cn.why == sky::LeftOutReason::Listed ? &cn.row : nullptr, el, w);
}

void mark_not_up(const ORBITELREC &el, const Watch &w, std::vector<TrackPoint> *pts) {
    for (TrackPoint &p : *pts)
        p.hidden = sky::comet_horizontal(el, w.site, p.jd).alt_deg < w.min_alt_deg ||
                   sky::sun_altitude(w.site, p.jd) > w.twilight_deg;
}

void mark_up_window(const ORBITELREC &el, const NightChart &night, std::vector<TrackPoint> *line) {
    if (!night.up || line->empty()) return;
    // Taken before any insertion; points are added strictly between these two, so they remain the
    // line's ends.
    const double first = line->front().jd, last = line->back().jd;
    for (const double jd : {night.up_from_jd, night.up_to_jd}) {
        if (!(jd > first && jd < last)) continue;
        TrackPoint p = comet_at(el, jd);
        if (!p.ok) continue;
        // The position is searched afresh for each end of the window, because an insertion
        // invalidates iterators. Inserting at the lower bound keeps the line ascending.
        auto at = std::lower_bound(line->begin(), line->end(), jd,
                                   [](const TrackPoint &q, double t) { return q.jd < t; });
        if (at != line->end() && at->jd == jd) continue;
        line->insert(at, p);
    }
    // With a window from 22:10 to 01:30 in a line from 21:00 to 03:00, the points at 22:10 and
    // 01:30 are hidden themselves and those between them shown. A window that starts or ends with
    // the line leaves that end point visible.
    for (TrackPoint &p : *line)
        p.hidden = p.jd < night.up_from_jd || p.jd > night.up_to_jd ||
                   (p.jd == night.up_from_jd && p.jd > first) ||
                   (p.jd == night.up_to_jd && p.jd < last);
}

void mark_not_seen_at_night(const ORBITELREC &el, const Watch &w, std::optional<double> epoch_jd,
                            std::vector<TrackPoint> *pts) {
    std::map<double, bool> seen;          // by the night's date
    std::map<double, sky::Night> nights;  // by the date of the window
    // Brings the longitude into the range above -180 up to 180, so 350 becomes -10 and -190
    // becomes 170; otherwise the day found below would be off by one.
    double lon = std::fmod(w.site.lon_deg, 360.0);
    if (lon > 180) lon -= 360;
    if (lon <= -180) lon += 360;
    // The night of a date, computed once for all the points of its window.
    auto night_of = [&](double day0) -> const sky::Night & {
        auto n = nights.find(day0);
        // day0 is 0h UT of a date, and a quarter of a day later is 6h, well inside that date
        // whatever the rounding.
        if (n == nights.end())
            n = nights.emplace(day0, sky::night_of_date(w.site, day0 + 0.25, w.twilight_deg)).first;
        return n->second;
    };
    for (TrackPoint &p : *pts) {
        // The window (from local mean noon) that holds the point, and its night; past that
        // night's dark time, the coming one, as night_at has it (which decides at the edges
        // and in polar day or night).
        const double day0 = std::floor(p.jd + lon / 360 - 1) + 0.5;
        // At longitude 0 a point at JD 2460000.9 gives day0 2459999.5, the date whose noon opened
        // the window; 2460000.6, before midnight's end of that night, gives the same. It is a copy
        // because it may be replaced below.
        sky::Night night = night_of(day0);
        if (!(night.window_start <= p.jd && p.jd < night.window_end) ||
            night.darkness != sky::Darkness::Dark) {
            night = sky::night_at(w.site, p.jd, w.twilight_deg);
        } else if (p.jd > night.dark_end) {
            night = night_of(day0 + 1);
        }
        // The search for the comet runs once per night, however many points share it.
        auto it = seen.find(night.date_jd);
        if (it == seen.end()) {
            const sky::CometNight cn =
                sky::tonight_comet(el, sky::night_samples(w.site, night, options(w), epoch_jd));
            it = seen.emplace(night.date_jd, cn.why == sky::LeftOutReason::Listed).first;
        }
        p.hidden = !it->second;
    }
}

}  // namespace tavrolin::app
