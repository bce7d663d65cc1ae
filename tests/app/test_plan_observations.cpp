// The observations in a plan: the worked example's estimates of 2P and 12P at a moment, the
// fitted laws in place of the file's, and the observed cells with their flag.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ELEMFILE.h"
#include "icq.h"
#include "magfit.h"
#include "magpoints.h"
#include "plan_observations.h"

namespace {

std::string slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(PlanObservations, TheExampleAtTwoMoments) {
    const tavrolin::io::ElementFile ef =
        tavrolin::io::parse_element_text(slurp(TAVROLIN_DATA_DIR "/COMET.DAT"), "COMET.DAT");
    std::vector<ORBITELREC> comets;
    std::vector<std::string> desigs;
    for (const auto &c : ef.comets) comets.push_back(c.el), desigs.push_back(c.el.DESIG);
    const tavrolin::io::DesigTable table(desigs);
    const tavrolin::io::IcqFile obs = tavrolin::io::parse_icq_text(
        slurp(TAVROLIN_TEST_DIR "/../doc/examples/observations.icq"), "obs.icq", &table);
    ASSERT_EQ(obs.refused, 0U);
    size_t k2p = 0, k12p = 0, k1p = 0;
    for (size_t k = 0; k < comets.size(); ++k) {
        const std::string d = comets[k].DESIG;
        if (d == "2P") k2p = k;
        if (d == "12P") k12p = k;
        if (d == "1P") k1p = k;
    }
    const double night = 2461397.5 + 0.75;  // 2026 December 23, 18h UTC
    const std::vector<tavrolin::phot::Observed> o =
        tavrolin::app::observe_comets(comets, obs, night, true);
    ASSERT_EQ(o.size(), comets.size());
    // 2P: the last estimate before the moment is that of 2026 December 22 (11.1); 15 of the
    // last 120 days: fitted, and the same fit as `fit 2P` over them.
    EXPECT_TRUE(o[k2p].has_last);
    EXPECT_NEAR(o[k2p].last_mag, 11.1, 1e-9);
    EXPECT_NEAR(night - o[k2p].last_jd, 1 - 0.81 + 0.75, 1e-6);
    EXPECT_TRUE(o[k2p].fitted);
    EXPECT_EQ(o[k2p].fit.used, 15U);
    EXPECT_NEAR(o[k2p].fit.h, 11.07, 0.005);
    // 12P: estimates of 2023-2024 only, none within 120 days: the last estimate, no fit.
    EXPECT_TRUE(o[k12p].has_last);
    EXPECT_FALSE(o[k12p].fitted);
    EXPECT_FALSE(o[k1p].has_last);

    const std::vector<ORBITELREC> fitted = tavrolin::app::with_fitted_laws(comets, o);
    EXPECT_NEAR(fitted[k2p].ABSMAG, o[k2p].fit.h, 1e-12);
    EXPECT_NEAR(fitted[k2p].SLOPE, o[k2p].fit.n, 1e-12);
    EXPECT_EQ(fitted[k12p].ABSMAG, comets[k12p].ABSMAG);

    // The cells: 2P's fitted law against the file's at r 1.10, delta 0.92 (H 11.07, n 4.42
    // against 11.5, 6.0): 0.6 mag brighter, not flagged.
    double r = 0, d = 0;
    ASSERT_TRUE(tavrolin::phot::comet_distances(comets[k2p], night, &r, &d));
    const tavrolin::out::ObservedCells c =
        tavrolin::app::observed_cells(o[k2p], comets[k2p], night, r, d);
    const double diff = tavrolin::phot::predicted_mag(o[k2p].fit.h, o[k2p].fit.n, r, d) -
                        tavrolin::phot::predicted_mag(11.5, 6.0, r, d);
    EXPECT_NEAR(diff, -0.59, 0.01);
    EXPECT_EQ(c.flag, "");
    // Without the fit the last estimate decides: 1.4 mag brighter than its prediction flags.
    tavrolin::phot::Observed bright = o[k12p];
    bright.minus_pred = -1.42;
    EXPECT_EQ(tavrolin::app::observed_cells(bright, comets[k12p], night, r, d).flag,
              "brighter than predicted by 1.4 mag");
    bright.minus_pred = 0.3;
    EXPECT_EQ(tavrolin::app::observed_cells(bright, comets[k12p], night, r, d).flag, "");
    EXPECT_TRUE(c.fitted);
    EXPECT_NEAR(c.age_days, night - o[k2p].last_jd, 1e-12);
    // Before the first estimate of 2P: nothing.
    const std::vector<tavrolin::phot::Observed> early =
        tavrolin::app::observe_comets(comets, obs, 2461300.5, true);
    EXPECT_FALSE(early[k2p].has_last);
    EXPECT_FALSE(early[k2p].fitted);
}

}  // namespace
