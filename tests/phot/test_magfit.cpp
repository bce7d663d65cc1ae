// The robust magnitude fit against a brute-force minimiser of the same loss, on synthetic
// estimates with known H and n, noise and outliers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <algorithm>
#include <vector>

#include "magfit.h"

using tavrolin::phot::FitOptions;
using tavrolin::phot::huber_loss;
using tavrolin::phot::MagFit;
using tavrolin::phot::MagPoint;

namespace {

// A small deterministic generator (xorshift64*) and normal deviates by Box-Muller, so the
// synthetic sets are the same on every library.
struct Rng {
    uint64_t s;
    double uniform() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return static_cast<double>((s * 2685821657736338717ULL) >> 11) * 0x1.0p-53;
    }
    double normal() {
        const double u = uniform() + 1e-300, v = uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
    }
};

// count estimates of a comet with magnitude law (h, n) along an orbit from r = 2.6 AU in
// to 0.8 and out again, delta between 0.4 and 2.2 AU, scatter sigma, and a share of outliers
// 1 to 3 mag off either way (a wrong comparison star, the wrong object).
std::vector<MagPoint> synthetic(Rng *g, size_t count, double h, double n, double sigma,
                                double outliers) {
    std::vector<MagPoint> pts(count);
    for (size_t i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(count - 1);
        MagPoint &p = pts[i];
        p.jd_utc = 2461000.5 + 200 * u;
        p.r_au = 0.8 + 1.8 * std::fabs(2 * u - 1);
        p.delta_au = 0.4 + 1.8 * g->uniform();
        p.mag = h + 5 * std::log10(p.delta_au) + 2.5 * n * std::log10(p.r_au) + sigma * g->normal();
        if (g->uniform() < outliers) {
            const double off = 1 + 2 * g->uniform();
            p.mag += g->uniform() < 0.5 ? off : -off;
        }
    }
    return pts;
}

double total_loss(const std::vector<MagPoint> &pts, double h, double n) {
    double sum = 0;
    for (const MagPoint &p : pts)
        sum += huber_loss(p.mag - h - 5 * std::log10(p.delta_au) - 2.5 * n * std::log10(p.r_au));
    return sum;
}

// The reference: the loss evaluated on a grid, the grid narrowed around its best node ten
// times over, down to steps of 1e-6 (the loss is convex, so the minimum stays in the window).
void grid_minimum(const std::vector<MagPoint> &pts, bool fix_n, double n_fixed, double *h,
                  double *n) {
    double h0 = 10, n0 = fix_n ? n_fixed : 5, step = 0.25;
    int half = 80;
    while (step > 1e-6) {
        double best = INFINITY, bh = h0, bn = n0;
        for (int i = -half; i <= half; ++i) {
            for (int j = fix_n ? 0 : -half; j <= (fix_n ? 0 : half); ++j) {
                const double hh = h0 + i * step, nn = n0 + j * step;
                const double l = total_loss(pts, hh, nn);
                if (l < best) best = l, bh = hh, bn = nn;
            }
        }
        h0 = bh;
        n0 = bn;
        step /= 10;
        half = 20;
    }
    *h = h0;
    *n = n0;
}

struct FitCase {
    const char *what;
    size_t count;
    double h, n, sigma, outliers;
    bool fix_n;
    uint64_t seed;
};
const FitCase kCases[] = {
    {"200 estimates, 0.35 mag, 10 % outliers", 200, 8.0, 4.0, 0.35, 0.10, false, 1},
    {"60 estimates, 0.5 mag, 10 % outliers", 60, 11.5, 6.0, 0.5, 0.10, false, 2},
    {"30 estimates, 0.3 mag, 10 % outliers", 30, 5.5, 3.0, 0.3, 0.10, false, 3},
    {"2000 estimates, 0.4 mag, 10 % outliers", 2000, 6.8, 4.4, 0.4, 0.10, false, 4},
    {"H alone, 40 estimates, 10 % outliers", 40, 9.2, 4.0, 0.4, 0.10, true, 5},
    {"no noise, no outliers", 12, 7.0, 5.0, 0.0, 0.0, false, 6},
};

TEST(MagFit, AgreesWithABruteForceMinimiserAndFindsTheTruth) {
    double worst_ref = 0;
    for (const FitCase &c : kCases) {
        SCOPED_TRACE(c.what);
        Rng g{0x9E3779B97F4A7C15ULL * c.seed};
        const std::vector<MagPoint> pts = synthetic(&g, c.count, c.h, c.n, c.sigma, c.outliers);
        FitOptions o;
        o.fix_n = c.fix_n;
        o.n = c.n;
        const MagFit f = fit_magnitudes(pts, o);
        ASSERT_TRUE(f.ok) << f.why;
        EXPECT_EQ(f.used, c.count);
        double rh = 0, rn = 0;
        grid_minimum(pts, c.fix_n, c.n, &rh, &rn);
        EXPECT_NEAR(f.h, rh, 0.005);
        EXPECT_NEAR(f.n, rn, 0.005);
        worst_ref = std::max({worst_ref, std::fabs(f.h - rh), std::fabs(f.n - rn)});
        // Within two standard errors of the truth (the coverage test below checks the errors
        // themselves); exact when there is no noise.
        if (c.sigma == 0) {
            EXPECT_NEAR(f.h, c.h, 1e-9);
            EXPECT_NEAR(f.n, c.n, 1e-9);
        } else {
            EXPECT_LE(std::fabs(f.h - c.h), 2 * f.h_se) << f.h << " +- " << f.h_se;
            if (!c.fix_n) {
                EXPECT_LE(std::fabs(f.n - c.n), 2 * f.n_se) << f.n << " +- " << f.n_se;
            }
        }
        EXPECT_GE(f.first_jd, 2461000.5);
        EXPECT_LE(f.last_jd, 2461200.5);
    }
    std::printf("worst difference from the grid minimiser: %.2g\n", worst_ref);
}

// The standard errors mean what they say: over 400 synthetic sets the truth lies within one
// of them about 68 % of the time and within two about 95 %.
TEST(MagFit, StandardErrorsCoverTheTruthAsOftenAsTheyShould) {
    Rng g{12345};
    int h1 = 0, n1 = 0, h2 = 0, n2 = 0;
    const int sets = 400;
    for (int k = 0; k < sets; ++k) {
        const std::vector<MagPoint> pts = synthetic(&g, 80, 8.0, 4.0, 0.4, 0.10);
        const MagFit f = fit_magnitudes(pts, {});
        ASSERT_TRUE(f.ok);
        h1 += std::fabs(f.h - 8) <= f.h_se;
        n1 += std::fabs(f.n - 4) <= f.n_se;
        h2 += std::fabs(f.h - 8) <= 2 * f.h_se;
        n2 += std::fabs(f.n - 4) <= 2 * f.n_se;
    }
    std::printf("within 1 SE: H %d, n %d; within 2 SE: H %d, n %d of %d\n", h1, n1, h2, n2, sets);
    for (int v : {h1, n1}) {
        EXPECT_GE(v, 0.60 * sets);
        EXPECT_LE(v, 0.76 * sets);
    }
    for (int v : {h2, n2}) EXPECT_GE(v, 0.91 * sets);
}

TEST(MagFit, Refusals) {
    struct Case {
        const char *what;
        size_t count;
        double r_lo, r_hi;
        bool fix_n;
        bool ok;
        const char *says;
    };
    const Case cases[] = {
        {"4 estimates, n free", 4, 1.0, 2.0, false, false, "needs at least 5"},
        {"5 estimates, n free", 5, 1.0, 2.0, false, true, ""},
        {"2 estimates, n fixed", 2, 1.0, 2.0, true, false, "needs at least 3"},
        {"3 estimates, n fixed", 3, 1.0, 2.0, true, true, ""},
        {"r 1.00 to 1.25", 20, 1.0, 1.25, false, false, "--fix-n"},
        {"r 1.00 to 1.26", 20, 1.0, 1.26, false, true, ""},
        {"r 1.00 to 1.01, n fixed", 20, 1.0, 1.01, true, true, ""},
    };
    for (const Case &c : cases) {
        std::vector<MagPoint> pts(c.count);
        for (size_t i = 0; i < c.count; ++i) {
            pts[i].r_au = c.r_lo + (c.r_hi - c.r_lo) * static_cast<double>(i) /
                                       static_cast<double>(c.count - 1);
            pts[i].delta_au = 1;
            pts[i].mag = 9 + 10 * std::log10(pts[i].r_au) + (i % 2 ? 0.1 : -0.1);
        }
        FitOptions o;
        o.fix_n = c.fix_n;
        const MagFit f = fit_magnitudes(pts, o);
        EXPECT_EQ(f.ok, c.ok) << c.what << ": " << f.why;
        if (!c.ok) {
            EXPECT_NE(f.why.find(c.says), std::string::npos) << c.what << ": " << f.why;
        }
    }
}

}  // namespace

namespace {

// Runs a command with the given standard input and returns its standard output.
std::string run_with_input(const std::string &cmd, const std::string &input, int *status) {
    char inpath[] = "/tmp/phottest_in_XXXXXX";
    const int fd = mkstemp(inpath);
    if (fd < 0) {
        *status = -1;
        return "";
    }
    FILE *in = fdopen(fd, "w");
    std::fwrite(input.data(), 1, input.size(), in);
    std::fclose(in);
    FILE *p = popen((cmd + " < " + inpath).c_str(), "r");
    std::string out;
    if (p != nullptr) {
        char buf[4096];
        size_t got = 0;
        while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
        *status = pclose(p);
    } else {
        *status = -1;
    }
    std::remove(inpath);
    return out;
}

// scipy.optimize's minimum of the same loss on the same estimates (tests/phot/ref_fit.py).
TEST(MagFit, AgreesWithScipy) {
    double worst = 0;
    for (const FitCase &c : kCases) {
        SCOPED_TRACE(c.what);
        Rng g{0x9E3779B97F4A7C15ULL * c.seed};
        const std::vector<MagPoint> pts = synthetic(&g, c.count, c.h, c.n, c.sigma, c.outliers);
        std::string input = c.fix_n ? "fixed " + std::to_string(c.n) + "\n" : "free\n";
        for (const MagPoint &p : pts) {
            char b[96];
            std::snprintf(b, sizeof b, "%.10f %.10f %.10f\n", p.mag, p.r_au, p.delta_au);
            input += b;
        }
        int status = 0;
        const std::string out = run_with_input(
            "/usr/bin/python3 " TAVROLIN_TEST_DIR "/phot/ref_fit.py", input, &status);
        ASSERT_EQ(status, 0) << "scipy (python3-scipy) is needed for this test";
        double h = 0, n = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf", &h, &n), 2) << out;
        FitOptions o;
        o.fix_n = c.fix_n;
        o.n = c.n;
        const MagFit f = fit_magnitudes(pts, o);
        ASSERT_TRUE(f.ok);
        EXPECT_NEAR(f.h, h, 0.005);
        EXPECT_NEAR(f.n, n, 0.005);
        worst = std::max({worst, std::fabs(f.h - h), std::fabs(f.n - n)});
    }
    std::printf("worst difference from scipy: %.2g\n", worst);
}

}  // namespace
