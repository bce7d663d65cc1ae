// A small SVG writer: shapes appended to a text buffer with every number written with two
// decimals, so that the same drawing gives the same bytes and a diff shows what moved.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tavrolin {

// A page position, SVG units (x to the right, y downwards).
struct Point {
    double x = 0, y = 0;
};

// The number with two decimals in the C locale's form; -0.00 is written 0.00.
std::string svg_num(double v);
// Text with &, <, >, " and ' escaped for XML content and attributes.
std::string xml_escape(const std::string &text);

class Svg {
  public:
    // Opens <svg> of the given size; the XML declaration is written unless inline is true
    // (for an SVG inside an HTML page).
    Svg(double width, double height, bool inline_svg = false);

    // Each shape takes the attributes beyond its geometry as a ready string, e.g.
    // "fill=\"none\" stroke=\"#000\"" (empty for none).
    void circle(Point c, double r, const std::string &attrs);
    void ellipse(Point c, double rx, double ry, double rotate_deg, const std::string &attrs);
    void line(Point a, Point b, const std::string &attrs);
    void rect(double x, double y, double w, double h, const std::string &attrs);
    void polyline(const std::vector<Point> &pts, const std::string &attrs);
    void polygon(const std::vector<Point> &pts, const std::string &attrs);
    void path(const std::string &d, const std::string &attrs);
    // Text at p; anchor "start", "middle" or "end".
    void text(Point p, const std::string &s, const std::string &anchor, const std::string &attrs);
    // Anything else, written as given (groups, definitions, comments).
    void raw(const std::string &s);

    // Closes </svg> and gives the document.
    std::string finish();

  private:
    std::string out_;
};

}  // namespace tavrolin
