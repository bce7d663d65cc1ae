/*
 * Turns SVG text into PNG or PDF bytes held in a string. Both writers parse the text into a
 * Document, have librsvg draw it through a cairo context, and let cairo hand the encoded bytes to
 * append(). Failures come back as false with a message in *error, so callers must test the result
 * before using the output.
 */
#include "render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tavrolin {

namespace {

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which plain char can give
    // for UTF-8 bytes.
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ends_with(const std::string &s, const std::string &tail) {
    // The length test comes first, since the unsigned subtraction would wrap for a path shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Cairo's write callback: closure is the output string, and cairo may call this many times for one
// picture, so it appends and never clears.
cairo_status_t append(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// An SVG document read by librsvg, with its size in SVG units.
struct Document {
    RsvgHandle *handle = nullptr;
    double width = 0, height = 0;
    Document() = default;
    // A copy would release the same handle twice, as the destructor drops the one reference held
    // here.
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    ~Document() {
        if (handle != nullptr) g_object_unref(handle);
    }
};

// Expects a fresh Document: the handle is overwritten without releasing an earlier one. After a
// failure the Document's destructor still cleans up whatever was loaded.
bool read_svg(const std::string &svg, Document *doc, std::string *error) {
    GError *err = nullptr;
    doc->handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.data()),
                                            static_cast<gsize>(svg.size()), &err);
    if (doc->handle == nullptr) {
        *error = std::string("the picture could not be drawn: ") +
                 (err != nullptr ? err->message : "librsvg refused the SVG");
        if (err != nullptr) g_error_free(err);
        return false;
    }
    // At 72 dpi a physical length in the SVG comes out in points, so 1in counts as 72 units. It
    // must be set before the size is asked for.
    rsvg_handle_set_dpi(doc->handle, 72);
    gdouble w = 0, h = 0;
    // librsvg reports no size for a document measured in percentages. The negated tests also
    // refuse zero and NaN, since the callers divide by these numbers.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(doc->handle, &w, &h) || !(w > 0) || !(h > 0)) {
        *error = "the picture could not be drawn: the SVG has no size";
        return false;
    }
    doc->width = w, doc->height = h;
    return true;
}

bool draw(const Document &doc, cairo_t *cr, double x, double y, double w, double h,
          std::string *error) {
    // librsvg scales the document to fit this rectangle, in the surface's own units: pixels for a
    // PNG, points for a PDF.
    const RsvgRectangle viewport = {x, y, w, h};
    GError *err = nullptr;
    if (!rsvg_handle_render_document(doc.handle, cr, &viewport, &err)) {
        *error = std::string("the picture could not be drawn: ") +
                 (err != nullptr ? err->message : "librsvg failed");
        if (err != nullptr) g_error_free(err);
        return false;
    }
    return true;
}

}  // namespace

ImageFormat format_for_path(const std::string &path) {
    const std::string p = lower(path);
    if (ends_with(p, ".png")) return ImageFormat::png;
    if (ends_with(p, ".pdf")) return ImageFormat::pdf;
    return ImageFormat::svg;
}

Paper paper_a4() {
    // The defaults of Paper are already A4 with its margins.
    return Paper{};
}

Paper paper_letter() {
    Paper p;
    // 8.5 x 72 = 612 and 11 x 72 = 792; the margin keeps its default.
    p.width_pt = 612, p.height_pt = 792;
    return p;
}

// An unknown name leaves *paper as it was.
bool paper_by_name(const std::string &name, Paper *paper) {
    const std::string n = lower(name);
    if (n == "a4")
        *paper = paper_a4();
    else if (n == "letter")
        *paper = paper_letter();
    else
        return false;
    return true;
}

bool svg_to_png(const std::string &svg, double scale, std::string *png, std::string *error) {
    Document doc;
    if (!read_svg(svg, &doc, error)) return false;
    // Rounded to the nearest pixel, so 800 units at 1.5 give 1200; at least 1, so that a tiny
    // drawing still has a pixel.
    const int w = std::max(1, static_cast<int>(doc.width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(doc.height * scale + 0.5));
    // The surface starts fully transparent, and stays so wherever the SVG paints nothing.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t *cr = cairo_create(surface);
    const bool drawn = draw(doc, cr, 0, 0, w, h, error);
    cairo_destroy(cr);
    png->clear();
    // After a failed drawing nothing is encoded; the success status only stands in, so that the
    // message from draw() is kept and *png stays empty.
    const cairo_status_t st =
        drawn ? cairo_surface_write_to_png_stream(surface, append, png) : CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (drawn && st != CAIRO_STATUS_SUCCESS) {
        *error = std::string("the PNG could not be made: ") + cairo_status_to_string(st);
        return false;
    }
    return drawn;
}

bool svgs_to_pdf(const std::vector<std::string> &svgs, const Paper &paper, std::string *pdf,
                 std::string *error) {
    pdf->clear();
    cairo_surface_t *surface =
        cairo_pdf_surface_create_for_stream(append, pdf, paper.width_pt, paper.height_pt);
    cairo_t *cr = cairo_create(surface);
    bool ok = true;
    for (const std::string &svg : svgs) {
        Document doc;
        if (!read_svg(svg, &doc, error)) {
            ok = false;
            break;
        }
        const double aw = paper.width_pt - 2 * paper.margin_pt;
        const double ah = paper.height_pt - 2 * paper.margin_pt;
        // On A4 a 523 x 770 page gets min(1.0005, 0.9999, 1.5), practically one point a unit. A
        // 200 x 100 picture stops at 1.5 and becomes 300 x 150.
        const double k = std::min({aw / doc.width, ah / doc.height, 1.5});
        const double w = doc.width * k, h = doc.height * k;
        if (!draw(doc, cr, paper.margin_pt + (aw - w) / 2, paper.margin_pt, w, h, error)) {
            ok = false;
            break;
        }
        // Ends this page, so the next document starts on a blank one.
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF through append(), so it must come before the status is
    // read and while *pdf still exists. It also runs after a failure, when *pdf may hold bytes
    // that are of no use.
    cairo_surface_finish(surface);
    const cairo_status_t st = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // An earlier failure keeps its own message, which names the cause better than cairo's status.
    if (ok && st != CAIRO_STATUS_SUCCESS) {
        *error = std::string("the PDF could not be made: ") + cairo_status_to_string(st);
        ok = false;
    }
    return ok;
}

// The paper matters only for a PDF, and *error is not touched for an SVG, which is copied
// unchanged.
bool render_as(ImageFormat format, const std::string &svg, const Paper &paper, std::string *out,
               std::string *error) {
    switch (format) {
        case ImageFormat::png:
            return svg_to_png(svg, 1.5, out, error);
        case ImageFormat::pdf:
            return svgs_to_pdf({svg}, paper, out, error);
        case ImageFormat::svg:
            break;
    }
    *out = svg;
    return true;
}

}  // namespace tavrolin
