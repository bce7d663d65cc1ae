/*
 * Builds an SVG document in one growing string: the constructor writes the opening tag, the shape
 * calls append one element apiece in drawing order, and finish closes the root and hands the
 * string over. Coordinates pass through svg_num, so they share one format of two decimals. Text
 * content is escaped, while attrs, anchor, path data and raw markup go in as given and must
 * already be well-formed.
 */
#include "SVG.h"

#include <cmath>
#include <cstdio>

namespace tavrolin {

std::string svg_num(double v) {
    char buf[64];
    // printf would write "nan" or "inf", which SVG does not accept as a number, so such values
    // become 0.00.
    if (!std::isfinite(v)) v = 0;
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s(buf);
    // A tiny negative such as -0.004 rounds to "-0.00"; dropping the sign gives zero a single
    // spelling.
    if (s == "-0.00") s = "0.00";
    return s;
}

// Pass unescaped text, and pass it once: an "&amp;" already in the input comes out as "&amp;amp;".
std::string xml_escape(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {
// Supplies the space that separates extra attributes from the closing quote before them.
std::string with(const std::string &attrs) {
    return attrs.empty() ? std::string() : " " + attrs;
}
std::string points(const std::vector<Point> &pts) {
    std::string s;
    for (size_t k = 0; k < pts.size(); ++k) {
        if (k) s += ' ';
        s += svg_num(pts[k].x) + "," + svg_num(pts[k].y);
    }
    return s;
}
}  // namespace

Svg::Svg(double width, double height, bool inline_svg) {
    // An XML declaration may stand only at the very start of a document, so inline output omits
    // it.
    if (!inline_svg) out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + svg_num(width) + "\" height=\"" +
            svg_num(height) + "\" viewBox=\"0 0 " + svg_num(width) + " " + svg_num(height) +
            "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
}

void Svg::circle(Point c, double r, const std::string &attrs) {
    out_ += "<circle cx=\"" + svg_num(c.x) + "\" cy=\"" + svg_num(c.y) + "\" r=\"" + svg_num(r) +
            "\"" + with(attrs) + "/>\n";
}

void Svg::ellipse(Point c, double rx, double ry, double rotate_deg, const std::string &attrs) {
    // The centre is repeated inside rotate() because SVG otherwise turns the shape about the
    // origin and would move it.
    out_ += "<ellipse cx=\"" + svg_num(c.x) + "\" cy=\"" + svg_num(c.y) + "\" rx=\"" + svg_num(rx) +
            "\" ry=\"" + svg_num(ry) + "\" transform=\"rotate(" + svg_num(rotate_deg) + " " +
            svg_num(c.x) + " " + svg_num(c.y) + ")\"" + with(attrs) + "/>\n";
}

void Svg::line(Point a, Point b, const std::string &attrs) {
    out_ += "<line x1=\"" + svg_num(a.x) + "\" y1=\"" + svg_num(a.y) + "\" x2=\"" + svg_num(b.x) +
            "\" y2=\"" + svg_num(b.y) + "\"" + with(attrs) + "/>\n";
}

void Svg::rect(double x, double y, double w, double h, const std::string &attrs) {
    out_ += "<rect x=\"" + svg_num(x) + "\" y=\"" + svg_num(y) + "\" width=\"" + svg_num(w) +
            "\" height=\"" + svg_num(h) + "\"" + with(attrs) + "/>\n";
}

void Svg::polyline(const std::vector<Point> &pts, const std::string &attrs) {
    out_ += "<polyline points=\"" + points(pts) + "\"" + with(attrs) + "/>\n";
}

void Svg::polygon(const std::vector<Point> &pts, const std::string &attrs) {
    out_ += "<polygon points=\"" + points(pts) + "\"" + with(attrs) + "/>\n";
}

void Svg::path(const std::string &d, const std::string &attrs) {
    out_ += "<path d=\"" + d + "\"" + with(attrs) + "/>\n";
}

void Svg::text(Point p, const std::string &s, const std::string &anchor, const std::string &attrs) {
    out_ += "<text x=\"" + svg_num(p.x) + "\" y=\"" + svg_num(p.y) + "\" text-anchor=\"" + anchor +
            "\"" + with(attrs) + ">" + xml_escape(s) + "</text>\n";
}

void Svg::raw(const std::string &s) {
    out_ += s;
}

std::string Svg::finish() {
    out_ += "</svg>\n";
    // Moves the buffer out instead of copying it, so this must be the last call on the object.
    return std::move(out_);
}

}  // namespace tavrolin
