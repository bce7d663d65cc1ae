// The Moon through one night (see moon_night.h).
#include "moon_night.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "SEARCH.h"

namespace tavrolin::sky {

namespace {

// Samples the altitude of the Moon's upper limb through a night's window, finds where it passes 0
// degrees and cuts the dark time into stretches with the Moon down. The events come out in time
// order because the samples are, and moon_up_at relies on that order to answer without computing a
// new altitude.
constexpr double kMjd0 = 2400000.5;
constexpr double kMoonRadiusM = 1737.4e3;  // mean radius of the Moon, metres
constexpr double kStep = 10.0 / 1440;      // sampling of the window, days
constexpr double kTol = 1.0 / 86400;       // time tolerance, days
constexpr double kNearDeg = 1.0;           // extremes searched out within this of 0

}  // namespace

// The centre's altitude plus the disc's angular radius. At 384400 km that radius is asin(1737.4 /
// 384400) = 0.26 degrees, so the result is 0 while the centre is still at -0.26.
double moon_limb_altitude(const Frame &f) {
    double pv[2][3];
    eraMoon98(kMjd0, f.jd_tt - kMjd0, pv);
    const Horizontal h = horizontal(pv[0], f, false, true);
    return h.alt_deg + std::asin(kMoonRadiusM / (h.dist_au * ERFA_DAU)) * ERFA_DR2D;
}

MoonNight moon_night(const Site &site, const Night &night) {
    MoonNight m;
    const DateTerms terms = date_terms(0.5 * (night.window_start + night.window_end));
    auto alt = [&](double jd) { return moon_limb_altitude(make_frame(site, terms, jd)); };
    const double a = night.window_start, b = night.window_end;
    const int n = static_cast<int>(std::ceil((b - a) / kStep));
    std::vector<double> t(static_cast<std::size_t>(n) + 1), v(t.size());
    for (std::size_t k = 0; k < t.size(); ++k) {
        // The last sample is b itself, free of rounding. In an empty window n is 0 and the single
        // sample takes this branch, so n is not divided by.
        t[k] = k + 1 == t.size() ? b : a + (b - a) * static_cast<double>(k) / n;
        v[k] = alt(t[k]);
    }
    // Extremes near the horizon between samples: add the refined point as a sample.
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        const bool peak = v[k] >= v[k - 1] && v[k] >= v[k + 1];
        const bool dip = v[k] <= v[k - 1] && v[k] <= v[k + 1];
        if (!(peak || dip) || std::fabs(v[k]) > kNearDeg) continue;
        double at = 0, value = 0;
        detail::golden(alt, t[k - 1], t[k + 1], kTol, peak ? 1.0 : -1.0, &at, &value);
        // Samples -0.3, -0.05, -0.2 show no change of side; a refined peak of 0.02 added among
        // them yields both a rise and a set. A point on its sample's own side reveals no crossing.
        if ((value > 0) == (v[k] > 0)) continue;
        const auto pos = at < t[k] ? k : k + 1;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(pos), at);
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), value);
        // Steps over the added point, so the next one examined is the old neighbour of k.
        ++k;
    }
    m.up_at_start = v.front() > 0;
    for (std::size_t k = 1; k < t.size(); ++k) {
        if ((v[k] > 0) == (v[k - 1] > 0)) continue;
        m.events.push_back({detail::crossing(alt, t[k - 1], v[k - 1], t[k], kTol), v[k] > 0});
    }
    // The dark time's stretches with the Moon down.
    const bool dark = night.darkness != Darkness::PolarDay && night.dark_end > night.dark_start;
    const double mid = dark ? 0.5 * (night.dark_start + night.dark_end) : a + 0.5;
    if (dark) {
        // A stretch runs from the window's start or a set to the next rise or the window's end,
        // cut to the dark time: dark from 0.3 to 0.7 with a set at 0.5 gives 0.5 to 0.7.
        bool up = m.up_at_start;
        double from = a;
        auto close = [&](double to) {
            const double s = std::max(from, night.dark_start), e = std::min(to, night.dark_end);
            if (e > s) m.down.push_back({s, e});
        };
        for (const MoonEvent &e : m.events) {
            if (e.rise && !up) close(e.jd);
            if (!e.rise) from = e.jd;
            up = e.rise;
        }
        if (!up) close(b);
        for (const Span &s : m.down) {
            if (!m.moonless_found || s.days() > m.moonless.days()) m.moonless = s;
            m.moonless_found = true;
        }
    }
    const Frame f = make_frame(site, terms, mid);
    const Moon moon = moon_topocentric(f);
    m.illum = moon.illum;
    const Moon later = moon_topocentric(make_frame(site, terms, mid + 1.0 / 24));
    // Elongation grows from new to full Moon, so its change over one hour tells the phase's
    // direction.
    m.waxing = later.elong_deg > moon.elong_deg;
    return m;
}

bool moon_up_at(const MoonNight &moon, double jd) {
    bool up = moon.up_at_start;
    for (const MoonEvent &e : moon.events) {
        if (e.jd > jd) break;
        up = e.rise;
    }
    return up;
}

// The pieces must not overlap one another, or the shared time is counted twice.
double overlap_days(const Span &span, const std::vector<Span> &pieces) {
    double sum = 0;
    for (const Span &p : pieces) {
        const double s = std::max(span.start, p.start), e = std::min(span.end, p.end);
        if (e > s) sum += e - s;
    }
    return sum;
}

}  // namespace tavrolin::sky
