// The chart command's use case: one comet's finder chart (and its light curve) from an element
// file, laid out, drawn and written whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FINDERCHART.h"
#include "NIGHTPAGE.h"
#include "TONIGHT.h"
#include "element_source.h"

namespace tavrolin::app {

// What to draw.
//   desig        designation or name of the comet (select_comet's rule)
//   elements     the element file to read
//   from_jd, to_jd  the first and last marks' dates, UTC Julian dates, to_jd >= from_jd
//   step_minutes the time between the marks, minutes, above 0
//   star_limit   faintest star drawn, magnitude; 0: by the field (default_star_limit)
//   field_deg    width of each page's field, degrees; 0: fitted to the track
//   pages        the track split into this many consecutive pages (1 or more), each with the
//                dates of its part; with field_deg 0 each page is fitted to its part
//   dark         red on black
//   output       the chart's target: "" or "-" standard output, else a path
//   light_curve  the light curve's target; "" none
//   today_jd     the date the light curve marks as today, UTC Julian date (0: none)
//   paper        the page of a PDF: "a4" or "letter"
// Each target's format follows its extension (render.h): .png and .pdf are drawn in the
// program, anything else is SVG; with several pages a PDF has one page each, an SVG or PNG
// holds them one under the other.
// The stretches of the track within 15 degrees of the Sun are drawn apart (dashed, grey) and
// named in the caption; the light curve shades the same dates.
struct ChartRequest {
    std::string desig;
    ElementRequest elements;
    double from_jd = 0, to_jd = 0;
    long step_minutes = 1440;
    double star_limit = 0;
    double field_deg = 0;
    int pages = 1;
    bool dark = false;
    std::string output;
    std::string light_curve;
    double today_jd = 0;
    std::string paper = "a4";
    // The observer, when given: the track is drawn apart where the comet is not min_alt_deg
    // up in the dark time of its night (twilight_deg the Sun's limit) rather than where it is
    // within 15 degrees of the Sun.
    bool has_site = false;
    double lat_deg = 0, lon_deg = 0, height_m = 0;
    double min_alt_deg = 10, twilight_deg = -12;
    // A night chart (needs the site): the night of this date (UTC Julian date, 0: none) with a
    // mark every whole hour of its dark time, the best time marked, the field 5 degrees unless
    // field_deg says otherwise; from_jd, to_jd and step_minutes are then not used.
    double night_jd = 0;
};

// How it went.
//   status  ok; usage when the request cannot be carried out as written (a target that is an
//           input, two outputs naming one file, too many marks, no such comet); failure when a
//           file could not be read or written or the elements give no position
//   notes   lines for standard error, in order (the element file's notes, the elements' age)
//   error   one line when status is not ok
struct ChartOutcome {
    Status status = Status::ok;
    std::vector<std::string> notes;
    std::string error;
};

// The most marks one chart takes; beyond it the ticks could not be told apart anyway.
constexpr double kMaxChartMarks = 5000;

// Reads the elements and the chart data (through find_sky_files), draws and writes. Nothing
// is written unless everything is; the light curve, when asked, is written after the chart.
ChartOutcome make_chart(const ChartRequest &request);

// The observer of a night page or plan.
//   lat_deg, lon_deg, height_m  the site
//   min_alt_deg   the altitude the comet must reach
//   twilight_deg  the Sun's altitude that ends twilight
struct NightWatch {
    double lat_deg = 0, lon_deg = 0, height_m = 0;
    double min_alt_deg = 10, twilight_deg = -12;
};

// One comet's pictures for the night of night_jd (any UTC instant of its date) as inline SVG
// (ids made unique by index): the night chart (hourly marks over the dark time, the best time
// ringed, 5 degrees), the 30-day chart from the night's date with a mark a day (the nights the
// comet is not up in a dark sky drawn apart), and the light curve over those 30 days with the
// night marked. A comet whose elements give no position on some day gets no 30-day chart or
// light curve (night_note says so when the night chart is missing too).
//   for_print  the charts without their captions, whose lines go to night_caption and
//              chart_caption (the plan sets them in a face of its own)
PageComet night_page_pictures(const ORBITELREC &el, std::optional<double> epoch_jd,
                              const NightWatch &watch, double night_jd, const ChartSky &sky,
                              bool dark, size_t index, bool for_print = false);
// The same for a night and the comet's row of tonight's table (one computation: the table's
// dark time and best time are the pictures').
PageComet night_page_pictures(const ORBITELREC &el, std::optional<double> epoch_jd,
                              const NightWatch &watch, const sky::Night &night,
                              const sky::Visibility &row, const ChartSky &sky, bool dark,
                              size_t index, bool for_print = false);

}  // namespace tavrolin::app
