// Elements <-> state: the round trip over every kind of conic, and the states against the
// classical Kepler equations solved here by their own means.
#include <gtest/gtest.h>

#include <cmath>

#include "CONIC.h"

using namespace tavrolin::orbit;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

double AngleDiff(double a, double b) {
    return std::remainder(a - b, 2 * kPi);
}

double Norm(const double *a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

TEST(Stumpff, SeriesMeetsClosedFormAtTheSwitch) {
    // Both sides of |z| = 1, where the series hands over to the trigonometric forms.
    struct Case {
        double z;
    };
    const Case cases[] = {{0.999999}, {1.000001}, {-0.999999}, {-1.000001}, {0.5}, {-0.5}};
    for (const Case &c : cases) {
        double c2, c3;
        stumpff(c.z, &c2, &c3);
        const long double s = std::sqrt(std::fabs(static_cast<long double>(c.z)));
        const long double z = c.z;
        const long double w2 = c.z > 0 ? (1 - std::cos(s)) / z : (std::cosh(s) - 1) / -z;
        const long double w3 =
            c.z > 0 ? (s - std::sin(s)) / (z * s) : (std::sinh(s) - s) / (-z * s);
        EXPECT_NEAR(c2, static_cast<double>(w2), 1e-15) << c.z;
        EXPECT_NEAR(c3, static_cast<double>(w3), 1e-15) << c.z;
    }
    double c2, c3;
    stumpff(0, &c2, &c3);
    EXPECT_EQ(c2, 0.5);
    EXPECT_DOUBLE_EQ(c3, 1.0 / 6);
}

// The round trip elements -> state -> elements over the kinds of orbit and over positions
// from near the perihelion to far out on the orbit.
TEST(Conic, RoundTrip) {
    const double kinds[] = {0.001, 0.5, 0.97, 0.9999, 1, 1.0001, 1.5, 4};
    const double offsets[] = {0, 0.3, -2.5, 40, -365, 1500, -9000};  // days from perihelion
    for (double e : kinds) {
        for (double dt : offsets) {
            const Elements el{2461000.5, 1.3, e, 37 * kDeg, 123 * kDeg, 301 * kDeg};
            const double t = el.tp + dt;
            const State s = state_from_elements(el, t);
            const Elements back = elements_from_state(s, t);
            SCOPED_TRACE(testing::Message() << "e " << e << " t - tp " << dt);
            EXPECT_NEAR(back.q / el.q, 1, 1e-9);
            EXPECT_NEAR(back.e, el.e, 1e-9 * el.e);
            EXPECT_NEAR(back.incl / el.incl, 1, 1e-9);
            EXPECT_NEAR(AngleDiff(back.node, el.node), 0, 1e-9);
            // For an ellipse the perihelion nearest t comes back.
            double tp = el.tp;
            if (e < 1) {
                const double period = 2 * kPi * std::pow(el.q / (1 - e), 1.5) / kGaussK;
                tp += period * std::nearbyint((back.tp - el.tp) / period);
                EXPECT_LE(std::fabs(t - back.tp), period / 2 * (1 + 1e-12));
            }
            EXPECT_NEAR(back.tp, tp, 1e-9 * std::fmax(std::fabs(dt), 1.0));
            if (e > 0) {  // e = 0.001 too: its perihelion is defined
                EXPECT_NEAR(AngleDiff(back.peri, el.peri), 0, 1e-9);
            }
        }
    }
}

// An orbit in the ecliptic has no node; the perihelion then counts from the x axis, and the
// position is what counts: the state from the returned elements is the same state.
TEST(Conic, PlanarOrbitsKeepTheirState) {
    const double incls[] = {0, kPi};
    for (double incl : incls) {
        const Elements el{2461000.5, 0.8, 0.6, incl, 50 * kDeg, 10 * kDeg};
        const double t = el.tp + 77;
        const State s = state_from_elements(el, t);
        const Elements back = elements_from_state(s, t);
        EXPECT_EQ(back.node, 0);
        const State again = state_from_elements(back, t);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(again.r[k], s.r[k], 1e-13);
            EXPECT_NEAR(again.v[k], s.v[k], 1e-15);
        }
    }
}

// The states against the classical forms: E - e sin E = M for an ellipse, e sinh H - H = M
// for a hyperbola, Barker's equation for a parabola, each solved by plain Newton here; and
// the energy and angular momentum of the conic.
TEST(Conic, StateAgreesWithClassicalKepler) {
    struct Case {
        double q, e, dt;
    };
    const Case cases[] = {{1.0, 0.2, 100},   {0.6, 0.967, -700}, {2.0, 0.5, 5000},
                          {0.25, 1.2, 300},  {2.0, 3.36, -1000}, {1.1, 1.0, 80},
                          {1.1, 1.0, -2000}, {5.7, 0.045, 3000}};
    for (const Case &c : cases) {
        const Elements el{2460000.5, c.q, c.e, 11 * kDeg, 222 * kDeg, 33 * kDeg};
        const State s = state_from_elements(el, el.tp + c.dt);
        double x, y;  // perifocal
        if (c.e < 1) {
            const double a = c.q / (1 - c.e);
            const double M = kGaussK / std::pow(a, 1.5) * c.dt;
            double E = M;
            for (int i = 0; i < 100; ++i)
                E -= (E - c.e * std::sin(E) - M) / (1 - c.e * std::cos(E));
            x = a * (std::cos(E) - c.e);
            y = a * std::sqrt(1 - c.e * c.e) * std::sin(E);
        } else if (c.e > 1) {
            const double a = c.q / (c.e - 1);
            const double M = kGaussK / std::pow(a, 1.5) * c.dt;
            double H = std::asinh(M / c.e);
            for (int i = 0; i < 100; ++i)
                H -= (c.e * std::sinh(H) - H - M) / (c.e * std::cosh(H) - 1);
            x = a * (c.e - std::cosh(H));
            y = a * std::sqrt(c.e * c.e - 1) * std::sinh(H);
        } else {
            // tan(v/2) = D with D + D^3/3 = k dt / sqrt(2 q^3).
            const double W = kGaussK * c.dt / std::sqrt(2 * c.q * c.q * c.q);
            double D = 0;
            for (int i = 0; i < 100; ++i) D -= (D + D * D * D / 3 - W) / (1 + D * D);
            x = c.q * (1 - D * D);
            y = 2 * c.q * D;
        }
        // Rotate by the same angles.
        const double w = el.peri, n = el.node, i = el.incl;
        const double P[3] = {std::cos(n) * std::cos(w) - std::sin(n) * std::sin(w) * std::cos(i),
                             std::sin(n) * std::cos(w) + std::cos(n) * std::sin(w) * std::cos(i),
                             std::sin(w) * std::sin(i)};
        const double Q[3] = {-std::cos(n) * std::sin(w) - std::sin(n) * std::cos(w) * std::cos(i),
                             -std::sin(n) * std::sin(w) + std::cos(n) * std::cos(w) * std::cos(i),
                             std::cos(w) * std::sin(i)};
        SCOPED_TRACE(testing::Message() << "q " << c.q << " e " << c.e << " dt " << c.dt);
        const double r = Norm(s.r);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.r[k], x * P[k] + y * Q[k], 1e-12 * r);
        const double v2 = s.v[0] * s.v[0] + s.v[1] * s.v[1] + s.v[2] * s.v[2];
        const double energy = v2 / 2 - kSunMu / r;
        EXPECT_NEAR(energy, -kSunMu * (1 - c.e) / (2 * c.q), 1e-13 * kSunMu / r);
        const double h[3] = {s.r[1] * s.v[2] - s.r[2] * s.v[1], s.r[2] * s.v[0] - s.r[0] * s.v[2],
                             s.r[0] * s.v[1] - s.r[1] * s.v[0]};
        EXPECT_NEAR(Norm(h), std::sqrt(kSunMu * c.q * (1 + c.e)), 1e-13);
    }
}

}  // namespace
