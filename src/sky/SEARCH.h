// Finding where a smooth function of time is positive: sampling, bisection of the sign
// changes, and a golden-section search of the highest and lowest points.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace tavrolin::sky {

// The longest stretch where a function is positive, and its extremes.
//   found           true when the function is positive somewhere (at a sample or at the
//                   refined highest point)
//   start, end      the longest positive stretch (the sampled span's ends when it reaches them)
//   max_value, max_at   the highest value and where (refined by golden section)
//   min_value, min_at   the lowest value and where (refined only when asked for)
struct Stretch {
    bool found = false;
    double start = 0, end = 0;
    double max_value = 0, max_at = 0;
    double min_value = 0, min_at = 0;
};

namespace detail {

// The extreme of f on [a, b] by golden section, to tol; sign +1 for the highest, -1 for the
// lowest. The ends are candidates too, so an extreme at an end of the span is found.
template <class F>
void golden(F &f, double a, double b, double tol, double sign, double *at, double *value) {
    const double g = 0.6180339887498949;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = sign * f(c), fd = sign * f(d);
    while (b - a > tol) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = sign * f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = sign * f(d);
        }
    }
    if (fc > fd) {
        *at = c;
        *value = sign * fc;
    } else {
        *at = d;
        *value = sign * fd;
    }
}

// The sign change of f between a (f(a) = fa) and b, to tol, by bisection.
template <class F>
double crossing(F &f, double a, double fa, double b, double tol) {
    while (b - a > tol) {
        const double m = 0.5 * (a + b);
        const double fm = f(m);
        if ((fm > 0) == (fa > 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

}  // namespace detail

// The stretch of f > 0 over sampled times.
//   f       a smooth function of time, called for refinement
//   t, v    increasing sample times (at least two) and f at them
//   tol     time tolerance of the crossings and of the extremes
//   refine_min  also search out the lowest point (for a span that may dip below zero between
//               samples that are all positive)
// Notes:
// 1. The highest point is refined around the best sample; if only it is positive, it makes a
//    stretch of its own, so a positive bump narrower than the sampling is still found.
// 2. Likewise, with refine_min, a dip below zero narrower than the sampling splits the span.
template <class F>
Stretch longest_stretch(F f, std::vector<double> t, std::vector<double> v, double tol,
                        bool refine_min = false) {
    Stretch s;
    const std::size_t n = t.size();
    std::size_t kmax = 0, kmin = 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (v[k] > v[kmax]) kmax = k;
        if (v[k] < v[kmin]) kmin = k;
    }
    auto refine = [&](std::size_t k, double sign, double *at, double *value) {
        const double a = t[k == 0 ? 0 : k - 1], b = t[k + 1 < n ? k + 1 : n - 1];
        detail::golden(f, a, b, tol, sign, at, value);
        if (sign * *value < sign * v[k]) {
            *at = t[k];
            *value = v[k];
        }
    };
    refine(kmax, +1, &s.max_at, &s.max_value);
    s.min_at = t[kmin];
    s.min_value = v[kmin];
    if (refine_min) refine(kmin, -1, &s.min_at, &s.min_value);
    // Put the refined extremes among the samples, so a narrow bump or dip shows in the signs.
    auto insert = [&](double at, double value) {
        std::size_t k = 0;
        while (k < t.size() && t[k] < at) ++k;
        if (k < t.size() && t[k] == at) return;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(k), at);
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(k), value);
    };
    insert(s.max_at, s.max_value);
    if (refine_min) insert(s.min_at, s.min_value);
    if (!(s.max_value > 0)) return s;
    s.found = true;
    double best = -1;
    double start = 0;
    bool in = false;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const bool pos = v[k] > 0;
        if (pos && !in) {
            start = k == 0 ? t[0] : detail::crossing(f, t[k - 1], v[k - 1], t[k], tol);
            in = true;
        }
        const bool last = k + 1 == t.size();
        if (in && (last || !(v[k + 1] > 0))) {
            const double end = last ? t[k] : detail::crossing(f, t[k], v[k], t[k + 1], tol);
            if (end - start > best) {
                best = end - start;
                s.start = start;
                s.end = end;
            }
            in = false;
        }
    }
    return s;
}

// The same over n + 1 evenly spaced samples from a to b.
template <class F>
Stretch longest_stretch(F f, double a, double b, int n, double tol, bool refine_min = true) {
    std::vector<double> t(static_cast<std::size_t>(n) + 1), v(t.size());
    for (std::size_t k = 0; k < t.size(); ++k) {
        t[k] = k + 1 == t.size() ? b : a + (b - a) * static_cast<double>(k) / n;
        v[k] = f(t[k]);
    }
    return longest_stretch(f, std::move(t), std::move(v), tol, refine_min);
}

}  // namespace tavrolin::sky
