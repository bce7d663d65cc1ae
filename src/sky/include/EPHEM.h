// The ephemeris of one comet: a table of rows at equal steps of time, with the true motion on
// the sky and, for a site, the altitude and azimuth. Pure: values in, rows out; the writers of
// src/out (EPHEMOUT.h) turn the rows into text, CSV or JSON.
//
// The positions are the classic engine's (two-body elements, the project's Sun, one light-time
// step, equator and equinox J2000.0) through comet_place of OBSERVER.h, evaluated at
// TT = UTC + (TAI - UTC) + 32.184 s; with a site, the horizontal places are those of
// horizontal(), as the tonight table has them.
#pragma once

#include <string>
#include <vector>

#include "OBSERVER.h"
#include "RECORDS.h"
#include "horizon_mask.h"

namespace tavrolin::sky {

// The instants of a table: from_jd_utc + k * step_minutes / 1440 for k = 0 .. count - 1.
struct EphemTimes {
    double from_jd_utc = 0;    // first row, UTC Julian date
    long step_minutes = 1440;  // whole minutes between rows, at least 1
    long count = 30;           // number of rows, at least 1
};

// One row. Angles in degrees unless the name says rad; distances in AU.
//   jd_utc                   the row's instant, UTC Julian date
//   ra_rad, dec_rad          astrometric geocentric R.A. (0 to 2 pi) and Dec., J2000.0
//   r_au, delta_au           distances from the Sun and from the Earth's centre
//   mag                      H + 5 log delta + 2.5 n log r
//   elong_deg                elongation from the Sun, 0 to 180
//   phase_deg                phase angle Sun-comet-Earth, 0 to 180
//   motion_arcsec_min        rate of the position on the sky, arcseconds per minute of time
//                            (the cos(Dec.) factor included)
//   motion_pa_deg            direction of the motion, from north through east, 0 to 360
//   constellation            IAU abbreviation
//   sky_atlas, uranometria   chart numbers of Sky Atlas 2000.0 (1-26), Uranometria 2000.0 (1-473)
//   has_site                 the fields below are set
//   alt_deg, az_deg          the comet's apparent (refracted) altitude and its azimuth (N to E)
//   airmass                  Kasten and Young's relative air mass from the apparent altitude;
//                            NaN where that is below 0
//   sun_alt_deg              the Sun's geometric altitude (twilight is defined on it)
//   moon_alt_deg             the Moon's apparent altitude
//   above_horizon            the comet's apparent altitude is above the site's horizon at its
//                            azimuth (with no horizon given: above 0)
struct EphemRow {
    double jd_utc = 0;
    double ra_rad = 0, dec_rad = 0;
    double r_au = 0, delta_au = 0;
    double mag = 0;
    double elong_deg = 0, phase_deg = 0;
    double motion_arcsec_min = 0, motion_pa_deg = 0;
    const char *constellation = "";
    int sky_atlas = 0, uranometria = 0;
    bool has_site = false;
    double alt_deg = 0, az_deg = 0, airmass = 0, sun_alt_deg = 0, moon_alt_deg = 0;
    bool above_horizon = false;
};

// The rows of one comet.
//   el     the comet's elements (as the element reader gives them)
//   times  the instants
//   site   when not null, the site of the alt/az, airmass, Sun and Moon columns
//   rows   receives the rows, in time order
//   horizon  the site's horizon for above_horizon (null or empty: the flat horizon)
// Returns the number of rows written. It stops early, at the first instant where the elements
// give no finite position (absurd elements), and returns the rows before it.
// Notes:
// 1. The motion is the derivative of the unit vector towards the comet: the comet's velocity
//    comes from the two-body orbit at the time the light left it (the same anomaly as the
//    position, so no second solution of Kepler's equation), the Sun's from the cubic through
//    its positions at the four whole TT days around the instant (within 1e-8 AU/day). Light
//    time enters as the factor 1 - d(delta)/dt / c. A row's figures do not depend on the
//    step.
// 2. The motion is the true one on the sky: near a pole a large change of R.A. is a small
//    motion.
// 3. The Moon's altitude is moon_topocentric's, with the Moon's geocentric place taken from
//    the cubic through its places every third hour (within 0.1" of eraMoon98), so a dense
//    table does not evaluate the lunar series at every row.
long ephemeris(const ORBITELREC &el, const EphemTimes &times, const Site *site,
               std::vector<EphemRow> *rows, const HorizonMask *horizon = nullptr);

// The rows' instants in minutes: a step such as "1d", "6h", "10m", "90min", "1.5h", "2w" or a
// plain number of days.
//   text     a positive decimal number (digits, at most one point) followed by one unit:
//            w (weeks), d (days), h (hours), m or min (minutes); no unit: days
//   minutes  set to the step in whole minutes
// Returns false with a one-line reason in *error when the text is no such step, is not a whole
// number of minutes, or exceeds 100 years.
bool parse_step(const std::string &text, long *minutes, std::string *error);

// The first row of a table that starts "now": now_jd_utc rounded down to the step, counted from
// 0h UTC of its day for steps shorter than a day (18:47 with 10m gives 18:40, with 6h 18:00),
// to 0h UTC for a day or longer.
double round_down_to_step(double now_jd_utc, long step_minutes);

// The number of rows from from_jd_utc up to to_jd_utc, both included when to falls on a step.
// Returns 0 when to lies before from.
long rows_between(double from_jd_utc, double to_jd_utc, long step_minutes);

}  // namespace tavrolin::sky
