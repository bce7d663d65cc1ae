#include "SKYDATA.h"

#include "CONSTANTS.h"
#include "DATAPATH.h"
#include "TEXTFILE.h"
#include "binary_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace tavrolin {

namespace {
// The most a chart data file may hold: the star file is about 6 MiB, the others below 1 MiB.
const size_t DATA_LIMIT = size_t(64) << 20;
}  // namespace

bool read_file(const std::string &path, std::string *bytes, std::string *error) {
    std::string reason;
    if (!io::read_binary_file(path, DATA_LIMIT, bytes, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    return true;
}

namespace {
const char MAGIC[8] = {'T', 'V', 'S', 'T', 'A', 'R', 'S', '1'};
const double FULL = 16777216.0;  // 2^24

uint32_t u24(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}
}  // namespace

bool decode_stars(const std::string &bytes, std::vector<Star> *stars, std::string *error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), MAGIC, 8) != 0) {
        *error = "not a star file (no TVSTARS1 heading)";
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const uint64_t n =
        uint32_t(p[8]) | uint32_t(p[9]) << 8 | uint32_t(p[10]) << 16 | uint32_t(p[11]) << 24;
    if (n * 8 != bytes.size() - 12) {
        *error = "the heading counts " + std::to_string(n) + " stars but the file holds " +
                 std::to_string(bytes.size() - 12) + " bytes of records (" + std::to_string(n * 8) +
                 " expected)";
        return false;
    }
    stars->clear();
    stars->reserve(n);
    uint32_t last_dec = 0;
    for (uint64_t k = 0; k < n; ++k) {
        const unsigned char *r = p + 12 + 8 * k;
        const uint32_t ra = u24(r), dec = u24(r + 3);
        if (dec < last_dec) {
            *error = "star " + std::to_string(k + 1) + " is out of declination order";
            return false;
        }
        last_dec = dec;
        const auto mag = static_cast<int16_t>(uint16_t(r[6]) | uint16_t(r[7]) << 8);
        if (mag < -200 || mag > 1050) {
            *error = "star " + std::to_string(k + 1) + " has the magnitude " +
                     std::to_string(mag / 100) + "." + std::to_string(std::abs(mag % 100) / 10) +
                     std::to_string(std::abs(mag % 10)) + ", outside -2 to 10.5";
            return false;
        }
        stars->push_back({static_cast<float>(ra * (360.0 / FULL)),
                          static_cast<float>(dec * (180.0 / FULL) - 90.0),
                          static_cast<float>(mag / 100.0)});
    }
    return true;
}

bool load_stars(const std::string &path, std::vector<Star> *stars, std::string *error) {
    std::string bytes;
    if (!read_file(path, &bytes, error)) return false;
    if (!decode_stars(bytes, stars, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

void stars_in_dec_band(const std::vector<Star> &stars, double dec_lo, double dec_hi, size_t *first,
                       size_t *last) {
    auto lo = std::lower_bound(stars.begin(), stars.end(), dec_lo,
                               [](const Star &s, double d) { return s.dec_deg < d; });
    auto hi = std::upper_bound(stars.begin(), stars.end(), dec_hi,
                               [](double d, const Star &s) { return d < s.dec_deg; });
    *first = static_cast<size_t>(lo - stars.begin());
    *last = std::max(*first, static_cast<size_t>(hi - stars.begin()));
}

namespace {

// The records of a text data file: its lines without comments and blank lines, checked for
// the end mark "END n" that closes the file (n the number of records before it).
struct Record {
    std::vector<std::string> words;
    long line = 0;
};

std::string at_line(long line, const std::string &what) {
    return "line " + std::to_string(line) + ": " + what;
}

// A fault of the end mark (missing, or counting other than the records) goes to *end_fault
// and the records are still given, so that a fault within a record is named first.
bool records_of(const std::string &text, std::vector<Record> *out, std::string *error,
                std::string *end_fault) {
    end_fault->clear();
    out->clear();
    if (text.empty()) {
        *error = "the file is empty";
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        *error = "the file holds a NUL byte: it is not a text file";
        return false;
    }
    bool ended = false;
    for (const io::TextLine &l : io::split_lines(text)) {
        std::vector<std::string> w = io::words_of(l.text);
        if (w.empty() || w[0][0] == '#') continue;
        if (ended) {
            *error = at_line(l.number, "a record after the end mark (the file is doubled?)");
            return false;
        }
        if (w[0] == "END") {
            unsigned long n = 0;
            const bool number = w.size() == 2 && !w[1].empty() && w[1].size() <= 9 &&
                                w[1].find_first_not_of("0123456789") == std::string::npos;
            if (number) n = std::stoul(w[1]);
            if (!number) {
                *error = at_line(l.number, "the end mark is END and the number of records");
                return false;
            }
            if (n != out->size())
                *end_fault = at_line(l.number, "the end mark counts " + std::to_string(n) +
                                                   " records but the file holds " +
                                                   std::to_string(out->size()));
            ended = true;
            continue;
        }
        out->push_back({std::move(w), l.number});
    }
    if (!ended)
        *end_fault =
            "the file ends without its end mark (END and the number of records): it is cut short";
    else if (out->empty())
        *end_fault = "the file holds no record";
    return true;
}

// The end mark's fault, if any, once the records have been read.
bool end_checked(const std::string &end_fault, std::string *error) {
    if (end_fault.empty()) return true;
    *error = end_fault;
    return false;
}

// A plain decimal number ("-12.5", "7", "+0.25"; no exponent, no hex, no inf or nan) within
// [lo, hi].
bool decimal(const std::string &w, double lo, double hi, double *x) {
    size_t k = (!w.empty() && (w[0] == '-' || w[0] == '+')) ? 1 : 0;
    size_t digits = 0, dots = 0;
    for (size_t j = k; j < w.size(); ++j) {
        if (w[j] >= '0' && w[j] <= '9')
            ++digits;
        else if (w[j] == '.' && dots == 0)
            ++dots;
        else
            return false;
    }
    if (digits == 0 || digits > 30) return false;
    *x = std::strtod(w.c_str(), nullptr);
    return std::isfinite(*x) && *x >= lo && *x <= hi;
}

bool ra_dec(const std::string &ra, const std::string &dec, double *ra_deg, double *dec_deg) {
    return decimal(ra, 0, 360, ra_deg) && decimal(dec, -90, 90, dec_deg);
}

bool abbreviation(const std::string &w) {
    return w.size() == 3 && std::isupper(static_cast<unsigned char>(w[0])) &&
           std::isalpha(static_cast<unsigned char>(w[1])) &&
           std::isalpha(static_cast<unsigned char>(w[2]));
}

// The points of a path from words[from] on: pairs of R.A. and Dec.
bool path_of(const std::vector<std::string> &w, size_t from, size_t min_points,
             chart::SkyPath *path) {
    if (w.size() < from || (w.size() - from) % 2 != 0 || (w.size() - from) / 2 < min_points)
        return false;
    for (size_t k = from; k < w.size(); k += 2) {
        double ra = 0, dec = 0;
        if (!ra_dec(w[k], w[k + 1], &ra, &dec)) return false;
        path->ra_deg.push_back(ra);
        path->dec_deg.push_back(dec);
    }
    return true;
}

}  // namespace

bool parse_constellations(const std::string &text, Constellations *out, std::string *error) {
    out->lines.clear();
    out->names.clear();
    std::vector<Record> records;
    std::string end_fault;
    if (!records_of(text, &records, error, &end_fault)) return false;
    for (const Record &r : records) {
        const std::vector<std::string> &w = r.words;
        if (w[0] == "N") {
            ConstellationName n;
            if (w.size() != 5 || !abbreviation(w[1]) ||
                !ra_dec(w[2], w[3], &n.ra_deg, &n.dec_deg)) {
                *error = at_line(r.line,
                                 "a name record is N, the abbreviation, R.A. 0-360, Dec -90..90 "
                                 "and the name");
                return false;
            }
            n.abbr = w[1];
            n.name = w[4];
            std::replace(n.name.begin(), n.name.end(), '_', ' ');
            for (const ConstellationName &m : out->names)
                if (m.abbr == n.abbr) {
                    *error = at_line(r.line, "a second name record for " + n.abbr);
                    return false;
                }
            out->names.push_back(n);
        } else if (w[0] == "L") {
            chart::SkyPath path;
            if (w.size() < 2 || !abbreviation(w[1]) || !path_of(w, 2, 2, &path)) {
                *error = at_line(r.line,
                                 "a figure is L, the abbreviation and two points or more, R.A. "
                                 "0-360 and Dec -90..90");
                return false;
            }
            FigureLine f;
            f.abbr = w[1];
            f.ra = std::move(path.ra_deg);
            f.dec = std::move(path.dec_deg);
            out->lines.push_back(std::move(f));
        } else {
            *error = at_line(r.line, "record kind '" + w[0] + "' is not N or L");
            return false;
        }
    }
    return end_checked(end_fault, error);
}

bool parse_deepsky(const std::string &text, std::vector<DeepSky> *out, std::string *error) {
    out->clear();
    std::vector<Record> records;
    std::string end_fault;
    if (!records_of(text, &records, error, &end_fault)) return false;
    static const char TYPES[] = "GOCPNRX";
    for (const Record &r : records) {
        const std::vector<std::string> &w = r.words;
        DeepSky d;
        double pa = 0;
        const bool ok =
            w.size() >= 8 && w[0].size() == 1 && std::strchr(TYPES, w[0][0]) != nullptr &&
            ra_dec(w[1], w[2], &d.ra_deg, &d.dec_deg) && decimal(w[3], -2, 99, &d.mag) &&
            (d.mag <= 30 || d.mag == 99) && decimal(w[4], 0, 1200, &d.major_arcmin) &&
            decimal(w[5], 0, 1200, &d.minor_arcmin) && d.minor_arcmin <= d.major_arcmin &&
            decimal(w[6], -1, 359, &pa) && pa == std::floor(pa);
        if (!ok) {
            *error = at_line(r.line,
                             "expected type (one of GOCPNRX), R.A. 0-360, Dec -90..90, magnitude "
                             "-2..30 or 99, major and minor axis 0-1200' (minor not above major), "
                             "position angle -1 or 0-359, name");
            return false;
        }
        d.pa_deg = pa;
        std::string name;
        for (size_t k = 7; k < w.size(); ++k) name += (k > 7 ? " " : "") + w[k];
        const size_t bar = name.find('|');
        if (bar != std::string::npos) {
            d.common_name = name.substr(bar + 1);
            name.resize(bar);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            while (!d.common_name.empty() && d.common_name[0] == ' ')
                d.common_name.erase(d.common_name.begin());
        }
        if (name.empty() || name.size() > 40 || d.common_name.size() > 80) {
            *error = at_line(r.line, "the name is empty or longer than 40 bytes");
            return false;
        }
        d.name = name;
        d.type = static_cast<DsoType>(std::strchr(TYPES, w[0][0]) - TYPES);
        out->push_back(std::move(d));
    }
    return end_checked(end_fault, error);
}

std::string dso_label(const DeepSky &obj) {
    if (obj.name.size() > 2 && obj.name[0] == 'M' && obj.name[1] == ' ')
        return "M" + obj.name.substr(2);
    return obj.name;
}

namespace chart {

bool parse_boundaries(const std::string &text, std::vector<BoundaryLine> *out, std::string *error) {
    out->clear();
    std::vector<Record> records;
    std::string end_fault;
    if (!records_of(text, &records, error, &end_fault)) return false;
    for (const Record &r : records) {
        const std::vector<std::string> &w = r.words;
        BoundaryLine b;
        if (w.size() < 3 || w[0] != "B" || !abbreviation(w[1]) || !abbreviation(w[2]) ||
            !(w[1] < w[2]) || !path_of(w, 3, 2, &b.path)) {
            *error = at_line(r.line,
                             "a boundary is B, two abbreviations in alphabetical order and two "
                             "points or more, R.A. 0-360 and Dec -90..90");
            return false;
        }
        b.first = w[1];
        b.second = w[2];
        out->push_back(std::move(b));
    }
    return end_checked(end_fault, error);
}

bool parse_milky_way(const std::string &text, MilkyWay *out, std::string *error) {
    out->areas.clear();
    std::vector<Record> records;
    std::string end_fault;
    if (!records_of(text, &records, error, &end_fault)) return false;
    for (const Record &r : records) {
        const std::vector<std::string> &w = r.words;
        double level = 0;
        SkyPath ring;
        if (w.size() < 2 || w[0] != "R" || !decimal(w[1], 1, 5, &level) ||
            level != std::floor(level) || w[1].find('.') != std::string::npos ||
            !path_of(w, 2, 3, &ring)) {
            *error = at_line(r.line,
                             "a ring is R, the level 1-5 and three points or more, R.A. 0-360 "
                             "and Dec -90..90");
            return false;
        }
        const int lv = static_cast<int>(level);
        if (!out->areas.empty() && lv < out->areas.back().level) {
            *error = at_line(r.line, "the rings are not in order of level");
            return false;
        }
        if (out->areas.empty() || out->areas.back().level != lv) {
            MilkyWayArea area;
            area.level = lv;
            out->areas.push_back(area);
        }
        out->areas.back().rings.push_back(std::move(ring));
    }
    return end_checked(end_fault, error);
}

// --- The star catalogue ----------------------------------------------------------------------

bool StarCatalogue::decode(const std::string &bytes, std::string *error) {
    std::vector<Star> stars;
    if (!decode_stars(bytes, &stars, error)) return false;
    stars_ = std::move(stars);
    faint_ = 0;
    for (const Star &s : stars_) faint_ = std::max(faint_, double(s.mag));
    return true;
}

bool StarCatalogue::load(const std::string &path, std::string *error) {
    std::string bytes;
    if (!read_file(path, &bytes, error)) return false;
    if (!decode(bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

size_t StarCatalogue::size() const {
    return stars_.size();
}

double StarCatalogue::faint_limit() const {
    return faint_;
}

namespace {

FieldStar field_star(const Star &s) {
    FieldStar f;
    f.ra_deg = s.ra_deg;
    f.dec_deg = s.dec_deg;
    f.mag = s.mag;
    return f;
}

void brightest_first(std::vector<FieldStar> *v) {
    std::sort(v->begin(), v->end(), [](const FieldStar &a, const FieldStar &b) {
        if (a.mag != b.mag) return a.mag < b.mag;
        if (a.ra_deg != b.ra_deg) return a.ra_deg < b.ra_deg;
        return a.dec_deg < b.dec_deg;
    });
}

}  // namespace

std::vector<FieldStar> stars_in_circle(const StarCatalogue &catalogue, double ra_deg,
                                       double dec_deg, double radius_deg, double mag_limit) {
    std::vector<FieldStar> out;
    if (!std::isfinite(ra_deg) || !(dec_deg >= -90 && dec_deg <= 90) ||
        !(radius_deg >= 0 && radius_deg <= 180) || std::isnan(mag_limit))
        return out;
    const double d2r = DEGTORAD;
    const double cos_r = std::cos(radius_deg * d2r);
    const double sd = std::sin(dec_deg * d2r), cd = std::cos(dec_deg * d2r);
    size_t first = 0, last = 0;
    stars_in_dec_band(catalogue.stars_, dec_deg - radius_deg - 1e-6, dec_deg + radius_deg + 1e-6,
                      &first, &last);
    for (size_t k = first; k < last; ++k) {
        const Star &s = catalogue.stars_[k];
        if (!(s.mag <= mag_limit)) continue;
        const double c = sd * std::sin(s.dec_deg * d2r) +
                         cd * std::cos(s.dec_deg * d2r) * std::cos((s.ra_deg - ra_deg) * d2r);
        if (c >= cos_r) out.push_back(field_star(s));
    }
    brightest_first(&out);
    return out;
}

std::vector<FieldStar> stars_in_box(const StarCatalogue &catalogue, double ra_from_deg,
                                    double ra_to_deg, double dec_lo_deg, double dec_hi_deg,
                                    double mag_limit) {
    std::vector<FieldStar> out;
    if (!std::isfinite(ra_from_deg) || !std::isfinite(ra_to_deg) ||
        !(dec_lo_deg >= -90 && dec_lo_deg <= 90) || !(dec_hi_deg >= -90 && dec_hi_deg <= 90) ||
        std::isnan(mag_limit))
        return out;
    const bool whole = ra_to_deg - ra_from_deg >= 360 || ra_from_deg == ra_to_deg;
    const double from = std::fmod(std::fmod(ra_from_deg, 360.0) + 360.0, 360.0);
    double span = std::fmod(std::fmod(ra_to_deg, 360.0) + 360.0, 360.0) - from;
    if (span < 0) span += 360;
    size_t first = 0, last = 0;
    stars_in_dec_band(catalogue.stars_, dec_lo_deg, dec_hi_deg, &first, &last);
    for (size_t k = first; k < last; ++k) {
        const Star &s = catalogue.stars_[k];
        if (!(s.mag <= mag_limit)) continue;
        if (!whole) {
            double d = s.ra_deg - from;
            if (d < 0) d += 360;
            if (d > span) continue;
        }
        out.push_back(field_star(s));
    }
    brightest_first(&out);
    return out;
}

}  // namespace chart

SkyFiles find_sky_files() {
    SkyFiles f;
    f.stars = io::find_data_file("STARS.BIN");
    f.constellations = io::find_data_file("CONSTELL.DAT");
    f.deepsky = io::find_data_file("DEEPSKY.DAT");
    f.boundaries = io::find_data_file("CONSTBRD.DAT");
    f.milky_way = io::find_data_file("MILKYWAY.DAT");
    return f;
}

namespace {

// A text data file read whole within the limit and parsed; "PATH: reason" on failure.
template <class T, class Parse>
bool load_text(const std::string &path, Parse parse, T *out, std::string *error) {
    std::string text, reason;
    if (!io::read_text_file(path, DATA_LIMIT, &text, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    if (!parse(text, out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace

bool load_sky_data(const SkyFiles &files, SkyData *out, std::string *error) {
    if (!out->catalogue.load(files.stars, error)) return false;
    out->stars.clear();
    return load_text(files.constellations, parse_constellations, &out->constellations, error) &&
           load_text(files.deepsky, parse_deepsky, &out->deepsky, error) &&
           load_text(files.boundaries, chart::parse_boundaries, &out->boundaries, error) &&
           load_text(files.milky_way, chart::parse_milky_way, &out->milky_way, error);
}

bool load_sky_data(const std::string &stars_path, const std::string &constellations_path,
                   const std::string &deepsky_path, SkyData *out, std::string *error) {
    if (!load_stars(stars_path, &out->stars, error)) return false;
    if (!out->catalogue.load(stars_path, error)) return false;
    return load_text(constellations_path, parse_constellations, &out->constellations, error) &&
           load_text(deepsky_path, parse_deepsky, &out->deepsky, error);
}

}  // namespace tavrolin
