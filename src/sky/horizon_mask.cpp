// A site's horizon (see horizon_mask.h).
#include "horizon_mask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolin::sky {

// horizon_altitude searches by bisection and relies on this order. The sort is stable, so two
// points at one azimuth, a vertical step, keep the order they were given in.
HorizonMask make_horizon(std::vector<io::HorizonPoint> points) {
    std::stable_sort(
        points.begin(), points.end(),
        [](const io::HorizonPoint &a, const io::HorizonPoint &b) { return a.az_deg < b.az_deg; });
    return HorizonMask{std::move(points)};
}

double horizon_altitude(const HorizonMask &mask, double az_deg) {
    const auto &p = mask.points;
    // Minus infinity lets a caller take the maximum with another limit and get that limit.
    if (p.empty()) return -std::numeric_limits<double>::infinity();
    if (p.size() == 1) return p[0].alt_deg;
    double az = std::fmod(az_deg, 360.0);
    if (az < 0) az += 360;
    // The first point beyond az; between the last and the first the segment wraps.
    const auto it = std::upper_bound(
        p.begin(), p.end(), az, [](double a, const io::HorizonPoint &q) { return a < q.az_deg; });
    const io::HorizonPoint *lo = nullptr, *hi = nullptr;
    double lo_az = 0, hi_az = 0;
    // With points at 350 (altitude 10) and 20 (altitude 4), az 5 moves the first to -10; w is 15 /
    // 30 and the result 7.
    if (it == p.begin() || it == p.end()) {
        lo = &p.back();
        hi = &p.front();
        lo_az = lo->az_deg - (it == p.begin() ? 360 : 0);
        hi_az = hi->az_deg + (it == p.end() ? 360 : 0);
    } else {
        lo = &*(it - 1);
        hi = &*it;
        lo_az = lo->az_deg;
        hi_az = hi->az_deg;
    }
    // Reached with points at both 0 and 360 when az has rounded up to 360; avoids dividing by
    // zero.
    if (hi_az - lo_az <= 0) return std::max(lo->alt_deg, hi->alt_deg);
    const double w = (az - lo_az) / (hi_az - lo_az);
    return lo->alt_deg + w * (hi->alt_deg - lo->alt_deg);
}

}  // namespace tavrolin::sky
