// The finder chart's scene: the stars it holds against the catalogue placed by ERFA's own
// spherical geometry (not the chart's projection), labels that keep apart, and every object the
// caption names labelled.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ELEMFILE.h"
#include "FINDERCHART.h"
#include "LIGHTCURVE.h"
#include "PROJECTION.h"
#include "SKYDATA.h"
#include "render.h"
#include "scene.h"

namespace {

using namespace tavrolin;

const SkyData &Shipped() {
    static SkyData data;
    static bool loaded = false;
    if (!loaded) {
        const std::string d = TAVROLIN_DATA_DIR;
        std::string error;
        SkyFiles files;
        files.stars = d + "/STARS.BIN";
        files.constellations = d + "/CONSTELL.DAT";
        files.deepsky = d + "/DEEPSKY.DAT";
        files.boundaries = d + "/CONSTBRD.DAT";
        files.milky_way = d + "/MILKYWAY.DAT";
        EXPECT_TRUE(load_sky_data(files, &data, &error)) << error;
        loaded = true;
    }
    return data;
}

// A straight daily track of n points along the great circle from (ra0, dec0) to (ra1, dec1),
// the Sun 90 degrees to the west, built with ERFA.
std::vector<TrackPoint> Track(double ra0, double dec0, double ra1, double dec1, int n) {
    const double d2r = ERFA_DD2R;
    double a[3], b[3];
    eraS2c(ra0 * d2r, dec0 * d2r, a);
    eraS2c(ra1 * d2r, dec1 * d2r, b);
    std::vector<TrackPoint> pts;
    for (int k = 0; k < n; ++k) {
        const double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0;
        double v[3], ra, dec;
        for (int j = 0; j < 3; ++j) v[j] = (1 - t) * a[j] + t * b[j];
        eraC2s(v, &ra, &dec);
        TrackPoint p;
        p.jd = 2461100.5 + k;
        p.ra_deg = eraAnp(ra) / d2r;
        p.dec_deg = dec / d2r;
        p.sun_ra_deg = std::fmod(p.ra_deg + 270, 360);
        p.sun_dec_deg = 0;
        p.r = 1, p.delta = 0.5, p.mag = 10;
        p.sa2000 = 1, p.uran = 1;
        p.ok = true;
        pts.push_back(p);
    }
    return pts;
}

// The page place of (ra, dec) on a stereographic chart centred at (ra0, dec0), field_deg wide
// across the frame, north up and east left: ERFA's separation and position angle.
Point ErfaPage(double ra0, double dec0, double field_deg, double ra, double dec) {
    const double d2r = ERFA_DD2R;
    const double sep = eraSeps(ra0 * d2r, dec0 * d2r, ra * d2r, dec * d2r);
    const double pa = eraPas(ra0 * d2r, dec0 * d2r, ra * d2r, dec * d2r);
    const double rho = FRAME_SIZE / 2 / (2 * std::tan(field_deg * d2r / 4)) * 2 * std::tan(sep / 2);
    return {FRAME_X + FRAME_SIZE / 2 - rho * std::sin(pa),
            FRAME_Y + FRAME_SIZE / 2 - rho * std::cos(pa)};
}

struct FieldCase {
    const char *what;
    double ra0, dec0, ra1, dec1, field, limit;
};
const FieldCase kFields[] = {
    {"Scorpius Milky Way, 3 deg", 255.0, -39.5, 255.8, -39.9, 3, 9},
    {"Sagittarius, 30 deg", 268, -28, 275, -24, 30, 8},
    {"across 0h", 358, 20, 2, 22, 8, 9},
    {"round the north pole", 10, 86, 190, 87, 12, 8},
    {"wide field", 100, 30, 140, 10, 60, 6},
};

// Every catalogue star at the limit whose ERFA place lies inside the frame is a star disc of
// the scene, at that place and magnitude; no disc lies outside the frame or stands for no star.
TEST(ChartScene, HoldsEveryStarOfTheFieldAndNoOther) {
    const SkyData &sky_data = Shipped();
    ChartSky sky;
    sky.stars = &sky_data.catalogue;
    // The whole sky, from a cap of 180 degrees.
    const std::vector<chart::FieldStar> all =
        chart::stars_in_circle(sky_data.catalogue, 0, 90, 180, 99);
    double worst = 0;
    for (const FieldCase &c : kFields) {
        SCOPED_TRACE(c.what);
        const std::vector<TrackPoint> track = Track(c.ra0, c.dec0, c.ra1, c.dec1, 8);
        ChartOptions opt;
        opt.field_deg = c.field;
        opt.star_limit = c.limit;
        opt.max_stars = 0;
        const ChartResult res =
            layout_finder_chart({"T", "T", 10, 4, 0, ""}, track, track, sky, opt);
        std::vector<const SceneItem *> discs = res.scene.of_class("star");
        // Margin of the frame test: stars closer than this to an edge may go either way.
        const double edge = 0.01;
        size_t expected = 0, matched = 0;
        for (const chart::FieldStar &s : all) {
            if (s.mag > c.limit) continue;
            double sep = eraSeps(res.centre_ra_deg * ERFA_DD2R, res.centre_dec_deg * ERFA_DD2R,
                                 s.ra_deg * ERFA_DD2R, s.dec_deg * ERFA_DD2R);
            if (sep > c.field * ERFA_DD2R) continue;
            const Point p =
                ErfaPage(res.centre_ra_deg, res.centre_dec_deg, c.field, s.ra_deg, s.dec_deg);
            const double in = std::min(std::min(p.x - FRAME_X, FRAME_X + FRAME_SIZE - p.x),
                                       std::min(p.y - FRAME_Y, FRAME_Y + FRAME_SIZE - p.y));
            if (std::fabs(in) < edge) continue;
            if (in < 0) continue;
            ++expected;
            const SceneItem *best = nullptr;
            double d = 1e9;
            for (const SceneItem *it : discs) {
                const double e = std::hypot(it->pts[0].x - p.x, it->pts[0].y - p.y);
                if (e < d && std::fabs(it->mag - s.mag) < 1e-4) d = e, best = it;
            }
            if (best != nullptr && d < 1e-10) ++matched;
            worst = std::max(worst, d);
        }
        EXPECT_GT(expected, 20u);
        EXPECT_EQ(matched, expected);
        // None more: the discs are the expected ones, give or take the stars on an edge.
        EXPECT_LE(discs.size(), expected + 3);
        EXPECT_GE(discs.size(), expected);
        for (const SceneItem *it : discs) {
            EXPECT_GE(it->pts[0].x, FRAME_X - edge);
            EXPECT_LE(it->pts[0].x, FRAME_X + FRAME_SIZE + edge);
            EXPECT_GE(it->pts[0].y, FRAME_Y - edge);
            EXPECT_LE(it->pts[0].y, FRAME_Y + FRAME_SIZE + edge);
            EXPECT_TRUE(it->in_field);
        }
    }
    std::printf("worst star place against ERFA: %.2e page units\n", worst);
}

bool IsFieldLabel(const SceneItem &it) {
    return it.kind == ShapeKind::text && it.in_field && it.cls.size() > 6 &&
           it.cls.compare(it.cls.size() - 6, 6, "-label") == 0;
}

// No two labels of the field share any of their boxes, over charts of the whole sky data.
TEST(ChartScene, LabelBoxesKeepApart) {
    const SkyData &d = Shipped();
    const ChartSky sky = chart_sky(d);
    for (const FieldCase &c : kFields) {
        SCOPED_TRACE(c.what);
        const std::vector<TrackPoint> track = Track(c.ra0, c.dec0, c.ra1, c.dec1, 20);
        ChartOptions opt;
        opt.field_deg = c.field;
        const ChartResult res =
            layout_finder_chart({"T", "T", 10, 4, 0, ""}, track, track, sky, opt);
        std::vector<const SceneItem *> labels;
        for (const SceneItem &it : res.scene.items)
            if (IsFieldLabel(it)) labels.push_back(&it);
        EXPECT_GE(labels.size(), 3u);
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(boxes_overlap(labels[i]->box, labels[j]->box))
                    << labels[i]->text << " / " << labels[j]->text;
        // Nor does a name cover a star disc (but its own star's) or the track.
        std::vector<Point> track_pts;
        for (const char *cls : {"track", "track-hidden"})
            for (const SceneItem *t : res.scene.of_class(cls))
                for (size_t k = 1; k < t->pts.size(); ++k)
                    for (int s = 0; s <= 10; ++s)
                        track_pts.push_back(
                            {t->pts[k - 1].x + (t->pts[k].x - t->pts[k - 1].x) * s / 10,
                             t->pts[k - 1].y + (t->pts[k].y - t->pts[k - 1].y) * s / 10});
        const std::vector<const SceneItem *> discs = res.scene.of_class("star");
        for (const SceneItem *l : labels) {
            const Box &b = l->box;
            for (const Point &p : track_pts)
                EXPECT_FALSE(p.x > b.x0 && p.x < b.x1 && p.y > b.y0 && p.y < b.y1) << l->text;
            // The dates must be read, and so must the objects the caption names: where the
            // field holds no free place they may lie over a star (but never another label).
            if (l->cls == "tick-label") continue;
            if (std::any_of(res.encounters.begin(), res.encounters.end(),
                            [&](const Encounter &e) { return e.name == l->text; }))
                continue;
            const SceneItem *own = nullptr;
            double near = 1e9;
            for (const SceneItem *d : discs) {
                const double e =
                    std::hypot(d->pts[0].x - (b.x0 + b.x1) / 2, d->pts[0].y - (b.y0 + b.y1) / 2);
                if (l->cls == "star-label" && d->ref == l->text && e < near) near = e, own = d;
            }
            // Constellation names may lie over the faint discs (below 2 units), as atlases
            // set them.
            for (const SceneItem *d : discs)
                EXPECT_TRUE(d == own || !boxes_overlap(b, d->box) ||
                            (l->cls == "constellation-label" && d->rx < 2))
                    << l->cls << " " << l->text;
        }
        EXPECT_LE(res.scene.of_class("star-label").size(), 35u);
    }
}

// An atlas page: the Milky Way in Sagittarius and none at the galactic pole, the constellation
// boundaries dotted, the brighter stars named with their letters.
TEST(ChartScene, AtlasLayers) {
    const SkyData &d = Shipped();
    const ChartSky sky = chart_sky(d);
    struct Case {
        const char *what;
        double ra, dec, field;
        bool milky_way;
    };
    const Case cases[] = {
        {"Sagittarius", 272, -25, 30, true},
        {"Cygnus and Lyra", 292, 36, 12, true},
        {"galactic north pole", 192.86, 27.13, 10, false},
        {"south galactic pole", 12.86, -27.13, 20, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TrackPoint> track = Track(c.ra, c.dec, c.ra + 0.5, c.dec + 0.2, 5);
        ChartOptions opt;
        opt.field_deg = c.field;
        const ChartResult res =
            layout_finder_chart({"T", "T", 10, 4, 0, ""}, track, track, sky, opt);
        EXPECT_EQ(!res.scene.of_class("milky-way").empty(), c.milky_way);
        EXPECT_FALSE(res.scene.of_class("boundary").empty());
        const auto names = res.scene.of_class("star-label");
        EXPECT_FALSE(names.empty());
        for (const SceneItem *n : names) EXPECT_FALSE(n->text.empty());
        for (const SceneItem *b : res.scene.of_class("boundary"))
            EXPECT_NE(b->style.find("stroke-dasharray"), std::string::npos);
    }
}

// Every object the caption names as passed by the track has a label of its own in the field.
TEST(ChartScene, EveryObjectTheCaptionNamesIsLabelled) {
    const SkyData &d = Shipped();
    const ChartSky sky = chart_sky(d);
    struct Case {
        const char *what;
        double ra0, dec0, ra1, dec1, field;
    };
    const Case cases[] = {
        {"past NGC 6268 and NGC 6231, 3 deg", 254.2, -40.6, 256.0, -39.2, 3},
        {"through Scorpius, 30 deg", 250, -42, 262, -34, 30},
        {"through the Pleiades and Hyades", 55, 24, 68, 16, 20},
        {"Virgo's galaxies", 184, 11, 190, 14, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TrackPoint> track = Track(c.ra0, c.dec0, c.ra1, c.dec1, 30);
        ChartOptions opt;
        opt.field_deg = c.field;
        const ChartResult res =
            layout_finder_chart({"T", "T", 10, 4, 0, ""}, track, track, sky, opt);
        ASSERT_FALSE(res.encounters.empty());
        const std::vector<const SceneItem *> labels = res.scene.of_class("dso-label");
        for (size_t k = 0; k < res.encounters.size() && k < ChartResult::CAPTION_ENCOUNTERS; ++k) {
            const std::string &name = res.encounters[k].name;
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const SceneItem *it) {
                return it->text == name;
            })) << name;
        }
    }
}

// Marks an hour apart: a tick at every mark (24 a day), the labels on whole hours, the date at
// the first and at each new day, the hour between ("19 Jul 2026", "2h", ..., "20 Jul", ...).
TEST(ChartScene, HourlyMarksGetHourLabels) {
    std::vector<TrackPoint> track = Track(120, 20, 120.6, 20.3, 49);
    const double jul19 = 2461240.5;  // 2026-07-19, 0h UT
    for (size_t k = 0; k < track.size(); ++k) track[k].jd = jul19 + k / 24.0;
    ChartOptions opt;
    opt.field_deg = 1;
    const ChartResult res = layout_finder_chart({"T", "T", 10, 4, 0, ""}, track, track, {}, opt);
    EXPECT_EQ(res.scene.of_class("tick").size(), 49u);
    const std::vector<const SceneItem *> labels = res.scene.of_class("tick-label");
    ASSERT_GE(labels.size(), 8u);
    EXPECT_EQ(labels.front()->text, "19 Jul 2026");
    size_t dates = 0;
    for (size_t k = 1; k < labels.size(); ++k) {
        const std::string &t = labels[k]->text;
        if (t == "20 Jul" || t == "21 Jul") {
            ++dates;
            continue;
        }
        ASSERT_EQ(t.back(), 'h') << t;
        const int h = std::stoi(t);
        EXPECT_TRUE(h > 0 && h < 24 && 24 % h != 24) << t;
    }
    EXPECT_EQ(dates, 2u);
    EXPECT_NE(res.scene.of_class("caption").front()->text.find("a mark an hour"),
              std::string::npos);
    // Every label stands at a mark on a whole hour.
    for (const TickLabel &t : res.labels) {
        const double hours = (track[t.mark].jd - jul19) * 24;
        EXPECT_NEAR(hours, std::round(hours), 1e-6) << t.text;
    }
}

// The default star limit follows the field, within what the catalogue holds, and the caption
// says so.
TEST(ChartScene, DefaultStarLimitByField) {
    const SkyData &d = Shipped();
    const ChartSky sky = chart_sky(d);
    const double held = d.catalogue.faint_limit();
    const struct {
        double field, limit;
    } cases[] = {{3, 10.5}, {10, 10.5}, {20, 9.5}, {30, 9.5}, {45, 8.5}};
    for (const auto &c : cases) {
        const std::vector<TrackPoint> track = Track(80, 10, 81, 11, 5);
        ChartOptions opt;
        opt.field_deg = c.field;
        const ChartResult res =
            layout_finder_chart({"T", "T", 10, 4, 0, ""}, track, track, sky, opt);
        EXPECT_DOUBLE_EQ(res.star_limit, std::min(c.limit, held)) << c.field;
        EXPECT_TRUE(res.star_limit_by_field);
        std::string caption;
        for (const SceneItem *it : res.scene.of_class("caption")) caption += it->text;
        char want[64];
        std::snprintf(want, sizeof want, "stars to %.1f (the default for this field)",
                      std::min(c.limit, held));
        EXPECT_NE(caption.find(want), std::string::npos) << caption;
    }
}

// 2P at its perihelion of 2027 February 10 passes within 7 degrees of the Sun: the stretch
// within 15 degrees (by ERFA's separation of the chain's comet and Sun) is drawn dashed as
// track-hidden, every other point as track, and the caption and light curve name its dates.
TEST(ChartScene, TwoPNearTheSunIsDrawnHidden) {
    io::ElementFile file;
    std::string error;
    ASSERT_TRUE(io::read_element_file(std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT", "COMET.DAT",
                                      &file, &error))
        << error;
    const ORBITELREC *encke = nullptr;
    for (const io::CometRecord &c : file.comets)
        if (std::string(c.el.DESIG) == "2P") encke = &c.el;
    ASSERT_NE(encke, nullptr);
    const double jan1 = 2461406.5;  // 2027-01-01
    ChartTrack track = chart_track(*encke, jan1, jan1 + 70, 1);
    mark_near_sun(&track.marks, 15);
    mark_near_sun(&track.line, 15);
    size_t hidden = 0;
    double least = 180;
    for (const TrackPoint &p : track.line) {
        const double e = eraSeps(p.ra_deg * ERFA_DD2R, p.dec_deg * ERFA_DD2R,
                                 p.sun_ra_deg * ERFA_DD2R, p.sun_dec_deg * ERFA_DD2R) /
                         ERFA_DD2R;
        least = std::min(least, e);
        if (std::fabs(e - 15) > 1e-9) {
            EXPECT_EQ(p.hidden, e < 15) << p.jd;
        }
        hidden += p.hidden ? 1 : 0;
    }
    EXPECT_LT(least, 8);
    const auto runs = hidden_stretches(track.line);
    ASSERT_EQ(runs.size(), 1u);
    const double peri = 2461446.5;  // 2027-02-10
    EXPECT_LT(runs[0].first, peri);
    EXPECT_GT(runs[0].second, peri);

    const ChartResult res =
        layout_finder_chart(chart_comet(*encke, 0), track.marks, track.line, {}, ChartOptions{});
    const std::vector<const SceneItem *> dashed = res.scene.of_class("track-hidden");
    ASSERT_EQ(dashed.size(), 1u);
    // Its points: the hidden ones and the last seen point before them, so the track runs on.
    EXPECT_EQ(dashed[0]->pts.size(), hidden + 1);
    EXPECT_EQ(res.scene.of_class("track").size(), 2u);
    std::string caption;
    for (const SceneItem *it : res.scene.of_class("caption")) caption += it->text + "\n";
    const std::vector<std::string> d =
        caption_dates({runs[0].first, runs[0].second}, jan1, jan1 + 70);
    EXPECT_NE(caption.find("Not observable (within 15\xC2\xB0 of the Sun, dashed) from " + d[0] +
                           " to " + d[1]),
              std::string::npos)
        << caption;
    const std::string lc = draw_light_curve(chart_comet(*encke, 0), track.line, false);
    EXPECT_NE(lc.find("class=\"hidden-dates\""), std::string::npos);
}

// A long title is set smaller or on two lines so that it ends on the page (107P's name and
// perihelion ran off the right edge).
TEST(ChartScene, LightCurveTitleFitsThePage) {
    std::vector<TrackPoint> t = Track(200, -20, 205, -25, 30);
    const ChartComet comet{"107P",
                           "Wilson-Harrington-with-a-much-longer-name-than-any-real-one",
                           16,
                           10,
                           t[0].jd + 400,
                           ""};
    const std::string svg = draw_light_curve(comet, t, false, false, t[3].jd);
    size_t at = 0, titles = 0;
    while ((at = svg.find("class=\"title\">", at)) != std::string::npos) {
        const size_t end = svg.find("</text>", at);
        const std::string text = svg.substr(at + 15, end - at - 15);
        const size_t open = svg.rfind("<text", at);
        const double size = std::stod(svg.substr(svg.find("font-size=\"", open) + 11));
        // x = 60, the page 800 wide: the text's width at 0.6 of its size a glyph.
        EXPECT_LE(60 + 0.6 * size * static_cast<double>(glyph_count(text)), 790.01) << text;
        EXPECT_GE(size, 10);
        ++titles;
        at = end;
    }
    EXPECT_GE(titles, 1u);
    EXPECT_NE(svg.find("perihelion"), std::string::npos);
    EXPECT_NE(svg.find("class=\"today\""), std::string::npos);
}

TEST(Render, FormatByExtension) {
    const struct {
        const char *path;
        ImageFormat format;
    } cases[] = {{"c.svg", ImageFormat::svg},     {"c.PNG", ImageFormat::png},
                 {"a/b.pdf", ImageFormat::pdf},   {"c", ImageFormat::svg},
                 {"c.pdf.svg", ImageFormat::svg}, {"-", ImageFormat::svg}};
    for (const auto &c : cases) EXPECT_EQ(format_for_path(c.path), c.format) << c.path;
    std::string out, error;
    EXPECT_FALSE(svg_to_png("<svg", 1, &out, &error));
    EXPECT_NE(error.find("could not be drawn"), std::string::npos) << error;
}

// The SVG writer draws the scene: one element a shape, each with its class, the shapes of the
// field inside the clip group.
TEST(ChartScene, SvgWriterDrawsEveryShapeWithItsClass) {
    Scene s;
    s.width = 100, s.height = 50;
    s.clip_id = "c";
    s.clip = {10, 10, 90, 40};
    s.rect(0, 0, 100, 50, "background", "fill=\"#fff\"");
    s.set_in_field(true);
    s.circle({20, 20}, 2, "star", "fill=\"#000\"");
    s.text({30, 30}, "a<b", "start", 10, "star-label", "font-size=\"10\"");
    s.set_in_field(false);
    s.line({0, 0}, {5, 5}, "frame", "");
    const std::string svg = render_svg(s);
    EXPECT_NE(svg.find("<rect x=\"0.00\" y=\"0.00\" width=\"100.00\" height=\"50.00\" "
                       "fill=\"#fff\" class=\"background\"/>\n<g clip-path=\"url(#c)\">\n"
                       "<circle cx=\"20.00\" cy=\"20.00\" r=\"2.00\" fill=\"#000\" "
                       "class=\"star\"/>\n"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find(">a&lt;b</text>\n</g>\n<line"), std::string::npos) << svg;
    EXPECT_NE(svg.find("class=\"frame\"/>\n</svg>\n"), std::string::npos) << svg;
    // The text box: 0.6 of the size a glyph, 0.8 above the baseline and 0.2 below.
    const Box b = s.items[2].box;
    EXPECT_DOUBLE_EQ(b.x0, 30);
    EXPECT_DOUBLE_EQ(b.x1, 48);
    EXPECT_DOUBLE_EQ(b.y0, 22);
    EXPECT_DOUBLE_EQ(b.y1, 32);
}

}  // namespace
