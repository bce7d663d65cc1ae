// The comet magnitude law m = H + 5 log10 delta + 2.5 n log10 r and its robust fit to
// observed total magnitudes. Pure: values in, records out; nothing here prints.
//
// The library tavrolin_phot (src/phot) holds the photometry of the observer's layer: this fit
// and the distances it needs at each estimate's time (magpoints.h). It uses sky (the classic
// chain, TT from UTC) and what sky uses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrolin::phot {

// The Huber loss's threshold, magnitudes: residuals within it count as squares, beyond it
// linearly (visual estimates scatter by 0.3-0.5 mag between observers).
constexpr double kHuberThreshold = 0.5;
// The narrowest range of log10 r over which n is fitted: 0.1, i.e. the largest r at least
// 1.26 times the smallest. Over less, a scatter of 0.4 mag leaves n uncertain by more than
// about 1 with 20 estimates; the fit is refused and --fix-n suggested.
constexpr double kMinLogRSpan = 0.1;
// The fewest estimates for a fit of H and n, and of H alone.
constexpr size_t kMinEstimatesFree = 5;
constexpr size_t kMinEstimatesFixed = 3;

// One estimate with the comet's distances at its time.
//   jd_utc    the estimate's instant, UTC Julian date
//   mag       the observed total magnitude
//   r_au      distance from the Sun, AU, above 0
//   delta_au  distance from the Earth, AU, above 0
struct MagPoint {
    double jd_utc = 0;
    double mag = 0;
    double r_au = 1;
    double delta_au = 1;
};

// The Huber loss of one residual x (magnitudes): x^2 / 2 for |x| <= c, c |x| - c^2 / 2 beyond.
double huber_loss(double x, double c = kHuberThreshold);

// The predicted total magnitude, H + 5 log10 delta + 2.5 n log10 r.
double predicted_mag(double h, double n, double r_au, double delta_au);

// What to fit.
//   fix_n  fit H alone, with the slope n held at n
struct FitOptions {
    bool fix_n = false;
    double n = 4;
};

// The fit.
//   ok                 false: refused, and why says so in one sentence (no line end)
//   h, n               the absolute magnitude and the slope minimising the sum of the Huber
//                      losses of the residuals m - predicted_mag
//   h_se, n_se         their standard errors (n_se 0 when n was fixed), from Huber's
//                      asymptotic covariance: K^2 [sum psi^2 / (N - p)] / (mean psi')^2 (X'X)^-1,
//                      K = 1 + p var(psi') / (N mean(psi')^2), psi the loss's derivative
//   used               the number of estimates in the fit
//   median_abs_residual  the median of |residual|, magnitudes
//   first_jd, last_jd  the span of the estimates' times
//   min_r, max_r       the range of r
//   residuals          m - predicted_mag per point, in the order given
//   iterations         the reweighting steps taken
struct MagFit {
    bool ok = false;
    std::string why;
    bool n_fixed = false;
    double h = 0, n = 0, h_se = 0, n_se = 0;
    size_t used = 0;
    double median_abs_residual = 0;
    double first_jd = 0, last_jd = 0;
    double min_r = 0, max_r = 0;
    std::vector<double> residuals;
    int iterations = 0;
};

// Fits H and n (or H alone) to the points.
//   points  the estimates; none may have a non-finite value or r, delta not above 0
// Refused (ok false): fewer than kMinEstimatesFree points for a free n (kMinEstimatesFixed
// with fix_n); for a free n, log10 r covering less than kMinLogRSpan.
// Notes:
// 1. The loss is convex in (H, n): the heliocentric magnitude m - 5 log delta is a line in
//    log r. The minimum is found by iteratively reweighted least squares (weight 1 within the
//    threshold, c / |x| beyond), each step a weighted line fit, which does not increase the
//    loss; it stops when H and n change by less than 1e-10 mag (at most 500 steps).
// 2. Where the minimum is not unique (every residual beyond the threshold, a flat bottom),
//    the point reached is one of the minima.
MagFit fit_magnitudes(const std::vector<MagPoint> &points, const FitOptions &options);

}  // namespace tavrolin::phot
