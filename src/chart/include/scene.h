// A drawing as data: every shape of a chart with its page position, the box it covers and its
// SVG class, so that a test reads what is drawn without parsing SVG, and the SVG, PNG and PDF
// writers all draw the same thing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SVG.h"

namespace tavrolin {

// An axis-aligned page area, SVG units, x0 <= x1 and y0 <= y1.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// True when the two boxes share interior (boxes that only touch do not overlap).
bool boxes_overlap(const Box &a, const Box &b);

// The characters of a UTF-8 text (continuation bytes do not count).
size_t glyph_count(const std::string &text);

// The box of a text of font size `size` (SVG units) whose baseline point is p, anchored
// "start", "middle" or "end": the width is the average glyph of a sans-serif face, 0.6 of the
// size, plus `spacing` (letter spacing) a glyph; the box runs from 0.8 of the size above the
// baseline to 0.2 below it.
Box text_box(Point p, const std::string &text, const std::string &anchor, double size,
             double spacing = 0);

enum class ShapeKind { circle, ellipse, line, polyline, polygon, rect, text, rings };

// One shape of a scene.
struct SceneItem {
    ShapeKind kind = ShapeKind::circle;
    std::string cls;    // SVG class ("star", "track", "tick-label", ...); empty for none
    std::string style;  // presentation attributes as written, e.g. fill="#000" stroke="none"
    // circle, ellipse: the centre; text: the baseline point; line: the two ends; rect: the top
    // left corner; polyline, polygon: every point; rings: every point of every ring.
    std::vector<Point> pts;
    std::vector<size_t> ring_ends;  // rings: the end of each ring in pts (closed paths)
    double rx = 0, ry = 0;  // circle: rx the radius; ellipse: the radii; rect: width, height
    double rotate_deg = 0;  // ellipse: rotation about its centre, degrees, clockwise on the page
    std::string text;       // text: the words (UTF-8, not escaped)
    std::string anchor;     // text: "start", "middle" or "end"
    double font_size = 0;   // text: SVG units
    double mag = 99;        // a star: its V magnitude (99 for other shapes)
    std::string ref;        // what the shape stands for (an object's name, a label's owner)
    bool in_field = false;  // drawn inside the field's clip path
    Box box;                // the page area the shape covers
};

// A page of shapes in drawing order.
struct Scene {
    double width = 0, height = 0;  // SVG units
    std::string title;             // the document's title ("" none)
    std::string clip_id;           // id of the field's clip path ("" none)
    Box clip;                      // the field's clip rectangle
    bool inline_svg = false;       // no XML declaration (for an HTML page)
    std::vector<SceneItem> items;

    // The shapes added from now on are inside (true) or outside the field's clip path.
    void set_in_field(bool in) { in_field_ = in; }

    // Each adder appends one shape with its box and returns it (valid until the next add).
    SceneItem &circle(Point c, double r, const std::string &cls, const std::string &style);
    SceneItem &ellipse(Point c, double rx, double ry, double rotate_deg, const std::string &cls,
                       const std::string &style);
    SceneItem &line(Point a, Point b, const std::string &cls, const std::string &style);
    SceneItem &rect(double x, double y, double w, double h, const std::string &cls,
                    const std::string &style);
    SceneItem &polyline(const std::vector<Point> &pts, const std::string &cls,
                        const std::string &style);
    SceneItem &polygon(const std::vector<Point> &pts, const std::string &cls,
                       const std::string &style);
    // Closed rings as one path (SVG <path>; the style gives its fill rule).
    SceneItem &rings(const std::vector<std::vector<Point>> &rings, const std::string &cls,
                     const std::string &style);
    // Text at the baseline point p; the box from text_box. style should carry the font size
    // the box assumes.
    SceneItem &text(Point p, const std::string &s, const std::string &anchor, double size,
                    const std::string &cls, const std::string &style, double spacing = 0);

    // The shapes of one class, in drawing order.
    std::vector<const SceneItem *> of_class(const std::string &cls) const;

  private:
    SceneItem &add(SceneItem item);
    bool in_field_ = false;
};

// The SVG document of a scene: the XML declaration unless inline, <svg> of its size, the
// title, the clip path, then every shape in order (the shapes inside the field grouped under the
// clip path), each with its style and then its class. The same scene gives the same bytes.
std::string render_svg(const Scene &scene);

// One SVG document of several scenes stacked top to bottom (each as a nested <svg>), as wide
// as the widest; their clip ids must differ. One scene: render_svg of it.
std::string render_svg_stack(const std::vector<Scene> &scenes);

}  // namespace tavrolin
