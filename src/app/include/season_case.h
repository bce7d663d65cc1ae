// The season command's use case: one comet night by night over a span, or every comet of the
// element file summed up over it; the tables, and for one comet the chart of its season,
// written whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "element_source.h"
#include "season.h"
#include "season_grid.h"
#include "season_out.h"

namespace tavrolin::app {

// The formats of the season tables.
enum class SeasonFormat { text, csv, json, ecsv };

// What to compute.
//   desig          the comet (select_comet's rule); empty: every comet of the file
//   elements       the element file to read
//   site           the observing site
//   from_jd        any UTC Julian date in the first night's date
//   nights         the count of nights, 1 to 3660
//   sun_limit_deg  the twilight limit, -18 to 0 degrees
//   min_alt_deg    the altitude the comet must reach while dark
//   max_mag        every comet: the magnitude limit (as the table prints it); one comet: the
//                  limit when one_comet_limit is set (nights fainter are marked fainter and
//                  counted in a note), else none
//   min_window_days  every comet: the shortest up window that makes a night count
//   horizon        the horizon file; "" for none
//   tz             an IANA zone for local times ("" for the machine's); a zone that does not
//                  exist is a usage error
//   local          the text table in local time (the zone of tz, or the machine's)
//   format         the table's format
//   output         the table's target: "" or "-" standard output, else a path
//   svg            one comet: the season chart's target (a path; "" for none); a name ending in
//                  .png or .pdf gets a PNG or an A4 PDF of it (render.h), any other SVG
//   threads        worker threads (0: the machine's)
struct SeasonRequest {
    std::string desig;
    ElementRequest elements;
    sky::Site site;
    double from_jd = 0;
    int nights = 365;
    double sun_limit_deg = sky::kNauticalTwilight;
    double min_alt_deg = 10;
    double max_mag = 12;
    bool one_comet_limit = false;
    double min_window_days = 30.0 / 1440;
    std::string horizon;
    std::string tz;
    bool local = false;
    SeasonFormat format = SeasonFormat::text;
    std::string output;
    std::string svg;
    unsigned threads = 0;
    // observations      an ICQ file: every comet's summary gains the observed columns (the
    //                   last estimate before the span's end, its age at the best night, its
    //                   difference from the prediction, the flag); "" for none
    // fit_observations  comets with at least 10 estimates in the 120 days before the span's
    //                   first night take their magnitudes (and the limit) from a law fitted
    //                   to them
    std::string observations;
    bool fit_observations = false;
};

// How it went.
//   status  ok; usage (no such comet, an unknown zone, --svg without a comet, an output that
//           is an input); failure (a file could not be read or written, a record refused)
//   notes   lines for standard error, in order (the element file's notes, the elements' age,
//           for every comet the left-out line when the table is not text)
//   error   one line when status is not ok
struct SeasonOutcome {
    Status status = Status::ok;
    std::vector<std::string> notes;
    std::string error;
};

// The nights of a span, each with the samples every comet reads (computed on up to threads
// threads; the same for any count).
std::vector<sky::NightSamples> season_samples(const sky::Site &site, double from_jd, int nights,
                                              double sun_limit_deg,
                                              const sky::TonightOptions &options,
                                              std::optional<double> epoch_jd, unsigned threads);

// One comet's table over the nights (season_night for each).
out::SeasonTable season_table(const ORBITELREC &el, const std::vector<sky::NightSamples> &nights,
                              double sun_limit_deg);

// Every comet's summary over the nights, brightest first, the others counted by reason
// (computed on up to threads threads; the same for any count).
out::SeasonSummaryTable season_summary_table(const std::vector<ORBITELREC> &comets,
                                             const std::vector<sky::NightSamples> &nights,
                                             double sun_limit_deg, double min_window_days,
                                             unsigned threads);

// The chart's data from a comet's season grid (sky::season_grid) and its nights.
chart::SeasonGridData season_chart_data(const sky::SeasonGrid &grid,
                                        const std::vector<sky::NightSamples> &nights,
                                        const std::string &title, const std::string &subtitle);

// Reads, computes and writes (see SeasonRequest). Nothing is written unless it all is; the
// chart is written after the table.
SeasonOutcome run_season(const SeasonRequest &request);

}  // namespace tavrolin::app
