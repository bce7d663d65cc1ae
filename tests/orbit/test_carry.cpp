// One comet carried to a new epoch: through a Jupiter approach against the reference
// integration, back to where it started, and unchanged when the epoch stays.
#include <gtest/gtest.h>

#include <cmath>

#include "CARRY.h"
#include "CONIC.h"
#include "ELEMFILE.h"

using namespace tavrolin;
using namespace tavrolin::io;
using namespace tavrolin::orbit;

namespace {

constexpr double kEpoch2022 = 2459815.5;  // 2022 August 24.0 TT, the MPC's epoch
constexpr double kEpoch2026 = 2461397.5;  // 2026 December 23.0 TT
constexpr double kDeg = 3.14159265358979323846 / 180;

double Distance(const double a[3], const double b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// 87P/Bus (MPC elements, epoch 2022 August 24) passes 0.18 AU from Jupiter in 2024-2025. The
// reference state on 2026 December 23 is the comet integrated with the full VSOP87B series
// (35088 terms) at rtol 1e-13, steps at most 0.05 of each body's distance over the closing
// speed, as `orbit_accuracy comet 87P 2461397.5` prints it. The two-body orbit misses it by
// 0.03 AU.
TEST(Carry, ThroughAJupiterApproachAgreesWithTheReference) {
    ElementValues bus;
    bus.desig = "87P";
    bus.name = "Bus";
    bus.tp_jd = 2458999.8777;
    bus.q = 2.060289;
    bus.e = 0.40497;
    bus.incl_deg = 2.9203;
    bus.node_deg = 180.7203;
    bus.peri_deg = 27.6104;
    const double ref_r[3] = {-2.500828491149371e+00, 3.996322454497958e+00, -2.533112721099728e-01};
    const PlanetTable table = planet_table(kEpoch2022, kEpoch2026);
    const CarriedComet c = carry_comet(bus, kEpoch2022, kEpoch2026, table);
    ASSERT_EQ(c.status, IntegrationStatus::ok);
    EXPECT_LT(c.stats.closest[JUPITER], 0.19);
    EXPECT_GT(c.stats.closest[JUPITER], 0.17);
    const State ours = state_from_elements(elements_of(c.values), kEpoch2026);
    const State kepler = state_from_elements(elements_of(bus), kEpoch2026);
    EXPECT_GT(Distance(kepler.r, ref_r), 0.02);
    // Measured 1.73e-4 AU (0.13' seen from the Earth), the worst of the MPC's comets over
    // these years, all of it from the truncated series: with the full series the same step
    // control lands 2e-10 AU from the reference.
    EXPECT_LT(Distance(ours.r, ref_r), 2.5e-4);
    EXPECT_EQ(c.values.desig, "87P");
    EXPECT_EQ(c.values.name, "Bus");
}

// Carried forward four years and back, every kind of orbit comes back to its elements; carried
// to its own epoch, it does not change.
TEST(Carry, ThereAndBackAgain) {
    struct Case {
        double e, q, tp;
    };
    const Case cases[] = {
        {0.5, 1.2, kEpoch2022 + 100}, {0.97, 0.6, kEpoch2022 + 300}, {1.0, 1.5, kEpoch2022 - 50},
        {1.3, 2.0, kEpoch2022 + 700}, {0.05, 5.4, kEpoch2022 - 900},
    };
    const PlanetTable table = planet_table(kEpoch2022, kEpoch2026);
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "e " << k.e);
        ElementValues v;
        v.desig = "X";
        v.name = "X";
        v.tp_jd = k.tp;
        v.e = k.e;
        v.q = k.q;
        v.incl_deg = 23.5;
        v.node_deg = 77.25;
        v.peri_deg = 301.125;
        const CarriedComet there = carry_comet(v, kEpoch2022, kEpoch2026, table);
        ASSERT_EQ(there.status, IntegrationStatus::ok);
        const CarriedComet back = carry_comet(there.values, kEpoch2026, kEpoch2022, table);
        ASSERT_EQ(back.status, IntegrationStatus::ok);
        const State a = state_from_elements(elements_of(v), kEpoch2022);
        const State b = state_from_elements(elements_of(back.values), kEpoch2022);
        EXPECT_LT(Distance(a.r, b.r), 1e-8);
        const CarriedComet stay = carry_comet(v, kEpoch2022, kEpoch2022, table);
        ASSERT_EQ(stay.status, IntegrationStatus::ok);
        EXPECT_NEAR(stay.values.q, v.q, 1e-12);
        EXPECT_NEAR(stay.values.e, v.e, 1e-12);
        EXPECT_NEAR(stay.values.incl_deg, v.incl_deg, 1e-10);
        EXPECT_NEAR(stay.values.node_deg, v.node_deg, 1e-10);
        EXPECT_NEAR(stay.values.peri_deg, v.peri_deg, 1e-9);
        EXPECT_NEAR(stay.values.tp_jd, v.tp_jd, 1e-7);
    }
}

// A record as the element file's reader gives it turns into the values it was written with.
TEST(Carry, ValuesOfARecord) {
    const ElementFile f = parse_element_text(
        "heading epoch 2022.0824\n2P Encke 2023.10219963 0.847971 0.337456 11.4366 334.2307 "
        "187.0986 11.5 6.0\n",
        "T");
    ASSERT_EQ(f.comets.size(), 1u);
    const ElementValues v = values_of(f.comets[0]);
    EXPECT_EQ(v.desig, "2P");
    EXPECT_EQ(v.name, "Encke");
    EXPECT_NEAR(v.tp_jd, 2460238.5 + 0.9963, 1e-6);  // 2023 October 21.9963
    EXPECT_NEAR(v.e, 0.847971, 1e-14);
    EXPECT_NEAR(v.q, 0.337456, 1e-14);
    EXPECT_NEAR(v.incl_deg, 11.4366, 1e-12);
    EXPECT_NEAR(v.node_deg, 334.2307, 1e-12);
    EXPECT_NEAR(v.peri_deg, 187.0986, 1e-12);
    EXPECT_NEAR(v.h, 11.5, 1e-13);
    EXPECT_NEAR(v.n, 6.0, 1e-13);
    EXPECT_TRUE(epoch_in_reach(kEpoch2022));
    EXPECT_FALSE(epoch_in_reach(kFirstEpochJd - 1));
    EXPECT_FALSE(epoch_in_reach(kLastEpochJd + 1));
}

}  // namespace

namespace {

// A comet sent 0.003 AU (six Jupiter radii) past Jupiter at 5 km/s far from it: the default
// step control carries it through the encounter as a tight one does (rtol 1e-13, steps a
// fiftieth of the distance over the closing speed), on the same planets, so what is left is
// the step control's own error (references at rtol 1e-12 to 1e-14 spread by 5e-8 AU here).
// The two-body orbit misses by half an AU 400 days on: a control that stepped over the
// encounter would be off by as much.
TEST(Carry, ThroughACloseJupiterEncounterAsTheTightControl) {
    const double t_enc = 2461000.5, t0 = t_enc - 400, t1 = t_enc + 400;
    const PlanetTable table = planet_table(t0, t1);
    const PlanetTheory &theory = shipped_planets();
    double jm[3], jp[3], j[3];
    theory.heliocentric(JUPITER, t_enc - 0.5, jm);
    theory.heliocentric(JUPITER, t_enc + 0.5, jp);
    theory.heliocentric(JUPITER, t_enc, j);
    // At t_enc the comet is b out along the ecliptic pole, moving across that offset at the
    // periapsis speed v^2 = vinf^2 + 2 GM / b (GM of Jupiter 1.26687e8 km^3/s^2), along a
    // blend of Jupiter's path and the radial direction: the closest point of a hyperbolic
    // flyby.
    const double b = 0.003, km_per_au = 1.495978707e8, kms = 1731.456837;  // AU/day in km/s
    const double rel = std::sqrt(25.0 + 2 * 1.26687e8 / (b * km_per_au)) / kms;
    State enc;
    for (int k = 0; k < 3; ++k) enc.v[k] = jp[k] - jm[k];
    const double vj = std::sqrt(enc.v[0] * enc.v[0] + enc.v[1] * enc.v[1] + enc.v[2] * enc.v[2]);
    const double rj = std::sqrt(j[0] * j[0] + j[1] * j[1] + j[2] * j[2]);
    for (int k = 0; k < 3; ++k) {
        enc.r[k] = j[k] + (k == 2 ? b : 0.0);
        enc.v[k] += rel * (0.8 * enc.v[k] / vj - 0.6 * j[k] / rj);
    }
    StepControl tight;
    tight.rtol = 1e-13;
    tight.approach = 0.02;
    State start = enc;
    ASSERT_EQ(integrate(&start, t_enc, t0, table, planet_masses(), tight, nullptr),
              IntegrationStatus::ok);
    ElementValues v;
    const Elements el = elements_from_state(start, t0);
    v.tp_jd = el.tp;
    v.q = el.q;
    v.e = el.e;
    v.incl_deg = el.incl / kDeg;
    v.node_deg = el.node / kDeg;
    v.peri_deg = el.peri / kDeg;

    const CarriedComet c = carry_comet(v, t0, t1, table);
    ASSERT_EQ(c.status, IntegrationStatus::ok);
    EXPECT_NEAR(c.stats.closest[JUPITER], b, 1e-5);
    State ref = start;
    ASSERT_EQ(integrate(&ref, t0, t1, table, planet_masses(), tight, nullptr),
              IntegrationStatus::ok);
    const State ours = state_from_elements(elements_of(c.values), t1);
    const State kepler = state_from_elements(el, t1);
    EXPECT_GT(Distance(kepler.r, ref.r), 0.3);
    EXPECT_LT(Distance(ours.r, ref.r), 3e-7);  // 0.0002' seen from 5 AU
}

}  // namespace
