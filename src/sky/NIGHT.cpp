// The night at a site (see NIGHT.h).
#include "NIGHT.h"

#include <cmath>
#include <vector>

#include "SEARCH.h"

namespace tavrolin::sky {

namespace {

// Local mean noon of the date that holds jd_utc's local mean time, as a UTC Julian date.
double mean_noon(double date0h, double lon_deg) {
    return date0h + 0.5 - std::remainder(lon_deg, 360.0) / 360.0;
}

// 0h UTC of the UTC day that holds jd.
double day_start(double jd) {
    return std::floor(jd - 0.5) + 0.5;
}

}  // namespace

Night night_of_date(const Site &site, double date_jd, double sun_limit_deg) {
    Night n;
    n.date_jd = day_start(date_jd);
    n.window_start = mean_noon(n.date_jd, site.lon_deg);
    n.window_end = n.window_start + 1;
    n.sun_limit_deg = sun_limit_deg;
    const DateTerms terms = date_terms(n.window_start + 0.5);
    auto below = [&](double jd) {
        return sun_limit_deg - sun_altitude(make_frame(site, terms, jd));
    };
    // Positive where dark; sampled every 10 minutes.
    const Stretch s = longest_stretch(below, n.window_start, n.window_end, 144, 1.0 / 86400);
    n.sun_min_alt_deg = sun_limit_deg - s.max_value;
    n.sun_max_alt_deg = sun_limit_deg - s.min_value;
    if (!s.found) {
        n.darkness = Darkness::PolarDay;
        n.dark_start = n.dark_end = s.max_at;
    } else if (s.start <= n.window_start && s.end >= n.window_end && s.min_value >= 0) {
        n.darkness = Darkness::PolarNight;
        n.dark_start = n.window_start;
        n.dark_end = n.window_end;
    } else {
        n.darkness = Darkness::Dark;
        n.dark_start = s.start;
        n.dark_end = s.end;
    }
    return n;
}

Night night_at(const Site &site, double now_jd, double sun_limit_deg) {
    // Local mean noon falls where the local mean time, as a Julian date, is a whole number; the
    // window holding now starts at the last such noon, of the date that begins half a day before.
    const double date = std::floor(now_jd + std::remainder(site.lon_deg, 360.0) / 360.0) - 0.5;
    Night n = night_of_date(site, date, sun_limit_deg);
    // Dark time over (or, without dark time, local midnight past): the coming night. In polar
    // night the dark time ends with the window, so now is always before it.
    const double over = n.darkness == Darkness::PolarDay ? n.window_start + 0.5 : n.dark_end;
    if (now_jd >= over) n = night_of_date(site, n.date_jd + 1, sun_limit_deg);
    return n;
}

}  // namespace tavrolin::sky
