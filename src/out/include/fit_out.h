// The writers of a magnitude fit's report: text for people, CSV and JSON for scripts. Pure
// but for the stream written to.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tavrolin::out {

// One fit (all estimates, or one side of the perihelion).
//   part          "all", "before perihelion" or "after perihelion"
//   ok            false: refused, why says so (no line end); the numbers are then unset
//   used          estimates in the fit
//   first_jd, last_jd  their span, UTC Julian dates
//   min_r, max_r  the range of r, AU
//   h, h_se, n, n_se  the fitted law and standard errors; n_fixed: n was held (n_se 0)
//   median_abs_residual  magnitudes
struct FitRow {
    std::string part = "all";
    bool ok = false;
    std::string why;
    size_t used = 0;
    double first_jd = 0, last_jd = 0, min_r = 0, max_r = 0;
    double h = 0, h_se = 0, n = 0, n_se = 0;
    bool n_fixed = false;
    double median_abs_residual = 0;
};

// The report of one comet's fit.
//   desig, name        the comet
//   observations, elements  the files, as named in the heading
//   methods            the method letters taken
//   file_h, file_n     the element file's H and n
//   perihelion_jd      the perihelion the split uses (UTC Julian date, as the file gives it)
struct FitReport {
    std::string desig, name, observations, elements, methods;
    double file_h = 0, file_n = 0;
    double perihelion_jd = 0;
    std::vector<FitRow> rows;
};

// Text: a heading, one block per fit.
void write_fit_text(std::ostream &os, const FitReport &r);
// CSV: the header line
// desig,part,used,first_utc,last_utc,min_r_au,max_r_au,h,h_se,n,n_se,n_fixed,median_abs_residual,file_h,file_n,refused
// and one line per fit (numbers empty and refused the reason when refused).
void write_fit_csv(std::ostream &os, const FitReport &r);
// JSON: an array of objects with the CSV's keys (null for unset numbers, refused null when
// the fit was made).
void write_fit_json(std::ostream &os, const FitReport &r);

}  // namespace tavrolin::out
