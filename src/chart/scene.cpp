/*
 * Collects the shapes of a chart as plain records and turns the finished list into SVG text. The
 * shape methods fill a SceneItem with points, sizes, class and style, work out its bounding box
 * and pass it to add, which stamps it with the scene's current in_field_ flag. render_svg walks
 * the items in the order they were added, so later shapes are painted over earlier ones, and wraps
 * runs of in-field items in a clipped group. render_svg_stack nests several such documents, one
 * below another, in a single page.
 */
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrolin {

// The comparisons are strict, so boxes that only share an edge do not overlap: x ranges 0 to 10
// and 10 to 20 fail on 10 < 10.
bool boxes_overlap(const Box &a, const Box &b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): a degree sign, bytes C2 B0,
// counts once.
size_t glyph_count(const std::string &text) {
    size_t n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// Estimates the box without font metrics. Three glyphs at size 10 without spacing give w = 18; at
// (100, 50) with anchor "middle" the box runs from 91 to 109 across and 42 to 52 down. Only the
// anchor's first letter counts, and an empty anchor means start.
Box text_box(Point p, const std::string &text, const std::string &anchor, double size,
             double spacing) {
    const double w = static_cast<double>(glyph_count(text)) * (0.6 * size + spacing);
    const char a = anchor.empty() ? 's' : anchor[0];
    const double x0 = a == 's' ? p.x : (a == 'e' ? p.x - w : p.x - w / 2);
    return {x0, p.y - 0.8 * size, x0 + w, p.y + 0.2 * size};
}

namespace {

Box points_box(const std::vector<Point> &pts) {
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const Point &p : pts) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    // Without points the inside-out starting limits would remain, so an empty list gets a default
    // Box.
    if (pts.empty()) b = Box{};
    return b;
}

std::string with_class(const std::string &style, const std::string &cls) {
    if (cls.empty()) return style;
    return style.empty() ? "class=\"" + cls + "\"" : style + " class=\"" + cls + "\"";
}

}  // namespace

// Overwrites whatever in_field the caller set. The result refers to the stored item, so edits
// through it reach the drawing, but only while items keeps that element in place.
SceneItem &Scene::add(SceneItem item) {
    item.in_field = in_field_;
    items.push_back(std::move(item));
    return items.back();
}

SceneItem &Scene::circle(Point c, double r, const std::string &cls, const std::string &style) {
    SceneItem it;
    it.kind = ShapeKind::circle;
    it.cls = cls;
    it.style = style;
    it.pts = {c};
    it.rx = it.ry = r;
    it.box = {c.x - r, c.y - r, c.x + r, c.y + r};
    return add(std::move(it));
}

SceneItem &Scene::ellipse(Point c, double rx, double ry, double rotate_deg, const std::string &cls,
                          const std::string &style) {
    SceneItem it;
    it.kind = ShapeKind::ellipse;
    it.cls = cls;
    it.style = style;
    it.pts = {c};
    it.rx = rx;
    it.ry = ry;
    it.rotate_deg = rotate_deg;
    // The larger radius is used both ways so that the box covers the ellipse at any rotation, even
    // if loosely.
    const double r = std::max(rx, ry);
    it.box = {c.x - r, c.y - r, c.x + r, c.y + r};
    return add(std::move(it));
}

SceneItem &Scene::line(Point a, Point b, const std::string &cls, const std::string &style) {
    SceneItem it;
    it.kind = ShapeKind::line;
    it.cls = cls;
    it.style = style;
    it.pts = {a, b};
    it.box = points_box(it.pts);
    return add(std::move(it));
}

SceneItem &Scene::rect(double x, double y, double w, double h, const std::string &cls,
                       const std::string &style) {
    SceneItem it;
    it.kind = ShapeKind::rect;
    it.cls = cls;
    it.style = style;
    it.pts = {{x, y}};
    // For a rectangle rx and ry hold the full width and height, not half of them, and render_svg
    // reads them that way.
    it.rx = w;
    it.ry = h;
    it.box = {x, y, x + w, y + h};
    return add(std::move(it));
}

SceneItem &Scene::polyline(const std::vector<Point> &pts, const std::string &cls,
                           const std::string &style) {
    SceneItem it;
    it.kind = ShapeKind::polyline;
    it.cls = cls;
    it.style = style;
    it.pts = pts;
    it.box = points_box(pts);
    return add(std::move(it));
}

SceneItem &Scene::polygon(const std::vector<Point> &pts, const std::string &cls,
                          const std::string &style) {
    // Relabelling afterwards works because polyline returns the stored item, not a copy.
    SceneItem &it = polyline(pts, cls, style);
    it.kind = ShapeKind::polygon;
    return it;
}

SceneItem &Scene::text(Point p, const std::string &s, const std::string &anchor, double size,
                       const std::string &cls, const std::string &style, double spacing) {
    SceneItem it;
    it.kind = ShapeKind::text;
    it.cls = cls;
    it.style = style;
    it.pts = {p};
    it.text = s;
    it.anchor = anchor;
    it.font_size = size;
    it.box = text_box(p, s, anchor, size, spacing);
    return add(std::move(it));
}

SceneItem &Scene::rings(const std::vector<std::vector<Point>> &rings, const std::string &cls,
                        const std::string &style) {
    SceneItem it;
    it.kind = ShapeKind::rings;
    it.cls = cls;
    it.style = style;
    for (const std::vector<Point> &r : rings) {
        it.pts.insert(it.pts.end(), r.begin(), r.end());
        // Each entry is the index just past a ring's last point: rings of 4 and 3 points give 4
        // and 7, and an empty ring repeats the previous end.
        it.ring_ends.push_back(it.pts.size());
    }
    it.box = points_box(it.pts);
    return add(std::move(it));
}

std::vector<const SceneItem *> Scene::of_class(const std::string &cls) const {
    std::vector<const SceneItem *> out;
    for (const SceneItem &it : items)
        if (it.cls == cls) out.push_back(&it);
    return out;
}

std::string render_svg(const Scene &scene) {
    Svg svg(scene.width, scene.height, scene.inline_svg);
    if (!scene.title.empty()) svg.raw("<title>" + xml_escape(scene.title) + "</title>\n");
    if (!scene.clip_id.empty()) {
        const Box &c = scene.clip;
        svg.raw("<defs><clipPath id=\"" + scene.clip_id + "\"><rect x=\"" + svg_num(c.x0) +
                "\" y=\"" + svg_num(c.y0) + "\" width=\"" + svg_num(c.x1 - c.x0) + "\" height=\"" +
                svg_num(c.y1 - c.y0) + "\"/></clipPath></defs>\n");
    }
    bool open = false;
    for (const SceneItem &it : scene.items) {
        // Without a clip_id this stays false, so no group is opened that would refer to an
        // undefined clip path.
        const bool in = it.in_field && !scene.clip_id.empty();
        if (in != open) {
            svg.raw(in ? "<g clip-path=\"url(#" + scene.clip_id + ")\">\n" : "</g>\n");
            open = in;
        }
        const std::string attrs = with_class(it.style, it.cls);
        switch (it.kind) {
            case ShapeKind::circle:
                svg.circle(it.pts[0], it.rx, attrs);
                break;
            case ShapeKind::ellipse:
                svg.ellipse(it.pts[0], it.rx, it.ry, it.rotate_deg, attrs);
                break;
            case ShapeKind::line:
                svg.line(it.pts[0], it.pts[1], attrs);
                break;
            case ShapeKind::rect:
                svg.rect(it.pts[0].x, it.pts[0].y, it.rx, it.ry, attrs);
                break;
            case ShapeKind::polyline:
                svg.polyline(it.pts, attrs);
                break;
            case ShapeKind::polygon:
                svg.polygon(it.pts, attrs);
                break;
            case ShapeKind::text:
                svg.text(it.pts[0], it.text, it.anchor, attrs);
                break;
            case ShapeKind::rings: {
                std::string d;
                size_t start = 0;
                for (size_t end : it.ring_ends) {
                    for (size_t k = start; k < end; ++k)
                        d += (k == start ? "M" : "L") + svg_num(it.pts[k].x) + "," +
                             svg_num(it.pts[k].y);
                    // An empty ring adds no points, so it must not add a closing Z either.
                    if (end > start) d += "Z";
                    start = end;
                }
                svg.path(d, attrs);
                break;
            }
        }
    }
    // A run of in-field items that reaches the end of the list still has its group open.
    if (open) svg.raw("</g>\n");
    return svg.finish();
}

std::string render_svg_stack(const std::vector<Scene> &scenes) {
    if (scenes.size() == 1) return render_svg(scenes[0]);
    double width = 0, height = 0;
    for (const Scene &s : scenes) width = std::max(width, s.width), height += s.height;
    Svg svg(width, height, !scenes.empty() && scenes[0].inline_svg);
    double y = 0;
    for (const Scene &s : scenes) {
        Scene inner = s;
        // Inline mode is set on a copy, as the scenes are const. The nested text has to begin with
        // "<svg", because its first four characters are replaced below by a tag carrying the
        // position.
        inner.inline_svg = true;
        std::string doc = render_svg(inner);
        // The nested document placed at its height on the page.
        doc.replace(0, 4, "<svg x=\"0\" y=\"" + svg_num(y) + "\"");
        svg.raw(doc);
        // Scenes of heights 300 and 200 land at y = 0 and y = 300 on a page 500 high.
        y += s.height;
    }
    return svg.finish();
}

}  // namespace tavrolin
