// The field of a finder chart and what lies in it: its projection, its stars and its objects.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CONSTANTS.h"
#include "chart_parts.h"

namespace tavrolin::chart_parts {

// The entries are positional, so their order must match the members of Palette, and a new member
// needs a value in both tables. The tables are static, so the returned reference stays valid.
const Palette &palette(bool dark) {
    static const Palette light = {"#ffffff", "#000000", "#000000", "#c0c0c0", "#8c8c8c",
                                  "#8c8c8c", "#303030", "#000000", "#000000", "#9a9a9a",
                                  "1.6",     "#7f9cc8", "0.10",    "#8c8c8c", "#303030"};
    // Red only, to keep the eye dark-adapted. Against the black page (WCAG contrast ratios):
    // the track and its labels #ff7070 7.8:1, the stars #b01818 3.0:1, so the track stands
    // 2.6 times brighter than a star and is drawn wider; the grid #4a0c0c stays faint (1.3:1).
    static const Palette night = {"#000000", "#ff7070", "#b01818", "#4a0c0c", "#6a1818",
                                  "#a03030", "#d04040", "#ff7070", "#ff7070", "#a04848",
                                  "2.4",     "#ff2020", "0.035",   "#5a1414", "#d04040"};
    return dark ? night : light;
}

// The format must consume exactly one double. Text beyond 63 characters is cut off by snprintf,
// not written past the buffer.
std::string fmt(const char *format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

Point add(Point a, Point b, double k) {
    return {a.x + k * b.x, a.y + k * b.y};
}

// A zero vector has no direction; it yields up the page, as y grows downwards, and the division by
// zero is avoided.
Point unit(Point a) {
    const double n = std::hypot(a.x, a.y);
    return n > 0 ? Point{a.x / n, a.y / n} : Point{0, -1};
}

bool inside_frame(Point p) {
    return p.x >= FRAME_X && p.x <= FRAME_X + FRAME_SIZE && p.y >= FRAME_Y &&
           p.y <= FRAME_Y + FRAME_SIZE;
}

// The direction is found by projecting the point and a second one step_deg away at position angle
// pa, because a sky direction turns on the page from place to place. If either point cannot be
// projected, up is returned.
Point page_direction(const Projection &proj, double ra, double dec, double pa, double step_deg) {
    Point a, b;
    double ra2, dec2;
    offset_point(ra, dec, pa, step_deg, &ra2, &dec2);
    if (!project(proj, ra, dec, &a) || !project(proj, ra2, dec2, &b)) return {0, -1};
    return unit({b.x - a.x, b.y - a.y});
}

Field make_field(const std::vector<TrackPoint> &line, double field_deg) {
    Field f;
    track_centre(line, &f.centre_ra_deg, &f.centre_dec_deg);
    double reach = 0;
    for (const TrackPoint &p : line)
        reach =
            std::max(reach, separation_deg(f.centre_ra_deg, f.centre_dec_deg, p.ra_deg, p.dec_deg));
    // A given width is used as it is, even if the track then leaves the frame. Otherwise it is the
    // track's full reach with a fifth more and one degree added, held between 5 and 180: a reach
    // of 10 degrees gives 25, and a reach of 1 gives 3.4, raised to 5.
    f.width_deg =
        field_deg > 0 ? field_deg : std::min(180.0, std::max(5.0, 2.0 * reach * 1.2 + 1.0));
    const double half = FRAME_SIZE / 2;
    f.proj = make_projection(f.centre_ra_deg, f.centre_dec_deg, f.width_deg, half, FRAME_X + half,
                             FRAME_Y + half);
    f.ppd = f.proj.scale * DEGTORAD;
    // In a stereographic projection the distance from the centre grows with the distance on the
    // page, so the corners are the farthest points of the frame and set the radius that
    // field_stars searches.
    for (const Point corner : {Point{FRAME_X, FRAME_Y}, Point{FRAME_X + FRAME_SIZE, FRAME_Y},
                               Point{FRAME_X, FRAME_Y + FRAME_SIZE},
                               Point{FRAME_X + FRAME_SIZE, FRAME_Y + FRAME_SIZE}}) {
        double ra, dec;
        unproject(f.proj, corner, &ra, &dec);
        f.radius_deg =
            std::max(f.radius_deg, separation_deg(f.centre_ra_deg, f.centre_dec_deg, ra, dec));
    }

    // The reach in declination and R.A. from the frame's border (the extremes of both lie on
    // it, unless a pole is inside).
    f.dec_lo = 90, f.dec_hi = -90, f.dra_lo = 180, f.dra_hi = -180;
    // Each side is sampled at 101 points, both corners included, so the ranges are as fine as that
    // sampling.
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k <= 100; ++k) {
            const double t = FRAME_SIZE * k / 100.0;
            const Point p = side == 0   ? Point{FRAME_X + t, FRAME_Y}
                            : side == 1 ? Point{FRAME_X + t, FRAME_Y + FRAME_SIZE}
                            : side == 2 ? Point{FRAME_X, FRAME_Y + t}
                                        : Point{FRAME_X + FRAME_SIZE, FRAME_Y + t};
            double ra, dec;
            unproject(f.proj, p, &ra, &dec);
            f.dec_lo = std::min(f.dec_lo, dec);
            f.dec_hi = std::max(f.dec_hi, dec);
            // Folds the difference into -180 to 180 so that a field across 0h stays in one piece:
            // R.A. 350 with the centre at 10 gives 340, then 880, then 160, and finally -20.
            const double dra = std::fmod(ra - f.centre_ra_deg + 540.0, 360.0) - 180.0;
            f.dra_lo = std::min(f.dra_lo, dra);
            f.dra_hi = std::max(f.dra_hi, dra);
        }
    Point pole;
    // The border cannot show the extreme declination when a pole lies inside, and every meridian
    // then enters the frame, so both ranges are widened here, after the sampling.
    if (project(f.proj, 0, 90, &pole) && inside_frame(pole)) f.dec_hi = 90, f.full_ra = true;
    if (project(f.proj, 0, -90, &pole) && inside_frame(pole)) f.dec_lo = -90, f.full_ra = true;
    if (f.width_deg > 170 || f.dra_hi - f.dra_lo > 300) f.full_ra = true;
    if (f.full_ra) f.dra_lo = -180, f.dra_hi = 180;
    return f;
}

// Returns the stars faintest first, so brighter ones are painted over fainter ones. max_stars of 0
// means no cap. *limit_out receives the limit that really applies, which is brighter than the
// requested one when the cap cuts in.
std::vector<DrawnStar> field_stars(const Field &f, const chart::StarCatalogue &stars, double limit,
                                   size_t max_stars, double *limit_out) {
    *limit_out = limit;
    // The cap through the frame's farthest corner holds the whole square.
    const std::vector<chart::FieldStar> found = chart::stars_in_circle(
        stars, f.centre_ra_deg, f.centre_dec_deg, std::min(180.0, f.radius_deg + 0.01), limit);
    // Brightest first from the query; drawn faintest first.
    std::vector<DrawnStar> drawn;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Point p;
        if (!project(f.proj, it->ra_deg, it->dec_deg, &p) || !inside_frame(p)) continue;
        drawn.push_back({it->mag, p, it->label});
    }
    if (max_stars > 0 && drawn.size() > max_stars) {
        // The faintest of the max_stars brightest. The new limit is put strictly below it, in
        // whole tenths: 9.37 gives 9.3 and then 9.2, and so does 9.30. Stars tied at this
        // magnitude all go together, so the chart is complete to its limit and holds fewer than
        // max_stars.
        const double kept = drawn[drawn.size() - max_stars].mag;
        *limit_out = std::floor(kept * 10.0) / 10.0 - 0.1;
        // The tolerance keeps a star listed exactly at the limit, which floating-point error could
        // otherwise drop.
        const double lim = *limit_out + 1e-6;
        drawn.erase(drawn.begin(), std::find_if(drawn.begin(), drawn.end(),
                                                [&](const DrawnStar &x) { return x.mag <= lim; }));
    }
    return drawn;
}

double auto_dso_limit(double field_deg) {
    // The bounds are exclusive, so a field of exactly 10 degrees gets 11. Wider fields get a
    // brighter limit, which holds down the number of objects.
    if (field_deg < 10) return 12;
    if (field_deg < 30) return 11;
    if (field_deg < 60) return 10;
    return 8;
}

bool is_messier(const DeepSky &d) {
    // The space is part of the test: "M 31" passes, while "Mel 25" and "M31" do not.
    return d.name.size() > 2 && d.name[0] == 'M' && d.name[1] == ' ';
}

// The returned pointers refer to elements of all, which must outlive them and must not be resized
// meanwhile.
std::vector<const DeepSky *> field_objects(const Field &f, const std::vector<DeepSky> &all,
                                           double limit) {
    std::vector<const DeepSky *> shown;
    for (const DeepSky &d : all) {
        if (!(d.mag <= limit || is_messier(d))) continue;
        Point p;
        if (!project(f.proj, d.ra_deg, d.dec_deg, &p)) continue;
        // The margin of 60 units keeps objects centred just outside the frame, whose outlines may
        // still reach into it.
        if (p.x < FRAME_X - 60 || p.x > FRAME_X + FRAME_SIZE + 60 || p.y < FRAME_Y - 60 ||
            p.y > FRAME_Y + FRAME_SIZE + 60)
            continue;
        shown.push_back(&d);
    }
    // Messier objects come first, then brighter before fainter. atlas_and_encounters keeps this
    // order for encounters at the same instant.
    std::stable_sort(shown.begin(), shown.end(), [](const DeepSky *a, const DeepSky *b) {
        if (is_messier(*a) != is_messier(*b)) return is_messier(*a);
        return a->mag < b->mag;
    });
    return shown;
}

}  // namespace tavrolin::chart_parts
