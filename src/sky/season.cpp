// The season of a comet (see season.h).
#include "season.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "OBJPOS.h"

namespace tavrolin::sky {

namespace {

// Follows a comet over many nights: as a verdict for one night, a summary of a whole season, or a
// grid of altitudes. The samples of a night depend on the site and date but not on a comet, so one
// set from season_night_samples can serve many comets. Summary and grid both take the nights in
// the order given. Text fields of the element record are read up to a NUL or their full size,
// since a full field need not end in one.
std::string text_of(const char *field, std::size_t size) {
    std::size_t n = 0;
    while (n < size && field[n] != '\0') ++n;
    return std::string(field, n);
}

}  // namespace

NightSamples season_night_samples(const Site &site, double date_jd, double sun_limit_deg,
                                  const TonightOptions &options, std::optional<double> epoch_jd) {
    return night_samples(site, night_of_date(site, date_jd, sun_limit_deg), options, epoch_jd);
}

SeasonNight season_night(const ORBITELREC &el, const NightSamples &samples) {
    return SeasonNight{samples.night, samples.moon, tonight_comet(el, samples)};
}

// Nights must be in ascending date order, since the first and last dates are simply those of the
// first and last nights that count.
SeasonSummary season_summary(const ORBITELREC &el, const std::vector<NightSamples> &nights,
                             double min_window_days) {
    SeasonSummary s;
    s.desig = text_of(el.DESIG, sizeof el.DESIG);
    s.name = text_of(el.NAME, sizeof el.NAME);
    bool any_dark = false, any_position = false, any_fainter = false;
    for (const NightSamples &ns : nights) {
        CometNight c = tonight_comet(el, ns);
        if (ns.dark) any_dark = true;
        if (c.why != LeftOutReason::NoDark && c.why != LeftOutReason::NoPosition)
            any_position = true;
        if (c.why == LeftOutReason::Fainter) any_fainter = true;
        if (c.why != LeftOutReason::Listed) continue;
        // A listed night with too short a window is not counted, but it has already set
        // any_position, so a season of such nights alone ends as NotUp.
        if (c.row.up_to_jd - c.row.up_from_jd < min_window_days) continue;
        if (s.nights == 0) s.first_date_jd = ns.night.date_jd;
        s.last_date_jd = ns.night.date_jd;
        if (s.nights == 0 || c.row.mag < s.best.mag) {
            // The row is moved from only after its window and magnitude have been read. The strict
            // comparison above keeps the earlier night when two are equally bright.
            s.best = std::move(c.row);
            s.best_date_jd = ns.night.date_jd;
        }
        ++s.nights;
    }
    // The order matters: a cause that held on all nights comes first, then Fainter if it held on
    // even one night. No nights at all gives NoDark.
    s.why = s.nights > 0    ? LeftOutReason::Listed
            : !any_dark     ? LeftOutReason::NoDark
            : !any_position ? LeftOutReason::NoPosition
            : any_fainter   ? LeftOutReason::Fainter
                            : LeftOutReason::NotUp;
    return s;
}

void sort_summaries(std::vector<SeasonSummary> *rows) {
    std::stable_sort(rows->begin(), rows->end(),
                     [](const SeasonSummary &a, const SeasonSummary &b) {
                         if (a.best.mag != b.best.mag) return a.best.mag < b.best.mag;
                         if (a.first_date_jd != b.first_date_jd)
                             return a.first_date_jd < b.first_date_jd;
                         return a.desig < b.desig;
                     });
}

// Cells are stored night by night: with 96 steps, night 2 and step 10 (both from 0) is cell 2 * 96
// + 10 = 202. The clamp keeps a step between one hour and one minute.
SeasonGrid season_grid(const ORBITELREC &el, const std::vector<NightSamples> &nights, int steps) {
    SeasonGrid g;
    g.steps = std::clamp(steps, 24, 1440);
    const std::size_t cells = nights.size() * static_cast<std::size_t>(g.steps);
    g.sun_alt.resize(cells);
    g.comet_alt.resize(cells);
    g.comet_up.resize(cells);
    g.moon_up.resize(cells);
    ORBITCONREC con;
    CALCORBITCON(&el, OBLIQUITY2000, &con);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < nights.size(); ++i) {
        const NightSamples &ns = nights[i];
        const Night &n = ns.night;
        g.noon_jd.push_back(n.window_start);
        g.moon_illum.push_back(ns.moon.illum);
        g.moon_waxing.push_back(ns.moon.waxing ? 1 : 0);
        const DateTerms terms = date_terms(n.window_start + 0.5);
        const HorizonMask &mask = ns.options.horizon;
        for (int k = 0; k < g.steps; ++k) {
            // The middle of the cell: with 24 steps the first is 30 minutes after the window's
            // start.
            const double jd = n.window_start + (k + 0.5) / g.steps;
            const Frame f = make_frame(ns.site, terms, jd);
            const std::size_t c =
                i * static_cast<std::size_t>(g.steps) + static_cast<std::size_t>(k);
            g.sun_alt[c] = static_cast<float>(sun_altitude(f));
            const CometPlace p = comet_place(el, con, f);
            // Without a finite distance the altitude stays NaN and the comet counts as not up.
            double alt = nan;
            bool up = false;
            if (std::isfinite(p.delta_au)) {
                const Horizontal h = horizontal(p.geo, f);
                alt = h.alt_deg;
                up = alt >= ns.options.min_alt_deg &&
                     (mask.empty() || alt > horizon_altitude(mask, h.az_deg));
            }
            g.comet_alt[c] = static_cast<float>(alt);
            g.comet_up[c] = up ? 1 : 0;
            g.moon_up[c] = moon_up_at(ns.moon, jd) ? 1 : 0;
        }
        const Frame mid = make_frame(ns.site, terms, n.window_start + 0.5);
        const CometPlace p = comet_place(el, con, mid);
        g.mag.push_back(std::isfinite(p.mag) ? p.mag : nan);
    }
    return g;
}

}  // namespace tavrolin::sky
