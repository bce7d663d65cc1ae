// The coordinate grid of a finder chart: circles of declination, meridians and their labels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CONSTANTS.h"
#include "chart_parts.h"

namespace tavrolin::chart_parts {

namespace {

constexpr double RIGHT = FRAME_X + FRAME_SIZE, BOTTOM = FRAME_Y + FRAME_SIZE;

// The smallest step of the list that leaves at most max_lines lines over the span.
double pick_step(const double *steps, int n, double span, double max_lines) {
    for (int k = 0; k < n; ++k)
        if (span / steps[k] <= max_lines) return steps[k];
    return steps[n - 1];
}

std::string ra_text(double ra_deg) {
    const long minutes = std::lround(ra_deg / 15.0 * 60.0) % (24 * 60);
    char buf[32];
    if (minutes % 60 == 0)
        std::snprintf(buf, sizeof buf, "%ldh", minutes / 60);
    else
        std::snprintf(buf, sizeof buf, "%ldh%02ldm", minutes / 60, minutes % 60);
    return buf;
}

int ra_rank(double ra_deg) {
    const long minutes = std::lround(ra_deg / 15.0 * 60.0) % (24 * 60);
    return minutes % 60 == 0 ? 0 : (minutes % 30 == 0 ? 1 : (minutes % 10 == 0 ? 2 : 3));
}

std::string dec_text(double dec_deg) {
    const long arcmin = std::lround(std::fabs(dec_deg) * 60.0);
    const char sign = dec_deg < -1e-9 ? '-' : (arcmin == 0 ? ' ' : '+');
    char buf[32];
    if (arcmin % 60 == 0)
        std::snprintf(buf, sizeof buf, "%c%ld\xC2\xB0", sign, arcmin / 60);
    else
        std::snprintf(buf, sizeof buf, "%c%ld\xC2\xB0%02ld'", sign, arcmin / 60, arcmin % 60);
    std::string s = buf;
    if (s[0] == ' ') s.erase(0, 1);
    return s;
}

// Where a polyline first crosses the horizontal line y = c (between lo and hi in x), or the
// vertical line x = c; false when it does not.
bool crossing(const std::vector<Point> &pl, bool horizontal, double c, double lo, double hi,
              Point *at) {
    for (size_t k = 1; k < pl.size(); ++k) {
        const double a = horizontal ? pl[k - 1].y : pl[k - 1].x;
        const double b = horizontal ? pl[k].y : pl[k].x;
        if ((a - c) * (b - c) > 0 || a == b) continue;
        const double t = (c - a) / (b - a);
        const Point p = {pl[k - 1].x + t * (pl[k].x - pl[k - 1].x),
                         pl[k - 1].y + t * (pl[k].y - pl[k - 1].y)};
        const double o = horizontal ? p.x : p.y;
        if (o >= lo && o <= hi) {
            *at = p;
            return true;
        }
    }
    return false;
}

// Polylines of the projected samples, split where a sample cannot be projected.
std::vector<std::vector<Point>> pieces_of(const Projection &proj, const std::vector<double> &ra,
                                          const std::vector<double> &dec) {
    std::vector<std::vector<Point>> pieces;
    std::vector<Point> cur;
    for (size_t k = 0; k < ra.size(); ++k) {
        Point p;
        if (project(proj, ra[k], dec[k], &p) && std::fabs(p.x) < 1e5 && std::fabs(p.y) < 1e5) {
            cur.push_back(p);
        } else {
            if (cur.size() > 1) pieces.push_back(cur);
            cur.clear();
        }
    }
    if (cur.size() > 1) pieces.push_back(cur);
    return pieces;
}

// The label of one circle of declination: outside the left edge where it meets it; else inside
// the frame where it meets the right edge, the bottom or the top; one wholly inside (round a
// pole) at its lowest point.
// The labels outside the frame go to *outer, the others to *inner.
bool dec_label(const std::vector<std::vector<Point>> &pieces, double d,
               std::vector<GridText> *outer, std::vector<GridText> *inner) {
    Point at;
    for (const auto &pl : pieces)
        if (crossing(pl, false, FRAME_X, FRAME_Y, BOTTOM, &at)) {
            if (at.y < FRAME_Y + 6 || at.y > BOTTOM - 6) return true;  // at a corner: none
            outer->push_back({{FRAME_X - 4, at.y + 3.5}, dec_text(d), "end", 0});
            return true;
        }
    for (const auto &pl : pieces) {
        if (crossing(pl, false, RIGHT, FRAME_Y, BOTTOM, &at)) {
            inner->push_back({{RIGHT - 3, at.y - 3}, dec_text(d), "end", 0});
            return true;
        }
        if (crossing(pl, true, BOTTOM, FRAME_X, RIGHT, &at) ||
            crossing(pl, true, FRAME_Y, FRAME_X, RIGHT, &at)) {
            // Beside the crossing, on the side towards the frame's middle.
            const bool left_half = at.x < FRAME_X + FRAME_SIZE / 2;
            inner->push_back(
                {{at.x + (left_half ? 3 : -3), at.y > FRAME_Y + 1 ? BOTTOM - 4 : FRAME_Y + 11},
                 dec_text(d),
                 left_half ? "start" : "end",
                 0});
            return true;
        }
    }
    for (const auto &pl : pieces) {
        const Point *low = nullptr;
        for (const Point &q : pl)
            if (inside_frame(q) && (low == nullptr || q.y > low->y)) low = &q;
        if (low != nullptr) {
            inner->push_back({{low->x, low->y + 12}, dec_text(d), "middle", 0});
            return true;
        }
    }
    return false;
}

void dec_circles(Scene &scene, const Field &f, double step, const std::string &style,
                 std::vector<GridText> *outer, std::vector<GridText> *inner) {
    for (double d = std::ceil(f.dec_lo / step) * step; d <= f.dec_hi + 1e-9; d += step) {
        if (std::fabs(d) >= 90 - 1e-9) continue;
        std::vector<double> ra, dec;
        for (int k = 0; k <= 240; ++k) {
            ra.push_back(f.centre_ra_deg + f.dra_lo + (f.dra_hi - f.dra_lo) * k / 240.0);
            dec.push_back(d);
        }
        const auto pieces = pieces_of(f.proj, ra, dec);
        for (const auto &pl : pieces) scene.polyline(pl, "grid", style);
        dec_label(pieces, d, outer, inner);
    }
}

// The label of one meridian where it meets the frame: the bottom and the top (labels outside),
// else a side (labels inside; the declinations stand outside the left one). Near a pole, where
// the meridians crowd towards it, at the meeting farthest from the pole.
void ra_label(const std::vector<std::vector<Point>> &pieces, double a360, bool pole_near,
              Point pole_at, std::vector<GridText> *outer, std::vector<GridText> *inner) {
    struct Meet {
        Point at;
        int edge;  // 0 bottom, 1 top, 2 left, 3 right
    };
    std::vector<Meet> meets;
    for (const auto &pl : pieces) {
        Point at;
        if (crossing(pl, true, BOTTOM, FRAME_X, RIGHT, &at)) meets.push_back({at, 0});
        if (crossing(pl, true, FRAME_Y, FRAME_X, RIGHT, &at)) meets.push_back({at, 1});
        if (crossing(pl, false, FRAME_X, FRAME_Y + 14, BOTTOM - 14, &at)) meets.push_back({at, 2});
        if (crossing(pl, false, RIGHT, FRAME_Y + 14, BOTTOM - 14, &at)) meets.push_back({at, 3});
    }
    if (meets.empty()) return;
    const Meet *pick = &meets.front();
    for (const Meet &m : meets) {
        if (pole_near) {
            if (std::hypot(m.at.x - pole_at.x, m.at.y - pole_at.y) >
                std::hypot(pick->at.x - pole_at.x, pick->at.y - pole_at.y))
                pick = &m;
        } else if (m.edge < pick->edge) {
            pick = &m;
        }
    }
    const int rank = ra_rank(a360);
    if (pick->edge < 2) {
        // A label at a corner would run off the page or into the other edge's labels.
        if (pick->at.x < FRAME_X + 16 || pick->at.x > RIGHT - 16) return;
        outer->push_back({{pick->at.x, pick->at.y < FRAME_Y + 1 ? FRAME_Y - 5 : BOTTOM + 13},
                          ra_text(a360),
                          "middle",
                          rank});
    } else {
        inner->push_back({{pick->edge == 2 ? FRAME_X + 3 : RIGHT - 3, pick->at.y + 3.5},
                          ra_text(a360),
                          pick->edge == 2 ? "start" : "end",
                          rank});
    }
}

void meridians(Scene &scene, const Field &f, double step, const std::string &style,
               std::vector<GridText> *outer, std::vector<GridText> *inner) {
    // The pole nearer the centre, on the page; "near" when less than a field's width away.
    const double pole_dec = f.centre_dec_deg >= 0 ? 90 : -90;
    Point pole_at{};
    const bool pole_near = std::fabs(pole_dec - f.centre_dec_deg) < f.width_deg &&
                           project(f.proj, 0, pole_dec, &pole_at);
    const double ra_first = std::ceil((f.centre_ra_deg + f.dra_lo) / step) * step;
    for (double a = ra_first; a <= f.centre_ra_deg + f.dra_hi + 1e-9; a += step) {
        if (f.full_ra && a >= ra_first + 360 - 1e-9) break;
        std::vector<double> ra, dec;
        const double lo = std::max(-89.999, f.dec_lo), hi = std::min(89.999, f.dec_hi);
        for (int k = 0; k <= 240; ++k) {
            ra.push_back(a);
            dec.push_back(lo + (hi - lo) * k / 240.0);
        }
        const auto pieces = pieces_of(f.proj, ra, dec);
        for (const auto &pl : pieces) scene.polyline(pl, "grid", style);
        ra_label(pieces, std::fmod(std::fmod(a, 360.0) + 360.0, 360.0), pole_near, pole_at, outer,
                 inner);
    }
}

}  // namespace

std::vector<GridText> draw_grid(Scene &scene, const Field &f, const Palette &c) {
    static const double DEC_STEPS[] = {0.25, 0.5, 1, 2, 5, 10, 15, 20, 30};
    static const double RA_STEPS[] = {0.25, 0.5, 1.25, 2.5, 3.75, 5, 7.5, 15, 30, 45, 60, 90};
    const double dec_step = pick_step(DEC_STEPS, 9, f.width_deg, 8);
    const double cosd = std::max(0.15, std::cos(f.centre_dec_deg * DEGTORAD));
    // Near a pole the field spans far more R.A. than field / cos(dec) says at its centre: the
    // step is also kept to 12 meridians over the R.A. the field does span.
    const double ra_step = f.full_ra ? pick_step(RA_STEPS, 12, 360, 12)
                                     : std::max(pick_step(RA_STEPS, 12, f.width_deg / cosd, 8),
                                                pick_step(RA_STEPS, 12, f.dra_hi - f.dra_lo, 12));
    const std::string style =
        std::string("fill=\"none\" stroke=\"") + c.grid + "\" stroke-width=\"0.6\"";
    // The labels outside the frame first, in the order found (it settles ties of rank).
    std::vector<GridText> outer, inner;
    dec_circles(scene, f, dec_step, style, &outer, &inner);
    meridians(scene, f, ra_step, style, &outer, &inner);
    outer.insert(outer.end(), inner.begin(), inner.end());
    return outer;
}

void write_grid_labels(Scene &scene, const std::vector<GridText> &placed, const Palette &c) {
    const std::string style = std::string("font-size=\"10\" fill=\"") + c.fg + "\"";
    // Where meridians crowd (towards a pole) their labels would run into each other: the
    // declinations and the rounder R.A.s take their places first, and a label that would come
    // within 6 units of one taken is left out.
    const GridText marks_ne[] = {{{FRAME_X + FRAME_SIZE / 2, FRAME_Y + 12}, "N", "middle", 0},
                                 {{FRAME_X + 8, FRAME_Y + FRAME_SIZE / 2 + 4}, "E", "middle", 0}};
    std::vector<Box> taken;
    for (const GridText &g : marks_ne) taken.push_back(text_box(g.at, g.text, g.anchor, 10));
    std::vector<size_t> order(placed.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return placed[a].rank < placed[b].rank; });
    std::vector<bool> keep(placed.size(), false);
    for (size_t k : order) {
        const Box b = text_box(placed[k].at, placed[k].text, placed[k].anchor, 10);
        bool clear = true;
        for (const Box &t : taken)
            clear = clear &&
                    (b.x1 + 6 <= t.x0 || t.x1 + 6 <= b.x0 || b.y1 + 2 <= t.y0 || t.y1 + 2 <= b.y0);
        if (!clear) continue;
        taken.push_back(b);
        keep[k] = true;
    }
    for (size_t k = 0; k < placed.size(); ++k)
        if (keep[k])
            scene.text(placed[k].at, placed[k].text, placed[k].anchor, 10, "grid-label", style);
    for (const GridText &g : marks_ne) scene.text(g.at, g.text, g.anchor, 10, "grid-label", style);
}

}  // namespace tavrolin::chart_parts
