// What can be seen tonight from a site (see TONIGHT.h).
#include "TONIGHT.h"

#include <algorithm>
#include <cmath>

#include "CONSTELLATION.h"
#include "OBJPOS.h"
#include "SEARCH.h"
#include "STRCHRTS.h"

namespace tavrolin::sky {

namespace {

constexpr double kStep = 10.0 / 1440;  // sampling of the dark time, days
constexpr double kTol = 2.0 / 86400;   // time tolerance of crossings and highest points, days
constexpr double kRadToDeg = 57.29577951308232;

std::string text_of(const char *field, std::size_t size) {
    std::size_t n = 0;
    while (n < size && field[n] != '\0') ++n;
    return std::string(field, n);
}

}  // namespace

TonightTable tonight(const std::vector<ORBITELREC> &comets, const Site &site, const Night &night,
                     const TonightOptions &options, std::optional<double> epoch_jd) {
    TonightTable table;
    table.site = site;
    table.night = night;
    table.options = options;
    if (night.darkness == Darkness::PolarDay || !(night.dark_end > night.dark_start)) {
        table.left_out.no_dark = static_cast<int>(comets.size());
        return table;
    }
    const DateTerms terms = date_terms(0.5 * (night.dark_start + night.dark_end));
    // The frames of the samples, shared by every comet.
    const int n = std::max(1, static_cast<int>(std::ceil((night.dark_end - night.dark_start) / kStep)));
    std::vector<double> times(static_cast<std::size_t>(n) + 1);
    std::vector<Frame> frames(times.size());
    for (std::size_t k = 0; k < times.size(); ++k) {
        times[k] = k + 1 == times.size()
                       ? night.dark_end
                       : night.dark_start + (night.dark_end - night.dark_start) *
                                                static_cast<double>(k) / n;
        frames[k] = make_frame(site, terms, times[k]);
    }
    std::vector<double> values(times.size());

    for (const ORBITELREC &el : comets) {
        ORBITCONREC con;
        CALCORBITCON(&el, kObliquityJ2000, &con);
        const CometPlace first = comet_place(el, con, frames.front());
        const CometPlace last = comet_place(el, con, frames.back());
        if (!std::isfinite(first.mag) || !std::isfinite(last.mag) ||
            !std::isfinite(first.delta_au) || !std::isfinite(last.delta_au)) {
            ++table.left_out.no_position;
            continue;
        }
        if (first.mag > options.max_mag + 0.5 && last.mag > options.max_mag + 0.5) {
            ++table.left_out.fainter;
            continue;
        }
        for (std::size_t k = 0; k < times.size(); ++k) {
            const CometPlace p = comet_place(el, con, frames[k]);
            values[k] = horizontal(p.geo, frames[k]).alt_deg - options.min_alt_deg;
        }
        auto above = [&](double jd) {
            const Frame f = make_frame(site, terms, jd);
            return horizontal(comet_place(el, con, f).geo, f).alt_deg - options.min_alt_deg;
        };
        const Stretch s = longest_stretch(above, times, values, kTol, false);
        if (!s.found) {
            ++table.left_out.not_up;
            continue;
        }
        const Frame f = make_frame(site, terms, s.max_at);
        const CometPlace p = comet_place(el, con, f);
        if (!std::isfinite(p.mag)) {
            ++table.left_out.no_position;
            continue;
        }
        if (p.mag > options.max_mag) {
            ++table.left_out.fainter;
            continue;
        }
        const Horizontal h = horizontal(p.geo, f);
        const Moon moon = moon_topocentric(f);
        Visibility v;
        v.desig = text_of(el.DESIG, sizeof el.DESIG);
        v.name = text_of(el.NAME, sizeof el.NAME);
        v.mag = p.mag;
        v.best_jd = s.max_at;
        v.best_alt = h.alt_deg;
        v.best_az = h.az_deg;
        v.up_from_jd = s.start;
        v.up_to_jd = s.end;
        v.elong = p.elong_deg;
        v.evening = p.evening;
        v.moon_illum = moon.illum;
        v.moon_sep = separation_deg(h.dir, moon.where.dir);
        v.moon_alt = moon.where.alt_deg;
        v.ra_deg = p.ra_rad * kRadToDeg;
        v.dec_deg = p.dec_rad * kRadToDeg;
        v.constellation = constellation(p.ra_rad, p.dec_rad);
        v.sky_atlas = SKYATLAS2K(v.ra_deg / 15, v.dec_deg);
        v.uranometria = URANOCHART(v.ra_deg / 15, v.dec_deg);
        v.delta_au = p.delta_au;
        v.r_au = p.r_au;
        if (epoch_jd) v.elements_age_days = std::lround(s.max_at - *epoch_jd);
        table.rows.push_back(std::move(v));
    }
    std::sort(table.rows.begin(), table.rows.end(), [](const Visibility &a, const Visibility &b) {
        if (a.mag != b.mag) return a.mag < b.mag;
        if (a.best_jd != b.best_jd) return a.best_jd < b.best_jd;
        return a.desig < b.desig;
    });
    return table;
}

}  // namespace tavrolin::sky
