// One self-contained HTML5 page for a night: a sortable table and, for each listed comet, its
// finder chart and light curve as inline SVG. No script or style is fetched from elsewhere.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "FINDERCHART.h"
#include "RECORDS.h"

namespace tavrolin {

// A table as text cells: the writer knows nothing of what the columns mean.
struct PageTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;  // each as long as headers
    std::vector<bool> left;  // the columns aligned left (the others right); may be empty
    // Sort keys, numbers as text, where a cell's text does not sort as it should (times of a
    // night that runs past midnight); shaped as rows, an empty key or a missing row: the text.
    std::vector<std::vector<std::string>> keys;
};

// One comet's pictures, SVG documents (an XML declaration, if any, is dropped).
struct PageComet {
    std::string heading;  // e.g. "24P (Schaumasse)"
    std::string chart_svg, light_curve_svg;
    std::string night_svg;   // the chart of the night itself ("" none)
    std::string night_note;  // why there is no night chart, when there is none
    // For print: the charts drawn without their captions, whose lines are here instead.
    std::vector<std::string> night_caption, chart_caption;
};

// The pictures of one comet for the page, as inline SVG: its finder chart with a mark a day at
// 0h UT from the day of jd0 to jd1, and its light curve over the same days.
//   el, epoch_jd  the elements and their epoch (Julian date, 0 unknown)
//   sky           the chart's stars, figures and objects
//   index         the comet's place on the page, which keeps the charts' ids apart
// A comet whose elements give no position on some of the days gets no chart (empty texts).
PageComet night_pictures(const ORBITELREC &el, double epoch_jd, double jd0, double jd1,
                         const ChartSky &sky, bool dark, size_t index);

// Writes the page: the title, the subtitle's lines under it (one paragraph each), the table (a
// click on a column heading sorts by it, numbers as numbers; the script is inline and the page
// works without it), then the comets in order. dark: red on black.
void write_night_page(std::ostream &out, const std::string &title, const std::string &subtitle,
                      const PageTable &table, const std::vector<PageComet> &comets, bool dark);

}  // namespace tavrolin
