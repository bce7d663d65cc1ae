// What can be seen tonight from a site: one record per comet that is up in the dark and bright
// enough, and the count of those left out. Computed once; the text, CSV, JSON (and page)
// writers only read the table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "NIGHT.h"
#include "OBSERVER.h"
#include "RECORDS.h"
#include "horizon_mask.h"
#include "moon_night.h"
#include "tzif.h"

namespace tavrolin::sky {

// One comet's night. Times are UTC Julian dates, angles degrees.
//   desig, name        as in the element file
//   mag                predicted total magnitude at the best time
//   best_jd            the highest point while dark
//   best_alt, best_az  apparent altitude (refraction included) and azimuth (north through
//                      east, 0 to 360) then
//   up_from_jd, up_to_jd  the first and last time it is at least min_alt up while dark (the
//                      longest such stretch when there are several)
//   elong              elongation from the Sun at the best time, 0 to 180
//   evening            true: east of the Sun in ecliptic longitude (an evening object);
//                      false: west of it (a morning object)
//   moon_illum         illuminated fraction of the Moon seen from the site, 0 to 1
//   moon_sep           the Moon's distance from the comet, both seen from the site
//   moon_alt           the Moon's apparent altitude at the best time (its centre)
//   up_moonless_days   the part of the up window with the Moon's upper limb below the
//                      horizon, days (MoonNight::down)
//   constellation      IAU abbreviation of the J2000 place at the best time
//   sky_atlas, uranometria  charts of Sky Atlas 2000.0 and Uranometria 2000.0 of the J2000
//                      place at the best time
//   elements_age_days  whole days (rounded) from the elements' epoch to the best time,
//                      negative when the epoch is later; empty when the epoch is unknown
//   ra_deg, dec_deg    astrometric geocentric J2000 place at the best time (the classic
//                      report's), degrees, R.A. 0 to 360
//   delta_au, r_au     distances from the Earth and the Sun at the best time
struct Visibility {
    std::string desig, name;
    double mag = 0;
    double best_jd = 0, best_alt = 0, best_az = 0;
    double up_from_jd = 0, up_to_jd = 0;
    double elong = 0;
    bool evening = false;
    double moon_illum = 0, moon_sep = 0, moon_alt = 0;
    double up_moonless_days = 0;
    std::string constellation;
    int sky_atlas = 0, uranometria = 0;
    std::optional<long> elements_age_days;
    double ra_deg = 0, dec_deg = 0;
    double delta_au = 0, r_au = 0;
};

// What decides the list.
//   max_mag      listed only when not fainter than this at the best time, the magnitude
//                taken as the table prints it (to 0.1): 12.04 is shown as 12.0 and listed
//                with max_mag 12
//   min_alt_deg  apparent altitude the comet must reach while dark
//   horizon      the site's horizon: the comet counts as up only above it as well (empty:
//                min_alt_deg alone decides)
struct TonightOptions {
    double max_mag = 12;
    double min_alt_deg = 10;
    HorizonMask horizon;
};

// Why comets are not listed. Each comet counts once, for the first reason in this order.
//   no_dark      no dark time tonight (every comet, in polar day)
//   no_position  the elements give no finite position
//   fainter      fainter than max_mag (at the best time; a comet fainter by over half a
//                magnitude at both ends of the dark time is counted here without a search)
//   not_up       never min_alt_deg up while dark
struct LeftOut {
    int no_dark = 0, no_position = 0, fainter = 0, not_up = 0;
    int total() const { return no_dark + no_position + fainter + not_up; }
};

// When the Sun stays above the twilight limit all night: the nearest whole-degree limit that
// gives a dark time, and how long it is.
//   found      false when no limit of -18 to 0 degrees gives one (the Sun stays up)
//   limit_deg  the smallest whole degree above the Sun's lowest altitude (-5.7 gives -5,
//              -5.0 gives -4)
//   dark_days  the dark time that limit gives
struct TwilightHint {
    bool found = false;
    double limit_deg = 0;
    double dark_days = 0;
};
// The hint for a night without dark time (see TwilightHint); found is false for a night that
// has dark time.
TwilightHint twilight_hint(const Site &site, const Night &night);

// The night's table.
//   zone   the time zone of local times (--tz); an empty zone: the machine's
//   hint   for a night without dark time, the limit that would give one
struct TonightTable {
    Site site;
    Night night;
    TonightOptions options;
    MoonNight moon;
    io::TimeZone zone;
    TwilightHint hint;
    std::vector<Visibility> rows;  // brightest first (then by best time, then designation)
    LeftOut left_out;
};

// What every comet of a night shares, computed once: the site, the night, the limits, the
// epoch, the precession-nutation of the middle of the dark time and the frames of the sample
// times. Read only by tonight_comet, so comets may be worked on in any order or in parallel.
struct NightSamples {
    Site site;
    Night night;
    TonightOptions options;
    std::optional<double> epoch_jd;  // the elements' epoch, UTC Julian date, when known
    bool dark = false;               // false: no dark time tonight (polar day)
    DateTerms terms;
    std::vector<double> times;  // dark_start to dark_end, every 10 minutes or less, UTC JD
    std::vector<Frame> frames;  // the frame of each time
    MoonNight moon;             // the Moon's rises, sets and the dark time's moonless parts
};

// The samples of a night (see TonightTable for the arguments).
NightSamples night_samples(const Site &site, const Night &night, const TonightOptions &options,
                           std::optional<double> epoch_jd = std::nullopt);

// Why one comet is not listed, in the order the reasons are tried (see LeftOut).
enum class LeftOutReason { Listed, NoDark, NoPosition, Fainter, NotUp };

// One comet's night: its row when listed (why = Listed), else only the reason.
struct CometNight {
    LeftOutReason why = LeftOutReason::Listed;
    Visibility row;  // filled only when listed
};

// The night of one comet. Pure: reads only its arguments.
//   el       the comet's element record
//   samples  the night's samples (night_samples)
// Notes:
// 1. The comet is sampled every 10 minutes through the dark time, its crossings of min_alt
//    found by bisection and its highest point by golden section, both to 2 seconds.
// 2. The precession-nutation and the Earth's velocity are those of the middle of the dark
//    time (within 0.2" of the instant's own through the night).
// 3. With a horizon, the comet is up where its apparent altitude is at least min_alt_deg and
//    above the horizon at its azimuth; the best time is then its highest point within the
//    up window.
// 4. The night's table of many comets is app::tonight_table (tonight_case.h), which calls this
//    for each on worker threads.
CometNight tonight_comet(const ORBITELREC &el, const NightSamples &samples);

// Adds one comet's outcome to a table: its row, or one to the count of its reason. The rows
// are left in the order added; sort_rows puts them brightest first.
void add_to_table(TonightTable *table, CometNight &&comet);
void sort_rows(TonightTable *table);

}  // namespace tavrolin::sky
