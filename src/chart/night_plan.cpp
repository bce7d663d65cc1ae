/*
 * Lays out the plan's pages as SVG text. Both public functions paint the background first, then
 * work down the page with running heights, because SVG draws later shapes over earlier ones. Text
 * is fitted by counting characters, each taken as 0.6 of the font size wide, so nothing is
 * measured against a real font. Finished charts are nested into the page by place(), whose
 * returned height tells where the caption and whatever follows must start.
 */
#include "night_plan.h"

#include <algorithm>
#include <cstdio>

#include "SVG.h"
#include "chart_parts.h"
#include "scene.h"

namespace tavrolin {

namespace {

// The width and height of an SVG document from its viewBox (0 x 0 when there is none).
void view_size(const std::string &svg, double *w, double *h) {
    *w = *h = 0;
    // The 9 skips the characters of viewBox=" itself; the first two numbers, the origin, are read
    // and dropped. The numbers must be separated by spaces: with commas the scan stops early and
    // the size stays 0.
    const size_t at = svg.find("viewBox=\"");
    if (at != std::string::npos) std::sscanf(svg.c_str() + at + 9, "%*f %*f %lf %lf", w, h);
}

// The document without its XML declaration, placed at (x, y) within a box w wide and at most
// h_max high, its proportions kept; returns the height it takes (0 when it has no size).
double place(Svg &page, const std::string &doc, double x, double y, double w, double h_max) {
    double dw, dh;
    view_size(doc, &dw, &dh);
    // Written as negations so that a NaN size is refused along with zero and negative ones, before
    // the divisions below.
    if (!(dw > 0) || !(dh > 0)) return 0;
    // The tighter of the two limits sets the scale: a 400 x 300 chart in a place 200 wide and 520
    // high gets min(0.5, 1.73) = 0.5 and takes 150 units of height.
    const double k = std::min(w / dw, h_max / dh);
    std::string inner = doc;
    // An XML declaration may stand only at the very start of a document, so one left in the middle
    // of the page would make it ill-formed.
    if (inner.compare(0, 5, "<?xml") == 0) inner.erase(0, inner.find("?>") + 2);
    while (!inner.empty() && (inner[0] == '\n' || inner[0] == '\r')) inner.erase(0, 1);
    const size_t svg = inner.find("<svg");
    if (svg == std::string::npos) return 0;
    // Its own width and height give way to the place's; the viewBox scales the drawing.
    const size_t end = inner.find('>', svg);
    // The head stops just before the '>' so that attributes can still be appended; the tail
    // written later begins with that '>'.
    std::string head = inner.substr(svg, end - svg);
    // The old attributes must go because XML forbids the same attribute twice in a tag. The
    // leading space in the search keeps names such as stroke-width from matching.
    for (const char *attr : {" width=\"", " height=\""}) {
        const size_t a = head.find(attr);
        if (a != std::string::npos)
            head.erase(a, head.find('"', a + std::string(attr).size()) + 1 - a);
    }
    head += " x=\"" + svg_num(x) + "\" y=\"" + svg_num(y) + "\" width=\"" + svg_num(dw * k) +
            "\" height=\"" + svg_num(dh * k) + "\"";
    page.raw(head + inner.substr(end));
    return dh * k;
}

// Text cut to at most n characters (UTF-8), "…" at the cut.
std::string cut(const std::string &s, size_t n) {
    if (glyph_count(s) <= n) return s;
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a byte that starts a character is counted, and the loop stops at the n-th such
        // byte, so no character is split. For n = 28 it keeps 27 characters and the "…" makes the
        // 28th.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++count > n - 1) break;
        out += s[i];
    }
    return out + "\xE2\x80\xA6";
}

// A chart's caption lines under its picture at (x, y), in a face of `size` units, wrapped to
// the width; returns the height taken.
double caption_block(Svg &page, const std::vector<std::string> &lines, double x, double y,
                     double width, double size, const std::string &fill) {
    // The width becomes a number of characters: 324.26 units at size 5.5 give 324.26 / 3.3, so 98
    // a line.
    const auto wrapped = chart_parts::wrap_lines(lines, static_cast<size_t>(width / (0.6 * size)));
    double h = 0;
    for (const std::string &l : wrapped) {
        // The height grows before the line is drawn because y + h is a baseline, and the first one
        // must clear the picture above.
        h += size * 1.3;
        page.text({x, y + h}, l, "start",
                  "font-size=\"" + svg_num(size) + "\" " + fill +
                      " class=\"caption\" xml:space=\"preserve\"");
    }
    return h + (wrapped.empty() ? 0 : size * 0.6);
}

}  // namespace

std::string plan_table_page(const std::string &title, const std::string &subtitle,
                            const PageTable &table, bool dark) {
    const char *fg = dark ? "#ff7070" : "#000000";
    const char *rule = dark ? "#5a1010" : "#b0b0b0";
    Svg page(PLAN_WIDTH, PLAN_HEIGHT);
    page.rect(0, 0, PLAN_WIDTH, PLAN_HEIGHT,
              std::string("fill=\"") + (dark ? "#000" : "#fff") + "\"");
    const std::string f = std::string("fill=\"") + fg + "\"";
    // Titles up to 60 characters keep size 14; one of 80 gets 523 / 49 = 10.67. The + 1 avoids a
    // division by zero for an empty title.
    const double title_size = std::min(14.0, PLAN_WIDTH / (0.6 * glyph_count(title) + 1));
    page.text({0, 16}, title, "start",
              "font-size=\"" + svg_num(title_size) + "\" " + f + " class=\"title\"");
    double y = 34;
    // The subtitle's lines at 8 units, wrapped at 105 characters.
    for (size_t at = 0; at < subtitle.size();) {
        size_t end = subtitle.find('\n', at);
        if (end == std::string::npos) end = subtitle.size();
        std::string line = subtitle.substr(at, end - at);
        // An empty paragraph never enters this loop, so it takes no height.
        while (!line.empty()) {
            std::string piece = line;
            if (glyph_count(piece) > 105) {
                const size_t sp = piece.rfind(' ', 105);
                piece = piece.substr(0, sp == std::string::npos || sp < 20 ? 105 : sp);
            }
            page.text({0, y}, piece, "start",
                      "font-size=\"8\" " + f + " class=\"subtitle\" xml:space=\"preserve\"");
            y += 11;
            line = line.size() > piece.size()
                       ? line.substr(piece.size() + (line[piece.size()] == ' ' ? 1 : 0))
                       : "";
        }
        at = end + 1;
    }
    y += 6;
    // Column widths in characters, the face set so the table spans the page at most.
    std::vector<size_t> chars(table.headers.size(), 0);
    for (size_t c = 0; c < table.headers.size(); ++c) chars[c] = glyph_count(table.headers[c]);
    // Cells count for at most 28 characters, but a longer header still widens its column. Cells
    // beyond the last header are ignored here and when drawn.
    for (const auto &row : table.rows)
        for (size_t c = 0; c < row.size() && c < chars.size(); ++c)
            chars[c] = std::max(chars[c], std::min<size_t>(glyph_count(row[c]), 28));
    size_t total = 0;
    for (size_t n : chars) total += n + 2;
    // Each column has two characters of gap in the total. A total of 150 gives 523 / 90 = 5.81
    // units; the inner max covers a table without headers.
    const double size =
        std::max(4.5, std::min(7.0, PLAN_WIDTH / (0.6 * std::max<size_t>(total, 1))));
    const double cw = 0.6 * size;
    // Columns that table.left does not reach are set to the right.
    auto left = [&](size_t c) { return c < table.left.size() && table.left[c]; };
    // Draws one row at the shared y and moves y to the next baseline, so the order of calls is the
    // order on the page. Right-aligned cells are anchored at the column's far edge, x + w.
    auto row_out = [&](const std::vector<std::string> &cells, const std::string &cls) {
        double x = 0;
        for (size_t c = 0; c < cells.size() && c < chars.size(); ++c) {
            const std::string t = cut(cells[c], chars[c]);
            const double w = cw * chars[c];
            page.text({left(c) ? x : x + w, y}, t, left(c) ? "start" : "end",
                      "font-size=\"" + svg_num(size) + "\" " + f + " class=\"" + cls +
                          "\" xml:space=\"preserve\"");
            x += w + 2 * cw;
        }
        y += size * 1.45;
    };
    row_out(table.headers, "th");
    // y already stands at the first row's baseline, so the rule falls 1.45 - 1.1 = 0.35 of the
    // size below the header's baseline.
    page.line({0, y - size * 1.1}, {PLAN_WIDTH, y - size * 1.1},
              std::string("stroke=\"") + rule + "\" stroke-width=\"0.6\"");
    for (const auto &row : table.rows) {
        // Rows whose baseline would fall below 760 units are not drawn, and no further page is
        // started for them.
        if (y > PLAN_HEIGHT - 10) break;
        row_out(row, "td");
    }
    if (table.rows.empty())
        page.text({0, y + 4}, "No comet in the table.", "start", "font-size=\"9\" " + f);
    return page.finish();
}

// The two upper columns are filled independently, each with its own height for picture plus
// caption, and the light curve starts below the taller one.
std::string plan_comet_page(const PageComet &c, bool dark) {
    const char *fg = dark ? "#ff7070" : "#000000";
    Svg page(PLAN_WIDTH, PLAN_HEIGHT);
    page.rect(0, 0, PLAN_WIDTH, PLAN_HEIGHT,
              std::string("fill=\"") + (dark ? "#000" : "#fff") + "\"");
    const std::string f = std::string("fill=\"") + fg + "\"";
    const double hs = std::min(14.0, PLAN_WIDTH / (0.6 * glyph_count(c.heading) + 1));
    page.text({0, 16}, c.heading, "start",
              "font-size=\"" + svg_num(hs) + "\" " + f + " class=\"title\"");
    const double top = 26, gap = 8;
    // The split is 324.26 units for the night chart and 190.74 for the other, with the gap between
    // them.
    const double left_w = PLAN_WIDTH * 0.62, right_w = PLAN_WIDTH - left_w - gap;
    double h1 = 0;
    if (!c.night_svg.empty())
        h1 = place(page, c.night_svg, 0, top, left_w, 520);
    else
        page.text({0, top + 14}, c.night_note.empty() ? "No night chart." : c.night_note, "start",
                  "font-size=\"9\" " + f);
    h1 += caption_block(page, c.night_caption, 0, top + h1, left_w, 5.5, f);
    double h2 = 0;
    if (!c.chart_svg.empty())
        h2 = place(page, c.chart_svg, left_w + gap, top, right_w, 520);
    else
        page.text({left_w + gap, top + 14}, "No 30-day chart.", "start", "font-size=\"9\" " + f);
    h2 += caption_block(page, c.chart_caption, left_w + gap, top + h2, right_w, 5, f);
    // The floor of 30 keeps room for the one-line notes when both columns are empty; the light
    // curve then starts at 26 + 30 + 8 = 64.
    const double y = top + std::max({h1, h2, 30.0}) + gap;
    // The curve may use all the height that is left. An 800 x 460 drawing fills the width and
    // takes 300.7 units while y is at most about 469; further down it shrinks.
    if (!c.light_curve_svg.empty())
        place(page, c.light_curve_svg, 0, y, PLAN_WIDTH, PLAN_HEIGHT - y);
    return page.finish();
}

}  // namespace tavrolin
