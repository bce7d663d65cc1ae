// The planets' series and table, and the integrator: conservation laws of the two-body
// problem, the two-body orbit back when the planets weigh nothing, the planets against ERFA.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

#include "CONIC.h"
#include "INTEGRATE.h"
#include "PLANETS.h"

using namespace tavrolin::orbit;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
constexpr double kJ2000 = 2451545.0;

double Norm(const double *a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

Masses NoMasses() {
    Masses m{};
    return m;
}

void Cross(const double a[3], const double b[3], double c[3]) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// A table over 2000-2100 built once for the tests that need a long span.
const PlanetTable &Century() {
    static const PlanetTable table(shipped_planets(), kJ2000, kJ2000 + 36525.0);
    return table;
}

TEST(Integrate, TwoBodyKeepsEnergyAndAngularMomentumOverACentury) {
    struct Case {
        double q, e;
    };
    const Case cases[] = {{1.0, 0.5}, {0.5, 0.97}, {0.3, 0.85}, {2.0, 1.3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "q " << c.q << " e " << c.e);
        const Elements el{kJ2000 + 10, c.q, c.e, 25 * kDeg, 80 * kDeg, 140 * kDeg};
        State s = state_from_elements(el, kJ2000);
        const State s0 = s;
        IntegrationStats stats;
        ASSERT_EQ(
            integrate(&s, kJ2000, kJ2000 + 36525.0, Century(), NoMasses(), StepControl{}, &stats),
            IntegrationStatus::ok);
        auto energy = [](const State &x) {
            return (x.v[0] * x.v[0] + x.v[1] * x.v[1] + x.v[2] * x.v[2]) / 2 - kSunMu / Norm(x.r);
        };
        double h0[3], h1[3];
        Cross(s0.r, s0.v, h0);
        Cross(s.r, s.v, h1);
        EXPECT_NEAR(energy(s) / energy(s0), 1, 1e-8);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(h1[k], h0[k], 1e-9 * Norm(h0));
        // And the state is the conic's own at the end.
        const State kepler = state_from_elements(el, kJ2000 + 36525.0);
        double d[3];
        for (int k = 0; k < 3; ++k) d[k] = s.r[k] - kepler.r[k];
        EXPECT_LT(Norm(d) / Norm(kepler.r), 1e-7);
    }
}

TEST(Integrate, WeightlessPlanetsGiveBackTheTwoBodyElements) {
    const Elements el{2461200.5, 0.59, 0.967, 162 * kDeg, 59 * kDeg, 112 * kDeg};
    const PlanetTable table(shipped_planets(), 2459800.5, 2461500.5);
    Elements out;
    ASSERT_EQ(advance(el, 2459815.5, 2461406.5, table, NoMasses(), StepControl{}, &out, nullptr),
              IntegrationStatus::ok);
    EXPECT_NEAR(out.q, el.q, 1e-10);
    EXPECT_NEAR(out.e, el.e, 1e-10);
    EXPECT_NEAR(out.incl, el.incl, 1e-10);
    EXPECT_NEAR(std::remainder(out.node - el.node, 2 * kPi), 0, 1e-10);
    EXPECT_NEAR(std::remainder(out.peri - el.peri, 2 * kPi), 0, 1e-10);
    EXPECT_NEAR(out.tp, el.tp, 1e-6);
}

TEST(Integrate, OutsideTheTableIsSaid) {
    const PlanetTable table(shipped_planets(), 2460000.5, 2460100.5);
    State s = state_from_elements(Elements{2460050.5, 1, 0.5, 0.1, 0.2, 0.3}, 2460000.5);
    const State before = s;
    EXPECT_EQ(integrate(&s, 2460000.5, 2460200.5, table, planet_masses(), StepControl{}, nullptr),
              IntegrationStatus::outside_table);
    EXPECT_EQ(s.r[0], before.r[0]);
}

TEST(Planets, TableReadsBackTheSeries) {
    const PlanetTheory &theory = shipped_planets();
    const PlanetTable table(theory, 2460000.5, 2461500.5);
    double worst = 0;
    for (double t = 2460000.5; t <= 2461500.5; t += 7.37) {
        double tab[PLANET_COUNT][3], ser[PLANET_COUNT][3];
        table.positions(t, tab);
        theory.perturbers(t, ser);
        for (int p = 0; p < PLANET_COUNT; ++p) {
            const double d[3] = {tab[p][0] - ser[p][0], tab[p][1] - ser[p][1],
                                 tab[p][2] - ser[p][2]};
            worst = std::fmax(worst, Norm(d));
        }
    }
    EXPECT_LT(worst, 1e-9);  // Mercury near perihelion sets it, 3e-10 AU
}

// The shipped terms against ERFA: the Earth against eraEpv00 (good to a few km), the other
// planets against eraPlan94 (good to a few arcseconds, more for Uranus and Neptune), both
// turned from the equator to the ecliptic of J2000.0, over 1950-2100.
TEST(Planets, ShippedSeriesAgreeWithErfa) {
    const PlanetTheory &theory = shipped_planets();
    const double eps = 84381.406 / 3600 * kDeg;
    auto to_ecliptic = [&](const double eq[3], double ec[3]) {
        ec[0] = eq[0];
        ec[1] = std::cos(eps) * eq[1] + std::sin(eps) * eq[2];
        ec[2] = -std::sin(eps) * eq[1] + std::cos(eps) * eq[2];
    };
    // Allowed difference, AU: the truncation (against the full series at most 6e-6, 5e-6,
    // 9e-6 and 1.7e-5 AU for Mercury to Mars, 3.9e-5 for Jupiter, 2e-4 for Neptune) plus
    // eraPlan94's own error, which dominates for Venus, Mars and from Jupiter out (measured
    // here: 7.0e-6, 2.0e-5, 8.1e-6, 1.7e-4, 1.2e-3, 3.6e-3, 7.8e-3 and 1.8e-3 AU for Mercury
    // to Neptune). The Earth is held to the truncation alone, eraEpv00 being good to a few km.
    // A wrong layout or frame is off by far more.
    const double allowed[PLANET_COUNT] = {1e-5, 3e-5, 1.2e-5, 2.5e-4, 1.8e-3, 5e-3, 1.2e-2, 3e-3};
    const int plan94[PLANET_COUNT] = {1, 2, 0, 4, 5, 6, 7, 8};
    double worst[PLANET_COUNT] = {};
    for (double t = 2433282.5; t <= 2488069.5; t += 97.3) {
        for (int p = 0; p < PLANET_COUNT; ++p) {
            double eq[3];
            if (p == EARTH) {
                double h[2][3], b[2][3];
                eraEpv00(t, 0, h, b);
                for (int k = 0; k < 3; ++k) eq[k] = h[0][k];
            } else {
                double pv[2][3];
                ASSERT_EQ(eraPlan94(t, 0, plan94[p], pv), 0);
                for (int k = 0; k < 3; ++k) eq[k] = pv[0][k];
            }
            double ec[3], ours[3];
            to_ecliptic(eq, ec);
            theory.heliocentric(p, t, ours);
            const double d[3] = {ours[0] - ec[0], ours[1] - ec[1], ours[2] - ec[2]};
            worst[p] = std::fmax(worst[p], Norm(d));
        }
    }
    for (int p = 0; p < PLANET_COUNT; ++p) EXPECT_LT(worst[p], allowed[p]) << kPlanetNames[p];
}

TEST(Planets, BarycentreLiesTowardsTheMoon) {
    const double t = 2461000.5;
    double earth[3], pos[PLANET_COUNT][3], moon[2][3];
    shipped_planets().heliocentric(EARTH, t, earth);
    shipped_planets().perturbers(t, pos);
    eraMoon98(t, 0, moon);
    const double d[3] = {pos[EARTH][0] - earth[0], pos[EARTH][1] - earth[1],
                         pos[EARTH][2] - earth[2]};
    // 4670 km or so, 1/82.3 of the Moon's distance.
    EXPECT_NEAR(Norm(d), Norm(moon[0]) / 82.3005682, 1e-9);
}

}  // namespace
