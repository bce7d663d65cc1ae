// One self-contained HTML5 page for a night: a sortable table and, for each listed comet, its
// finder chart and light curve as inline SVG. No script or style is fetched from elsewhere.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tavrolin {

// A table as text cells: the writer knows nothing of what the columns mean.
struct PageTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;  // each as long as headers
};

// One comet's pictures, SVG documents (an XML declaration, if any, is dropped).
struct PageComet {
    std::string heading;  // e.g. "24P (Schaumasse)"
    std::string chart_svg, light_curve_svg;
};

// Writes the page: the title, a line under it, the table (a click on a column heading sorts
// by it, numbers as numbers; the script is inline and the page works without it), then the
// comets in order. dark: red on black.
void write_night_page(std::ostream &out, const std::string &title, const std::string &subtitle,
                      const PageTable &table, const std::vector<PageComet> &comets, bool dark);

}  // namespace tavrolin
