// The element file as the programs write it: records and headings read back by the element
// file's reader and the epoch in the heading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "CALTOJD.h"
#include "CONSTANTS.h"
#include "ELEMFILE.h"
#include "ELEMWRITE.h"
#include "runharness.h"

using namespace tavrolin;
using namespace tavrolin::io;
using namespace harness;

namespace {

// Writes the values, reads them back with the reader and compares within the writer's
// roundings (1e-6 day, 1e-8 in e and q, 1e-6 degree).
TEST(ElemWrite, RecordsReadBack) {
    struct Case {
        const char *desig, *name;
        double tp, e, q, i, node, peri, h, n;
        double node_back, peri_back;  // the angles as they come back, 0 to 360
    };
    const Case cases[] = {
        {"2P", "Encke", 2460239.4963, 0.847971, 0.337456, 11.4366, 334.2307, 187.0986, 11.5, 6,
         334.2307, 187.0986},
        {"C1995O1", "Hale-Bopp", 2450539.6393427, 0.99510001, 0.9141, 89.4, -10.25, 370.5, -0.5, 4,
         349.75, 10.5},
        {"1I", "Oumuamua", 2458006.0073, 1.2011, 0.2553, 122.7, 24.6, 241.7, 22.1, 16.25, 24.6,
         241.7},
        {"C2022E3", "ZTF", 2459957.7, 1.0, 1.1122, 109.17, 302.55, 145.81, 10.25, 2.75, 302.55,
         145.81},
        {"X", "NearMidnight", 2461000.4999999996, 0.5, 1, 0, 359.99999999, 0.0000001, 10, 4, 0, 0},
        {"Y", "Ancient", 2374000.8333333, 0.9, 0.5, 170, 1, 2, 8, 4, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.desig);
        ElementValues v;
        v.desig = c.desig;
        v.name = c.name;
        v.tp_jd = c.tp;
        v.e = c.e;
        v.q = c.q;
        v.incl_deg = c.i;
        v.node_deg = c.node;
        v.peri_deg = c.peri;
        v.h = c.h;
        v.n = c.n;
        const std::string line = element_record(v);
        EXPECT_EQ(COUNT(line, "\n"), 1);
        EXPECT_EQ(line.back(), '\n');
        const ElementFile f = parse_element_text(element_heading(false, 0) + line, "T");
        ASSERT_EQ(f.comets.size(), 1u) << line;
        EXPECT_TRUE(f.messages.empty()) << line;
        const CometRecord &r = f.comets[0];
        DATEREC d = r.peridate;
        EXPECT_NEAR(CALENDARTOJD(&d), c.tp, 6e-7) << line;
        EXPECT_STREQ(r.el.DESIG, c.desig);
        EXPECT_STREQ(r.el.NAME, c.name);
        EXPECT_NEAR(r.el.ECCENTR, c.e, 5.1e-9) << line;
        EXPECT_NEAR(r.el.PERIDIST, c.q, 5.1e-9) << line;
        EXPECT_NEAR(r.el.INCL / DEGTORAD, c.i, 5.1e-7) << line;
        EXPECT_NEAR(r.el.NODE / DEGTORAD, c.node_back, 5.1e-7) << line;
        EXPECT_NEAR(r.el.ARGPERI / DEGTORAD, c.peri_back, 5.1e-7) << line;
        EXPECT_NEAR(r.el.ABSMAG, c.h, 1e-12) << line;
        EXPECT_NEAR(r.el.SLOPE, c.n, 1e-12) << line;
    }
    // A perihelion 0.04 s before midnight is written as 0h of the next day.
    ElementValues v;
    v.desig = v.name = "X";
    v.tp_jd = 2461000.4999999996;
    v.q = 1;
    EXPECT_NE(element_record(v).find(" 2025.1121000000 "), std::string::npos) << element_record(v);
    v.h = 4;
    v.n = 16.25;
    EXPECT_NE(element_record(v).find("  4.0 16.25\n"), std::string::npos) << element_record(v);
}

TEST(ElemWrite, HeadingNamesTheEpoch) {
    const std::string with = element_heading(true, 2461406.5);
    EXPECT_EQ(with, "Desig Name PeriDate(YYYY.MMDDdd) e q(AU) i Node Peri H n epoch 2027.0101\n");
    EXPECT_LT(with.size(), 80u);  // the line end included
    const ElementFile f = parse_element_text(with, "T");
    EXPECT_TRUE(f.has_epoch);
    EXPECT_NEAR(f.epoch_jd, 2461406.5, 1e-6);
    EXPECT_FALSE(f.heading_is_record);
    const ElementFile g = parse_element_text(element_heading(false, 0), "T");
    EXPECT_FALSE(g.has_epoch);
    EXPECT_TRUE(g.epoch_problem.empty());
    // A fraction of the day is dropped: the heading names the day.
    EXPECT_EQ(element_heading(true, 2461407.4), with);
}

// Which records the writer can write so that the reader gives them back: perihelia of the
// Gregorian years 1583 to 9999 (Julian dates from ERFA's calendar, independent of ours).
TEST(ElemWrite, RecordFits) {
    const struct {
        const char *what;
        double tp_jd;
        double h;
        bool fits;
    } cases[] = {
        {"1583 January 1", 2299238.5, 5, true},
        {"1582 December 31", 2299237.5, 5, false},
        {"9999 December 31, 12h", 5373484.0, 5, true},
        {"10000 January 1", 5373484.5, 5, false},
        {"year -9830", -1.4e6, 5, false},
        {"a perihelion that is not finite", NAN, 5, false},
        {"H not finite", 2461041.5, INFINITY, false},
    };
    for (const auto &c : cases) {
        ElementValues v;
        v.desig = "X1";
        v.name = "X";
        v.tp_jd = c.tp_jd;
        v.e = 0.5;
        v.q = 1;
        v.h = c.h;
        v.n = 4;
        std::string why;
        EXPECT_EQ(element_record_fits(v, &why), c.fits) << c.what << ": " << why;
        EXPECT_TRUE(c.fits || !why.empty()) << c.what;
    }
    // An H of 1e300 (which the reader now refuses) is still written whole, not cut at 63 digits.
    ElementValues big;
    big.desig = "X1";
    big.name = "X";
    big.tp_jd = 2461041.5;
    big.e = 0.5;
    big.q = 1;
    big.h = 1e300;
    big.n = 4;
    const std::string rec = element_record(big);
    std::istringstream words(rec);
    std::string w[10];
    for (std::string &x : w) words >> x;
    EXPECT_EQ(std::strtod(w[8].c_str(), nullptr), 1e300) << rec;
}

}  // namespace
