// The estimates of one comet and its distances at their times.
#include "magpoints.h"

#include <cmath>

#include "CALTOJD.h"
#include "CONSTANTS.h"
#include "OBJPOS.h"
#include "OBSERVER.h"
#include "row_place.h"

namespace tavrolin::phot {

// Turns the observation records of one comet into points for the magnitude fit. Records are
// filtered by comet, method and date, and each one kept is paired with the distances r and delta
// computed from the orbital elements at its time. An estimate whose distances are not finite and
// positive is left out, since the fit takes their logarithms.
bool comet_distances(const ORBITELREC &el, double jd_utc, double *r_au, double *delta_au) {
    ORBITELREC e = el;
    ORBITCONREC con{};
    CALCORBITCON(&e, OBLIQUITY2000, &con);
    astro::RowPlace p;
    astro::row_place(JDTOT(sky::tt_from_utc(jd_utc)), &e, &con, nullptr, &p);
    if (!std::isfinite(p.r) || !std::isfinite(p.geo.DELTA) || p.r <= 0 || p.geo.DELTA <= 0)
        return false;
    *r_au = p.r;
    *delta_au = p.geo.DELTA;
    return true;
}

bool selected(const io::IcqRecord &r, const Selection &s) {
    if (r.comet != s.comet || !r.usable_mag() || r.method == 0) return false;
    // Each character of methods is one accepted code; their order does not matter.
    if (s.methods.find(r.method) == std::string::npos) return false;
    // A limit of 0 means no limit, and an estimate exactly at either limit is kept.
    if (s.since_jd != 0 && r.jd_utc < s.since_jd) return false;
    if (s.until_jd != 0 && r.jd_utc > s.until_jd) return false;
    return true;
}

// The result points into records, which must outlive it and not be resized meanwhile.
std::vector<const io::IcqRecord *> select_estimates(const std::vector<io::IcqRecord> &records,
                                                    const Selection &s) {
    std::vector<const io::IcqRecord *> out;
    for (const io::IcqRecord &r : records)
        if (selected(r, s)) out.push_back(&r);
    return out;
}

std::vector<MagPoint> mag_points(const ORBITELREC &el,
                                 const std::vector<const io::IcqRecord *> &records,
                                 size_t *dropped) {
    std::vector<MagPoint> out;
    out.reserve(records.size());
    size_t lost = 0;
    for (const io::IcqRecord *r : records) {
        MagPoint p;
        p.jd_utc = r->jd_utc;
        p.mag = r->mag;
        if (comet_distances(el, r->jd_utc, &p.r_au, &p.delta_au)) {
            out.push_back(p);
        } else {
            ++lost;
        }
    }
    if (dropped != nullptr) *dropped = lost;
    return out;
}

}  // namespace tavrolin::phot
