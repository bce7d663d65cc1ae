// The printable night plan: pages as SVG documents for the PDF writer (render.h). The first
// page is the night's table; then a page a comet with its night chart, its 30-day chart and
// its light curve. Every page is PLAN_WIDTH x PLAN_HEIGHT units, A4's printable area in
// points, so that it prints at one point a unit.
#pragma once

#include <string>
#include <vector>

#include "NIGHTPAGE.h"

namespace tavrolin {

constexpr double PLAN_WIDTH = 523, PLAN_HEIGHT = 770;

// The table page: the title, the subtitle's lines (one a paragraph, long ones wrapped), the
// table's rows in a face small enough for the widest row to fit (7 units at most, 4.5 at
// least; wider rows are cut with "…"), and "No comet in the table." when it has no row.
std::string plan_table_page(const std::string &title, const std::string &subtitle,
                            const PageTable &table, bool dark);

// One comet's page: its heading, then the night chart (left, large) and the 30-day chart
// (right), then the light curve across the page; an empty picture leaves its place with a
// line that says why ("No chart: ...").
std::string plan_comet_page(const PageComet &comet, bool dark);

}  // namespace tavrolin
