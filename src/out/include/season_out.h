// The writers of the season tables: one comet night by night, and every comet of a file over
// a span. Text for people (UTF-8), CSV and JSON for scripts. They only read the tables.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "season.h"
#include "observed_out.h"
#include "tzif.h"

namespace tavrolin::out {

// One comet's season, night by night.
//   site, options   as the nights were computed
//   sun_limit_deg   the twilight limit
//   nights          one per night, in date order
//   zone            the zone of local times (empty: the machine's); used when local is asked
struct SeasonTable {
    sky::Site site;
    sky::TonightOptions options;
    double sun_limit_deg = sky::kNauticalTwilight;
    std::string desig, name;
    std::vector<sky::SeasonNight> nights;
    io::TimeZone zone;
};

// The CSV columns of a comet's season, in order, and the keys of each JSON object.
constexpr std::size_t kSeasonColumnCount = 18;
extern const char *const kSeasonColumns[kSeasonColumnCount];

// The text table: a heading (comet, site, span, twilight and up limits), one line a night
// (its date; the dark time; its moonless part; the comet's window, hours up and hours up with
// the Moon down; best time, altitude, azimuth, magnitude, elongation; the Moon's fraction,
// altitude and separation then), "-" in the cells of a night on which the comet is not up
// with the reason in the last column. Times to the minute, UTC or (local) in the zone with
// its offset; hours with one decimal; angles in whole degrees.
void write_season_text(std::ostream &os, const SeasonTable &table, bool local);

// One header line of kSeasonColumns and one line a night: times ISO 8601 UTC to the minute,
// hours with two decimals, angles and magnitudes with one (azimuth 0.0 to 359.9), the Moon's
// fraction with two; empty fields where a value does not exist (no dark time, no moonless
// part, the comet not up); "note" empty for a listed night, else not_up, fainter, no_dark or
// no_position.
void write_season_csv(std::ostream &os, const SeasonTable &table);

// A JSON array of objects with the keys of kSeasonColumns in that order, numbers rounded as in
// the CSV, times as strings, a missing value null.
void write_season_json(std::ostream &os, const SeasonTable &table);

// The same as ECSV 1.0 (ecsv_header: each column's datatype and unit; the comet, the site,
// the span and the twilight limit in meta), then write_season_csv's lines. An empty cell is a
// missing value to astropy.
void write_season_ecsv(std::ostream &os, const SeasonTable &table);

// Every comet over a span.
//   rows      the comets observable on at least one night, brightest first
//   left_out  the others, counted by reason (SeasonSummary::why)
//   first_date_jd, nights  the span: 0h UTC of the first night's date and the count of nights
struct SeasonSummaryTable {
    sky::Site site;
    sky::TonightOptions options;
    double sun_limit_deg = sky::kNauticalTwilight;
    double first_date_jd = 0;
    int nights = 0;
    double min_window_days = 30.0 / 1440;
    std::vector<sky::SeasonSummary> rows;
    sky::LeftOut left_out;
    io::TimeZone zone;
};

// The CSV columns of the summary, in order, and the keys of each JSON object.
constexpr std::size_t kSeasonSummaryColumnCount = 10;
extern const char *const kSeasonSummaryColumns[kSeasonSummaryColumnCount];

// The summary as text: a heading, one line a comet (designation and name, first and last
// night, the count of nights, the best night, its magnitude, best time and altitude), then a
// blank line and the left-out line.
// With observed (season --observations): the observed columns of observed_out.h after the
// table's own (text: Obs, Obs d, O-P, '*' after a fitted magnitude, flags under the table).
void write_season_summary_text(std::ostream &os, const SeasonSummaryTable &table, bool local,
                               const ObservedByComet *observed = nullptr);
void write_season_summary_csv(std::ostream &os, const SeasonSummaryTable &table,
                              const ObservedByComet *observed = nullptr);
void write_season_summary_json(std::ostream &os, const SeasonSummaryTable &table,
                               const ObservedByComet *observed = nullptr);
void write_season_summary_ecsv(std::ostream &os, const SeasonSummaryTable &table);

// "Left out: 940 comets: 925 fainter than magnitude 12.0, 15 not 10° up for 30 minutes while
// dark on any night." (only the reasons that apply; "Left out: none."). No line end.
std::string season_left_out_line(const SeasonSummaryTable &table);

}  // namespace tavrolin::out
