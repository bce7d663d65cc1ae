// tavrolin fit: the magnitude law of one comet fitted to the observers' estimates of an ICQ
// file, with its report, a light curve and the element file with the fitted H and n.
#pragma once

#include <string>
#include <vector>

#include "element_source.h"

namespace tavrolin::app {

enum class FitFormat { text, csv, json };

// What to fit.
//   desig         the comet, a designation or a name of the element file
//   observations  the ICQ file
//   elements      the element file as the user named it (searched for as every command does)
//   methods       the method letters of column 27 taken (default the visual total magnitudes)
//   since_jd, until_jd  UTC Julian dates, both included; 0 for none
//   split         fit before and after the perihelion separately
//   fix_n, n      hold the slope at n and fit H alone
//   light_curve   an SVG file to write the light curve to ("" none)
//   output        -o: the element file to write with this comet's H and n replaced ("" none)
//   format        of the report on standard output
//   now_jd        today, for the light curve's mark (UTC Julian date)
struct FitRequest {
    std::string desig, observations, elements = "COMET.DAT";
    std::string methods = "SBMIE";
    double since_jd = 0, until_jd = 0;
    bool split = false;
    bool fix_n = false;
    double n = 4;
    std::string light_curve, output;
    FitFormat format = FitFormat::text;
    double now_jd = 0;
};

// What the fit gave.
//   status    ok; failure when a file could not be read or written, the fit was refused (too
//             few estimates, too narrow a range of r), or lines of the observations were
//             skipped; usage when the command line cannot be carried out (the comet is not in
//             the element file, -o and --light-curve name an input or each other)
//   notes     lines for standard error before the report (without line end)
//   report    the report for standard output ("" when nothing was fitted)
//   closing   lines for standard error after the report (the count of skipped lines, the
//             refusal), without line end
//   h, n      the fit of all estimates (or of the last side fitted with split), when made
struct FitResult {
    Status status = Status::ok;
    std::vector<std::string> notes;
    std::string report;
    std::vector<std::string> closing;
};

// Runs the fit; writes the light curve and the element file through the output sink.
FitResult run_fit(const FitRequest &request);

}  // namespace tavrolin::app
