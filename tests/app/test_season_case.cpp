// The season's use case: each night of a comet's season is the row tonight lists for that
// night, field for field; the tables are the same bytes for any thread count; the chart's
// data follows the sky.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "NIGHT.h"
#include "TONIGHT.h"
#include "season_case.h"
#include "tonight_case.h"

using namespace tavrolin;

namespace {

// Loads the element file from the data folder. The status is not checked here: a failed read comes
// back in the result, so each test asserts on status, with the error text where it has one, before
// it touches the comets.
app::ElementSource shipped() {
    app::ElementRequest r;
    r.given = std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT";
    r.search = false;
    return app::read_elements(r);
}

// ERFA returns the date in two parts, 2400000.5 and the modified Julian date, and their sum is the
// Julian date at 0h. For 2027 January 1 that is 2400000.5 + 61406 = 2461406.5. Pass only real
// calendar dates.
double jd_of(int y, int m, int d) {
    double a, b;
    eraCal2jd(y, m, d, &a, &b);
    return a + b;
}

// Compares doubles with EXPECT_EQ and no tolerance, so both routes must do the same arithmetic in
// the same order; a NaN on both sides would also count as a difference. EXPECT rather than ASSERT
// lets one run report each field that differs. A field added to the row needs a line here to be
// covered.
void expect_same(const sky::Visibility &a, const sky::Visibility &b, const std::string &what) {
    EXPECT_EQ(a.desig, b.desig) << what;
    EXPECT_EQ(a.name, b.name) << what;
    EXPECT_EQ(a.mag, b.mag) << what;
    EXPECT_EQ(a.best_jd, b.best_jd) << what;
    EXPECT_EQ(a.best_alt, b.best_alt) << what;
    EXPECT_EQ(a.best_az, b.best_az) << what;
    EXPECT_EQ(a.up_from_jd, b.up_from_jd) << what;
    EXPECT_EQ(a.up_to_jd, b.up_to_jd) << what;
    EXPECT_EQ(a.elong, b.elong) << what;
    EXPECT_EQ(a.evening, b.evening) << what;
    EXPECT_EQ(a.moon_illum, b.moon_illum) << what;
    EXPECT_EQ(a.moon_sep, b.moon_sep) << what;
    EXPECT_EQ(a.moon_alt, b.moon_alt) << what;
    EXPECT_EQ(a.up_moonless_days, b.up_moonless_days) << what;
    EXPECT_EQ(a.constellation, b.constellation) << what;
    EXPECT_EQ(a.sky_atlas, b.sky_atlas) << what;
    EXPECT_EQ(a.uranometria, b.uranometria) << what;
    EXPECT_EQ(a.elements_age_days, b.elements_age_days) << what;
    EXPECT_EQ(a.ra_deg, b.ra_deg) << what;
    EXPECT_EQ(a.delta_au, b.delta_au) << what;
}

}  // namespace

// Builds a 75-night season for each case, then works out sampled nights afresh through
// night_of_date and tonight_table and compares the two.
TEST(SeasonCase, EachNightIsTonightsRow) {
    const app::ElementSource src = shipped();
    ASSERT_EQ(src.status, app::Status::ok) << src.error;
    struct Case {
        const char *desig;
        sky::Site site;
        double limit;
    };
    // The sites lie at middle northern, southern and far northern latitudes, each with its own Sun
    // limit, so agreement does not rest on one kind of night.
    const Case cases[] = {
        {"2P", {52.37, 4.89, 0}, sky::kNauticalTwilight},
        {"161P", {-35.3, 149.1, 600}, sky::kAstronomicalTwilight},
        {"29P", {64.1, -21.9, 0}, -3},  // Reykjavik's white nights with a numeric limit
    };
    sky::TonightOptions opt;
    // A limit this faint keeps brightness from deciding in practice, which leaves the comet's
    // place in the sky to settle whether it is listed.
    opt.max_mag = 99;
    opt.min_alt_deg = 10;
    int listed = 0, other = 0;
    for (const Case &c : cases) {
        const app::Selection sel = app::select_comet(src, c.desig);
        ASSERT_EQ(sel.status, app::Status::ok) << sel.error;
        const ORBITELREC el = src.comet(sel.index).el;
        const double from = jd_of(2027, 5, 1);
        const auto nights = app::season_samples(c.site, from, 75, c.limit, opt, src.epoch_jd, 3);
        const out::SeasonTable t = app::season_table(el, nights, c.limit);
        ASSERT_EQ(t.nights.size(), 75u);
        // Every seventh night is enough: k runs 0, 7, ... 70, which gives 11 nights a case and 33
        // in all.
        for (std::size_t k = 0; k < t.nights.size(); k += 7) {
            const std::string what = std::string(c.desig) + " night " + std::to_string(k);
            // Entry k of the season must belong to the date k days after the first, so a shifted
            // or dropped night shows up here.
            const sky::Night n = sky::night_of_date(c.site, from + static_cast<double>(k), c.limit);
            const sky::TonightTable tt = app::tonight_table({el}, c.site, n, opt, src.epoch_jd);
            const sky::SeasonNight &s = t.nights[k];
            EXPECT_EQ(s.night.dark_start, n.dark_start) << what;
            EXPECT_EQ(s.night.dark_end, n.dark_end) << what;
            EXPECT_EQ(s.moon.moonless.start, tt.moon.moonless.start) << what;
            EXPECT_EQ(s.moon.events.size(), tt.moon.events.size()) << what;
            // The table was given a single comet, so it holds either one row or none, and in the
            // second case the left-out count must be exactly 1.
            if (tt.rows.size() == 1) {
                ASSERT_EQ(s.comet.why, sky::LeftOutReason::Listed) << what;
                expect_same(s.comet.row, tt.rows[0], what);
                ++listed;
            } else {
                EXPECT_NE(s.comet.why, sky::LeftOutReason::Listed) << what;
                EXPECT_EQ(tt.left_out.total(), 1) << what;
                ++other;
            }
        }
    }
    // Guards against a run that passes while exercising one branch only: of the 33 samples more
    // than 10 must be listed and at least one left out.
    EXPECT_GT(listed, 10);
    EXPECT_GT(other, 0);
}

TEST(SeasonCase, SameBytesForEveryThreadCount) {
    const app::ElementSource src = shipped();
    ASSERT_EQ(src.status, app::Status::ok) << src.error;
    const std::vector<ORBITELREC> comets = src.elements();
    sky::TonightOptions opt;
    opt.max_mag = 13;
    const sky::Site site{52.37, 4.89, 0};
    std::string first_text, first_csv;
    // The single-threaded run must stay first, since it fills the reference strings that the later
    // runs are compared with.
    for (unsigned threads : {1u, 2u, 5u, 15u}) {
        const auto nights = app::season_samples(site, jd_of(2027, 1, 1), 120,
                                                sky::kNauticalTwilight, opt, src.epoch_jd, threads);
        // 30.0 / 1440 is thirty minutes as a fraction of a day, about 0.0208. The thread count
        // goes to this step as well as to the sampling, so both are put to the test.
        const out::SeasonSummaryTable t =
            app::season_summary_table(comets, nights, sky::kNauticalTwilight, 30.0 / 1440, threads);
        std::ostringstream text, csv;
        out::write_season_summary_text(text, t, false);
        out::write_season_summary_csv(csv, t);
        // Appended to the same stream as the summary, so one comparison covers both CSV tables.
        out::write_season_csv(csv, app::season_table(comets[1], nights, sky::kNauticalTwilight));
        if (threads == 1) {
            first_text = text.str();
            first_csv = csv.str();
            // Two rows or more, so that equal output cannot just mean empty tables and the order
            // of rows counts too.
            EXPECT_GE(t.rows.size(), 2u);
        } else {
            EXPECT_EQ(text.str(), first_text) << threads << " threads";
            EXPECT_EQ(csv.str(), first_csv) << threads << " threads";
        }
    }
}

TEST(SeasonCase, ChartDataFollowsTheSky) {
    const app::ElementSource src = shipped();
    ASSERT_EQ(src.status, app::Status::ok) << src.error;
    const app::Selection sel = app::select_comet(src, "2P");
    ASSERT_EQ(sel.status, app::Status::ok);
    sky::TonightOptions opt;
    opt.max_mag = 99;
    const sky::Site site{52.37, 4.89, 0};
    const auto nights =
        app::season_samples(site, jd_of(2027, 1, 1), 40, sky::kNauticalTwilight, opt, {}, 2);
    const sky::SeasonGrid g = sky::season_grid(src.comet(sel.index).el, nights, 96);
    const chart::SeasonGridData d = app::season_chart_data(g, nights, "t", "s");
    // Cells are stored night after night, 96 to a night, so cell k of night i is at i * 96 + k and
    // each spans 15 minutes.
    ASSERT_EQ(d.sky.size(), 40u * 96);
    for (std::size_t i = 0; i < nights.size(); ++i) {
        // Local mean noon is day in Amsterdam's winter, local mean midnight dark.
        EXPECT_EQ(d.sky[i * 96], static_cast<unsigned char>(chart::SkyState::Day));
        // Cell 48 begins 48 / 96 of a day, or 12 hours, after the window's start at local mean
        // noon.
        EXPECT_EQ(d.sky[i * 96 + 48], static_cast<unsigned char>(chart::SkyState::Dark));
        for (int k = 0; k < 96; ++k) {
            const std::size_t c = i * 96 + static_cast<std::size_t>(k);
            // The middle of the cell, not its edge: cell 0 stands for 7.5 minutes after the window
            // starts.
            const double jd = nights[i].night.window_start + (k + 0.5) / 96;
            if (!std::isnan(d.comet_alt[c])) {
                // Shaded only in the dark time and at least 10 degrees up.
                EXPECT_GE(jd, nights[i].night.dark_start - 1e-9);
                // The slack of 1e-9 day, under a tenth of a millisecond, absorbs rounding in the
                // sums of Julian dates.
                EXPECT_LE(jd, nights[i].night.dark_end + 1e-9);
                EXPECT_GE(d.comet_alt[c], 10);
            }
            // The flag must match the Moon's state at the cell's middle; sampling at an edge could
            // differ in the cell where it rises or sets.
            EXPECT_EQ(d.moon_up[c] != 0, sky::moon_up_at(nights[i].moon, jd));
        }
    }
    const std::string svg = chart::season_grid_svg(d);
    // rfind with position 0 can match only at the start, so nothing may precede the XML
    // declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("Jan 2027"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}
