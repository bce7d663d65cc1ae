// The predicted light curve of a comet: magnitude against date, with the distances from the
// Sun and the Earth on a second axis and the perihelion marked.
#pragma once

#include <string>
#include <vector>

#include "FINDERCHART.h"
#include "TRACK.h"

namespace tavrolin {

// An SVG of the points' magnitudes (bright up, left axis) and r and delta (AU, right axis)
// against their dates, for the comet of the caption. The perihelion is marked when
// comet.peri_jd falls within the dates, else named in the title. At least two points.
//   today_jd  a date to mark, UTC Julian date; 0 or outside the dates: none
//   today_text  its label
// The dates of points flagged hidden are shaded (class hidden-dates). A title too long for
// the page is set smaller, down to 10 units, then on two lines.
std::string draw_light_curve(const ChartComet &comet, const std::vector<TrackPoint> &pts, bool dark,
                             bool inline_svg = false, double today_jd = 0,
                             const std::string &today_text = "today");

}  // namespace tavrolin
