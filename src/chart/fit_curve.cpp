// The light curve of a magnitude fit.
#include "fit_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "JDTOCAL.h"
#include "SVG.h"

namespace tavrolin {

namespace {

// Plots magnitude estimates and up to three curves against date and returns the picture as SVG
// text. A first pass over the groups and curves finds the magnitude range, and the X and Y
// mappings are built from it before anything is placed on the axes. Shapes then go to one Svg
// object in paint order: grid, date marks, curves, estimates, legend. The month helpers turn the
// date limits into running month numbers and back, which gives the grid its calendar lines. Plot
// and legend share one marker routine and one colour table, indexed by group, so that they agree.
std::string fmt(const char *f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// The calendar month (year * 12 + month - 1) of a Julian date.
long month_index(double jd) {
    DATEREC d{};
    JDTOCALENDAR(jd, &d);
    // January 2000 gives 2000 * 12 + 1 - 1 = 24000, so index / 12 is the year and index % 12 the
    // month from 0.
    return static_cast<long>(d.YEAR) * 12 + d.MONTH - 1;
}

double month_jd(long index) {
    // 1st of the month, 0h: the Gregorian day count (Fliegel and Van Flandern).
    const long y = index / 12, m = index % 12 + 1;
    // The year is counted from March, which puts the leap day at its end: January and February
    // become months 10 and 11 of the year before. Index 24000 gives a = 1, yy = 6799, mm = 10 and
    // the result 2451544.5.
    const long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    return static_cast<double>(1 + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 -
                               32045) -
           0.5;
}

// Eight entries: the legend loop stops at 8 and the plotting loop clamps to index 7, so both
// limits must change with this table.
const char *kColours[] = {"#1f5fbf", "#d0402a", "#2a9a3a", "#8a3ab0",
                          "#c08000", "#008a8a", "#606060", "#b03070"};
std::string grp_label(const std::string &label, size_t count) {
    return label + " (" + std::to_string(count) + ")";
}

const char *kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The marker of estimate group g at p: a dot, a square or a triangle in turn.
void draw_marker(Svg &svg, size_t g, const Point &p, const char *colour) {
    switch (g % 3) {
        case 0:
            svg.circle(p, 3, std::string("fill=\"") + colour + "\"");
            break;
        case 1:
            svg.rect(p.x - 2.6, p.y - 2.6, 5.2, 5.2, std::string("fill=\"") + colour + "\"");
            break;
        default:
            svg.polygon({{p.x, p.y - 3.5}, {p.x + 3.2, p.y + 2.5}, {p.x - 3.2, p.y + 2.5}},
                        std::string("fill=\"") + colour + "\"");
    }
}

// The legend right of the frame's edge R, from height y down: the groups, the fit, the file's
// law; ta the text's attributes.
void draw_legend(Svg &svg, const FitCurve &c, double R, double y, const std::string &ta) {
    // Groups past the eighth are still plotted, in the last colour, but get no legend row.
    for (size_t g = 0; g < c.groups.size() && g < 8; ++g) {
        const char *colour = kColours[g];
        const Point p{R + 20, y};
        draw_marker(svg, g, p, colour);
        // The count is of all the group's dates, including estimates outside the plotted span.
        svg.text({R + 30, y + 4}, grp_label(c.groups[g].label, c.groups[g].jd.size()), "start", ta);
        y += 16;
    }
    y += 8;
    if (!c.fitted.jd.empty()) {
        svg.line({R + 12, y}, {R + 28, y}, "stroke=\"#000000\" stroke-width=\"1.8\"");
        svg.text({R + 30, y + 4}, c.fitted.label, "start", ta);
        y += 16;
    }
    if (!c.file.jd.empty()) {
        svg.line({R + 12, y}, {R + 28, y},
                 "stroke=\"#909090\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"");
        svg.text({R + 30, y + 4}, c.file.label, "start", ta);
    }
}

}  // namespace

std::string draw_fit_curve(const FitCurve &c) {
    const double W = 800, H = 460, L = 60, R = 660, T = 50, B = 400;
    Svg svg(W, H);
    svg.raw("<title>" + xml_escape(c.title) + "</title>\n");
    svg.rect(0, 0, W, H, "fill=\"#ffffff\"");
    const std::string ta = "font-family=\"sans-serif\" font-size=\"11\" fill=\"#000000\"";
    svg.text({L, 24}, c.title, "start",
             "font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\"");
    double j0 = c.from_jd, j1 = c.to_jd;
    // An empty or reversed span becomes one day, because X divides by j1 - j0. The negated test
    // also catches a NaN end date.
    if (!(j1 > j0)) j1 = j0 + 1;
    double mlo = INFINITY, mhi = -INFINITY;
    // Widens the range by the finite magnitudes dated within the span, so a curve's far ends do
    // not squeeze the scale.
    const auto take = [&](const std::vector<double> &jd, const std::vector<double> &mag) {
        for (size_t k = 0; k < jd.size() && k < mag.size(); ++k)
            if (std::isfinite(mag[k]) && jd[k] >= j0 && jd[k] <= j1)
                mlo = std::min(mlo, mag[k]), mhi = std::max(mhi, mag[k]);
    };
    for (const FitCurveGroup &g : c.groups) take(g.jd, g.mag);
    take(c.fitted.jd, c.fitted.mag);
    take(c.fitted_after.jd, c.fitted_after.mag);
    take(c.file.jd, c.file.mag);
    // With no usable magnitude the range is still infinite; 0 to 1 stands in, which the next line
    // widens to -1 to 2.
    if (!std::isfinite(mlo)) mlo = 0, mhi = 1;
    // Leaves at least a quarter magnitude of margin and ends on whole magnitudes: 7.9 to 11.2
    // becomes 7 to 12. The range is therefore never zero, and Y can divide by it.
    mlo = std::floor(mlo - 0.25), mhi = std::ceil(mhi + 0.25);
    const double span = mhi - mlo;
    const double mstep = span <= 6 ? 0.5 : span <= 12 ? 1 : span <= 24 ? 2 : 5;
    const auto X = [&](double jd) { return L + (R - L) * (jd - j0) / (j1 - j0); };
    // The smallest magnitude falls at T, the top, so bright is up: with 7 to 12, magnitude 9.5
    // lies at 50 + 350 * 2.5 / 5 = 225.
    const auto Y = [&](double m) { return T + (B - T) * (m - mlo) / (mhi - mlo); };
    // Grid and axes.
    for (double m = std::ceil(mlo / mstep) * mstep; m <= mhi + 1e-9; m += mstep) {
        svg.line({L, Y(m)}, {R, Y(m)}, "stroke=\"#e0e0e0\"");
        svg.text({L - 6, Y(m) + 4}, fmt("%.1f", m), "end", ta);
    }
    const long m0 = month_index(j0), m1 = month_index(j1);
    const long months = m1 - m0 + 1;
    // Since indices count from year 0, multiples of 3 are January, April, July and October,
    // multiples of 12 are Januaries, and multiples of 60 are Januaries of years divisible by 5.
    const long every = months <= 14 ? 1 : months <= 36 ? 3 : months <= 96 ? 12 : 60;
    // Starts one month late because the first day of month m0 is at or before j0, left of the
    // frame or on its edge.
    for (long k = m0 + 1; k <= m1; ++k) {
        if (k % every != 0 && every != 1) continue;
        const double x = X(month_jd(k));
        svg.line({x, T}, {x, B}, "stroke=\"#e0e0e0\"");
        const std::string label = every >= 12 || k % 12 == 0
                                      ? std::to_string(k / 12) + (every >= 12 ? "" : " Jan")
                                      : kMonths[k % 12];
        svg.text({x, B + 16}, label, "middle", ta);
    }
    svg.rect(L, T, R - L, B - T, "fill=\"none\" stroke=\"#000000\"");
    // The rotation centre repeats the text's own anchor, so the label turns in place; move both
    // together.
    svg.text({18, (T + B) / 2}, "magnitude", "middle",
             ta + " transform=\"rotate(-90 18 " + svg_num((T + B) / 2) + ")\"");
    // Perihelion and today.
    const auto mark = [&](double jd, const std::string &word, const char *colour) {
        if (jd <= j0 || jd >= j1) return;
        svg.line({X(jd), T}, {X(jd), B},
                 std::string("stroke=\"") + colour + "\" stroke-dasharray=\"4 3\"");
        svg.text(
            {X(jd) + 3, T + 12}, word, "start",
            "font-family=\"sans-serif\" font-size=\"10\" fill=\"" + std::string(colour) + "\"");
    };
    mark(c.perihelion_jd, "perihelion", "#a05000");
    mark(c.today_jd, "today", "#006000");
    // Curves, clipped to the frame.
    svg.raw("<clipPath id=\"frame\"><rect x=\"" + svg_num(L) + "\" y=\"" + svg_num(T) +
            "\" width=\"" + svg_num(R - L) + "\" height=\"" + svg_num(B - T) + "\"/></clipPath>\n");
    // Points outside the dates are kept, unlike in the range pass, so that a line runs on to the
    // frame's edge, where the clip path cuts it.
    const auto curve = [&](const FitCurveLine &line, const std::string &style) {
        std::vector<Point> pts;
        const auto flush = [&] {
            // A non-finite magnitude ends the current piece and leaves a gap. A lone point between
            // two gaps makes no line and is dropped.
            if (pts.size() >= 2) svg.polyline(pts, style + " clip-path=\"url(#frame)\"");
            pts.clear();
        };
        for (size_t k = 0; k < line.jd.size() && k < line.mag.size(); ++k) {
            if (!std::isfinite(line.mag[k])) {
                flush();
                continue;
            }
            pts.push_back({X(line.jd[k]), Y(line.mag[k])});
        }
        flush();
    };
    curve(c.file, "fill=\"none\" stroke=\"#909090\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"");
    curve(c.fitted, "fill=\"none\" stroke=\"#000000\" stroke-width=\"1.8\"");
    // Drawn in the same style as the fitted curve, whose legend row serves for both.
    curve(c.fitted_after, "fill=\"none\" stroke=\"#000000\" stroke-width=\"1.8\"");
    // The estimates.
    for (size_t g = 0; g < c.groups.size(); ++g) {
        const char *colour = kColours[std::min<size_t>(g, 7)];
        const FitCurveGroup &grp = c.groups[g];
        for (size_t k = 0; k < grp.jd.size() && k < grp.mag.size(); ++k) {
            // Markers carry no clip path, so dates outside the span must be skipped here or they
            // would land beyond the frame.
            if (grp.jd[k] < j0 || grp.jd[k] > j1) continue;
            const Point p{X(grp.jd[k]), Y(grp.mag[k])};
            draw_marker(svg, g, p, colour);
        }
    }
    // Legend.
    draw_legend(svg, c, R, T + 8, ta);
    return svg.finish();
}

}  // namespace tavrolin
