// A site's horizon file (see horizon_file.h).
#include "horizon_file.h"

#include "TEXTFILE.h"
#include "numbers.h"

namespace tavrolin::io {

namespace {

// In bytes; read_text_file reports it as 1 MiB.
constexpr std::size_t kLimit = 1 << 20;

// A whole word as a finite decimal number (the readers of typed numbers: no hexadecimal, no
// nan or inf).
bool number(const std::string &w, double *v) {
    // The reader's own reason is dropped, since parse_horizon words the message with file name and
    // line.
    std::string why;
    return read_real(w, v, &why);
}

}  // namespace

// A line such as "270, 12.5 # hill" becomes the words "270" and "12.5". Points are kept in file
// order, with no check here for order or repeated azimuths. The first bad line ends the parse, and
// points accepted before it stay in *points.
bool parse_horizon(const std::string &text, const std::string &name,
                   std::vector<HorizonPoint> *points, std::string *error) {
    points->clear();
    for (const TextLine &line : split_lines(text)) {
        // Without a '#', find() gives npos and the whole line is kept.
        std::string body = line.text.substr(0, line.text.find('#'));
        for (char &c : body)
            if (c == ',') c = ' ';
        const std::vector<std::string> w = words_of(body);
        if (w.empty()) continue;
        const std::string where = name + ", line " + std::to_string(line.number) + ": ";
        HorizonPoint p;
        if (w.size() != 2 || !number(w[0], &p.az_deg) || !number(w[1], &p.alt_deg)) {
            *error = where + "not two numbers (azimuth and altitude in degrees)";
            return false;
        }
        // Both 0 and 360 are accepted, and neither is folded into the other.
        if (p.az_deg < 0 || p.az_deg > 360) {
            *error = where + "azimuth " + w[0] + " is outside 0 to 360";
            return false;
        }
        if (p.alt_deg < -5 || p.alt_deg > 90) {
            *error = where + "altitude " + w[1] + " is outside -5 to 90";
            return false;
        }
        points->push_back(p);
    }
    if (points->size() < 2) {
        *error = name + ": " + (points->empty() ? "no point" : "one point") +
                 " of the horizon; it needs at least two";
        return false;
    }
    return true;
}

bool read_horizon_file(const std::string &path, std::vector<HorizonPoint> *points,
                       std::string *error) {
    // "-": standard input, named as import names it.
    const std::string label = path == "-" ? "<stdin>" : path;
    std::string text, reason;
    // Opening standard input by its device path lets the same reader and size limit serve both
    // cases.
    if (!read_text_file(path == "-" ? "/dev/stdin" : path, kLimit, &text, &reason)) {
        *error = label + ": " + reason;
        return false;
    }
    // read_text_file succeeds on text with a NUL, so it is refused here, before parsing.
    if (text.find('\0') != std::string::npos) {
        *error = label + ": not a text file";
        return false;
    }
    return parse_horizon(text, label, points, error);
}

}  // namespace tavrolin::io
