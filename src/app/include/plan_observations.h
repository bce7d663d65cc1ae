// The observations in a plan (tonight, ephem): what an ICQ file says of each comet at the
// plan's moment, the fitted laws put in place of the element file's H and n, and the cells
// of the observed columns.
#pragma once

#include <string>
#include <vector>

#include "RECORDS.h"
#include "icq.h"
#include "observed.h"
#include "observed_out.h"

namespace tavrolin::app {

// What the observations say of each comet at a moment.
//   comets  the element records (their designations are matched to IcqRecord::comet)
//   file    the observations, read with the element file's designations
//   at_jd   the moment, UTC Julian date: later estimates are not used
//   fit     fit the law of each comet with enough recent estimates (phot::observed_at)
// Returns one entry per comet, in order. The estimates are the visual total magnitudes
// (methods S, B, M, I, E), not limits.
std::vector<phot::Observed> observe_comets(const std::vector<ORBITELREC> &comets,
                                           const io::IcqFile &file, double at_jd, bool fit);

// The comets with each fitted law (H, n) in place of the element file's, so that every
// magnitude the plan computes, and its magnitude limit, are the fitted ones.
std::vector<ORBITELREC> with_fitted_laws(std::vector<ORBITELREC> comets,
                                         const std::vector<phot::Observed> &observed);

// The observed cells of a row at row_jd with the comet at r_au, delta_au.
//   file_el  the comet with the element file's H and n
// The flag compares the row's fitted magnitude with the file's prediction there when the law
// was fitted, else the last estimate with the prediction at its time.
out::ObservedCells observed_cells(const phot::Observed &o, const ORBITELREC &file_el, double row_jd,
                                  double r_au, double delta_au);

// The observed cells of the rows of one comet's table (ephem): at each row the last estimate
// at or before it; the fit (from observe_comets at the table's start) for every row.
//   file_el   the comet with the element file's H and n
//   file      the observations (IcqRecord::comet matched)
//   at_start  the comet's Observed at the table's first instant (with its fit, if any)
//   jd, r_au, delta_au  the rows' instants and distances
std::vector<out::ObservedCells> observed_rows(const ORBITELREC &file_el, const io::IcqFile &file,
                                              const phot::Observed &at_start,
                                              const std::vector<double> &jd,
                                              const std::vector<double> &r_au,
                                              const std::vector<double> &delta_au);

}  // namespace tavrolin::app
