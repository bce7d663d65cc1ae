// What the observations say of a comet at a moment of a plan.
#include "observed.h"

#include <cmath>
#include <cstdio>

#include "magpoints.h"

namespace tavrolin::phot {

// Compares a comet's observations up to a given moment with the magnitude its elements predict.
// One pass over the records finds the latest estimate and gathers the recent ones; the latest
// gives the difference from the prediction, the recent ones a fitted law. observed_mag then uses
// that law where there is one and the elements' own otherwise.
Observed observed_at(const ORBITELREC &el, const std::vector<const io::IcqRecord *> &records,
                     double at_jd, bool fit) {
    Observed o;
    const io::IcqRecord *last = nullptr;
    std::vector<const io::IcqRecord *> recent;
    for (const io::IcqRecord *r : records) {
        if (r->jd_utc > at_jd) continue;
        // Records need not be in time order; of several with the same time the first in the list
        // stays.
        if (last == nullptr || r->jd_utc > last->jd_utc) last = r;
        if (r->jd_utc >= at_jd - kRecentDays) recent.push_back(r);
    }
    if (last != nullptr) {
        double rr = 0, dd = 0;
        if (comet_distances(el, last->jd_utc, &rr, &dd)) {
            o.has_last = true;
            o.last_jd = last->jd_utc;
            o.last_mag = last->mag;
            o.last_pred = predicted_mag(el.ABSMAG, el.SLOPE, rr, dd);
            o.minus_pred = o.last_mag - o.last_pred;
        }
    }
    if (fit && recent.size() >= kRecentEstimates) {
        const std::vector<MagPoint> pts = mag_points(el, recent);
        MagFit f = fit_magnitudes(pts, {});
        // The free fit fails when r hardly changes over the recent days; holding n at the
        // elements' slope leaves only H to find.
        if (!f.ok) {
            FitOptions held;
            held.fix_n = true;
            held.n = el.SLOPE;
            f = fit_magnitudes(pts, held);
        }
        if (f.ok) {
            o.fitted = true;
            o.fit = f;
        }
    }
    return o;
}

double observed_mag(const Observed &o, const ORBITELREC &el, double r_au, double delta_au) {
    return o.fitted ? predicted_mag(o.fit.h, o.fit.n, r_au, delta_au)
                    : predicted_mag(el.ABSMAG, el.SLOPE, r_au, delta_au);
}

std::string brighter_flag(double difference) {
    // Decided on the difference as written, so the flag and the figure agree.
    const double shown = std::round(-difference * 10) / 10;
    // A difference of -0.96 is shown as 1.0. The negated test also returns no flag for a NaN.
    if (!(shown >= kBrighterFlag)) return "";
    char buf[64];
    std::snprintf(buf, sizeof buf, "brighter than predicted by %.1f mag", shown);
    return buf;
}

}  // namespace tavrolin::phot
