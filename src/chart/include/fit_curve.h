// The light curve of a magnitude fit: the observed estimates against date, the fitted law's
// curve and the element file's, the perihelion and today marked. Pure: values in, SVG out.
#pragma once

#include <string>
#include <vector>

namespace tavrolin {

// One group of estimates drawn with one symbol and colour (a method, or an observer).
//   label  the legend's word, e.g. "S" or "XXX01"
//   jd     the estimates' UTC Julian dates; mag their magnitudes (same length)
struct FitCurveGroup {
    std::string label;
    std::vector<double> jd, mag;
};

// A predicted curve sampled in time (jd increasing; a NaN magnitude breaks the line).
struct FitCurveLine {
    std::string label;
    std::vector<double> jd, mag;
};

// What the picture shows.
//   title         the heading, e.g. "2P Encke: H = 11.23 ± 0.08, n = 5.41 ± 0.12 (42 estimates)"
//   groups        the estimates, at most 8 groups (more are drawn in the last group's style)
//   fitted, file  the fitted curve and the element file's (either may be empty); with --split
//                 fitted_after holds the curve after the perihelion
//   perihelion_jd, today_jd   marked with vertical lines when within the dates (0: none)
//   from_jd, to_jd  the time axis
struct FitCurve {
    std::string title;
    std::vector<FitCurveGroup> groups;
    FitCurveLine fitted, fitted_after, file;
    double perihelion_jd = 0, today_jd = 0;
    double from_jd = 0, to_jd = 0;
};

// The SVG document (800 x 460 units): magnitude down the left axis with bright up, the date
// along the bottom with month labels (years on long spans), a legend. Every number with two
// decimals, so the same input gives the same bytes.
std::string draw_fit_curve(const FitCurve &c);

}  // namespace tavrolin
