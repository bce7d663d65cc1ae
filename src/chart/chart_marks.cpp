// The comet on a finder chart: its track, the tail stub, the ticks with their dates, or the
// motion arrow when the ticks would crowd.
#include <algorithm>
#include <cmath>

#include "chart_parts.h"

namespace tavrolin::chart_parts {

namespace {

// The track's marks on the page and the context their labels need.
struct MarkLayout {
    std::vector<Point> mk;  // the marks (the centre for one that cannot be projected)
    std::vector<bool> in_field;
    std::vector<double> jds;
    Point tail;  // the tail's page direction at the first mark
    std::string label_style;
};

// The unit normal of the track at mark k, on the side away from the tail.
Point normal_at(const MarkLayout &m, size_t k) {
    const std::vector<Point> &mk = m.mk;
    const Point a = mk[k > 0 ? k - 1 : k], b = mk[k + 1 < mk.size() ? k + 1 : k];
    Point t = unit({b.x - a.x, b.y - a.y});
    if (mk.size() < 2) t = {1, 0};
    Point n = {-t.y, t.x};
    if (n.x * m.tail.x + n.y * m.tail.y > 0) n = {-n.x, -n.y};
    return n;
}

// A date label beside mark k, away from the tail; on the other side of the track when the
// frame would cut it there and not here; moved in when cut on both sides.
void put_label(Scene &scene, const MarkLayout &m, size_t k, const std::string &text,
               Occupancy *occ) {
    // The baseline point and anchor gap units from the mark along n; true when the label
    // lies whole inside the frame there.
    auto place = [&](Point n, double gap, Point *base, const char **anchor) {
        const Point at = add(m.mk[k], n, gap);
        *anchor = n.x > 0.35 ? "start" : (n.x < -0.35 ? "end" : "middle");
        *base = {at.x, at.y + 3.5 + 3 * n.y};
        const Box b = text_box(*base, text, *anchor, 10);
        return b.x0 >= FRAME_X && b.x1 <= FRAME_X + FRAME_SIZE && b.y0 >= FRAME_Y &&
               b.y1 <= FRAME_Y + FRAME_SIZE;
    };
    const Point n = normal_at(m, k);
    // A free place on either side at 11, 17 or 24 units, away from the tail first; else one
    // clear of the other labels only (over a star, since the date must be read).
    for (Occupancy::Clear clear :
         {Occupancy::Clear::all, Occupancy::Clear::but_faint_stars, Occupancy::Clear::labels})
        for (double gap : {11.0, 17.0, 24.0})
            for (const Point side : {n, Point{-n.x, -n.y}}) {
                Point at;
                const char *a;
                if (place(side, gap, &at, &a) && occ->claim(text_box(at, text, a, 10), clear)) {
                    scene.text(at, text, a, 10, "tick-label", m.label_style);
                    return;
                }
            }
    // None: beside the mark all the same, inside the frame.
    Point base, other;
    const char *anchor, *other_anchor;
    if (!place(n, 11, &base, &anchor)) {
        if (place({-n.x, -n.y}, 11, &other, &other_anchor)) {
            base = other, anchor = other_anchor;
        } else {
            const Box b = text_box(base, text, anchor, 10);
            base.x += std::max(0.0, FRAME_X - b.x0) - std::max(0.0, b.x1 - FRAME_X - FRAME_SIZE);
            base.y += std::max(0.0, FRAME_Y - b.y0) - std::max(0.0, b.y1 - FRAME_Y - FRAME_SIZE);
        }
    }
    const SceneItem &it = scene.text(base, text, anchor, 10, "tick-label", m.label_style);
    occ->take_label(it.box);
}

// The labels of the marks: the rule's labels, each kept only when it stands 36 units from the
// last one kept (so a stretch where the comet crawls loses a few labels and not all), a
// sparser rule when more than a third would go and it keeps at least half as many; the year and
// month on the labels in the field (one where the track comes back into the field names its year
// again). The candidates kept 36 units apart, and of those the ones in the field with their flags
// of a track come back into it.
struct Kept {
    size_t all = 0;
    std::vector<size_t> kept, seen;
    std::vector<bool> fresh;
};
Kept keep_apart(const MarkLayout &m, const std::vector<TickLabel> &all) {
    Kept r;
    r.all = all.size();
    for (const TickLabel &t : all)
        if (r.kept.empty() || std::hypot(m.mk[t.mark].x - m.mk[r.kept.back()].x,
                                         m.mk[t.mark].y - m.mk[r.kept.back()].y) >= 36)
            r.kept.push_back(t.mark);
    size_t last_seen = 0;
    for (size_t k : r.kept) {
        if (!m.in_field[k]) continue;
        bool back = false;
        for (size_t j = last_seen; !r.seen.empty() && j < k && !back; ++j) back = !m.in_field[j];
        r.seen.push_back(k);
        r.fresh.push_back(back);
        last_seen = k;
    }
    return r;
}

std::vector<TickLabel> choose_labels(const MarkLayout &m) {
    // Marks less than a day apart: labels every 1, 2, 3, 6, 12 or 24 hours, the first that
    // keeps two thirds of its labels.
    if (m.jds.size() > 1 && m.jds[1] - m.jds[0] < 1 - 1e-6) {
        for (int hours : {1, 2, 3, 6, 12, 24}) {
            const std::vector<TickLabel> all = hour_labels(m.jds, hours);
            if (all.empty()) continue;
            const Kept k = keep_apart(m, all);
            if (3 * k.kept.size() >= 2 * k.all) return hour_label_texts(m.jds, k.seen, k.fresh);
        }
    }
    LabelRule rule = label_rule_for_span(m.jds.back() - m.jds.front());
    Kept k = keep_apart(m, tick_labels(m.jds, rule));
    while (3 * k.kept.size() < 2 * k.all && rule != LabelRule::yearly) {
        // Sparser, unless that would keep fewer than half the labels that stand apart now (a
        // track that crawls at one end and runs at the other keeps its dates where it runs).
        const LabelRule next = sparser(rule);
        Kept s = keep_apart(m, tick_labels(m.jds, next));
        if (2 * s.kept.size() < k.kept.size()) break;
        rule = next;
        k = std::move(s);
    }
    return label_texts(m.jds, k.seen, k.fresh);
}

void ticks(Scene &scene, const MarkLayout &m, const Palette &c, Occupancy *occ, ChartResult *res) {
    const std::vector<TickLabel> labels = choose_labels(m);
    const std::string ta = std::string("stroke=\"") + c.track + "\" stroke-width=\"1\"";
    size_t next = 0;
    for (size_t k = 0; k < m.mk.size(); ++k) {
        const Point n = normal_at(m, k);
        const bool labelled = next < labels.size() && labels[next].mark == k;
        const double len = labelled ? 6 : 3.5;
        scene.line(add(m.mk[k], n, -len), add(m.mk[k], n, len), "tick", ta);
        if (labelled) {
            put_label(scene, m, k, labels[next].text, occ);
            ++next;
        }
    }
    res->labels = labels;
}

// The motion arrow: the head at the last position (drawn 40 units on when the track is
// shorter), the first and last dates named.
void arrow(Scene &scene, const MarkLayout &m, double page_len, const Palette &c, Occupancy *occ,
           ChartResult *res) {
    const Point dir = unit({m.mk.back().x - m.mk.front().x, m.mk.back().y - m.mk.front().y});
    Point tip = m.mk.back();
    if (page_len < 40) {
        tip = add(m.mk.back(), dir, 40);
        scene.line(m.mk.back(), tip, "arrow",
                   std::string("fill=\"none\" stroke=\"") + c.track + "\" stroke-width=\"1.4\"");
    }
    const Point perp = {-dir.y, dir.x};
    scene.polygon({tip, add(add(tip, dir, -9), perp, 4), add(add(tip, dir, -9), perp, -4)}, "arrow",
                  std::string("fill=\"") + c.track + "\"");
    TickLabel a{0, day_month(m.jds.front(), true)};
    TickLabel b{m.mk.size() - 1, day_month(m.jds.back(), true)};
    if (m.jds.size() > 1 && m.jds[1] - m.jds[0] < 1 - 1e-6) {
        // Marks less than a day apart: the first and last named with their hours.
        const std::vector<TickLabel> t = hour_label_texts(m.jds, {a.mark, b.mark}, {});
        a.text = t[0].text, b.text = t[1].text;
        if (a.text.find('h') == std::string::npos) a.text += " 0h";
        if (b.text.find('h') == std::string::npos) b.text += " 0h";
    }
    put_label(scene, m, a.mark, a.text, occ);
    put_label(scene, m, b.mark, b.text, occ);
    res->labels = {a, b};
}

// The tail stub at the first date, away from the Sun, and the coma; its place taken.
Point tail_stub(Scene &scene, const Field &f, const TrackPoint &t0, Point p, const Palette &c,
                Occupancy *occ) {
    const double tail_pa = std::fmod(
        position_angle_deg(t0.ra_deg, t0.dec_deg, t0.sun_ra_deg, t0.sun_dec_deg) + 180.0, 360.0);
    const Point tail =
        page_direction(f.proj, t0.ra_deg, t0.dec_deg, tail_pa, std::max(0.01, f.width_deg / 200));
    const Point perp = {-tail.y, tail.x};
    scene.polygon({add(p, perp, 3.0), add(add(p, tail, 34), perp, 7),
                   add(add(p, tail, 34), perp, -7), add(p, perp, -3.0)},
                  "tail",
                  std::string("fill=\"") + c.track + "\" fill-opacity=\"0.35\" stroke=\"none\"");
    scene.circle(p, 3.6, "coma", std::string("fill=\"") + c.track + "\"");
    for (double t = 0; t <= 34; t += 6) occ->take_point(add(p, tail, t), 3 + t * 4 / 34);
    return tail;
}

}  // namespace

std::vector<PendingLabel> mark_best(Scene &scene, const Field &f, const TrackPoint &p,
                                    const std::string &label, const Palette &c, Occupancy *occ) {
    Point q;
    if (!project(f.proj, p.ra_deg, p.dec_deg, &q) || !inside_frame(q)) return {};
    scene
        .circle(q, 8, "best",
                std::string("fill=\"none\" stroke=\"") + c.track + "\" stroke-width=\"1.4\"")
        .ref = label;
    occ->take_point(q, 8);
    PendingLabel l;
    l.text = label;
    l.ref = label;
    l.size = 10;
    l.must = true;
    l.reach = 8;
    l.cls = "best-label";
    l.style = std::string("font-size=\"10\" font-weight=\"bold\" fill=\"") + c.label + "\"";
    l.at = {{{q.x + 11, q.y + 3.5}, "start"},
            {{q.x - 11, q.y + 3.5}, "end"},
            {{q.x, q.y - 11}, "middle"},
            {{q.x, q.y + 19}, "middle"}};
    return {l};
}

void draw_track(Scene &scene, const Field &f, const std::vector<TrackPoint> &marks,
                const std::vector<TrackPoint> &line, const Palette &c, Occupancy *occ,
                ChartResult *res) {
    // The line in runs of seen and hidden points, each run sharing its last point with the
    // next so that the track runs on without a gap.
    std::vector<std::pair<std::vector<Point>, bool>> runs;
    for (const TrackPoint &p : line) {
        Point q;
        if (!project(f.proj, p.ra_deg, p.dec_deg, &q)) continue;
        if (runs.empty() || runs.back().second != p.hidden) {
            std::vector<Point> start;
            if (!runs.empty()) start.push_back(runs.back().first.back());
            runs.emplace_back(start, p.hidden);
        }
        runs.back().first.push_back(q);
    }
    MarkLayout m;
    for (const TrackPoint &p : marks) {
        Point q;
        const bool ok = project(f.proj, p.ra_deg, p.dec_deg, &q);
        m.in_field.push_back(ok && inside_frame(q));
        m.mk.push_back(ok ? q : Point{f.proj.cx, f.proj.cy});
        m.jds.push_back(p.jd);
    }
    for (const auto &run : runs) {
        for (const Point &q : run.first) occ->take_point(q, 2.5);
        if (run.second)
            scene.polyline(run.first, "track-hidden",
                           std::string("fill=\"none\" stroke=\"") + c.hidden +
                               "\" stroke-width=\"" + c.track_width +
                               "\" stroke-dasharray=\"5,4\"");
        else
            scene.polyline(run.first, "track",
                           std::string("fill=\"none\" stroke=\"") + c.track + "\" stroke-width=\"" +
                               c.track_width + "\" stroke-linejoin=\"round\"");
    }
    m.tail = tail_stub(scene, f, marks.front(), m.mk.front(), c, occ);
    m.label_style = std::string("font-size=\"10\" fill=\"") + c.label + "\"";

    double page_len = 0;
    for (size_t k = 1; k < m.mk.size(); ++k)
        page_len += std::hypot(m.mk[k].x - m.mk[k - 1].x, m.mk[k].y - m.mk[k - 1].y);
    const double spacing = m.mk.size() > 1 ? page_len / static_cast<double>(m.mk.size() - 1) : 0;
    res->arrow = m.mk.size() > 1 && spacing < 5;
    if (res->arrow)
        arrow(scene, m, page_len, c, occ, res);
    else
        ticks(scene, m, c, occ, res);
}

}  // namespace tavrolin::chart_parts
