// What can be seen tonight from a site (see TONIGHT.h).
#include "TONIGHT.h"

#include <algorithm>
#include <cmath>

#include "CONSTANTS.h"
#include "CONSTELLATION.h"
#include "OBJPOS.h"
#include "SEARCH.h"
#include "STRCHRTS.h"

namespace tavrolin::sky {

namespace {

constexpr double kStep = 10.0 / 1440;  // sampling of the dark time, days
constexpr double kTol = 2.0 / 86400;   // time tolerance of crossings and highest points, days

// The field may fill its whole array with no terminating zero, so the scan stops at size.
std::string text_of(const char *field, std::size_t size) {
    std::size_t n = 0;
    while (n < size && field[n] != '\0') ++n;
    return std::string(field, n);
}

// The comet's highest apparent altitude within [a, b] (a window of the night's samples): the
// best sample inside, refined by golden section between its neighbours, the ends included.
double highest_within(const ORBITELREC &el, const ORBITCONREC &con, const NightSamples &ns,
                      double a, double b) {
    auto alt = [&](double jd) {
        const Frame f = make_frame(ns.site, ns.terms, jd);
        return horizontal(comet_place(el, con, f).geo, f).alt_deg;
    };
    std::vector<double> t{a};
    // Strict comparisons keep a and b from entering twice when they coincide with samples.
    for (double x : ns.times)
        if (x > a && x < b) t.push_back(x);
    t.push_back(b);
    std::size_t best = 0;
    double best_alt = -1e9;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const double v = alt(t[k]);
        if (v > best_alt) {
            best_alt = v;
            best = k;
        }
    }
    // The bracket is the best time's two neighbours, cut short at the ends of t. It is empty when
    // a equals b, and then there is nothing to refine.
    const double lo = t[best == 0 ? 0 : best - 1], hi = t[best + 1 < t.size() ? best + 1 : best];
    if (hi <= lo) return t[best];
    double at = 0, value = 0;
    detail::golden(alt, lo, hi, kTol, 1.0, &at, &value);
    // The golden section evaluates interior points, so a maximum at an end of the window comes out
    // slightly low; the sample itself then wins.
    return value > best_alt ? at : t[best];
}

}  // namespace

TwilightHint twilight_hint(const Site &site, const Night &night) {
    TwilightHint h;
    if (night.darkness != Darkness::PolarDay) return h;
    // The lowest whole degree strictly above the Sun's lowest altitude: -14.3 gives -14, and
    // exactly -14 gives -13, since the Sun must go below the limit for any dark time to exist.
    // Limits outside -18..0 give no hint.
    const double limit = std::floor(night.sun_min_alt_deg) + 1;
    if (limit > 0 || limit < -18) return h;
    const Night n = night_of_date(site, night.date_jd, limit);
    if (n.darkness == Darkness::PolarDay) return h;
    h.found = true;
    h.limit_deg = limit;
    h.dark_days = n.dark_end - n.dark_start;
    return h;
}

// Does the work that does not depend on the comet once, so that tonight_comet can reuse the times
// and frames for each comet. The Moon's data are filled in even when there is no dark time; terms,
// times and frames are not.
NightSamples night_samples(const Site &site, const Night &night, const TonightOptions &options,
                           std::optional<double> epoch_jd) {
    NightSamples ns;
    ns.site = site;
    ns.night = night;
    ns.options = options;
    ns.epoch_jd = epoch_jd;
    ns.dark = night.darkness != Darkness::PolarDay && night.dark_end > night.dark_start;
    ns.moon = moon_night(site, night);
    if (!ns.dark) return ns;
    // Taken at the middle of the dark time, so no sample is further from it than half that time.
    ns.terms = date_terms(0.5 * (night.dark_start + night.dark_end));
    // Rounded up, so the actual step is at most 10 minutes: 485 minutes give 49 intervals of about
    // 9.9 minutes and 50 samples.
    const int n =
        std::max(1, static_cast<int>(std::ceil((night.dark_end - night.dark_start) / kStep)));
    ns.times.resize(static_cast<std::size_t>(n) + 1);
    ns.frames.resize(ns.times.size());
    for (std::size_t k = 0; k < ns.times.size(); ++k) {
        // The last sample is set to dark_end itself, not computed, so rounding cannot move it off
        // the end.
        ns.times[k] = k + 1 == ns.times.size()
                          ? night.dark_end
                          : night.dark_start +
                                (night.dark_end - night.dark_start) * static_cast<double>(k) / n;
        ns.frames[k] = make_frame(site, ns.terms, ns.times[k]);
    }
    return ns;
}

// The tests run from cheap to costly, and the first that fails sets why and returns, leaving the
// row unfilled.
CometNight tonight_comet(const ORBITELREC &el, const NightSamples &ns) {
    CometNight out;
    if (!ns.dark) {
        out.why = LeftOutReason::NoDark;
        return out;
    }
    const TonightOptions &options = ns.options;
    ORBITCONREC con;
    CALCORBITCON(&el, OBLIQUITY2000, &con);
    const CometPlace first = comet_place(el, con, ns.frames.front());
    const CometPlace last = comet_place(el, con, ns.frames.back());
    if (!std::isfinite(first.mag) || !std::isfinite(last.mag) || !std::isfinite(first.delta_au) ||
        !std::isfinite(last.delta_au)) {
        out.why = LeftOutReason::NoPosition;
        return out;
    }
    // A first cut before the altitudes are computed, with half a magnitude to spare because the
    // brightness at the best time is not known yet. With a limit of 12.0, 12.6 at both ends is
    // dropped, while 12.6 and 12.4 go on to the exact test below.
    if (first.mag > options.max_mag + 0.5 && last.mag > options.max_mag + 0.5) {
        out.why = LeftOutReason::Fainter;
        return out;
    }
    const HorizonMask &mask = options.horizon;
    // Positive where up: min_alt up and, with a horizon, above it.
    auto margin = [&](const Horizontal &h) {
        const double limit = mask.empty()
                                 ? options.min_alt_deg
                                 : std::max(options.min_alt_deg, horizon_altitude(mask, h.az_deg));
        return h.alt_deg - limit;
    };
    std::vector<double> values(ns.times.size());
    for (std::size_t k = 0; k < ns.times.size(); ++k) {
        const CometPlace p = comet_place(el, con, ns.frames[k]);
        values[k] = margin(horizontal(p.geo, ns.frames[k]));
    }
    auto above = [&](double jd) {
        const Frame f = make_frame(ns.site, ns.terms, jd);
        return margin(horizontal(comet_place(el, con, f).geo, f));
    };
    // Without refine_min, a dip below the limit that falls between two positive samples does not
    // split the stretch.
    const Stretch s = longest_stretch(above, ns.times, values, kTol, false);
    if (!s.found) {
        out.why = LeftOutReason::NotUp;
        return out;
    }
    // With a constant limit the largest margin is also the highest altitude. With a horizon it
    // need not be: 30 degrees over a 5 degree skyline has margin 25, yet 40 over 20 has only 20,
    // so the altitude is searched separately within the stretch.
    const double best_jd = mask.empty() ? s.max_at : highest_within(el, con, ns, s.start, s.end);
    const Frame f = make_frame(ns.site, ns.terms, best_jd);
    const CometPlace p = comet_place(el, con, f);
    // Needed before the next test, because a NaN magnitude compares false there and would be let
    // through.
    if (!std::isfinite(p.mag)) {
        out.why = LeftOutReason::NoPosition;
        return out;
    }
    // As printed, so that a comet shown as 12.0 is not left out as fainter than 12.0.
    if (std::round(p.mag * 10) / 10 > options.max_mag) {
        out.why = LeftOutReason::Fainter;
        return out;
    }
    const Horizontal h = horizontal(p.geo, f);
    const Moon moon = moon_topocentric(f);
    Visibility &v = out.row;
    v.desig = text_of(el.DESIG, sizeof el.DESIG);
    v.name = text_of(el.NAME, sizeof el.NAME);
    v.mag = p.mag;
    v.best_jd = best_jd;
    v.best_alt = h.alt_deg;
    v.best_az = h.az_deg;
    v.up_from_jd = s.start;
    v.up_to_jd = s.end;
    v.up_moonless_days = overlap_days({s.start, s.end}, ns.moon.down);
    v.elong = p.elong_deg;
    v.evening = p.evening;
    v.moon_illum = moon.illum;
    // Both directions are as seen from the site and without refraction, so the Moon's parallax is
    // included.
    v.moon_sep = separation_deg(h.dir, moon.where.dir);
    v.moon_alt = moon.where.alt_deg;
    v.ra_deg = p.ra_rad * RADTODEG;
    v.dec_deg = p.dec_rad * RADTODEG;
    v.constellation = constellation(p.ra_rad, p.dec_rad);
    v.sky_atlas = SKYATLAS2K(v.ra_deg / 15, v.dec_deg);
    v.uranometria = URANOCHART(v.ra_deg / 15, v.dec_deg);
    v.delta_au = p.delta_au;
    v.r_au = p.r_au;
    // Negative when the epoch lies after the best time.
    if (ns.epoch_jd) v.elements_age_days = std::lround(best_jd - *ns.epoch_jd);
    return out;
}

void add_to_table(TonightTable *table, CometNight &&comet) {
    switch (comet.why) {
        case LeftOutReason::Listed:
            table->rows.push_back(std::move(comet.row));
            break;
        case LeftOutReason::NoDark:
            ++table->left_out.no_dark;
            break;
        case LeftOutReason::NoPosition:
            ++table->left_out.no_position;
            break;
        case LeftOutReason::Fainter:
            ++table->left_out.fainter;
            break;
        case LeftOutReason::NotUp:
            ++table->left_out.not_up;
            break;
    }
}

// Brightest first, since a smaller magnitude is brighter, then the earlier best time, then the
// designation. std::sort needs a consistent ordering, which a NaN magnitude would break;
// tonight_comet lists no such row.
void sort_rows(TonightTable *table) {
    std::sort(table->rows.begin(), table->rows.end(), [](const Visibility &a, const Visibility &b) {
        if (a.mag != b.mag) return a.mag < b.mag;
        if (a.best_jd != b.best_jd) return a.best_jd < b.best_jd;
        return a.desig < b.desig;
    });
}

}  // namespace tavrolin::sky
