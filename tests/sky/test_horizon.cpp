// A site's horizon: the file reader and its refusals, the interpolation, and a comet's up window
// above a horizon against PyEphem's altitude and azimuth scanned every minute.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "TONIGHT.h"
#include "horizon_file.h"
#include "horizon_mask.h"
#include "skyfixtures.h"

using namespace tavrolin;
using skytest::elements;

namespace {

// The file is written in binary, so its line ends reach the reader exactly as given. The temporary
// stream is destroyed at the end of its statement, which flushes and closes the file before the
// path is returned. A repeated name overwrites the earlier file.
std::string scratch(const std::string &name, const std::string &text) {
    std::string path = std::string(TAVROLIN_BIN_DIR) + "/horizon_test_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// ERFA returns the date as two parts, 2400000.5 and the Modified Julian Date, and their sum is the
// Julian Date at 0h. For 2018-12-16 that is 2400000.5 + 58468 = 2458468.5.
double jd_of(int y, int m, int d) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2;
}

// Both the reader's test and the comet test use this text. It holds the forms the reader must
// accept: a comment line, a comment after the numbers, a comma as separator and a decimal
// altitude. The last point is at azimuth 300, so the stretch from there to 0 crosses north.
const char *const kMask =
    "# a wood in the south-east, a house in the west\n"
    "0 14\n"
    "90 12.5\n"
    "135 30   # the tallest tree\n"
    "180,8\n"
    "250 8\n"
    "265 35\n"
    "285 35\n"
    "300 18\n";

}  // namespace

TEST(HorizonFile, BadFilesAreRefusedWithFileAndLine) {
    struct Case {
        const char *what, *text, *says;
    };
    const Case cases[] = {
        {"one number", "0 5\n90\n180 5\n", ", line 2: not two numbers"},
        {"three numbers", "0 5\n90 5 5\n", ", line 2: not two numbers"},
        {"a word", "# x\n\n0 five\n", ", line 3: not two numbers"},
        {"nan", "0 nan\n90 5\n", ", line 1: not two numbers"},
        {"hexadecimal", "0 5\n0x10 5\n", ", line 2: not two numbers"},
        {"too low", "0 5\n90 -5.5\n", ", line 2: altitude -5.5 is outside -5 to 90"},
        {"too high", "0 91\n90 5\n", ", line 1: altitude 91 is outside -5 to 90"},
        {"azimuth", "0 5\n361 5\n", ", line 2: azimuth 361 is outside 0 to 360"},
        {"one point", "# only\n0 5\n", ": one point of the horizon; it needs at least two"},
        {"empty", "", ": no point of the horizon; it needs at least two"},
    };
    for (const Case &c : cases) {
        const std::string path = scratch("bad", c.text);
        std::vector<io::HorizonPoint> p;
        std::string error;
        EXPECT_FALSE(io::read_horizon_file(path, &p, &error)) << c.what;
        // A result of 0 from rfind with start position 0 means that the message begins with this
        // text; more may follow it.
        EXPECT_EQ(error.rfind(path + c.says, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
    std::vector<io::HorizonPoint> p;
    std::string error;
    EXPECT_FALSE(io::read_horizon_file("/nonexistent/h.txt", &p, &error));
    EXPECT_EQ(error.rfind("/nonexistent/h.txt: ", 0), 0u) << error;
    // A directory exists but has no text to read, so it must be refused as well.
    EXPECT_FALSE(io::read_horizon_file(TAVROLIN_BIN_DIR, &p, &error));
    ASSERT_TRUE(io::read_horizon_file(scratch("good", kMask), &p, &error)) << error;
    EXPECT_EQ(p.size(), 8u);
}

TEST(HorizonMask, LinearBetweenPointsAndAcrossNorth) {
    // The points are out of order on purpose, and azimuth 180 appears twice to make a vertical
    // edge. Coming from 90 the altitude climbs to 40, the first of the pair, and it goes on from
    // 30, the second, towards 20 at 270. Points with the same azimuth must therefore keep their
    // given order.
    const sky::HorizonMask m =
        sky::make_horizon({{270, 20}, {90, 10}, {0, 0}, {350, 10}, {180, 40}, {180, 30}});
    struct Case {
        double az, alt;
    };
    // At 225, halfway from 30 to 20, the answer is 25. At 355, halfway from 350 to the point at 0,
    // it is 5. Azimuths outside 0 to 360 wrap: -5 is 355, and 725 is 5, which gives 10 * 5 / 90 =
    // 0.5556.
    const Case cases[] = {
        {0, 0},    {45, 5},   {90, 10},      {135, 25}, {179.999, 39.9993},
        {225, 25}, {270, 20}, {310, 15},     {350, 10}, {355, 5},
        {360, 0},  {-5, 5},   {725, 0.5556},
    };
    for (const Case &c : cases) EXPECT_NEAR(sky::horizon_altitude(m, c.az), c.alt, 1e-3) << c.az;
    // Without points the horizon is no limit.
    EXPECT_EQ(sky::horizon_altitude(sky::HorizonMask{}, 10),
              -std::numeric_limits<double>::infinity());
}

TEST(HorizonMask, UpWindowAgreesWithAPyEphemScan) {
    const std::string mask_path = scratch("mask", kMask);
    std::vector<io::HorizonPoint> points;
    std::string error;
    ASSERT_TRUE(io::read_horizon_file(mask_path, &points, &error)) << error;
    struct Case {
        const char *what;
        ORBITELREC el;
        sky::Site site;
        int y, m, d;
    };
    const ORBITELREC k46P = elements("46P", "Wirtanen", 2458465.42, 0.658771, 1.055358, 11.74745,
                                     82.15693, 356.34152, 15.5, 2);
    const ORBITELREC kNeowise = elements("C2020F3", "NEOWISE", 2459036.67536, 0.999145, 0.295417,
                                         129.0405, 61.0461, 37.3288, 7.5, 5.2);
    const ORBITELREC k29P = elements("29P", "Schwassmann-Wachmann", 2458577.92059, 0.044821,
                                     5.77426, 9.3652, 312.3897, 50.4972, 4, 4);
    const Case cases[] = {
        {"46P from Amsterdam", k46P, {52.37, 4.89, 0, 1010, 10}, 2018, 12, 16},
        {"46P from Canberra", k46P, {-35.3, 149.1, 600, 1010, 10}, 2018, 12, 16},
        {"NEOWISE from Amsterdam", kNeowise, {52.37, 4.89, 0, 1010, 10}, 2020, 7, 18},
        {"NEOWISE from Tokyo", kNeowise, {35, 139, 100, 1010, 10}, 2020, 7, 25},
        {"29P from Tokyo", k29P, {35, 139, 100, 1010, 10}, 2019, 9, 23},
        {"29P from Patagonia", k29P, {-52, -70, 50, 1010, 10}, 2019, 10, 20},
    };
    sky::TonightOptions opt;
    opt.max_mag = 99;
    // The mask never goes below 8 degrees, so it lies above this limit at every azimuth.
    opt.min_alt_deg = 5;
    opt.horizon = sky::make_horizon(points);
    // The copy is taken once the other options are set, so the two runs differ in the horizon
    // alone.
    sky::TonightOptions flat = opt;
    flat.horizon = {};
    std::string input;
    std::vector<sky::CometNight> got;
    int changed = 0;  // windows the horizon shortens by more than 10 minutes
    for (const Case &c : cases) {
        const sky::Night n =
            sky::night_of_date(c.site, jd_of(c.y, c.m, c.d), sky::kNauticalTwilight);
        got.push_back(sky::tonight_comet(c.el, sky::night_samples(c.site, n, opt)));
        const sky::CometNight f = sky::tonight_comet(c.el, sky::night_samples(c.site, n, flat));
        // The windows are compared only if both runs list the comet, since a comet that is left
        // out has no window to measure. One that the horizon removes altogether counts as changed
        // too. Times are in days, so 10 minutes is 10 / 1440.
        if (f.why == sky::LeftOutReason::Listed &&
            (got.back().why != sky::LeftOutReason::Listed ||
             (f.row.up_to_jd - f.row.up_from_jd) -
                     (got.back().row.up_to_jd - got.back().row.up_from_jd) >
                 10.0 / 1440))
            ++changed;
        // Eight decimals of a day are about a millisecond, far finer than the tolerances below.
        // The trailing space separates these numbers from the element words that follow.
        char b[300];
        std::snprintf(b, sizeof b, "%.8f %.8f %.2f %.6f %.6f %.1f %.2f %.2f ", n.dark_start,
                      n.dark_end, opt.min_alt_deg, c.site.lat_deg, c.site.lon_deg, c.site.height_m,
                      c.site.pressure_hpa, c.site.temperature_c);
        input += b + skytest::element_words(c.el) + "\n";
    }
    // One run of the script answers all cases, one line each in the order of the input. It gets
    // the path of the same mask file that was read above.
    int status = 0;
    std::istringstream ref(skytest::run_with_input(
        "/usr/bin/python3 " + std::string(TAVROLIN_TEST_DIR) + "/sky/ref_horizon.py " + mask_path,
        input, &status));
    ASSERT_EQ(status, 0);
    double worst_end = 0, worst_best = 0;
    for (std::size_t k = 0; k < got.size(); ++k) {
        std::string line;
        ASSERT_TRUE(std::getline(ref, line));
        // The scan found no time above the horizon, so there are no times to compare, only the
        // reason for leaving the comet out.
        if (line == "none") {
            EXPECT_EQ(got[k].why, sky::LeftOutReason::NotUp) << cases[k].what;
            continue;
        }
        ASSERT_EQ(got[k].why, sky::LeftOutReason::Listed) << cases[k].what;
        std::istringstream w(line);
        // A line that can't be parsed leaves zeros here, which are millions of days from any real
        // date and fail the checks below.
        double from = 0, to = 0, best = 0;
        w >> from >> to >> best;
        const sky::Visibility &v = got[k].row;
        // The worse of the two window ends, turned from days to minutes. A difference of 0.00005
        // day is 0.072 minutes and passes; 0.0001 day is 0.144 and fails.
        const double e =
            std::max(std::fabs(v.up_from_jd - from), std::fabs(v.up_to_jd - to)) * 1440;
        worst_end = std::max(worst_end, e);
        worst_best = std::max(worst_best, std::fabs(v.best_jd - best) * 1440);
        EXPECT_LT(e, 0.1) << cases[k].what;
        EXPECT_LT(std::fabs(v.best_jd - best) * 1440, 1.5) << cases[k].what;
        EXPECT_GE(v.best_jd, v.up_from_jd);
        EXPECT_LE(v.best_jd, v.up_to_jd);
    }
    // Without this the test could pass with a mask that hardly touches any of the windows.
    EXPECT_GE(changed, 3);
    std::printf(
        "Horizon: %d windows cut by the horizon; worst window end %.3f min, best time %.3f min "
        "from the scan\n",
        changed, worst_end, worst_best);
}
