// The season of a comet from a site: night after night, what tonight gives for each (the dark
// time, the Moon, the comet's window and best time), the summary of a span for every comet of
// a file, and the grid of sky states and altitudes a season chart draws. Pure routines; the
// nights' samples are made once and shared by every comet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TONIGHT.h"

namespace tavrolin::sky {

// The samples of the night of a date (night_of_date, then night_samples): what every comet of
// that night reads.
//   date_jd  any UTC Julian date within the night's date
NightSamples season_night_samples(const Site &site, double date_jd, double sun_limit_deg,
                                  const TonightOptions &options,
                                  std::optional<double> epoch_jd = std::nullopt);

// One night of a comet's season: the night and its Moon, and the comet's night exactly as
// tonight_comet gives it for the same samples (the same row tonight lists).
struct SeasonNight {
    Night night;
    MoonNight moon;
    CometNight comet;
};
SeasonNight season_night(const ORBITELREC &el, const NightSamples &samples);

// A comet over a span of nights, as the all-comets season lists it.
//   desig, name       as in the element file
//   nights            the nights on which it is observable for at least the minimum window
//   first_date_jd, last_date_jd  0h UTC of the first and last such night's date
//   best_date_jd      the date of the night on which it is brightest among those
//   best              that night's row (tonight_comet's)
//   why               Listed when nights > 0; else the reason: NoDark when no night of the
//                     span has dark time, NoPosition when the elements give no position on
//                     any night with dark time, Fainter when on some night it was left out
//                     as fainter, else NotUp (never up long enough while dark)
struct SeasonSummary {
    std::string desig, name;
    int nights = 0;
    double first_date_jd = 0, last_date_jd = 0, best_date_jd = 0;
    Visibility best;
    LeftOutReason why = LeftOutReason::NotUp;
};

// The summary of one comet over the nights given.
//   nights           the samples of each night, in date order
//   min_window_days  the shortest up window that counts (30 minutes: 30.0 / 1440)
// Ties in magnitude go to the earlier night.
SeasonSummary season_summary(const ORBITELREC &el, const std::vector<NightSamples> &nights,
                             double min_window_days);

// Sorts summaries brightest first (best.mag), then by first night, then designation.
void sort_summaries(std::vector<SeasonSummary> *rows);

// The sky of a season, for its chart: one column a night, one cell every step from the
// night's local mean noon.
//   steps        cells of a column (the day divided evenly)
//   noon_jd      each night's window start (local mean noon, UTC Julian date)
//   sun_alt      the Sun's geometric altitude at each cell's middle, degrees
//   comet_alt    the comet's apparent altitude there (NaN where the elements give none)
//   comet_up     whether the comet counts as up there (min_alt and the horizon, as tonight)
//   moon_up      whether the Moon's upper limb is above the horizon there
//   mag          the comet's magnitude at each night's local mean midnight (NaN when none)
//   moon_illum   the Moon's illuminated fraction at each night's middle, 0 to 1
//   moon_waxing  whether the Moon waxes then
// Cells are stored night by night: cell (night i, step k) is index i * steps + k.
struct SeasonGrid {
    int steps = 0;
    std::vector<double> noon_jd;
    std::vector<float> sun_alt, comet_alt;
    std::vector<unsigned char> comet_up, moon_up;
    std::vector<double> mag, moon_illum;
    std::vector<unsigned char> moon_waxing;
};

// The grid of a comet's season.
//   el       the comet
//   nights   the samples of each night (their site, options and Moon are used)
//   steps    cells a night, 24 to 1440 (96: every 15 minutes)
SeasonGrid season_grid(const ORBITELREC &el, const std::vector<NightSamples> &nights, int steps);

}  // namespace tavrolin::sky
