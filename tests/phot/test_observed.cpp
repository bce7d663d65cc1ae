// A comet's observations at a moment of a plan: the last estimate, the fit over the recent
// ones, the flag of a comet brighter than predicted.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ELEMFILE.h"
#include "EPHEM.h"
#include "magpoints.h"
#include "observed.h"

namespace {

using tavrolin::io::IcqRecord;
using tavrolin::phot::observed_at;

// The parsed text is a heading line and one comet, so at(0) is that comet and would throw if the
// reader took none. The last two numbers, 11.5 and 6.0, are the H and n that the tests below
// expect of a prediction.
ORBITELREC encke() {
    const tavrolin::io::ElementFile f = tavrolin::io::parse_element_text(
        "h\n2P Encke 2027.0210234284 0.84733393 0.33857951 11.348059 334.020245 187.288382 "
        "11.5 6.0\n",
        "T");
    return f.comets.at(0).el;
}

// Estimates every other day over 150 days before the moment, following H 10.0, n 4.0.
std::vector<IcqRecord> estimates(const ORBITELREC &el, double end_jd, int count, double step) {
    std::vector<IcqRecord> out;
    // Runs backwards from end_jd, so the newest record comes first: 75 records at step 2 reach
    // back 148 days.
    for (int k = 0; k < count; ++k) {
        IcqRecord r;
        r.jd_utc = end_jd - step * k;
        double rr = 0, dd = 0;
        EXPECT_TRUE(tavrolin::phot::comet_distances(el, r.jd_utc, &rr, &dd));
        // 10 * log10(r) is 2.5 n log10(r) with n = 4. The 0.05 mag scatter alternates in sign, so
        // it nearly cancels in a fit.
        r.mag = 10.0 + 5 * std::log10(dd) + 10 * std::log10(rr) + (k % 2 ? 0.05 : -0.05);
        r.has_mag = true;
        out.push_back(r);
    }
    return out;
}

// The pointers refer to the elements of v, which must outlive them and not be resized meanwhile.
std::vector<const IcqRecord *> pointers(const std::vector<IcqRecord> &v) {
    std::vector<const IcqRecord *> p;
    for (const IcqRecord &r : v) p.push_back(&r);
    return p;
}

TEST(Observed, LastEstimateAndRecentFit) {
    const ORBITELREC el = encke();
    const double now = 2461397.5;  // 2026 December 23
    struct Case {
        const char *what;
        int count;
        double step, at;
        bool fitted, held;
        double age;
    };
    // In the fourth case the moment is now - 3: the estimates at now and now - 2 lie after it, so
    // the last one counted is at now - 4, an age of 1 day. In the fifth the last estimate is still
    // reported at 200 days old, though nothing is fitted.
    const Case cases[] = {
        {"75 over 150 days", 75, 2, now, true, false, 0},
        {"9 in 120 days: no fit", 9, 2, now, false, false, 0},
        {"10 in 120 days, narrow r: n held", 10, 1, now, true, true, 0},
        {"moment before the last", 75, 2, now - 3, true, false, 1},
        {"all older than 120 days", 20, 2, now + 200, false, false, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<IcqRecord> est = estimates(el, now, c.count, c.step);
        const tavrolin::phot::Observed o = observed_at(el, pointers(est), c.at, true);
        ASSERT_TRUE(o.has_last);
        EXPECT_NEAR(c.at - o.last_jd, c.age, 1e-9);
        double rr = 0, dd = 0;
        // The prediction belongs to the estimate's own date, not to the moment asked for, so the
        // distances are taken at last_jd.
        ASSERT_TRUE(tavrolin::phot::comet_distances(el, o.last_jd, &rr, &dd));
        // The file's law, written out: H 11.5, n 6.0.
        EXPECT_NEAR(o.last_pred, 11.5 + 5 * std::log10(dd) + 15 * std::log10(rr), 1e-9);
        EXPECT_NEAR(o.minus_pred, o.last_mag - o.last_pred, 1e-12);
        EXPECT_EQ(o.fitted, c.fitted);
        if (c.fitted) {
            EXPECT_EQ(o.fit.n_fixed, c.held);
            if (!c.held) {
                EXPECT_NEAR(o.fit.h, 10.0, 0.05);
                EXPECT_NEAR(o.fit.n, 4.0, 0.05);
            } else {
                // The estimates follow n = 4, so 6.0 here can only be the slope of the elements.
                EXPECT_NEAR(o.fit.n, 6.0, 1e-12);
            }
            // Both ends count: days 0, 2, ... 120 make 61.
            EXPECT_LE(o.fit.used, 61U);  // 120 days of estimates every other day, at most
            // At r = delta = 1 AU both logarithms vanish and the magnitude is H itself: the fitted
            // one here, the elements' 11.5 when there is no fit.
            EXPECT_NEAR(tavrolin::phot::observed_mag(o, el, 1, 1), o.fit.h, 1e-12);
        } else {
            EXPECT_NEAR(tavrolin::phot::observed_mag(o, el, 1, 1), 11.5, 1e-12);
        }
    }
    const tavrolin::phot::Observed none = observed_at(el, {}, now, true);
    EXPECT_FALSE(none.has_last);
    EXPECT_FALSE(none.fitted);
}

TEST(Observed, BrighterFlag) {
    struct Case {
        double diff;
        const char *flag;
    };
    // The difference is observed minus predicted, so negative means brighter. The limit acts on
    // the value rounded to a tenth: 0.96 becomes 1.0 and is flagged, 0.94 becomes 0.9 and is not.
    const Case cases[] = {
        {-1.4, "brighter than predicted by 1.4 mag"},
        {-0.96, "brighter than predicted by 1.0 mag"},  // as the table writes it
        {-0.94, ""},
        {0.0, ""},
        {2.0, ""},
        {NAN, ""},
    };
    for (const Case &c : cases) EXPECT_EQ(tavrolin::phot::brighter_flag(c.diff), c.flag) << c.diff;
}

}  // namespace

namespace {

// The fit's distances are those of the ephemeris rows (the same classic chain), to the bit,
// for every comet of the shipped element file over a year.
TEST(Observed, DistancesAreTheEphemerisRows) {
    std::ifstream f(TAVROLIN_DATA_DIR "/COMET.DAT", std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    const tavrolin::io::ElementFile ef = tavrolin::io::parse_element_text(text.str(), "COMET.DAT");
    // Without this an empty list would pass, as the loop would compare nothing.
    ASSERT_GT(ef.comets.size(), 20U);
    for (const auto &c : ef.comets) {
        tavrolin::sky::EphemTimes t;
        t.from_jd_utc = 2461041.5 + 0.37;
        // The odd 13 minutes shift the time of day from row to row; 52 such steps span about 364.5
        // days.
        t.step_minutes = 7 * 1440 + 13;
        t.count = 53;
        std::vector<tavrolin::sky::EphemRow> rows;
        tavrolin::sky::ephemeris(c.el, t, nullptr, &rows);
        for (const auto &row : rows) {
            double r = 0, d = 0;
            ASSERT_TRUE(tavrolin::phot::comet_distances(c.el, row.jd_utc, &r, &d));
            // Exact equality is intended, so both paths must do the same arithmetic; passing the
            // row's own jd_utc keeps a differently rounded instant out of it.
            EXPECT_EQ(r, row.r_au) << c.el.DESIG;
            EXPECT_EQ(d, row.delta_au) << c.el.DESIG;
        }
    }
}

}  // namespace
