/*
 * Lays out a finder chart for a comet's track as a Scene and renders it to SVG text. The field and
 * the star limit are settled first, because the caption depends on them and the scene's height
 * depends on the caption. The scene is then filled from the background upwards, so the order of
 * the drawing calls decides what lies on top. Objects, stars and the track are drawn against one
 * shared Occupancy before any label is placed, and the label groups then follow in order of
 * importance. The frame, the grid's labels and the caption come last, outside the field.
 */
#include "FINDERCHART.h"

#include <algorithm>
#include <cmath>

#include "CONSTANTS.h"
#include "chart_parts.h"

namespace tavrolin {

namespace {

using namespace chart_parts;

// Height of one caption line in scene units; layout_finder_chart multiplies it by the number of
// wrapped lines to size the page, so the text and the page grow together.
constexpr double CAPTION_LINE = 17;
// The caption's characters a line: the page's width past the frame's left edge at 0.6 of the
// 12-unit face a character (wide letters and digits run to about that).
constexpr size_t CAPTION_CHARS = 100;

// The caption's lines under the frame, and the stars' magnitude scale under them.
void write_caption(Scene &scene, const std::vector<std::string> &lines, double star_limit,
                   const Palette &c) {
    const std::string ca = std::string("font-size=\"12\" fill=\"") + c.fg + "\"";
    double y = FRAME_Y + FRAME_SIZE + 34;
    for (const std::string &s : lines) {
        scene.text({FRAME_X, y}, s, "start", 12, "caption", ca + " xml:space=\"preserve\"");
        y += CAPTION_LINE;
    }
    // The scale's lowest baseline falls 8 + 20 = 28 units below the y reached by the loop, inside
    // the 44 units that layout_finder_chart reserves under the caption lines.
    y += 8;
    scene.text({FRAME_X, y + 4}, "Stars:", "start", 12, "caption", ca);
    double x = FRAME_X + 52;
    // Whole magnitudes down to the limit: a limit of 9.5 gives discs 0 to 9, and a negative limit
    // gives none.
    for (int m = 0; m <= static_cast<int>(std::floor(star_limit)); ++m) {
        const double r = star_radius(m, star_limit);
        scene.circle({x + r, y}, r, "scale", std::string("fill=\"") + c.star + "\"");
        scene.text({x + r, y + 20}, std::to_string(m), "middle", 10, "scale-label",
                   std::string("font-size=\"10\" fill=\"") + c.fg + "\"");
        // x is the left edge of a disc, so stepping by its diameter plus 14 keeps the gaps equal
        // although the discs shrink.
        x += 2 * r + 14;
    }
}

}  // namespace

// The result holds addresses inside data, so data must outlive it.
ChartSky chart_sky(const SkyData &data) {
    return {&data.catalogue, &data.constellations, &data.deepsky, &data.boundaries,
            &data.milky_way};
}

ChartComet chart_comet(const ORBITELREC &el, double epoch_jd) {
    ChartComet c;
    c.desig = el.DESIG;
    c.name = el.NAME;
    c.absmag = el.ABSMAG;
    c.slope = el.SLOPE;
    // PERITIME counts Julian centuries from J2000.0, so 0.01 becomes 365.25 days after that epoch.
    c.peri_jd = J2000 + el.PERITIME * DAYSPERCENTURY;
    if (epoch_jd > 0) c.epoch = iso_date(epoch_jd);
    return c;
}

// Averages unit vectors instead of angles, so a track across 0h is centred correctly: right
// ascensions 359 and 1 on the equator give 0, not 180.
void track_centre(const std::vector<TrackPoint> &pts, double *ra_deg, double *dec_deg) {
    double x = 0, y = 0, z = 0;
    for (const TrackPoint &p : pts) {
        x += std::cos(p.dec_deg * DEGTORAD) * std::cos(p.ra_deg * DEGTORAD);
        y += std::cos(p.dec_deg * DEGTORAD) * std::sin(p.ra_deg * DEGTORAD);
        z += std::sin(p.dec_deg * DEGTORAD);
    }
    const double n = std::sqrt(x * x + y * y + z * z);
    // Directions that cancel have no mean, and dividing by n would then be meaningless; the first
    // point stands in, or 0, 0 for an empty track.
    if (pts.empty() || n < 1e-12) {
        *ra_deg = pts.empty() ? 0 : pts[0].ra_deg;
        *dec_deg = pts.empty() ? 0 : pts[0].dec_deg;
        return;
    }
    double ra = std::atan2(y, x) * RADTODEG;
    // atan2 gives -180 to 180 degrees, so -10 becomes 350.
    if (ra < 0) ra += 360.0;
    *ra_deg = ra;
    *dec_deg = std::asin(z / n) * RADTODEG;
}

double default_star_limit(double field_deg) {
    if (field_deg <= 10) return 10.5;
    if (field_deg <= 30) return 9.5;
    return 8.5;
}

// With a limit of 9.5, magnitude 9.5 gives radius 0.9 and 8.5 gives 1.4. A star fainter than the
// limit is held at 0.9; without the clamp, pow of a negative number to 1.2 would be NaN.
double star_radius(double mag, double limit) {
    const double d = std::max(0.0, limit - mag);
    return 0.9 + 0.5 * std::pow(d, 1.2);
}

ChartResult layout_finder_chart(const ChartComet &comet, const std::vector<TrackPoint> &marks,
                                const std::vector<TrackPoint> &line_in, const ChartSky &sky,
                                const ChartOptions &opt) {
    ChartResult res;
    const Palette &c = palette(opt.dark);
    const std::vector<TrackPoint> &line = line_in.empty() ? marks : line_in;
    const Field f = make_field(line, opt.field_deg);
    res.field_deg = f.width_deg;
    res.proj = f.proj;
    res.centre_ra_deg = f.centre_ra_deg;
    res.centre_dec_deg = f.centre_dec_deg;

    const double dso_limit = opt.dso_limit > 0 ? opt.dso_limit : auto_dso_limit(f.width_deg);
    const std::vector<const DeepSky *> objects = sky.deepsky != nullptr
                                                     ? field_objects(f, *sky.deepsky, dso_limit)
                                                     : std::vector<const DeepSky *>{};
    std::vector<DrawnStar> stars;
    double limit = opt.star_limit;
    // Written as a negation so that NaN, like zero or a negative limit, selects the limit by field
    // width.
    res.star_limit_by_field = !(limit > 0);
    if (res.star_limit_by_field) {
        limit = default_star_limit(f.width_deg);
        if (sky.stars != nullptr && sky.stars->size() > 0)
            limit = std::min(limit, sky.stars->faint_limit());
    }
    res.star_limit = limit;
    if (sky.stars != nullptr)
        stars = field_stars(f, *sky.stars, limit, opt.max_stars, &res.star_limit);
    // field_stars receives the address of res.star_limit and may change it; the limit then no
    // longer follows from the field width alone. The drawing below uses res.star_limit, so discs
    // and scale agree.
    if (res.star_limit != limit) res.star_limit_by_field = false;
    res.stars_drawn = stars.size();
    std::vector<std::string> cap =
        caption(comet, marks, line, f, objects, dso_limit, opt.hidden_reason, &res);
    // The caller's lines go in before the caption's last line, which needs caption to return at
    // least one line.
    cap.insert(cap.end() - 1, opt.caption_lines.begin(), opt.caption_lines.end());
    const std::vector<std::string> lines = wrap_lines(cap, CAPTION_CHARS);

    Scene &scene = res.scene;
    scene.width = CHART_WIDTH;
    res.caption = cap;
    scene.height = opt.caption ? FRAME_Y + FRAME_SIZE + 34 +
                                     CAPTION_LINE * static_cast<double>(lines.size()) + 44
                               : FRAME_Y + FRAME_SIZE + 18;
    scene.inline_svg = opt.inline_svg;
    scene.title = "Finder chart of comet " + comet.desig + " (" + comet.name + ")";
    scene.clip_id = opt.id + "-field";
    scene.clip = {FRAME_X, FRAME_Y, FRAME_X + FRAME_SIZE, FRAME_Y + FRAME_SIZE};
    scene.rect(0, 0, CHART_WIDTH, scene.height, "background", std::string("fill=\"") + c.bg + "\"");

    scene.set_in_field(true);
    if (sky.milky_way != nullptr) draw_milky_way(scene, f, *sky.milky_way, c);
    const std::vector<GridText> grid_labels = draw_grid(scene, f, c);
    if (sky.boundaries != nullptr) draw_boundaries(scene, f, *sky.boundaries, c);
    Occupancy occ;
    std::vector<PendingLabel> constellation_labels, object_labels;
    if (sky.constellations != nullptr)
        constellation_labels = draw_constellations(scene, f, *sky.constellations, c);
    for (const DeepSky *d : objects) object_labels.push_back(draw_object(scene, f, *d, c, &occ));
    // Faint first, so bright discs lie on top.
    const std::string sa =
        std::string("fill=\"") + c.star + "\" stroke=\"" + c.bg + "\" stroke-width=\"0.4\"";
    for (const DrawnStar &s : stars) {
        const double r = star_radius(s.mag, res.star_limit);
        SceneItem &disc = scene.circle(s.at, r, "star", sa);
        disc.mag = s.mag;
        disc.ref = s.label;
        occ.take_disc(s.at, r);
    }
    draw_track(scene, f, marks, line, c, &occ, &res);
    std::vector<PendingLabel> best;
    if (opt.best.ok) best = mark_best(scene, f, opt.best, opt.best_label, c, &occ);
    place_labels(scene, occ, best);
    // The objects the caption names have the first claim on a place, and must have one.
    for (size_t k = 0; k < res.encounters.size() && k < ChartResult::CAPTION_ENCOUNTERS; ++k)
        for (PendingLabel &l : object_labels)
            if (l.ref == res.encounters[k].name) l.must = true;
    // Moves the labels marked must to the front and keeps the order within both groups; named_end
    // divides them for the two place_labels calls.
    const auto named_end = std::stable_partition(object_labels.begin(), object_labels.end(),
                                                 [](const PendingLabel &l) { return l.must; });
    // Those first, then the bright stars' names, then the other objects.
    place_labels(scene, occ, {object_labels.begin(), named_end});
    place_labels(scene, occ, star_labels(stars, res.star_limit, f.width_deg, c));
    place_labels(scene, occ, {named_end, object_labels.end()});
    place_labels(scene, occ, constellation_labels);
    scene.set_in_field(false);

    scene.rect(FRAME_X, FRAME_Y, FRAME_SIZE, FRAME_SIZE, "frame",
               std::string("fill=\"none\" stroke=\"") + c.fg + "\" stroke-width=\"1.2\"");
    write_grid_labels(scene, grid_labels, c);
    if (opt.caption) write_caption(scene, lines, res.star_limit, c);
    return res;
}

ChartResult draw_finder_chart(const ChartComet &comet, const std::vector<TrackPoint> &marks,
                              const std::vector<TrackPoint> &line, const ChartSky &sky,
                              const ChartOptions &opt) {
    ChartResult res = layout_finder_chart(comet, marks, line, sky, opt);
    res.svg = render_svg(res.scene);
    return res;
}

}  // namespace tavrolin
