/*
 * Builds an HTML page for one night from ready text cells and SVG pictures. night_pictures turns
 * one comet's orbital elements into a heading, a finder chart and, when there is more than one
 * mark, a light curve. write_night_page then streams the style, the table, a section for each
 * comet and the sorting script. The two meet in PageComet, where an empty string means that a
 * picture is left out or replaced by a line of text.
 */
#include "NIGHTPAGE.h"

#include <algorithm>
#include <cmath>

#include "LIGHTCURVE.h"
#include "SVG.h"

namespace tavrolin {

namespace {
// HTML has no XML declaration, so an SVG document loses its own before it goes inline. Text that
// does not start with one, or whose declaration never closes, comes back unchanged.
std::string strip_declaration(const std::string &svg) {
    if (svg.compare(0, 5, "<?xml") != 0) return svg;
    const size_t end = svg.find("?>");
    if (end == std::string::npos) return svg;
    size_t start = end + 2;
    while (start < svg.size() && (svg[start] == '\n' || svg[start] == '\r')) ++start;
    return svg.substr(start);
}

// The column index counts the headings of all sortable tables together, so it fits the cells only
// while the page holds one such table. A data-key is read as a number; without one, text starting
// with a digit or a signed digit sorts by its number ("12.5 d" as 12.5), other text in lower case.
// A number against a text is compared as two strings. The first click sorts upwards, the next on
// the same heading downwards.
const char *SCRIPT = R"JS(<script>
document.querySelectorAll('table.sortable th').forEach(function (th, col) {
  th.addEventListener('click', function () {
    var body = th.closest('table').tBodies[0];
    var rows = Array.prototype.slice.call(body.rows);
    var up = th.getAttribute('data-order') !== 'up';
    th.closest('tr').querySelectorAll('th').forEach(function (h) { h.removeAttribute('data-order'); });
    th.setAttribute('data-order', up ? 'up' : 'down');
    function key(r) {
      var c = r.cells[col], k = c.getAttribute('data-key');
      if (k !== null) return parseFloat(k);
      var t = c.textContent.trim(), n = parseFloat(t.replace(/[^0-9.+-]/g, ''));
      return /^[-+]?[0-9]/.test(t) && !isNaN(n) ? n : t.toLowerCase();
    }
    rows.sort(function (a, b) {
      var x = key(a), y = key(b);
      if (typeof x !== typeof y) { x = String(x); y = String(y); }
      return (x < y ? -1 : x > y ? 1 : 0) * (up ? 1 : -1);
    });
    rows.forEach(function (r) { body.appendChild(r); });
  });
});
</script>
)JS";
}  // namespace

PageComet night_pictures(const ORBITELREC &el, double epoch_jd, double jd0, double jd1,
                         const ChartSky &sky, bool dark, size_t index) {
    PageComet out;
    const ChartComet comet = chart_comet(el, epoch_jd);
    out.heading =
        comet.desig +
        (comet.name.empty() || comet.name == comet.desig ? std::string() : " (" + comet.name + ")");
    // Julian dates change at noon, so midnight falls on .5: 2460000.75 goes back to 2460000.5, and
    // 2460000.25 to 2459999.5.
    const double day0 = std::floor(jd0 - 0.5) + 0.5;
    const ChartTrack track = chart_track(el, day0, std::max(day0, jd1), 1);
    // With a position missing, only the heading is returned; the empty chart_svg makes
    // write_night_page print its "No chart" line.
    if (track.missing > 0 || track.marks.empty()) return out;
    ChartOptions opt;
    opt.dark = dark;
    opt.inline_svg = true;
    // Inline pictures share the page's one set of ids, so index must differ for each comet on a
    // page.
    opt.id = "fc" + std::to_string(index);
    out.chart_svg = draw_finder_chart(comet, track.marks, track.line, sky, opt).svg;
    if (track.marks.size() > 1)
        out.light_curve_svg = draw_light_curve(comet, track.line, dark, true);
    return out;
}

void write_night_page(std::ostream &out, const std::string &title, const std::string &subtitle,
                      const PageTable &table, const std::vector<PageComet> &comets, bool dark) {
    const char *bg = dark ? "#000000" : "#ffffff";
    const char *fg = dark ? "#ff7070" : "#000000";
    const char *rule = dark ? "#5a1010" : "#c0c0c0";
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        << "<title>" << xml_escape(title) << "</title>\n<style>\n"
        << "body{background:" << bg << ";color:" << fg
        << ";font-family:'DejaVu Sans',Arial,sans-serif;margin:1.5em;}\n"
        << "table{border-collapse:collapse;margin:1em 0;}\n"
        << "th,td{border-bottom:1px solid " << rule << ";padding:0.25em 0.7em;text-align:right;}\n"
        << "th{cursor:pointer;user-select:none;}\nth[data-order=up]::after{content:' \\25B2';}\n"
        << "th[data-order=down]::after{content:' \\25BC';}\n"
        << "td:first-child,th:first-child,.l{text-align:left;}\n"
        << "section{margin:2em 0;}\nsvg{max-width:100%;height:auto;display:block;margin:0.5em 0;}\n"
        << ".pair{display:flex;flex-wrap:wrap;gap:1em;align-items:flex-start;}\n"
        << ".pair svg{flex:1 1 22em;max-width:48%;}\n"
        << "</style>\n</head>\n<body>\n<h1>" << xml_escape(title) << "</h1>\n";
    // One paragraph for each line: "a\nb" gives two, an empty subtitle none, and a newline at the
    // very end adds no empty one.
    for (size_t at = 0; at < subtitle.size();) {
        size_t end = subtitle.find('\n', at);
        if (end == std::string::npos) end = subtitle.size();
        out << "<p>" << xml_escape(subtitle.substr(at, end - at)) << "</p>\n";
        at = end + 1;
    }
    out << "<table class=\"sortable\">\n<thead><tr>";
    // table.left may be shorter than the headers; columns beyond it count as not left.
    auto is_left = [&](size_t c) { return c < table.left.size() && table.left[c]; };
    for (size_t c = 0; c < table.headers.size(); ++c)
        out << (is_left(c) ? "<th class=\"l\">" : "<th>") << xml_escape(table.headers[c])
            << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto &row = table.rows[r];
        out << "<tr>";
        for (size_t c = 0; c < row.size(); ++c) {
            // keys may have fewer rows or cells than the table. A cell without a key gets no
            // data-key, and the script sorts it by its text.
            const std::string key = r < table.keys.size() && c < table.keys[r].size()
                                        ? table.keys[r][c]
                                        : std::string();
            out << "<td" << (is_left(c) ? " class=\"l\"" : "")
                << (key.empty() ? "" : " data-key=\"" + xml_escape(key) + "\"") << ">"
                << xml_escape(row[c]) << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n";
    if (table.rows.empty()) out << "<p>No comet in the table.</p>\n";
    for (const PageComet &c : comets) {
        out << "<section>\n<h2>" << xml_escape(c.heading) << "</h2>\n";
        // The div opened here holds the night picture and the chart side by side. It is closed
        // below under the same condition, so the two tests must stay alike.
        if (!c.night_svg.empty())
            out << "<div class=\"pair\">\n" << strip_declaration(c.night_svg);
        else if (!c.night_note.empty())
            out << "<p>" << xml_escape(c.night_note) << "</p>\n";
        if (c.chart_svg.empty())
            out << "<p>No chart: the elements give no position on some of these days.</p>\n";
        else
            out << strip_declaration(c.chart_svg);
        if (!c.night_svg.empty()) out << "</div>\n";
        if (!c.light_curve_svg.empty()) out << strip_declaration(c.light_curve_svg);
        out << "</section>\n";
    }
    // The script looks for the headings as soon as it runs, so it has to come after the table.
    out << SCRIPT << "</body>\n</html>\n";
}

}  // namespace tavrolin
