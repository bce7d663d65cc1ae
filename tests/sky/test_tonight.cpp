// The tonight table: its times and altitudes against PyEphem sampling the same comets minute
// by minute over the same dark time, the Moon against PyEphem's Moon, and the left-out counts.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "STRCHRTS.h"
#include "TONIGHT.h"
#include "tonight_case.h"
#include "skyfixtures.h"

using namespace tavrolin::sky;
using skytest::elements;
using tavrolin::app::tonight_table;

namespace {

double jd_of(int y, int m, int d) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2;
}

std::string site_words(const Site &s) {
    char b[120];
    std::snprintf(b, sizeof b, "%.6f %.6f %.1f %.2f %.2f", s.lat_deg, s.lon_deg, s.height_m,
                  s.pressure_hpa, s.temperature_c);
    return b;
}

struct NightCase {
    const char *what;
    ORBITELREC el;
    Site site;
    int y, m, d;
};
const ORBITELREC k46P = elements("46P", "Wirtanen", 2458465.42, 0.658771, 1.055358, 11.74745,
                                 82.15693, 356.34152, 15.5, 2);
const ORBITELREC kNeowise = elements("C2020F3", "NEOWISE", 2459036.67536, 0.999145, 0.295417,
                                     129.0405, 61.0461, 37.3288, 7.5, 5.2);
const ORBITELREC k29P = elements("29P", "Schwassmann-Wachmann", 2458577.92059, 0.044821, 5.77426,
                                 9.3652, 312.3897, 50.4972, 4, 4);
const ORBITELREC k2I =
    elements("2I", "Borisov", 2458826.05549, 3.356636, 2.006548, 44.0527, 308.148, 209.1251, 11, 4);
const NightCase kNights[] = {
    {"46P from Amsterdam", k46P, {52.37, 4.89, 0, 1010, 10}, 2018, 12, 16},
    {"46P from Canberra", k46P, {-35.3, 149.1, 600, 1010, 10}, 2018, 12, 16},
    {"46P from the equator", k46P, {0, -78.5, 2800, 1010, 10}, 2018, 12, 10},
    {"46P from Fairbanks", k46P, {65, -147.7, 130, 1010, 10}, 2018, 12, 20},
    {"NEOWISE from Amsterdam", kNeowise, {52.37, 4.89, 0, 1010, 10}, 2020, 7, 18},
    {"NEOWISE from Tokyo", kNeowise, {35, 139, 100, 1010, 10}, 2020, 7, 25},
    {"29P from Patagonia", k29P, {-52, -70, 50, 1010, 10}, 2019, 10, 20},
    {"29P from Tokyo", k29P, {35, 139, 100, 1010, 10}, 2019, 9, 23},
    {"2I from Canberra", k2I, {-35.3, 149.1, 600, 1010, 10}, 2019, 12, 8},
    {"2I from Antarctica", k2I, {-65, 140, 0, 1010, 10}, 2020, 3, 20},
};

TEST(Tonight, TimesAndAltitudesAgreeWithPyEphem) {
    TonightOptions opt;
    opt.max_mag = 99;
    opt.min_alt_deg = 10;
    std::string night_in, moon_in;
    std::vector<std::pair<const NightCase *, Visibility>> rows;
    for (const NightCase &c : kNights) {
        const Night n = night_of_date(c.site, jd_of(c.y, c.m, c.d), kNauticalTwilight);
        ASSERT_EQ(static_cast<int>(n.darkness), static_cast<int>(Darkness::Dark)) << c.what;
        const TonightTable t = tonight_table({c.el}, c.site, n, opt);
        ASSERT_EQ(t.rows.size(), 1u) << c.what << ": not listed";
        rows.push_back({&c, t.rows[0]});
        char b[100];
        std::snprintf(b, sizeof b, "%.9f %.9f %.3f ", n.dark_start, n.dark_end, opt.min_alt_deg);
        night_in += b + site_words(c.site) + " " + skytest::element_words(c.el) + "\n";
        std::snprintf(b, sizeof b, "%.9f ", t.rows[0].best_jd);
        moon_in += b + site_words(c.site) + " " + skytest::element_words(c.el) + "\n";
    }
    int status = 0;
    const std::string script = "/usr/bin/python3 " TAVROLIN_TEST_DIR "/sky/ref_pyephem.py";
    std::istringstream night_out(skytest::run_with_input(script + " night", night_in, &status));
    ASSERT_EQ(status, 0) << "PyEphem (python3-ephem) is needed for this test";
    std::istringstream moon_out(skytest::run_with_input(script + " moon", moon_in, &status));
    ASSERT_EQ(status, 0);
    double worst_t = 0, worst_alt = 0, worst_sep = 0, worst_illum = 0;
    for (const auto &[c, v] : rows) {
        double from, to, best, best_alt, illum, sep, moon_alt;
        ASSERT_TRUE(night_out >> from >> to >> best >> best_alt) << c->what;
        ASSERT_TRUE(moon_out >> illum >> sep >> moon_alt) << c->what;
        const double s = 86400;
        EXPECT_NEAR((v.up_from_jd - from) * s, 0, 22) << c->what << ": up from";
        EXPECT_NEAR((v.up_to_jd - to) * s, 0, 22) << c->what << ": up to";
        EXPECT_NEAR((v.best_jd - best) * s, 0, 120) << c->what << ": best time";
        EXPECT_NEAR(v.best_alt, best_alt, 0.004) << c->what << ": best altitude";
        EXPECT_NEAR(v.moon_illum, illum, 0.0003) << c->what << ": Moon's fraction";
        // The Moon from the geocentre would be up to 1 degree off. The tolerances are about
        // three times the worst errors printed below (7.1 s, 0.0013 deg, 0.0012 deg, 0.0001).
        EXPECT_NEAR(v.moon_sep, sep, 0.004) << c->what << ": Moon's separation";
        EXPECT_NEAR(v.moon_alt, moon_alt, 0.05) << c->what << ": Moon's altitude";
        worst_t =
            std::max({worst_t, std::fabs(v.up_from_jd - from) * s, std::fabs(v.up_to_jd - to) * s});
        // The highest point of a culmination is flat: its time counts only where the
        // altitude changes, so the best time's error is shown as the altitude error.
        worst_alt = std::max(worst_alt, std::fabs(v.best_alt - best_alt));
        worst_sep = std::max(worst_sep, std::fabs(v.moon_sep - sep));
        worst_illum = std::max(worst_illum, std::fabs(v.moon_illum - illum));
    }
    std::printf(
        "PyEphem: rise/set to min-alt within %.1f s, best altitude within %.4f deg, "
        "Moon separation within %.4f deg, fraction within %.4f\n",
        worst_t, worst_alt, worst_sep, worst_illum);
}

TEST(Tonight, RecordCarriesTheClassicFieldsAtTheBestTime) {
    const NightCase &c = kNights[0];
    const Night n = night_of_date(c.site, jd_of(c.y, c.m, c.d), kNauticalTwilight);
    const TonightTable t =
        tonight_table({c.el}, c.site, n, TonightOptions{99, 10, {}}, jd_of(2018, 12, 1));
    ASSERT_EQ(t.rows.size(), 1u);
    const Visibility &v = t.rows[0];
    EXPECT_EQ(v.desig, "46P");
    EXPECT_EQ(v.name, "Wirtanen");
    EXPECT_GE(v.best_jd, n.dark_start);
    EXPECT_LE(v.best_jd, n.dark_end);
    EXPECT_GE(v.best_jd, v.up_from_jd);
    EXPECT_LE(v.best_jd, v.up_to_jd);
    // 46P near opposition in Taurus-Auriga in mid-December 2018, 0.078 AU from the Earth.
    EXPECT_NEAR(v.delta_au, 0.078, 0.002);
    EXPECT_EQ(v.constellation, "Tau");
    EXPECT_EQ(v.sky_atlas, SKYATLAS2K(v.ra_deg / 15, v.dec_deg));
    EXPECT_EQ(v.uranometria, URANOCHART(v.ra_deg / 15, v.dec_deg));
    EXPECT_NEAR(v.mag, 15.5 + 5 * std::log10(v.delta_au) + 5 * std::log10(v.r_au), 1e-9);
    ASSERT_TRUE(v.elements_age_days.has_value());
    EXPECT_EQ(*v.elements_age_days, std::lround(v.best_jd - jd_of(2018, 12, 1)));
    EXPECT_GT(v.elong, 150);
}

TEST(Tonight, LeftOutCountsEachComet) {
    const Site ams{52.37, 4.89, 0, 1010, 10};
    // NEOWISE in the evening sky of 2020 July 18; 29P and 2I are fainter than 12 then.
    const std::vector<ORBITELREC> comets = {kNeowise, k29P, k2I};
    const Night n = night_of_date(ams, jd_of(2020, 7, 18), kCivilTwilight);
    TonightTable t = tonight_table(comets, ams, n, TonightOptions{12, 10, {}});
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].desig, "C2020F3");
    EXPECT_TRUE(t.rows[0].evening);
    EXPECT_EQ(t.left_out.total(), 2);
    EXPECT_EQ(t.left_out.fainter + t.left_out.not_up, 2);
    // With no magnitude limit, only the altitude decides.
    t = tonight_table(comets, ams, n, TonightOptions{99, 10, {}});
    EXPECT_EQ(t.left_out.fainter, 0);
    EXPECT_EQ(static_cast<int>(t.rows.size()) + t.left_out.not_up, 3);
    // The order is brightest first.
    for (std::size_t k = 1; k < t.rows.size(); ++k) EXPECT_LE(t.rows[k - 1].mag, t.rows[k].mag);
    // No dark time: every comet is left out for it.
    const Night day = night_of_date(ams, jd_of(2020, 6, 21), kAstronomicalTwilight);
    ASSERT_EQ(static_cast<int>(day.darkness), static_cast<int>(Darkness::PolarDay));
    t = tonight_table(comets, ams, day, TonightOptions{});
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(t.left_out.no_dark, 3);
    // Elements that overflow the chain are counted, not listed.
    ORBITELREC absurd = kNeowise;
    absurd.PERIDIST = absurd.SEMIAXIS = 1e300;
    t = tonight_table({absurd}, ams, n, TonightOptions{99, 10, {}});
    EXPECT_EQ(t.left_out.no_position, 1);
}

// The magnitude limit is held against the magnitude as the table prints it: a comet shown as
// 12.0 is listed with --max-mag 12 however its hundredths fall, one shown as 12.1 is not.
TEST(Tonight, MagnitudeLimitTakesThePrintedMagnitude) {
    const Site ams{52.37, 4.89, 0, 1010, 10};
    const Night n = night_of_date(ams, jd_of(2020, 7, 18), kCivilTwilight);
    const NightSamples free = night_samples(ams, n, TonightOptions{99, 10, {}});
    const CometNight bare = tonight_comet(kNeowise, free);
    ASSERT_EQ(bare.why, LeftOutReason::Listed);
    struct Case {
        double mag;  // at the best time, made so by the absolute magnitude
        double limit;
        bool listed;
    } const cases[] = {
        {12.04, 12, true},  {12.049, 12, true},   {12.0, 12, true},
        {12.06, 12, false}, {12.04, 11.9, false}, {11.96, 12, true},
    };
    for (const Case &c : cases) {
        ORBITELREC el = kNeowise;
        el.ABSMAG += c.mag - bare.row.mag;
        const CometNight got =
            tonight_comet(el, night_samples(ams, n, TonightOptions{c.limit, 10, {}}));
        EXPECT_EQ(got.why == LeftOutReason::Listed, c.listed) << c.mag << " against " << c.limit;
        if (got.why != LeftOutReason::Listed) {
            EXPECT_EQ(got.why, LeftOutReason::Fainter) << c.mag;
        }
    }
}

// The table is its comets' outcomes, each computed alone from the shared samples: the same in
// any order of the comets, so the comets may be split among workers.
TEST(Tonight, EachCometAloneGivesItsRowOrReason) {
    const Site ams{52.37, 4.89, 0, 1010, 10};
    ORBITELREC absurd = kNeowise;
    absurd.PERIDIST = absurd.SEMIAXIS = 1e300;
    const std::vector<ORBITELREC> comets = {k29P, kNeowise, absurd, k2I, k46P};
    const Night n = night_of_date(ams, jd_of(2020, 7, 18), kCivilTwilight);
    const TonightOptions opt{12, 10, {}};
    const NightSamples ns = night_samples(ams, n, opt, jd_of(2020, 7, 1));
    const TonightTable all = tonight_table(comets, ams, n, opt, jd_of(2020, 7, 1));
    TonightTable alone, reversed;
    for (const ORBITELREC &el : comets) add_to_table(&alone, tonight_comet(el, ns));
    for (auto it = comets.rbegin(); it != comets.rend(); ++it)
        add_to_table(&reversed, tonight_comet(*it, ns));
    sort_rows(&alone);
    sort_rows(&reversed);
    for (const TonightTable *t : {&alone, &reversed}) {
        ASSERT_EQ(t->rows.size(), all.rows.size());
        for (std::size_t k = 0; k < all.rows.size(); ++k) {
            EXPECT_EQ(t->rows[k].desig, all.rows[k].desig);
            EXPECT_EQ(t->rows[k].best_jd, all.rows[k].best_jd);
            EXPECT_EQ(t->rows[k].best_alt, all.rows[k].best_alt);
        }
        EXPECT_EQ(t->left_out.fainter, all.left_out.fainter);
        EXPECT_EQ(t->left_out.not_up, all.left_out.not_up);
        EXPECT_EQ(t->left_out.no_position, all.left_out.no_position);
    }
    EXPECT_EQ(tonight_comet(absurd, ns).why, LeftOutReason::NoPosition);
    EXPECT_EQ(tonight_comet(kNeowise, ns).why, LeftOutReason::Listed);
    EXPECT_EQ(tonight_comet(kNeowise, ns).row.desig, "C2020F3");
    const Night day = night_of_date(ams, jd_of(2020, 6, 21), kAstronomicalTwilight);
    EXPECT_EQ(tonight_comet(kNeowise, night_samples(ams, day, opt)).why, LeftOutReason::NoDark);
}

}  // namespace
