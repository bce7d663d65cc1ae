// The night at a site: the window from local mean noon to the next, and the dark time in it.
#pragma once

#include "OBSERVER.h"

namespace tavrolin::sky {

// Twilight limits: the Sun's centre, geometric, this many degrees below the horizon.
constexpr double kCivilTwilight = -6;
constexpr double kNauticalTwilight = -12;
constexpr double kAstronomicalTwilight = -18;

enum class Darkness {
    Dark,        // the Sun goes below the limit and comes back above it
    PolarDay,    // the Sun stays above the limit the whole window: no dark time
    PolarNight,  // the Sun stays below the limit the whole window: dark throughout
};

// One night at a site.
//   date_jd        0h UTC of the night's date, the local mean date of its evening
//   window_start   local mean noon of that date, UTC Julian date (12h - lon/15 deg in UTC)
//   window_end     the next local mean noon, window_start + 1
//   sun_limit_deg  the twilight limit used, degrees (negative below the horizon)
//   darkness       see Darkness
//   dark_start, dark_end  the dark time, UTC Julian dates: the longest stretch of the window
//                  with the Sun below the limit (the whole window in polar night; both equal
//                  to the moment of the Sun's lowest point in polar day)
//   sun_min_alt_deg, sun_max_alt_deg  the Sun's lowest and highest altitude in the window
struct Night {
    double date_jd = 0;
    double window_start = 0, window_end = 0;
    double sun_limit_deg = kNauticalTwilight;
    Darkness darkness = Darkness::Dark;
    double dark_start = 0, dark_end = 0;
    double sun_min_alt_deg = 0, sun_max_alt_deg = 0;
};

// The night of a date.
//   site           the site
//   date_jd        any UTC Julian date within the date; its day (from 0h UTC) is the date
//   sun_limit_deg  twilight limit, degrees, e.g. kNauticalTwilight
// Notes:
// 1. The Sun is sampled every 10 minutes through the window, its crossings of the limit found
//    by bisection to 1 second; where the Sun only just reaches the limit, its lowest (highest)
//    point is searched out, so dark time of a few minutes is not missed between samples.
// 2. Because the window runs from mean noon, the dark time is one stretch; near the polar
//    circles the equation of time can put a few minutes of it at a window end: the longest
//    stretch is then taken.
Night night_of_date(const Site &site, double date_jd, double sun_limit_deg);

// The night in progress at the site at now_jd (UTC), or in the site's daytime the coming one:
// the night of the window that holds now_jd, unless its dark time has already ended (for a
// window without dark time, unless its local midnight has passed), then the next.
Night night_at(const Site &site, double now_jd, double sun_limit_deg);

}  // namespace tavrolin::sky
