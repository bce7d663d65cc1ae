// Pictures in the format a file name asks for: the SVG of a chart as it is, or drawn in the
// program with librsvg and cairo into PNG or PDF bytes (nothing is written to disk here).
#pragma once

#include <string>
#include <vector>

namespace tavrolin {

enum class ImageFormat { svg, png, pdf };

// The format for a file name by its extension, without regard to case: ".png" PNG, ".pdf"
// PDF, anything else (".svg", none, standard output) SVG.
ImageFormat format_for_path(const std::string &path);

// A printed page, points (1/72 inch).
struct Paper {
    double width_pt = 595.276, height_pt = 841.890;  // A4 (210 x 297 mm)
    double margin_pt = 36;                           // half an inch on every side
};
Paper paper_a4();
Paper paper_letter();  // 8.5 x 11 inches
// "a4" or "letter", without regard to case; false for another name.
bool paper_by_name(const std::string &name, Paper *paper);

// A PNG of the SVG document at scale pixels per SVG unit (e.g. 1.5), on its own background.
// False with the reason in *error when librsvg cannot read the SVG.
bool svg_to_png(const std::string &svg, double scale, std::string *png, std::string *error);

// A PDF of one page per SVG document, each scaled to fit within the paper's margins (never
// enlarged beyond 1.5 points a unit) and set at the top, centred across. False with the
// reason in *error when an SVG cannot be read or cairo fails.
bool svgs_to_pdf(const std::vector<std::string> &svgs, const Paper &paper, std::string *pdf,
                 std::string *error);

// The picture in the format: the SVG itself, or its PNG at 1.5 pixels a unit, or a one-page
// PDF on the paper.
bool render_as(ImageFormat format, const std::string &svg, const Paper &paper, std::string *out,
               std::string *error);

}  // namespace tavrolin
