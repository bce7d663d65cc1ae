// The season chart (see season_grid.h).
#include "season_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SVG.h"

namespace tavrolin::chart {

namespace {

// Both sky tables are indexed by the same state number, so their entries must stay in the same
// order.
const char *const kSkyFill[5] = {"#a6cee3", "#5b8db8", "#2c5a8c", "#17304f", "#05070f"};
const char *const kSkyName[5] = {"day", "civil twilight", "nautical twilight",
                                 "astronomical twilight", "dark"};
// Bands of the comet's altitude: below 10 (only with a lower --min-alt), 10-20, ..., 60 up.
const char *const kBandFill[7] = {"#5a3d00", "#8c5a00", "#b87a00", "#d99a00",
                                  "#f0b400", "#ffd000", "#fff06a"};
const char *const kMonth[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Gives an index into kBandFill, or -1 for NaN, which leaves the cell unpainted. An altitude of 25
// gives band 2; negative altitudes fall into band 0 and those from 60 up into band 6.
int band_of(float alt) {
    if (std::isnan(alt)) return -1;
    return std::clamp(static_cast<int>(std::floor(alt / 10.0F)), 0, 6);
}

// The grid's place on the page: nights columns of width cw, steps cells of height ch each,
// the grid gw by gh with its top left corner at (left, top); SVG units.
struct GridFrame {
    int nights, steps;
    double cw, ch, gw, gh, left, top;
    // Cells are stored night by night: with 96 steps, step 5 of night 2 is at 2 * 96 + 5 = 197.
    // The sky, comet_alt and moon_up arrays share this layout and need nights * steps entries.
    std::size_t cell(int i, int k) const { return static_cast<std::size_t>(i) * steps + k; }
};

const char *const kFont = "font-family=\"sans-serif\" fill=\"#000000\"";

// The cells of the sky, of the comet's altitude and of the Moon, run by run down each column.
void draw_cells(Svg &svg, const SeasonGridData &d, const GridFrame &g) {
    // The three layers are painted in order, so the comet's bands cover the sky and the Moon's
    // hatch lies over both. Equal neighbours in a column merge into one rectangle, which keeps the
    // number of SVG elements down.
    const int nights = g.nights, steps = g.steps;
    const double cw = g.cw, ch = g.ch, left = g.left, top = g.top;
    auto cell = [&](int i, int k) { return g.cell(i, k); };
    // The sky, run by run down each column.
    svg.raw("<g class=\"sky\">\n");
    for (int i = 0; i < nights; ++i) {
        for (int k = 0; k < steps;) {
            // Capping at 4 keeps the state within kSkyFill. The scan for the end of the run
            // applies the same cap, so that two different values above 4 still count as one run.
            const unsigned char s = std::min<unsigned char>(d.sky[cell(i, k)], 4);
            int e = k + 1;
            while (e < steps && std::min<unsigned char>(d.sky[cell(i, e)], 4) == s) ++e;
            svg.rect(left + i * cw, top + k * ch, cw, (e - k) * ch,
                     std::string("fill=\"") + kSkyFill[s] + "\"");
            // The next run starts where this one ended. Since e is at least k + 1, the loop moves
            // on even for a run of one cell.
            k = e;
        }
    }
    svg.raw("</g>\n<g class=\"comet\">\n");
    for (int i = 0; i < nights; ++i) {
        for (int k = 0; k < steps;) {
            const int b = band_of(d.comet_alt[cell(i, k)]);
            int e = k + 1;
            while (e < steps && band_of(d.comet_alt[cell(i, e)]) == b) ++e;
            // The run is skipped as a whole when the band is -1, and the sky below stays visible.
            if (b >= 0)
                svg.rect(left + i * cw, top + k * ch, cw, (e - k) * ch,
                         std::string("fill=\"") + kBandFill[b] + "\"");
            k = e;
        }
    }
    svg.raw("</g>\n<g class=\"moon\">\n");
    for (int i = 0; i < nights; ++i) {
        // moon_illum has one value per night and may be shorter than the grid; nights beyond its
        // end count as 0.
        const double illum = i < static_cast<int>(d.moon_illum.size()) ? d.moon_illum[i] : 0;
        char op[48];
        // The opacity runs from 0.15 for a new Moon to 0.90 for a full one, so the hatch never
        // vanishes while the Moon is up.
        std::snprintf(op, sizeof op, "%.2f", 0.15 + 0.75 * std::clamp(illum, 0.0, 1.0));
        for (int k = 0; k < steps;) {
            const bool up = d.moon_up[cell(i, k)] != 0;
            int e = k + 1;
            while (e < steps && (d.moon_up[cell(i, e)] != 0) == up) ++e;
            if (up)
                svg.rect(left + i * cw, top + k * ch, cw, (e - k) * ch,
                         std::string("fill=\"url(#moon)\" fill-opacity=\"") + op + "\"");
            k = e;
        }
    }
    svg.raw("</g>\n");
}

// The time of night down the left side and the months along the bottom.
void draw_axes(Svg &svg, const SeasonGridData &d, const GridFrame &g) {
    const int nights = g.nights;
    const double cw = g.cw, gh = g.gh, left = g.left, top = g.top;
    const std::string font = kFont;
    // Time of night: hours of local mean time from noon, every 2 hours.
    for (int h = 0; h <= 24; h += 2) {
        const double y = top + gh * h / 24.0;
        svg.line({left - 4, y}, {left, y}, "stroke=\"#000000\" stroke-width=\"0.8\"");
        char b[16];
        // The grid begins at noon: h = 0 gives 12:00, h = 12 gives 00:00 halfway down, and h = 24
        // gives 12:00 again.
        std::snprintf(b, sizeof b, "%02d:00", (12 + h) % 24);
        svg.text({left - 6, y + 3.5}, b, "end", font + " font-size=\"9\"");
    }
    svg.text({14, top + gh / 2}, "local mean time", "middle",
             font + " font-size=\"10\" transform=\"rotate(-90 14 " + svg_num(top + gh / 2) + ")\"");
    // Months: a tick at each first of the month, the name in the middle of its nights.
    int start = 0;
    // Goes one step past the last night so that the final month is closed as well. The test i ==
    // nights comes first and keeps d.month[i] from being read out of range.
    for (int i = 0; i <= nights; ++i) {
        const bool end = i == nights || (i > 0 && d.month[i] != d.month[i - 1]);
        if (i < nights && d.day[i] == 1)
            svg.line({left + i * cw, top + gh}, {left + i * cw, top + gh + 6},
                     "stroke=\"#000000\" stroke-width=\"0.8\"");
        if (!end) continue;
        // A month with fewer than 8 nights on the chart gets no name, as its columns may be too
        // narrow for the text.
        if (i - start >= 8) {
            const int m = std::clamp(d.month[start], 1, 12) - 1;
            std::string label = kMonth[m];
            // The year is added only to January and to the first month shown, where it is news to
            // the reader.
            if (m == 0 || start == 0) label += " " + std::to_string(d.year[start]);
            svg.text({left + (start + i) * cw / 2, top + gh + 17}, label, "middle",
                     font + " font-size=\"10\"");
        }
        start = i;
    }
}

// The magnitude at local mean midnight in a strip above the grid.
void draw_magnitude(Svg &svg, const SeasonGridData &d, const GridFrame &g) {
    const int nights = g.nights;
    const double cw = g.cw, gw = g.gw, left = g.left;
    const std::string font = kFont;
    // The magnitude along the top: a curve over the nights, brighter up.
    double lo = 1e9, hi = -1e9;
    for (double m : d.mag)
        if (std::isfinite(m)) {
            lo = std::min(lo, m);
            hi = std::max(hi, m);
        }
    const double mt = 60, mh = 70;
    svg.rect(left, mt, gw, mh, "fill=\"#f4f4f4\" stroke=\"#000000\" stroke-width=\"0.5\"");
    svg.text({left, mt - 4}, "magnitude at local mean midnight", "start",
             font + " font-size=\"9\"");
    if (hi >= lo) {
        // The scale is widened to whole magnitudes and spans at least one, so ym never divides by
        // zero: magnitudes that are all 5.0 give 5 to 6.
        const double a = std::floor(lo), b = std::max(a + 1, std::ceil(hi));
        // Small magnitudes are bright, so a lies at the top of the strip and b at the bottom.
        auto ym = [&](double m) { return mt + mh * (m - a) / (b - a); };
        // For 4.3 to 9.6 the scale is 4 to 10 and the step round(6 / 4) = 2, giving lines at 4, 6,
        // 8 and 10. The small tolerance guards the last line against rounding.
        for (double m = a; m <= b + 1e-9; m += std::max(1.0, std::round((b - a) / 4))) {
            svg.line({left, ym(m)}, {left + gw, ym(m)}, "stroke=\"#cccccc\" stroke-width=\"0.5\"");
            char t[16];
            std::snprintf(t, sizeof t, "%.0f", m);
            svg.text({left - 6, ym(m) + 3}, t, "end", font + " font-size=\"9\"");
        }
        std::vector<Point> pts;
        // Ends the current stretch of curve. A night without a finite magnitude leaves a gap
        // instead of a line across it, and a lone point is dropped because it makes no line.
        auto flush = [&]() {
            if (pts.size() > 1)
                svg.polyline(pts, "fill=\"none\" stroke=\"#b35900\" stroke-width=\"1.2\"");
            pts.clear();
        };
        for (int i = 0; i < nights; ++i) {
            if (!std::isfinite(d.mag[i])) {
                flush();
                continue;
            }
            pts.push_back({left + (i + 0.5) * cw, ym(d.mag[i])});
        }
        flush();
    }
}

// The legend below the grid: the sky's states, the altitude bands and the Moon's hatch.
void draw_legend(Svg &svg, const GridFrame &g) {
    const double gh = g.gh, left = g.left, top = g.top;
    const std::string font = kFont;
    // The legend.
    double x = left;
    const double ly = top + gh + 40;
    for (int s = 0; s < 5; ++s) {
        svg.rect(
            x, ly, 12, 10,
            std::string("fill=\"") + kSkyFill[s] + "\" stroke=\"#000000\" stroke-width=\"0.3\"");
        svg.text({x + 16, ly + 9}, kSkyName[s], "start", font + " font-size=\"9\"");
        // The advance estimates the label's width at 5.2 units a character: "day" moves x on by 24
        // + 15.6 = 39.6.
        x += 24 + 5.2 * static_cast<double>(std::string(kSkyName[s]).size());
    }
    x = left;
    const double by = ly + 20;
    svg.text({x, by + 9}, "comet's altitude:", "start", font + " font-size=\"9\"");
    x += 80;
    const char *const band_name[7] = {"<10\xC2\xB0", "10\xC2\xB0", "20\xC2\xB0", "30\xC2\xB0",
                                      "40\xC2\xB0",  "50\xC2\xB0", "60\xC2\xB0+"};
    for (int b = 0; b < 7; ++b) {
        svg.rect(
            x, by, 12, 10,
            std::string("fill=\"") + kBandFill[b] + "\" stroke=\"#000000\" stroke-width=\"0.3\"");
        svg.text({x + 15, by + 9}, band_name[b], "start", font + " font-size=\"9\"");
        x += 44;
    }
    svg.rect(x + 10, by, 12, 10, "fill=\"#17304f\" stroke=\"#000000\" stroke-width=\"0.3\"");
    // The hatch goes over a dark swatch, as white lines would not show on the page, and its
    // opacity is that of a full Moon in the grid.
    svg.rect(x + 10, by, 12, 10, "fill=\"url(#moon)\" fill-opacity=\"0.9\"");
    svg.text({x + 26, by + 9}, "Moon up (the fuller, the brighter the hatch)", "start",
             font + " font-size=\"9\"");
}

}  // namespace

// Each limit belongs to the brighter state: -6 is still Civil and -6.1 is Nautical. The tests must
// run from high to low, and NaN fails them all and ends as Dark.
SkyState sky_state(double h) {
    if (h >= -0.833) return SkyState::Day;
    if (h >= -6) return SkyState::Civil;
    if (h >= -12) return SkyState::Nautical;
    if (h >= -18) return SkyState::Astronomical;
    return SkyState::Dark;
}

// Fixes the layout once in a GridFrame that the drawing helpers share, then paints from back to
// front. The number of nights comes from d.year; month, day and mag are read by the same index and
// need as many entries.
std::string season_grid_svg(const SeasonGridData &d) {
    const int nights = static_cast<int>(d.year.size());
    // At least one step, so that the cell height below never divides by zero.
    const int steps = std::max(1, d.steps);
    // The grid is 600 wide until columns would be narrower than 2: 200 nights give columns of 3,
    // while 400 nights give columns of 2 and a grid 800 wide.
    const double cw = std::max(2.0, 600.0 / std::max(1, nights));  // column width
    const double gh = 480, ch = gh / steps;
    const double left = 60, top = 150, gw = cw * nights;
    const double width = left + gw + 30, height = top + gh + 110;
    const GridFrame g{nights, steps, cw, ch, gw, gh, left, top};
    Svg svg(width, height);
    svg.raw(
        "<defs><pattern id=\"moon\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" "
        "stroke=\"#ffffff\" stroke-width=\"1.5\"/></pattern></defs>\n");
    svg.rect(0, 0, width, height, "fill=\"#ffffff\"");
    const std::string font = "font-family=\"sans-serif\" fill=\"#000000\"";
    svg.text({left, 24}, d.title, "start", font + " font-size=\"16\" font-weight=\"bold\"");
    svg.text({left, 42}, d.subtitle, "start", font + " font-size=\"11\"");
    draw_cells(svg, d, g);
    // The frame comes after the cells, which would otherwise cover the inner half of its stroke.
    svg.rect(left, top, gw, gh, "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.8\"");
    draw_axes(svg, d, g);
    draw_magnitude(svg, d, g);
    draw_legend(svg, g);
    return svg.finish();
}

}  // namespace tavrolin::chart
