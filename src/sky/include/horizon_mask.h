// A site's horizon: the altitude of what hides the sky (hills, trees, houses) at each azimuth.
#pragma once

#include <vector>

#include "horizon_file.h"

namespace tavrolin::sky {

// A horizon as points of azimuth and altitude, degrees; empty: the flat horizon, altitude
// -infinity everywhere (only min_alt decides).
struct HorizonMask {
    std::vector<io::HorizonPoint> points;  // sorted by azimuth, 0 <= az <= 360
    bool empty() const { return points.empty(); }
};

// A mask from points in any order (at least two; azimuths 0 to 360). Points of one azimuth
// keep their order, so a step (a wall) can be drawn with two points at the same azimuth.
HorizonMask make_horizon(std::vector<io::HorizonPoint> points);

// The horizon's altitude at an azimuth, degrees: linear in azimuth between neighbouring
// points, the list wrapping from its last point through 360 to its first.
//   az_deg  azimuth, degrees, any value (reduced to 0..360)
// Returns -infinity for an empty mask.
double horizon_altitude(const HorizonMask &mask, double az_deg);

}  // namespace tavrolin::sky
