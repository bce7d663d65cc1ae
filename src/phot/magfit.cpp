// The robust fit of the comet magnitude law.
#include "magfit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavrolin::phot {

// Fits H and n of the law m = H + 5 log delta + 2.5 n log r to magnitude estimates, damping
// outliers with Huber weights. The delta term is taken out first, which leaves a straight line in
// log r, solved by repeated weighted least squares from a median start. The final residuals then
// give the median deviation and the standard errors. Too few points or too narrow a range of r
// ends the fit early, with the cause in why and ok not set.
double huber_loss(double x, double c) {
    const double a = std::fabs(x);
    // The branches meet at a = c, where both give 0.5 c^2 with slope c, so a large residual counts
    // linearly and without a jump.
    return a <= c ? 0.5 * x * x : c * a - 0.5 * c * c;
}

// With r = 2, delta = 1 and n = 4 the result is h + 10 log 2, about h + 3.01. Both distances must
// be positive for the logarithms.
double predicted_mag(double h, double n, double r_au, double delta_au) {
    return h + 5 * std::log10(delta_au) + 2.5 * n * std::log10(r_au);
}

namespace {

std::string fmt(const char *format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

MagFit fit_magnitudes(const std::vector<MagPoint> &points, const FitOptions &options) {
    MagFit fit;
    fit.n_fixed = options.fix_n;
    fit.used = points.size();
    const size_t need = options.fix_n ? kMinEstimatesFixed : kMinEstimatesFree;
    if (points.size() < need) {
        fit.why = "only " + std::to_string(points.size()) + " usable estimate" +
                  (points.size() == 1 ? "" : "s") + "; a fit of " +
                  (options.fix_n ? "H alone" : "H and n") + " needs at least " +
                  std::to_string(need);
        return fit;
    }
    // y = m - 5 log delta = H + b x, x = log r, b = 2.5 n.
    const size_t count = points.size();
    std::vector<double> x(count), y(count);
    fit.first_jd = fit.last_jd = points[0].jd_utc;
    fit.min_r = fit.max_r = points[0].r_au;
    for (size_t i = 0; i < count; ++i) {
        const MagPoint &p = points[i];
        x[i] = std::log10(p.r_au);
        y[i] = p.mag - 5 * std::log10(p.delta_au);
        fit.first_jd = std::min(fit.first_jd, p.jd_utc);
        fit.last_jd = std::max(fit.last_jd, p.jd_utc);
        fit.min_r = std::min(fit.min_r, p.r_au);
        fit.max_r = std::max(fit.max_r, p.r_au);
    }
    const double span = std::log10(fit.max_r) - std::log10(fit.min_r);
    // With all x nearly equal, sxx below comes close to zero and the slope is undetermined. For r
    // from 1 to 2 AU the span is 0.301. A fixed n needs no such spread.
    if (!options.fix_n && span < kMinLogRSpan) {
        fit.why = "the estimates' r runs from " + fmt("%.3f", fit.min_r) + " to " +
                  fmt("%.3f", fit.max_r) + " AU, a range of log r of " + fmt("%.3f", span) +
                  ", less than the " + fmt("%.2f", kMinLogRSpan) +
                  " that n needs; give the slope with --fix-n";
        return fit;
    }
    const double c = kHuberThreshold;
    double b = options.fix_n ? 2.5 * options.n : 0;
    // Start from the median of y - b x for H (least squares would start far off with outliers).
    std::vector<double> t(count);
    for (size_t i = 0; i < count; ++i) t[i] = y[i] - b * x[i];
    std::nth_element(t.begin(), t.begin() + static_cast<long>(count / 2), t.end());
    double h = t[count / 2];
    std::vector<double> w(count, 1.0);
    for (int it = 1; it <= 500; ++it) {
        fit.iterations = it;
        for (size_t i = 0; i < count; ++i) {
            const double res = std::fabs(y[i] - h - b * x[i]);
            // A residual of 2c gets weight 0.5, so the pull of a point on the line stays at c
            // however far out it lies.
            w[i] = res <= c ? 1.0 : c / res;
        }
        double sw = 0, sx = 0, sy = 0;
        for (size_t i = 0; i < count; ++i) sw += w[i], sx += w[i] * x[i], sy += w[i] * y[i];
        const double mx = sx / sw, my = sy / sw;
        double nh = 0, nb = b;
        if (options.fix_n) {
            nh = my - b * mx;
        } else {
            double sxx = 0, sxy = 0;
            for (size_t i = 0; i < count; ++i) {
                sxx += w[i] * (x[i] - mx) * (x[i] - mx);
                sxy += w[i] * (x[i] - mx) * (y[i] - my);
            }
            nb = sxy / sxx;
            nh = my - nb * mx;
        }
        // The slope change is halved, which is its effect in magnitudes at x = 0.5, or r of about
        // 3.2 AU.
        const double change = std::max(std::fabs(nh - h), std::fabs(nb - b) * 0.5);
        h = nh;
        b = nb;
        if (change < 1e-10) break;
    }
    fit.h = h;
    fit.n = b / 2.5;
    fit.residuals.resize(count);
    std::vector<double> abs_res(count);
    double psi2 = 0, inside = 0;
    for (size_t i = 0; i < count; ++i) {
        const double res = y[i] - h - b * x[i];
        fit.residuals[i] = res;
        abs_res[i] = std::fabs(res);
        const double psi = std::clamp(res, -c, c);
        psi2 += psi * psi;
        if (std::fabs(res) <= c) inside += 1;
    }
    std::sort(abs_res.begin(), abs_res.end());
    fit.median_abs_residual =
        count % 2 == 1 ? abs_res[count / 2] : 0.5 * (abs_res[count / 2 - 1] + abs_res[count / 2]);
    // Huber's covariance (Huber 1981, sec. 7.6, his first form).
    const double p = options.fix_n ? 1 : 2;
    const double nn = static_cast<double>(count);
    const double m = inside / nn;  // mean of psi' (0 or 1 per point)
    // The division by m needs at least one residual within c, and nn - p needs more points than
    // parameters; otherwise the standard errors keep their initial values.
    if (m > 0 && nn > p) {
        const double var = m * (1 - m);
        // For ten points, eight of them inside, and two parameters: m = 0.8, var = 0.16 and k = 1
        // + 0.2 * 0.16 / 0.64 = 1.05.
        const double k = 1 + p / nn * var / (m * m);
        const double scale = k * k * (psi2 / (nn - p)) / (m * m);
        double sxx = 0, sx = 0;
        for (size_t i = 0; i < count; ++i) sx += x[i];
        const double mx = sx / nn;
        for (size_t i = 0; i < count; ++i) sxx += (x[i] - mx) * (x[i] - mx);
        if (options.fix_n) {
            fit.h_se = std::sqrt(scale / nn);
        } else {
            // (X'X)^-1 of the columns (1, x): var(H) = 1/N + mx^2 / Sxx, var(b) = 1 / Sxx.
            fit.h_se = std::sqrt(scale * (1 / nn + mx * mx / sxx));
            fit.n_se = std::sqrt(scale / sxx) / 2.5;
        }
    }
    fit.ok = true;
    return fit;
}

}  // namespace tavrolin::phot
