// What makes a chart an atlas page: the Milky Way, the constellation boundaries and the names
// of the bright stars.
#include <algorithm>
#include <cmath>

#include "chart_parts.h"

namespace tavrolin::chart_parts {

namespace {

// The projected points of a path, split where a point cannot be projected.
std::vector<std::vector<Point>> path_pieces(const Projection &proj, const chart::SkyPath &path) {
    std::vector<std::vector<Point>> out(1);
    for (size_t k = 0; k < path.ra_deg.size() && k < path.dec_deg.size(); ++k) {
        Point p;
        if (project(proj, path.ra_deg[k], path.dec_deg[k], &p) && std::fabs(p.x) < 1e6 &&
            std::fabs(p.y) < 1e6) {
            out.back().push_back(p);
        } else if (!out.back().empty()) {
            out.emplace_back();
        }
    }
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const std::vector<Point> &v) { return v.size() < 2; }),
              out.end());
    return out;
}

// True when some point of the path lies within reach_deg of the field's centre.
bool path_near(const Field &f, const chart::SkyPath &path, double reach_deg) {
    for (size_t k = 0; k < path.ra_deg.size() && k < path.dec_deg.size(); ++k)
        if (separation_deg(f.centre_ra_deg, f.centre_dec_deg, path.ra_deg[k], path.dec_deg[k]) <=
            reach_deg)
            return true;
    return false;
}

// The ring cut to the box (Sutherland and Hodgman, one edge at a time). For every point of the
// box, lying inside the cut ring is lying inside the ring, so rings filled even-odd fill the
// box as before; what lies outside the frame's clip is not written.
std::vector<Point> clip_to_box(const std::vector<Point> &ring, const Box &b) {
    std::vector<Point> pts = ring;
    for (int edge = 0; edge < 4 && !pts.empty(); ++edge) {
        auto inside = [&](Point p) {
            return edge == 0   ? p.x >= b.x0
                   : edge == 1 ? p.x <= b.x1
                   : edge == 2 ? p.y >= b.y0
                               : p.y <= b.y1;
        };
        auto cross = [&](Point p, Point q) {
            const double t = edge == 0   ? (b.x0 - p.x) / (q.x - p.x)
                             : edge == 1 ? (b.x1 - p.x) / (q.x - p.x)
                             : edge == 2 ? (b.y0 - p.y) / (q.y - p.y)
                                         : (b.y1 - p.y) / (q.y - p.y);
            return Point{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        };
        std::vector<Point> out;
        for (size_t k = 0; k < pts.size(); ++k) {
            const Point p = pts[k], q = pts[(k + 1) % pts.size()];
            if (inside(q)) {
                if (!inside(p)) out.push_back(cross(p, q));
                out.push_back(q);
            } else if (inside(p)) {
                out.push_back(cross(p, q));
            }
        }
        pts = out;
    }
    return pts;
}

}  // namespace

void draw_milky_way(Scene &scene, const Field &f, const chart::MilkyWay &mw, const Palette &c) {
    const std::string style = std::string("fill=\"") + c.milky_way + "\" fill-opacity=\"" +
                              c.milky_way_opacity + "\" fill-rule=\"evenodd\" stroke=\"none\"";
    for (const chart::MilkyWayArea &area : mw.areas) {
        std::vector<std::vector<Point>> rings;
        for (const chart::SkyPath &ring : area.rings) {
            if (!chart::ring_may_meet_field(ring, f.centre_ra_deg, f.centre_dec_deg, f.radius_deg))
                continue;
            std::vector<Point> pts;
            bool whole = true;
            for (size_t k = 0; k < ring.ra_deg.size() && whole; ++k) {
                Point p;
                whole = project(f.proj, ring.ra_deg[k], ring.dec_deg[k], &p);
                pts.push_back(p);
            }
            // Cut a little outside the frame, so no edge of the cut shows.
            const Box around = {FRAME_X - 4, FRAME_Y - 4, FRAME_X + FRAME_SIZE + 4,
                                FRAME_Y + FRAME_SIZE + 4};
            if (whole && pts.size() > 2) pts = clip_to_box(pts, around);
            if (whole && pts.size() > 2) rings.push_back(pts);
        }
        if (!rings.empty())
            scene.rings(rings, "milky-way", style).ref = "level " + std::to_string(area.level);
    }
}

void draw_boundaries(Scene &scene, const Field &f, const std::vector<chart::BoundaryLine> &lines,
                     const Palette &c) {
    const std::string style = std::string("fill=\"none\" stroke=\"") + c.boundary +
                              "\" stroke-width=\"0.8\" stroke-dasharray=\"1,2.5\"";
    // Boundary points lie at most a degree apart: a stretch with none within the field's
    // reach and a degree cannot cross it.
    for (const chart::BoundaryLine &b : lines) {
        if (!path_near(f, b.path, f.radius_deg + 1)) continue;
        for (const std::vector<Point> &piece : path_pieces(f.proj, b.path))
            scene.polyline(piece, "boundary", style).ref = b.first + "/" + b.second;
    }
}

size_t star_label_count(double field_deg) {
    if (field_deg <= 5) return 10;
    if (field_deg <= 15) return 15;
    if (field_deg <= 40) return 25;
    return 35;
}

std::vector<PendingLabel> star_labels(const std::vector<DrawnStar> &stars, double limit,
                                      double field_deg, const Palette &c) {
    std::vector<const DrawnStar *> named;
    for (const DrawnStar &s : stars)
        if (!s.label.empty()) named.push_back(&s);
    std::stable_sort(named.begin(), named.end(),
                     [](const DrawnStar *a, const DrawnStar *b) { return a->mag < b->mag; });
    if (named.size() > star_label_count(field_deg)) named.resize(star_label_count(field_deg));
    std::vector<PendingLabel> out;
    for (const DrawnStar *s : named) {
        PendingLabel l;
        l.text = s->label;
        l.ref = s->label;
        l.size = 9;
        l.cls = "star-label";
        l.style = std::string("font-size=\"9\" fill=\"") + c.star_label + "\"";
        const double r = star_radius(s->mag, limit) + 1.5;
        const Point p = s->at;
        const double d = r * 0.72;  // the diagonals' offset on each axis
        l.at = {{{p.x + r, p.y + 3.2}, "start"},     {{p.x - r, p.y + 3.2}, "end"},
                {{p.x, p.y - r - 1}, "middle"},      {{p.x, p.y + r + 7.2}, "middle"},
                {{p.x + d, p.y - d - 0.5}, "start"}, {{p.x - d, p.y - d - 0.5}, "end"},
                {{p.x + d, p.y + d + 6.7}, "start"}, {{p.x - d, p.y + d + 6.7}, "end"}};
        out.push_back(l);
    }
    return out;
}

}  // namespace tavrolin::chart_parts
