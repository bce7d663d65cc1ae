// The finder chart's drawing: which stars are drawn and where, the track in one piece across
// 0h and over a pole, the labels, the motion arrow, the palettes.
#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FINDERCHART.h"
#include "LIGHTCURVE.h"
#include "PROJECTION.h"
#include "SKYDATA.h"

namespace {

using namespace tavrolin;

const chart::StarCatalogue &ShippedStars() {
    static chart::StarCatalogue stars;
    if (stars.size() == 0) {
        std::string error;
        EXPECT_TRUE(stars.load(std::string(TAVROLIN_DATA_DIR) + "/STARS.BIN", &error)) << error;
    }
    return stars;
}

// A straight daily track from (ra0, dec0) to (ra1, dec1), n points, Sun far to the west.
std::vector<TrackPoint> Line(double ra0, double dec0, double ra1, double dec1, int n) {
    std::vector<TrackPoint> pts;
    const double sep = separation_deg(ra0, dec0, ra1, dec1);
    const double pa = position_angle_deg(ra0, dec0, ra1, dec1);
    for (int k = 0; k < n; ++k) {
        TrackPoint p;
        p.jd = 2461100.5 + k;
        offset_point(ra0, dec0, pa, n > 1 ? sep * k / (n - 1) : 0, &p.ra_deg, &p.dec_deg);
        offset_point(p.ra_deg, p.dec_deg, 270, 90, &p.sun_ra_deg, &p.sun_dec_deg);
        p.r = 1 + 0.01 * k;
        p.delta = 0.5 + 0.01 * k;
        p.mag = 9 + 0.1 * k;
        p.sa2000 = 1;
        p.uran = 1;
        p.ok = true;
        pts.push_back(p);
    }
    return pts;
}

struct Disc {
    double x, y, r;
};

// The star discs of an SVG.
std::vector<Disc> StarDiscs(const std::string &svg) {
    std::vector<Disc> out;
    static const std::regex re(
        "<circle cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"([0-9.]+)\"[^>]*class=\"star\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator();
         ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
    return out;
}

// The points of the track's polyline.
std::vector<Point> TrackLine(const std::string &svg) {
    static const std::regex re("<polyline points=\"([^\"]*)\"[^>]*class=\"track\"");
    std::smatch m;
    std::vector<Point> pts;
    if (!std::regex_search(svg, m, re)) return pts;
    std::string list = m[1];
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream in(list);
    Point p;
    while (in >> p.x >> p.y) pts.push_back(p);
    return pts;
}

std::string Texts(const std::vector<TickLabel> &labels) {
    std::string s;
    for (const TickLabel &t : labels) s += (s.empty() ? "" : "|") + t.text;
    return s;
}

bool InFrame(Point p) {
    return p.x >= FRAME_X && p.x <= FRAME_X + FRAME_SIZE && p.y >= FRAME_Y &&
           p.y <= FRAME_Y + FRAME_SIZE;
}

// Every star of the file brighter than the limit that falls inside the field is drawn, and
// no other: counted against a search of the whole file, for fields across 0h, round a pole
// and elsewhere (the chart itself looks only at a band of declination and R.A.).
TEST(FinderChart, DrawsEveryStarOfTheFieldAndNoOther) {
    struct Case {
        const char *what;
        double ra0, dec0, ra1, dec1, field, limit;
    };
    const Case cases[] = {
        {"across 0h", 358, 20, 2, 22, 8, 9},
        {"round the north pole", 10, 86, 190, 87, 12, 8},
        {"south pole inside", 60, -84, 240, -85, 15, 7.5},
        {"Orion, bright only", 83, -2, 85, 1, 20, 5},
        {"wide field", 100, 30, 140, 10, 90, 4},
    };
    const chart::StarCatalogue &catalogue = ShippedStars();
    const std::vector<chart::FieldStar> stars = chart::stars_in_circle(catalogue, 0, 90, 180, 99);
    ChartSky sky;
    sky.stars = &catalogue;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TrackPoint> track = Line(c.ra0, c.dec0, c.ra1, c.dec1, 10);
        ChartOptions opt;
        opt.field_deg = c.field;
        opt.star_limit = c.limit;
        opt.max_stars = 0;
        ChartComet comet{"TST1", "Test", 10, 4, 0, ""};
        const ChartResult res = draw_finder_chart(comet, track, track, sky, opt);
        size_t expected = 0;
        for (const chart::FieldStar &s : stars) {
            Point p;
            if (s.mag <= c.limit && project(res.proj, s.ra_deg, s.dec_deg, &p) && InFrame(p))
                ++expected;
        }
        EXPECT_GT(expected, 20u);
        EXPECT_EQ(res.stars_drawn, expected);
        const std::vector<Disc> discs = StarDiscs(res.svg);
        EXPECT_EQ(discs.size(), expected);
        for (const Disc &d : discs) EXPECT_TRUE(InFrame({d.x, d.y}));
    }
}

// A known star where it belongs: Vega centred is the largest disc at the field's centre; with
// the field centred 2 degrees east of it, it lies right of the centre (east left).
TEST(FinderChart, KnownStarAtItsPlace) {
    ChartSky sky;
    sky.stars = &ShippedStars();
    ChartComet comet{"TST1", "Test", 10, 4, 0, ""};
    ChartOptions opt;
    opt.field_deg = 10;
    opt.star_limit = 9;
    const double vra = 279.23473, vdec = 38.78369;
    const ChartResult res = draw_finder_chart(comet, Line(vra, vdec, vra, vdec, 1), {}, sky, opt);
    const std::vector<Disc> discs = StarDiscs(res.svg);
    ASSERT_FALSE(discs.empty());
    const Disc big = *std::max_element(discs.begin(), discs.end(),
                                       [](const Disc &a, const Disc &b) { return a.r < b.r; });
    EXPECT_NEAR(big.x, FRAME_X + FRAME_SIZE / 2, 0.05);
    EXPECT_NEAR(big.y, FRAME_Y + FRAME_SIZE / 2, 0.05);
    EXPECT_NEAR(big.r, star_radius(0.03, 9), 0.006);

    double ra, dec;
    offset_point(vra, vdec, 90, 2, &ra, &dec);
    const ChartResult east = draw_finder_chart(comet, Line(ra, dec, ra, dec, 1), {}, sky, opt);
    const std::vector<Disc> d2 = StarDiscs(east.svg);
    const Disc b2 = *std::max_element(d2.begin(), d2.end(),
                                      [](const Disc &a, const Disc &b) { return a.r < b.r; });
    // Where ERFA's separation and position angle of Vega from the new centre put it.
    const double d2r = M_PI / 180;
    const double sep = eraSeps(ra * d2r, dec * d2r, vra * d2r, vdec * d2r);
    const double pa = eraPas(ra * d2r, dec * d2r, vra * d2r, vdec * d2r);
    const double rho = FRAME_SIZE / 2 / (2 * std::tan(10 * d2r / 4)) * 2 * std::tan(sep / 2);
    EXPECT_GT(b2.x, FRAME_X + FRAME_SIZE / 2 + 100);  // west of the centre: to the right
    EXPECT_NEAR(b2.x, FRAME_X + FRAME_SIZE / 2 - rho * std::sin(pa), 0.02);
    EXPECT_NEAR(b2.y, FRAME_Y + FRAME_SIZE / 2 - rho * std::cos(pa), 0.02);
}

TEST(FinderChart, StarDiscsGrowSmoothlyWithBrightness) {
    EXPECT_DOUBLE_EQ(star_radius(9, 9), 0.9);
    EXPECT_DOUBLE_EQ(star_radius(9.5, 9), 0.9);
    double last = star_radius(9, 9);
    for (double m = 8.9; m >= -1.5; m -= 0.1) {
        const double r = star_radius(m, 9);
        EXPECT_GT(r, last);
        EXPECT_LT(r - last, 0.25);  // no jump between neighbouring magnitudes
        last = r;
    }
}

// A track across 0h or over a pole is one polyline inside the field, without jumps.
TEST(FinderChart, TracksAcrossZeroHoursAndPolesInOnePiece) {
    struct Case {
        const char *what;
        double ra0, dec0, ra1, dec1;
    };
    const Case cases[] = {
        {"across 0h", 355, 5, 5, 8},
        {"over the north pole", 0, 80, 180, 82},
        {"past the south pole", 30, -80, 200, -75},
        {"across 0h at +60", 340, 60, 20, 55},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TrackPoint> marks = Line(c.ra0, c.dec0, c.ra1, c.dec1, 20);
        const std::vector<TrackPoint> line = Line(c.ra0, c.dec0, c.ra1, c.dec1, 200);
        const ChartResult res = draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, marks, line,
                                                  ChartSky{}, ChartOptions{});
        const std::vector<Point> pts = TrackLine(res.svg);
        ASSERT_EQ(pts.size(), line.size());
        double longest = 0;
        for (size_t k = 1; k < pts.size(); ++k)
            longest =
                std::max(longest, std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y));
        for (const Point &p : pts) EXPECT_TRUE(InFrame(p)) << p.x << " " << p.y;
        EXPECT_LT(longest, 3 * FRAME_SIZE / 199.0);
        EXPECT_GE(res.field_deg, 5);
        EXPECT_EQ(res.svg.find("outside the field"), std::string::npos);
        EXPECT_EQ(std::count(res.svg.begin(), res.svg.end(), '\n') > 10, true);
    }
}

struct GridText {
    double x, y;
    std::string anchor, text;
};

// The grid's labels of an SVG.
std::vector<GridText> GridLabels(const std::string &svg) {
    std::vector<GridText> out;
    static const std::regex re(
        "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" text-anchor=\"([a-z]+)\"[^>]*"
        "class=\"grid-label\">([^<]*)<");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator();
         ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3], (*it)[4]});
    return out;
}

// The R.A. of a label such as "4h" or "18h20m", degrees; false for a declination or N/E.
bool LabelRa(const std::string &text, double *ra_deg) {
    int h = 0, m = 0;
    char tail = 0;
    const int n = std::sscanf(text.c_str(), "%dh%dm%c", &h, &m, &tail);
    if (n < 1 || text.find('h') == std::string::npos) return false;
    *ra_deg = (h + (n >= 2 ? m : 0) / 60.0) * 15.0;
    return true;
}

// Near a pole the meridians crowd towards it: their labels keep apart (none overlaps another
// grid label, with the characters 6 units wide), there are enough of them to read the R.A.,
// and each stands where its own meridian meets the frame's edge.
TEST(FinderChart, GridLabelsKeepApartNearAPole) {
    struct Case {
        const char *what;
        double ra0, dec0, ra1, dec1;
        size_t min_ra_labels;
    };
    const Case cases[] = {
        {"beside the south pole", 355.7, -85.0, 322.2, -87.2, 6},  // as C/2019 F1, 2021 Jul-Aug
        {"round the north pole", 0, 80, 180, 82, 8},
        {"at the equator", 100, 0, 104, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TrackPoint> line = Line(c.ra0, c.dec0, c.ra1, c.dec1, 50);
        const ChartResult res = draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, line, line,
                                                  ChartSky{}, ChartOptions{});
        const std::vector<GridText> labels = GridLabels(res.svg);
        struct B {
            double x0, x1, y0, y1;
        };
        std::vector<B> boxes;
        for (const GridText &g : labels) {
            size_t chars = 0;
            for (unsigned char ch : g.text) chars += (ch & 0xC0) != 0x80;
            const double w = 6.0 * chars;
            const double x0 =
                g.anchor == "start" ? g.x : (g.anchor == "end" ? g.x - w : g.x - w / 2);
            boxes.push_back({x0, x0 + w, g.y - 8, g.y + 2});
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_TRUE(boxes[i].x1 <= boxes[j].x0 || boxes[j].x1 <= boxes[i].x0 ||
                            boxes[i].y1 <= boxes[j].y0 || boxes[j].y1 <= boxes[i].y0)
                    << labels[i].text << " and " << labels[j].text;
        size_t ra_labels = 0;
        const double right = FRAME_X + FRAME_SIZE, bottom = FRAME_Y + FRAME_SIZE;
        for (const GridText &g : labels) {
            double ra;
            if (!LabelRa(g.text, &ra)) continue;
            ++ra_labels;
            // The point of the edge the label names: below or above it, or beside it inside.
            const Point edge = g.y > bottom          ? Point{g.x, bottom}
                               : g.y < FRAME_Y       ? Point{g.x, FRAME_Y}
                               : g.anchor == "start" ? Point{FRAME_X, g.y - 3.5}
                                                     : Point{right, g.y - 3.5};
            double nearest = 1e9;
            for (double dec = -89.99; dec <= 89.99; dec += 0.002) {
                Point q;
                if (project(res.proj, ra, dec, &q))
                    nearest = std::min(nearest, std::hypot(q.x - edge.x, q.y - edge.y));
            }
            EXPECT_LT(nearest, 1.0) << g.text;
        }
        EXPECT_GE(ra_labels, c.min_ra_labels);
    }
}

// A track that runs out of a narrow field: only the marks in the field are labelled, and
// every label lies whole inside the frame, also by its edges.
TEST(FinderChart, TrackLabelsStayInsideTheFrame) {
    struct Case {
        double ra0, dec0, ra1, dec1, field;
    };
    const Case cases[] = {
        {96, 10, 104, 10, 6},    // out of the sides
        {100, 6, 100.5, 14, 6},  // out of the top and the bottom
        {96, 6, 104, 14, 6},     // through the corners
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.ra0) + " " + std::to_string(c.dec0));
        const std::vector<TrackPoint> line = Line(c.ra0, c.dec0, c.ra1, c.dec1, 14);
        ChartOptions opt;
        opt.field_deg = c.field;
        const ChartResult res =
            draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, line, line, ChartSky{}, opt);
        // Each label's box from its text, an average glyph 0.6 of the size wide.
        size_t n = 0;
        for (const SceneItem *it : res.scene.of_class("tick-label")) {
            ++n;
            const Point at = it->pts[0];
            const double w = 6.0 * it->text.size();
            const double x0 =
                it->anchor == "start" ? at.x : (it->anchor == "end" ? at.x - w : at.x - w / 2);
            EXPECT_GE(x0, FRAME_X - 0.01) << it->text;
            EXPECT_LE(x0 + w, FRAME_X + FRAME_SIZE + 0.01) << it->text;
            EXPECT_GE(at.y - 8, FRAME_Y - 0.01) << it->text;
            EXPECT_LE(at.y + 2, FRAME_Y + FRAME_SIZE + 0.01) << it->text;
        }
        EXPECT_EQ(n, res.labels.size());
        for (const TickLabel &t : res.labels) {
            Point p;
            ASSERT_TRUE(project(res.proj, line[t.mark].ra_deg, line[t.mark].dec_deg, &p));
            EXPECT_TRUE(InFrame(p)) << t.text;
        }
        EXPECT_GE(res.labels.size(), 3u);
    }
}

// The labels written are those of the rules, and crowded marks give way to a motion arrow.
TEST(FinderChart, LabelsAndMotionArrow) {
    const std::vector<TrackPoint> week = Line(100, 10, 103, 12, 8);
    ChartResult res =
        draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, week, week, ChartSky{}, ChartOptions{});
    ASSERT_FALSE(res.arrow);
    ASSERT_EQ(res.labels.size(), 8u);
    EXPECT_EQ(res.labels[0].text, day_month(week[0].jd, true));
    std::vector<std::string> written;
    for (const SceneItem *it : res.scene.of_class("tick-label")) written.push_back(it->text);
    ASSERT_EQ(written.size(), res.labels.size());
    for (size_t k = 0; k < written.size(); ++k) EXPECT_EQ(written[k], res.labels[k].text);

    // A comet that crawls for a week and then speeds up: the crowded labels go, the others
    // stay, each 36 units from the one before, the month named where it changes.
    std::vector<TrackPoint> speeding = Line(300, 0, 300, 0, 40);
    for (size_t k = 0; k < speeding.size(); ++k)
        offset_point(300, 0, 200, 0.006 * k * k, &speeding[k].ra_deg, &speeding[k].dec_deg);
    res = draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, speeding, speeding, ChartSky{},
                            ChartOptions{});
    ASSERT_FALSE(res.arrow);
    ASSERT_GE(res.labels.size(), 3u);
    EXPECT_EQ(res.labels[0].mark, 0u);
    EXPECT_NE(res.labels[1].mark, 7u);  // a week on, still too close to the first
    for (size_t k = 1; k < res.labels.size(); ++k) {
        Point a, b;
        ASSERT_TRUE(project(res.proj, speeding[res.labels[k - 1].mark].ra_deg,
                            speeding[res.labels[k - 1].mark].dec_deg, &a));
        ASSERT_TRUE(project(res.proj, speeding[res.labels[k].mark].ra_deg,
                            speeding[res.labels[k].mark].dec_deg, &b));
        EXPECT_GE(std::hypot(b.x - a.x, b.y - a.y), 36);
    }
    EXPECT_EQ(Texts(res.labels), "1 Mar 2026|15|22|29|5 Apr");

    // 55 days that crawl for three weeks and then run (a comet nearing perihelion): the weeks
    // where the ticks stand apart keep their labels, though the crawl loses more than a third
    // of them; a switch to the 1st of each month would leave the run with two dates.
    std::vector<TrackPoint> runs = Line(300, 0, 300, 0, 55);
    for (size_t k = 0; k < runs.size(); ++k)
        offset_point(300, 0, 200, 1e-4 * k * k * k, &runs[k].ra_deg, &runs[k].dec_deg);
    res = draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, runs, runs, ChartSky{}, ChartOptions{});
    ASSERT_FALSE(res.arrow);
    EXPECT_EQ(Texts(res.labels), "1 Mar 2026|29|5 Apr|12|19");

    // 60 marks within 0.3 degrees on a 20-degree field: too close for ticks.
    const std::vector<TrackPoint> slow = Line(100, 10, 100.2, 10.2, 60);
    ChartOptions wide;
    wide.field_deg = 20;
    res = draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, slow, slow, ChartSky{}, wide);
    EXPECT_TRUE(res.arrow);
    // A field narrower than the track says that the track runs out of it.
    ChartOptions narrow;
    narrow.field_deg = 1;
    EXPECT_NE(draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, week, week, ChartSky{}, narrow)
                  .svg.find("part of the track lies outside the field"),
              std::string::npos);
    EXPECT_FALSE(res.scene.of_class("arrow").empty());
    ASSERT_EQ(res.labels.size(), 2u);
    EXPECT_EQ(res.labels[1].text, day_month(slow.back().jd, true));
}

TEST(FinderChart, PalettesAndSameBytesForTheSameInput) {
    const std::vector<TrackPoint> t = Line(200, -20, 205, -25, 15);
    ChartOptions dark;
    dark.dark = true;
    const ChartComet comet{"TST1", "Test", 10, 4, 0, ""};
    const std::string a = draw_finder_chart(comet, t, t, ChartSky{}, ChartOptions{}).svg;
    const std::string b = draw_finder_chart(comet, t, t, ChartSky{}, ChartOptions{}).svg;
    const std::string d = draw_finder_chart(comet, t, t, ChartSky{}, dark).svg;
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("<rect x=\"0.00\" y=\"0.00\" width=\"800.00\""), std::string::npos);
    EXPECT_NE(a.find("fill=\"#ffffff\""), std::string::npos);
    EXPECT_NE(d.find("fill=\"#000000\""), std::string::npos);
    EXPECT_EQ(d.find("#ffffff"), std::string::npos);
    EXPECT_EQ(a.rfind("<?xml", 0), 0u);
    ChartOptions inl;
    inl.inline_svg = true;
    EXPECT_EQ(draw_finder_chart(comet, t, t, ChartSky{}, inl).svg.rfind("<svg", 0), 0u);
}

// The caption says how the marks are spaced and at what time of day.
TEST(FinderChart, CaptionNamesTheMarks) {
    struct Case {
        double shift, step;
        const char *text;
    };
    const Case cases[] = {
        {0, 1, ", a mark a day at 0h UT \xC2\xB7 tail stub"},
        {0.25, 1, ", a mark a day at 06:00 UT \xC2\xB7"},
        {0.78125, 5, ", marks every 5 d at 18:45 UT \xC2\xB7"},
        {0, 0.5, ", marks every 12 h \xC2\xB7"},
        {0, 1.0 / 24, ", a mark an hour \xC2\xB7"},
        {0, 0.5 / 24, ", marks every 30 min \xC2\xB7"},
    };
    for (const Case &c : cases) {
        std::vector<TrackPoint> t = Line(200, -20, 205, -25, 6);
        const double jd0 = t[0].jd;
        for (size_t k = 0; k < t.size(); ++k) t[k].jd = jd0 + c.shift + c.step * k;
        const ChartResult res =
            draw_finder_chart({"TST1", "Test", 10, 4, 0, ""}, t, t, ChartSky{}, ChartOptions{});
        // The caption's lines joined, a wrapped line's indent dropped.
        std::string caption;
        for (const SceneItem *it : res.scene.of_class("caption"))
            caption += it->text.rfind("    ", 0) == 0 ? it->text.substr(4) : "\n" + it->text;
        EXPECT_NE(caption.find(c.text), std::string::npos) << c.text << "\n" << caption;
    }
}

// The date labels of the axis keep apart: 23 Dec is followed by 1 Feb, not by a 1 Jan that
// would touch it.
TEST(LightCurve, DateLabelsKeepApart) {
    std::vector<TrackPoint> t = Line(200, -20, 205, -25, 83);
    const double dec23 = 2461397.5;  // 2026-12-23
    for (size_t k = 0; k < t.size(); ++k) t[k].jd = dec23 + k;
    const std::string svg = draw_light_curve({"TST1", "Test", 10, 4, 0, ""}, t, false);
    static const std::regex re("<text x=\"([0-9.]+)\"[^>]*class=\"tick-label\">([^<]*)<");
    std::vector<std::pair<double, std::string>> labels;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator();
         ++it)
        labels.emplace_back(std::stod((*it)[1]), (*it)[2]);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].second, "23 Dec 2026");
    EXPECT_EQ(labels[1].second, "1 Feb 2027");
    EXPECT_EQ(labels[2].second, "1 Mar");
    for (size_t k = 1; k < labels.size(); ++k)
        EXPECT_GE(labels[k].first - labels[k - 1].first,
                  6.2 * (labels[k].second.size() + labels[k - 1].second.size()) / 2);
}

// Over decades the date axis names round years, few enough to keep apart, each at its own
// 1 January, none past the plot.
TEST(LightCurve, DecadesNameRoundYears) {
    struct Case {
        double days, step;
        const char *texts;
    };
    const Case cases[] = {
        {36500, 30, "2030|2040|2050|2060|2070|2080|2090|2100|2110|2120"},
        {12400, 10, "2030|2035|2040|2045|2050|2055"},
        {3653, 5, "2027|2028|2029|2030|2031|2032|2033|2034|2035|2036"},
    };
    const double mar1 = 2461100.5;  // 2026-03-01
    const double L = 60, R = 740;   // the plot's edges on the page
    for (const Case &c : cases) {
        const int n = static_cast<int>(c.days / c.step) + 1;
        std::vector<TrackPoint> t = Line(200, -20, 205, -25, n);
        for (int k = 0; k < n; ++k) t[k].jd = mar1 + c.step * k;
        const double j0 = t.front().jd, j1 = t.back().jd;
        const std::string svg = draw_light_curve({"TST1", "Test", 10, 4, 0, ""}, t, false);
        static const std::regex re("<text x=\"([0-9.]+)\"[^>]*class=\"tick-label\">([^<]*)<");
        std::string texts;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re);
             it != std::sregex_iterator(); ++it) {
            const double x = std::stod((*it)[1]);
            const std::string text = (*it)[2];
            texts += (texts.empty() ? "" : "|") + text;
            const double jd = j0 + (x - L) / (R - L) * (j1 - j0);
            EXPECT_EQ(iso_date(jd + 0.5), text + "-01-01") << x;
            EXPECT_LE(x + 6.2 * text.size() / 2, R + 4) << text;
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(LightCurve, MarksThePerihelionWithinTheDates) {
    std::vector<TrackPoint> t = Line(200, -20, 205, -25, 30);
    ChartComet comet{"TST1", "Test", 10, 4, t[10].jd, ""};
    std::string svg = draw_light_curve(comet, t, false);
    EXPECT_NE(svg.find("class=\"perihelion\""), std::string::npos);
    EXPECT_NE(svg.find("class=\"magnitude\""), std::string::npos);
    comet.peri_jd = t[0].jd - 100;
    svg = draw_light_curve(comet, t, true);
    EXPECT_EQ(svg.find("class=\"perihelion\""), std::string::npos);
    EXPECT_NE(svg.find("perihelion " + iso_date(comet.peri_jd)), std::string::npos);
}

}  // namespace
