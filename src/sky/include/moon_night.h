// The Moon through one night at a site: when it rises and sets, and the part of the dark time
// with it below the horizon. Pure routines over values; nothing here prints.
#pragma once

#include <vector>

#include "NIGHT.h"
#include "OBSERVER.h"

namespace tavrolin::sky {

// The apparent altitude of the Moon's upper limb, degrees: the apparent (refracted) topocentric
// altitude of its centre (eraMoon98, as Moon::where gives it) plus its topocentric
// semidiameter (1737.4 km at its distance). The Moon rises and sets where this is 0. (Taking
// the refraction at the centre's altitude rather than the limb's, as PyEphem does, puts the
// limb about 3' lower than the almanacs' 34' rule; at mid-latitudes that is 10 to 20 seconds.)
double moon_limb_altitude(const Frame &f);

// One crossing of the horizon by the Moon's upper limb.
//   jd    the instant, UTC Julian date (to 1 second)
//   rise  true for a moonrise, false for a moonset
struct MoonEvent {
    double jd = 0;
    bool rise = false;
};

// A stretch of time, UTC Julian dates, start <= end.
struct Span {
    double start = 0, end = 0;
    double days() const { return end - start; }
};

// The Moon in one night.
//   events         the moonrises and moonsets within the night's window (local mean noon to
//                  the next), in time order
//   up_at_start    whether the upper limb is above the horizon at the window's start
//   down           the stretches of the dark time with the upper limb below the horizon, in
//                  time order (none in polar day; the whole dark time when the Moon stays down)
//   moonless       the longest of them (found false when there is none)
//   illum          the illuminated fraction seen from the site at the middle of the dark time
//                  (of the window, in polar day), 0 to 1
//   waxing         true when the Moon's elongation grows then (east of the Sun: evening Moon)
struct MoonNight {
    std::vector<MoonEvent> events;
    bool up_at_start = false;
    std::vector<Span> down;
    bool moonless_found = false;
    Span moonless;
    double illum = 0;
    bool waxing = false;
};

// The Moon of a night.
//   site   the site
//   night  its night (night_of_date or night_at for this site)
// Notes:
// 1. The upper limb is sampled every 10 minutes through the window and each sign change found
//    by bisection to 1 second; a highest or lowest point within 1 degree of the horizon
//    between samples is searched out, so a rise and set minutes apart are not missed.
// 2. Precession-nutation and the Earth's velocity are taken at the window's middle (within
//    0.2" through the day).
MoonNight moon_night(const Site &site, const Night &night);

// Whether the Moon's upper limb is above the horizon at jd (within the night's window), from
// the events: true between a rise and the next set.
bool moon_up_at(const MoonNight &moon, double jd);

// The time of a span that lies in the stretches of a list, days.
//   span     any span
//   pieces   disjoint spans in time order (e.g. MoonNight::down)
double overlap_days(const Span &span, const std::vector<Span> &pieces);

}  // namespace tavrolin::sky
