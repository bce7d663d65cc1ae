/*
 * Reads the chart's sky data and finds the stars for a field. The four text files go through
 * records_of, which cuts them into words and checks the end mark, and then through a parser of
 * their own that tests each record. The binary star file is checked by StarCatalogue::adopt and
 * kept as raw bytes, with an index of declination bands cut into R.A. cells. stars_in_circle and
 * stars_in_box share walk_cells, which relies on the order that adopt has checked, and
 * field_stars, which decodes the hits. load_sky_data runs the whole loading and stops at the first
 * fault.
 */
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
#include <string_view>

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

// The records of a text data file: its lines without comments and blank lines, checked for
// the end mark "END n" that closes the file (n the number of records before it).
// The words are views into the text, which outlives them.
struct Record {
    std::vector<std::string_view> words;
    // Counts from 1 and includes comment and blank lines, so that a message names the line an
    // editor shows.
    long line = 0;
};

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The lines of a text as io::split_lines cuts them (CR, LF or CRLF end a line; a UTF-8 byte
// order mark at the start is dropped), each cut into words as io::words_of cuts them; views,
// no copies. f(words, line number) for each line.
template <class F>
void for_each_line(const std::string &text, F f) {
    // The mark takes 3 bytes; left in, it would stick to the first word and spoil its record kind
    // or its '#'.
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    long number = 0;
    std::vector<std::string_view> words;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        // The one vector is reused for each line, so f must copy the words it wants to keep.
        words.clear();
        for (size_t k = at; k < end;) {
            while (k < end && blank(text[k])) ++k;
            if (k >= end) break;
            size_t j = k;
            while (j < end && !blank(text[j])) ++j;
            words.emplace_back(text.data() + k, j - k);
            k = j;
        }
        // f stops the walk by returning false. A last line without a line end is still handed
        // over, and a line end at the close of the text adds no empty line.
        if (!f(words, ++number)) return;
        // CR and LF together are one line end; taken as two they would double the line numbers.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
}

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
    bool ended = false, ok = true;
    for_each_line(text, [&](const std::vector<std::string_view> &w, long line) {
        // Only a '#' at the start of the first word makes a comment; further on in a line it is
        // data. Comments and blank lines are allowed after the end mark too.
        if (w.empty() || w[0][0] == '#') return true;
        if (ended) {
            *error = at_line(line, "a record after the end mark (the file is doubled?)");
            return ok = false;
        }
        if (w[0] == "END") {
            unsigned long n = 0;
            // At most 9 digits, so that the value fits an unsigned long of 32 bits and stoul
            // cannot throw.
            const bool number = w.size() == 2 && !w[1].empty() && w[1].size() <= 9 &&
                                w[1].find_first_not_of("0123456789") == std::string_view::npos;
            if (number) n = std::stoul(std::string(w[1]));
            if (!number) {
                *error = at_line(line, "the end mark is END and the number of records");
                // Sets the flag that records_of tests after the walk, and returns false to end the
                // walk, in one step.
                return ok = false;
            }
            // The end mark itself is not counted: three records need "END 3". A wrong count is
            // only noted, and the walk goes on, so a record after the mark is still found.
            if (n != out->size())
                *end_fault =
                    at_line(line, "the end mark counts " + std::to_string(n) +
                                      " records but the file holds " + std::to_string(out->size()));
            ended = true;
            return true;
        }
        out->push_back({w, line});
        return true;
    });
    if (!ok) return false;
    // Without an end mark a file cut off between two lines would look complete. A file with the
    // mark but no record is a fault as well, even when it says "END 0".
    if (!ended)
        *end_fault =
            "the file ends without its end mark (END and the number of records): it is cut short";
    else if (out->empty())
        *end_fault = "the file holds no record";
    return true;
}

// The end mark's fault, if any, once the records have been read.
bool end_checked(const std::string &end_fault, std::string *error) {
    // The parsers call this last, after their loop over the records, so a bad record is reported
    // before a wrong count.
    if (end_fault.empty()) return true;
    *error = end_fault;
    return false;
}

// A plain decimal number ("-12.5", "7", "+0.25"; no exponent, no hex, no inf or nan) within
// [lo, hi].
bool decimal(std::string_view w, double lo, double hi, double *x) {
    // k is the first place after a sign. For "-12.5" the mantissa grows to 125 with 3 digits and 1
    // decimal, 125 / 10 gives 12.5, and the sign is put back at the end.
    size_t k = (!w.empty() && (w[0] == '-' || w[0] == '+')) ? 1 : 0;
    size_t digits = 0, dots = 0, decimals = 0;
    uint64_t mantissa = 0;
    for (size_t j = k; j < w.size(); ++j) {
        if (w[j] >= '0' && w[j] <= '9') {
            ++digits;
            if (dots > 0) ++decimals;
            // Digits past the 15th are counted but not added; such a number is read again by
            // strtod below.
            if (digits <= 15) mantissa = mantissa * 10 + static_cast<uint64_t>(w[j] - '0');
        } else if (w[j] == '.' && dots == 0) {
            ++dots;
        } else {
            return false;
        }
    }
    // Refuses a lone sign or point, which has no digit, and numbers of more than 30 digits.
    if (digits == 0 || digits > 30) return false;
    // Up to 15 digits the mantissa and the power of ten are exact doubles, so their quotient is
    // the correctly rounded value, as strtod gives it (and several times faster).
    static const double POW10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // decimals is never above digits, so it stays within the 16 powers of the table.
    if (digits <= 15)
        *x = static_cast<double>(mantissa) / POW10[decimals];
    else
        *x = std::strtod(std::string(w.substr(k)).c_str(), nullptr);
    if (k == 1 && w[0] == '-') *x = -*x;
    // *x has been written even when the range test fails, so a caller may use it only after true.
    return std::isfinite(*x) && *x >= lo && *x <= hi;
}

// Both ends of the ranges are allowed, so R.A. 360 is taken as well as 0.
bool ra_dec(std::string_view ra, std::string_view dec, double *ra_deg, double *dec_deg) {
    return decimal(ra, 0, 360, ra_deg) && decimal(dec, -90, 90, dec_deg);
}

// Three letters with the first a capital, as "And" or "CMa". The casts are needed because isupper
// and isalpha are undefined for a negative char.
bool abbreviation(std::string_view w) {
    return w.size() == 3 && std::isupper(static_cast<unsigned char>(w[0])) &&
           std::isalpha(static_cast<unsigned char>(w[1])) &&
           std::isalpha(static_cast<unsigned char>(w[2]));
}

// The points of a path from words[from] on: pairs of R.A. and Dec.
bool path_of(const std::vector<std::string_view> &w, size_t from, size_t min_points,
             chart::SkyPath *path) {
    // The size is compared with from first, since the unsigned subtraction would wrap on a short
    // record. With from = 2, six words make two points.
    if (w.size() < from || (w.size() - from) % 2 != 0 || (w.size() - from) / 2 < min_points)
        return false;
    path->ra_deg.reserve(path->ra_deg.size() + (w.size() - from) / 2);
    path->dec_deg.reserve(path->dec_deg.size() + (w.size() - from) / 2);
    for (size_t k = from; k < w.size(); k += 2) {
        double ra = 0, dec = 0;
        // On a bad pair the points before it remain in *path, so callers drop the path on false.
        if (!ra_dec(w[k], w[k + 1], &ra, &dec)) return false;
        path->ra_deg.push_back(ra);
        path->dec_deg.push_back(dec);
    }
    return true;
}

}  // namespace

// Reads N records (names) and L records (figure lines), mixed in any order. The output is emptied
// first and filled as the records come, so after a false return it can hold the ones before the
// fault.
bool parse_constellations(const std::string &text, Constellations *out, std::string *error) {
    out->lines.clear();
    out->names.clear();
    std::vector<Record> records;
    std::string end_fault;
    if (!records_of(text, &records, error, &end_fault)) return false;
    for (const Record &r : records) {
        const std::vector<std::string_view> &w = r.words;
        if (w[0] == "N") {
            ConstellationName n;
            if (w.size() != 5 || !abbreviation(w[1]) ||
                !ra_dec(w[2], w[3], &n.ra_deg, &n.dec_deg)) {
                *error = at_line(r.line,
                                 "a name record is N, the abbreviation, R.A. 0-360, Dec -90..90 "
                                 "and the name");
                return false;
            }
            n.abbr = std::string(w[1]);
            n.name = std::string(w[4]);
            // Words are cut at blanks, so the file writes a name of several words with
            // underscores: "Ursa_Major" becomes "Ursa Major".
            std::replace(n.name.begin(), n.name.end(), '_', ' ');
            for (const ConstellationName &m : out->names)
                if (m.abbr == n.abbr) {
                    *error = at_line(r.line, "a second name record for " + n.abbr);
                    return false;
                }
            out->names.push_back(n);
        } else if (w[0] == "L") {
            chart::SkyPath path;
            // The points start at word 2, and at least two are needed to draw a line.
            if (w.size() < 2 || !abbreviation(w[1]) || !path_of(w, 2, 2, &path)) {
                *error = at_line(r.line,
                                 "a figure is L, the abbreviation and two points or more, R.A. "
                                 "0-360 and Dec -90..90");
                return false;
            }
            FigureLine f;
            f.abbr = std::string(w[1]);
            f.ra = std::move(path.ra_deg);
            f.dec = std::move(path.dec_deg);
            out->lines.push_back(std::move(f));
        } else {
            *error = at_line(r.line, "record kind '" + std::string(w[0]) + "' is not N or L");
            return false;
        }
    }
    return end_checked(end_fault, error);
}

// Reads one object from each record: seven fixed fields, then a name that may run over several
// words. As in the other parsers, *out can be partly filled after a false return.
bool parse_deepsky(const std::string &text, std::vector<DeepSky> *out, std::string *error) {
    out->clear();
    std::vector<Record> records;
    std::string end_fault;
    if (!records_of(text, &records, error, &end_fault)) return false;
    // The place of a letter in this string is cast to DsoType further down, so the two must keep
    // the same order.
    static const char TYPES[] = "GOCPNRX";
    for (const Record &r : records) {
        const std::vector<std::string_view> &w = r.words;
        DeepSky d;
        double pa = 0;
        // The word count comes first, as it guards the indexing that follows. strchr would also
        // match a NUL, but records_of has refused any text holding one. A magnitude passes from -2
        // to 30 or as exactly 99, and the position angle must be whole, with -1 allowed.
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
        // The words are joined with one blank each, however many the file had between them.
        for (size_t k = 7; k < w.size(); ++k) {
            if (k > 7) name += ' ';
            name += w[k];
        }
        // A bar parts the name from a common name: "M 31 | Andromeda Galaxy" gives "M 31" and
        // "Andromeda Galaxy", with the blanks around the bar removed. Without a bar common_name
        // stays empty.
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

// Closes up the blank after a single M, so "M 31" is labelled "M31"; "NGC 224" stays as it is. The
// size test makes sure that something follows the blank.
std::string dso_label(const DeepSky &obj) {
    if (obj.name.size() > 2 && obj.name[0] == 'M' && obj.name[1] == ' ')
        return "M" + obj.name.substr(2);
    return obj.name;
}

namespace chart {

// The strict order of the two abbreviations gives each pair one spelling: "And Cas" passes, "Cas
// And" is refused, and so is a constellation paired with itself.
bool parse_boundaries(const std::string &text, std::vector<BoundaryLine> *out, std::string *error) {
    out->clear();
    std::vector<Record> records;
    std::string end_fault;
    if (!records_of(text, &records, error, &end_fault)) return false;
    for (const Record &r : records) {
        const std::vector<std::string_view> &w = r.words;
        BoundaryLine b;
        if (w.size() < 3 || w[0] != "B" || !abbreviation(w[1]) || !abbreviation(w[2]) ||
            !(w[1] < w[2]) || !path_of(w, 3, 2, &b.path)) {
            *error = at_line(r.line,
                             "a boundary is B, two abbreviations in alphabetical order and two "
                             "points or more, R.A. 0-360 and Dec -90..90");
            return false;
        }
        b.first = std::string(w[1]);
        b.second = std::string(w[2]);
        out->push_back(std::move(b));
    }
    return end_checked(end_fault, error);
}

// Gathers rings of one level into one area. Levels may repeat or skip but not fall, so rings of
// levels 1, 1, 3 give two areas, the first with two rings, and no level appears twice.
bool parse_milky_way(const std::string &text, MilkyWay *out, std::string *error) {
    out->areas.clear();
    std::vector<Record> records;
    std::string end_fault;
    if (!records_of(text, &records, error, &end_fault)) return false;
    for (const Record &r : records) {
        const std::vector<std::string_view> &w = r.words;
        double level = 0;
        SkyPath ring;
        // The point is tested apart because decimal reads "2.0" as the whole number 2, while a
        // level must be written without one.
        if (w.size() < 2 || w[0] != "R" || !decimal(w[1], 1, 5, &level) ||
            level != std::floor(level) || w[1].find('.') != std::string_view::npos ||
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
        // A new level opens a new area; the ring is then added to the last area in either case.
        if (out->areas.empty() || out->areas.back().level != lv) {
            MilkyWayArea area;
            area.level = lv;
            out->areas.push_back(area);
        }
        out->areas.back().rings.push_back(std::move(ring));
    }
    return end_checked(end_fault, error);
}

// A quick test on the ring's points alone: true if one lies within the field's radius plus the
// ring span. True does not prove that they meet. False can be relied on only as long as no ring
// reaches further than the span constant allows for.
bool ring_may_meet_field(const SkyPath &ring, double ra_deg, double dec_deg, double radius_deg) {
    // Cosines are compared, so a larger value means a smaller distance. The cap at 180 matters
    // because the cosine rises again beyond it: 200 degrees would count as 160.
    const double reach = std::cos(std::min(180.0, radius_deg + MILKY_WAY_RING_SPAN_DEG) * DEGTORAD);
    const double sd = std::sin(dec_deg * DEGTORAD), cd = std::cos(dec_deg * DEGTORAD);
    for (size_t k = 0; k < ring.ra_deg.size(); ++k) {
        const double d = ring.dec_deg[k] * DEGTORAD;
        if (sd * std::sin(d) + cd * std::cos(d) * std::cos((ring.ra_deg[k] - ra_deg) * DEGTORAD) >=
            reach)
            return true;
    }
    return false;
}

// --- The star catalogue ----------------------------------------------------------------------

namespace {

const char STAR_MAGIC[8] = {'T', 'V', 'S', 'T', 'A', 'R', 'S', '2'};
// The heading is 8 bytes of magic, five counts of 4 bytes and a 4-byte checksum at 28. A record is
// 3 bytes of R.A., 3 of Dec., 2 of magnitude and 1 of colour.
const size_t HEADING = 32, RECORD = 9;
const uint32_t FULL = 1u << 24;  // the codes of R.A. and Dec.
// One step is about 0.08 arcseconds in R.A. and half of that in Dec.
const double CODE_DEG_RA = 360.0 / FULL, CODE_DEG_DEC = 180.0 / FULL;
const int MAG_LO = -2000, MAG_HI = 10500;  // thousandths
// Codes 0 to 200 stand for B-V from -0.5 to 3.5 in steps of 0.02, and 255 for no value; adopt
// refuses those between.
const unsigned BV_NONE = 255, BV_HI = 200;
const size_t MAX_LABEL = 16;

// The file is little-endian. Putting the number together byte by byte works on any machine and at
// any address, aligned or not.
uint32_t u32(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t u24(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// One record's fields.
struct Code {
    uint32_t ra = 0, dec = 0;
    int mag = 0;
    unsigned bv = 0;
};
// Decodes without any check; the ranges are tested once in adopt, and walk_cells relies on that.
Code code_at(const unsigned char *r) {
    Code c;
    c.ra = u24(r);
    c.dec = u24(r + 3);
    // The cast to 16 signed bits restores negative magnitudes: bytes 18 FC make 0xFC18, which is
    // -1000 or magnitude -1.000.
    c.mag = static_cast<int16_t>(uint16_t(r[6]) | uint16_t(r[7]) << 8);
    c.bv = r[8];
    return c;
}

// The lower code of part k of n equal parts of the circle or the declinations.
uint32_t part_lo(uint64_t k, uint64_t n) {
    // The product needs 64 bits. Each part ends where the next begins, so rounding leaves neither
    // gap nor overlap: three parts begin at 0, 5592405 and 11184810, and the last ends at
    // 16777216.
    return static_cast<uint32_t>(k * FULL / n);
}

std::string thousandths(int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v / 1000.0);
    return buf;
}

// Whether text is UTF-8 without control characters.
bool clean_utf8(const std::string &text) {
    for (size_t k = 0; k < text.size();) {
        const auto c = static_cast<unsigned char>(text[k]);
        size_t n = 0;
        if (c < 0x20 || c == 0x7F) return false;
        // The lead byte gives the length of the character. C0 and C1 could only begin an overlong
        // form, and a continuation byte (80 to BF) cannot lead; both are refused.
        if (c < 0x80)
            n = 1;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            n = 2;
        else if ((c & 0xF0) == 0xE0)
            n = 3;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            n = 4;
        else
            return false;
        // A character cut off by the end of the text is refused before its missing bytes are read.
        if (k + n > text.size()) return false;
        for (size_t j = 1; j < n; ++j)
            if ((static_cast<unsigned char>(text[k + j]) & 0xC0) != 0x80) return false;
        k += n;
    }
    return true;
}

}  // namespace

// Works on a copy and leaves the caller's bytes alone; load hands its buffer to adopt without
// copying.
bool StarCatalogue::decode(const std::string &bytes, std::string *error) {
    return adopt(bytes, error);
}

// Takes over a whole star file after checking all of it: heading, size, checksum, index, records,
// labels, in that order, since each step relies on the ones before. The old contents go first.
// bytes_, count_ and faint_ are set at the very end, so a refused file never gets that far.
bool StarCatalogue::adopt(std::string bytes, std::string *error) {
    *this = StarCatalogue();
    if (bytes.size() < HEADING || std::memcmp(bytes.data(), STAR_MAGIC, 8) != 0) {
        *error = bytes.compare(0, 8, "TVSTARS1") == 0
                     ? "a star file of an older layout (TVSTARS1); this program reads TVSTARS2"
                     : "not a star file (no TVSTARS2 heading)";
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    // Held in 64 bits for the sums below. Each band has a cell or more, so nc is at least nb. A
    // label takes 4 bytes of index, 1 of length and 1 to 16 of text: two labels need from 12 to 42
    // bytes.
    const uint64_t n = u32(p + 8), nb = u32(p + 12), nc = u32(p + 16), nl = u32(p + 20),
                   nt = u32(p + 24);
    // Counts a file within the reader's limit can hold, so that the sums below cannot wrap.
    if (nb < 1 || nb > 10000 || nc < nb || nc > 10000000 || n > 100000000 || nl > n ||
        nt > (uint64_t(1) << 30) || nt < nl * 6 || nt > nl * (5 + MAX_LABEL)) {
        *error = "the heading's counts are out of range (" + std::to_string(n) + " stars, " +
                 std::to_string(nb) + " bands, " + std::to_string(nc) + " cells, " +
                 std::to_string(nl) + " labels in " + std::to_string(nt) + " bytes)";
        return false;
    }
    // The file is the heading, a cell count for each band, a first record for each cell, the
    // records and the labels. Two stars in one band and one cell put the index end at 32 + 4 + 4 =
    // 40 and the records' end at 58.
    const uint64_t index_end = HEADING + 4 * nb + 4 * nc;
    const uint64_t records_end = index_end + RECORD * n;
    const uint64_t expected = records_end + nt;
    const uint64_t size = bytes.size();
    if (size < expected) {
        // The bytes of records present, 0 if the file ends within the index already. If all are
        // there, the cut must lie in the labels.
        const uint64_t held = size > index_end ? std::min(size - index_end, RECORD * n) : 0;
        if (held < RECORD * n)
            *error = "the heading counts " + std::to_string(n) + " stars (" +
                     std::to_string(RECORD * n) + " bytes of records) but the file holds " +
                     std::to_string(held) + " bytes of records: it is cut short";
        else
            *error = "the file ends within its label table (" + std::to_string(size - records_end) +
                     " of " + std::to_string(nt) + " bytes): it is cut short";
        return false;
    }
    if (size > expected) {
        *error = "the file holds " + std::to_string(size) + " bytes, " +
                 std::to_string(size - expected) + " more than its heading counts (" +
                 std::to_string(expected) + "): doubled, or joined to something else";
        return false;
    }
    // The checksum covers all but its own 4 bytes at 28: the result for the first 28 bytes is
    // passed on as the start for the rest. Testing it here reports damage as damage, not as some
    // odd cell or star further on.
    const uint32_t crc = io::crc32(p + HEADING, size - HEADING, io::crc32(p, 28));
    if (crc != u32(p + 28)) {
        *error = "the checksum does not match the file's bytes: the file is corrupt";
        return false;
    }

    // The bands and cells.
    bands_.resize(nb);
    uint64_t cells = 0;
    for (uint64_t b = 0; b < nb; ++b) {
        const uint32_t k = u32(p + HEADING + 4 * b);
        // Tested before the sum is taken, so cells never exceeds nc and its 32-bit copy in
        // first_cell holds.
        if (k < 1 || cells + k > nc) {
            *error = "band " + std::to_string(b + 1) + " has " + std::to_string(k) +
                     " cells: the bands' cells must be 1 or more and add up to " +
                     std::to_string(nc);
            return false;
        }
        // Bands are of equal height and run from the south pole up, as declination code 0 is -90
        // degrees.
        bands_[b].dec_lo = part_lo(b, nb);
        bands_[b].dec_hi = part_lo(b + 1, nb);
        bands_[b].first_cell = static_cast<uint32_t>(cells);
        bands_[b].cells = k;
        cells += k;
    }
    if (cells != nc) {
        *error = "the bands hold " + std::to_string(cells) + " cells, the heading counts " +
                 std::to_string(nc);
        return false;
    }
    // One entry more than there are cells, so cell c holds the records from cell_first_[c] up to,
    // but not including, cell_first_[c + 1], for the last cell too. Two equal entries make an
    // empty cell.
    cell_first_.resize(nc + 1);
    for (uint64_t c = 0; c < nc; ++c) {
        cell_first_[c] = u32(p + HEADING + 4 * nb + 4 * c);
        if ((c == 0 && cell_first_[c] != 0) || (c > 0 && cell_first_[c] < cell_first_[c - 1]) ||
            cell_first_[c] > n) {
            *error = "cell " + std::to_string(c + 1) + " begins at record " +
                     std::to_string(cell_first_[c]) +
                     ": the cells must begin at 0 and follow each other up to " + std::to_string(n);
            return false;
        }
    }
    cell_first_[nc] = static_cast<uint32_t>(n);

    // Every record: inside its cell, brightest first within the cell, values in range.
    int faint = MAG_LO;
    for (const Band &band : bands_)
        for (uint32_t k = 0; k < band.cells; ++k) {
            const uint32_t cell = band.first_cell + k;
            // A band's cells divide the whole circle evenly, beginning at R.A. 0.
            const uint32_t ra_lo = part_lo(k, band.cells), ra_hi = part_lo(k + 1, band.cells);
            // Starting from the lowest allowed magnitude lets the one comparison with last check
            // both the order and the lower limit.
            int last = MAG_LO;
            for (uint32_t i = cell_first_[cell]; i < cell_first_[cell + 1]; ++i) {
                const Code c = code_at(p + index_end + RECORD * uint64_t(i));
                // One test for the good record; the fault is worked out only for a bad one.
                const bool good = c.mag >= last && c.mag <= MAG_HI && c.dec >= band.dec_lo &&
                                  c.dec < band.dec_hi && c.ra >= ra_lo && c.ra < ra_hi &&
                                  (c.bv <= BV_HI || c.bv == BV_NONE);
                if (!good) {
                    std::string fault;
                    // The range is looked at first, because a magnitude below -2 is also below
                    // last and would be reported as a fault of order.
                    if (c.mag < MAG_LO || c.mag > MAG_HI)
                        fault = "the magnitude " + thousandths(c.mag) + " is outside -2 to 10.5";
                    else if (c.mag < last)
                        fault = "it is brighter than the star before it in its cell";
                    else if (c.dec < band.dec_lo || c.dec >= band.dec_hi || c.ra < ra_lo ||
                             c.ra >= ra_hi)
                        fault = "its place is outside its cell";
                    else
                        fault = "its colour code " + std::to_string(c.bv) + " is above 200";
                    *error = "star " + std::to_string(i + 1) + ": " + fault;
                    return false;
                }
                last = c.mag;
            }
            // The cell is sorted, so last is its faintest star; an empty cell leaves MAG_LO and
            // changes nothing.
            faint = std::max(faint, last);
        }

    // The labels.
    labels_.reserve(nl);
    uint64_t at = records_end;
    for (uint64_t k = 0; k < nl; ++k) {
        // Too few bytes for an index and a length give a length of 0, which the next test refuses
        // without reading past the end.
        const uint32_t i = at + 5 <= size ? u32(p + at) : 0;
        const size_t len = at + 5 <= size ? p[at + 4] : 0;
        if (at + 5 + len > size || len < 1 || len > MAX_LABEL || i >= n ||
            (!labels_.empty() && i <= labels_.back().first)) {
            *error = "label " + std::to_string(k + 1) +
                     " is not a star's index (ascending) and 1 to 16 bytes";
            return false;
        }
        std::string text(bytes, at + 5, len);
        if (!clean_utf8(text)) {
            *error = "label " + std::to_string(k + 1) + " is not UTF-8 text";
            return false;
        }
        labels_.emplace_back(i, std::move(text));
        at += 5 + len;
    }
    // The labels could all be good and still end before the bytes the heading gives them; what is
    // left over is a fault.
    if (at != size) {
        *error = "the label table holds " + std::to_string(at - records_end) +
                 " bytes, the heading counts " + std::to_string(nt);
        return false;
    }
    // p points into the buffer moved here and must not be used from now on. The place of the
    // records is kept as an offset, which does not depend on where the buffer lies.
    bytes_ = std::move(bytes);
    records_at_ = index_end;
    count_ = n;
    faint_ = n > 0 ? faint / 1000.0 : 0;
    return true;
}

bool StarCatalogue::load(const std::string &path, std::string *error) {
    std::string bytes, reason;
    // The shipped file is about 5 MiB; 64 MiB leaves room for a denser one and no more.
    if (!io::read_binary_file(path, DATA_LIMIT, &bytes, &reason)) {
        *this = StarCatalogue();
        *error = path + ": " + reason;
        // A file that cannot be read empties the catalogue, just as a refused one does in adopt;
        // stars loaded earlier do not remain.
        return false;
    }
    if (!adopt(std::move(bytes), error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

size_t StarCatalogue::size() const {
    return count_;
}

double StarCatalogue::faint_limit() const {
    return faint_;
}

namespace {

// A star found, before it is sorted and given its label.
struct Found {
    Code code;
    // The record's number in the file; after sorting it is the only link to the star's label.
    uint32_t index = 0;
};

// Sorts the hits brightest first and turns the codes into degrees and magnitudes. Equal magnitudes
// go by R.A. and then Dec., so the result does not hang on the order of the walk.
std::vector<FieldStar> field_stars(std::vector<Found> *found,
                                   const std::vector<std::pair<uint32_t, std::string>> &labels) {
    std::sort(found->begin(), found->end(), [](const Found &a, const Found &b) {
        if (a.code.mag != b.code.mag) return a.code.mag < b.code.mag;
        if (a.code.ra != b.code.ra) return a.code.ra < b.code.ra;
        return a.code.dec < b.code.dec;
    });
    std::vector<FieldStar> out(found->size());
    for (size_t k = 0; k < found->size(); ++k) {
        const Found &f = (*found)[k];
        FieldStar &s = out[k];
        // Code 8388608, half of the range, is R.A. 180 here and Dec. 0 on the next line.
        s.ra_deg = f.code.ra * CODE_DEG_RA;
        s.dec_deg = f.code.dec * CODE_DEG_DEC - 90.0;
        s.mag = f.code.mag / 1000.0;
        s.has_bv = f.code.bv != BV_NONE;
        // Code 25 is B-V 0.0 and code 100 is 1.5. Without a colour bv is 0, so has_bv has to be
        // asked first.
        s.bv = s.has_bv ? f.code.bv / 50.0 - 0.5 : 0;
        // The binary search needs the labels in ascending order of index, which adopt has made
        // sure of.
        const auto it = std::lower_bound(
            labels.begin(), labels.end(), f.index,
            [](const std::pair<uint32_t, std::string> &l, uint32_t i) { return l.first < i; });
        if (it != labels.end() && it->first == f.index) s.label = it->second;
    }
    return out;
}

// The magnitude limit as a code: the stars with code <= the result are taken.
int mag_code_limit(double mag_limit) {
    // Limits at or beyond the file's range are settled before the conversion to int, which would
    // be undefined for a huge or infinite value. Below -2 the result is one under the lowest code,
    // so no star is taken. Callers keep NaN out.
    if (mag_limit >= MAG_HI / 1000.0) return MAG_HI;
    if (mag_limit < MAG_LO / 1000.0) return MAG_LO - 1;
    // The file's magnitudes are whole thousandths: a limit between two of them takes the
    // lower; the small lift keeps a limit typed as 9.5 at 9500.
    return static_cast<int>(std::floor(mag_limit * 1000.0 + 1e-6));
}

}  // namespace

// The walk over the cells that meet a range of declination codes and, in each band, a range
// of R.A. (from_deg going east over span_deg; span 360 or more is the whole band), handing
// each record of V at or below the limit to take(code, index).
template <class Take>
void walk_cells(const std::string &bytes, size_t records_at,
                const std::vector<StarCatalogue::Band> &bands,
                const std::vector<uint32_t> &cell_first, double dec_lo_deg, double dec_hi_deg,
                double from_deg, double span_deg, int mag_limit, Take take) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data()) + records_at;
    // The limits stay unrounded doubles on the scale of the codes; the one-code margin in the test
    // below keeps rounding from dropping a band on the edge.
    const double lo = (dec_lo_deg + 90.0) / CODE_DEG_DEC, hi = (dec_hi_deg + 90.0) / CODE_DEG_DEC;
    for (const StarCatalogue::Band &band : bands) {
        if (band.dec_hi <= lo - 1 || band.dec_lo > hi + 1) continue;
        auto take_cell = [&](uint32_t k) {
            const uint32_t cell = band.first_cell + k;
            for (uint32_t i = cell_first[cell]; i < cell_first[cell + 1]; ++i) {
                const Code c = code_at(p + RECORD * uint64_t(i));
                if (c.mag > mag_limit) break;  // brightest first within a cell
                take(c, i);
            }
        };
        if (span_deg >= 360) {
            for (uint32_t k = 0; k < band.cells; ++k) take_cell(k);
            continue;
        }
        // The cells from the one holding from_deg, eastwards, until past from + span.
        const double width = 360.0 / band.cells;
        // Rounding can put a from_deg just under 360 at band.cells, one past the last cell.
        auto k0 = static_cast<uint32_t>(std::floor(from_deg / width));
        if (k0 >= band.cells) k0 = band.cells - 1;
        // One cell more for the start before the first, and one for a range that begins inside a
        // cell. With 36 cells of 10 degrees, from 355 over 10, k0 is 35 and n is 3: cells 34, 35
        // and 0.
        const auto n = static_cast<uint32_t>(std::ceil(span_deg / width)) + 2;
        // Capped at the number of cells, so that going round the circle cannot hand over a cell
        // twice.
        for (uint32_t j = 0; j < std::min(n, band.cells); ++j) {
            // One cell before the first, for a place on the edge of two cells.
            take_cell((k0 + band.cells - 1 + j) % band.cells);
        }
    }
}

// The stars within radius_deg of a place, brightest first. walk_cells gives whole cells around the
// circle, and the angle of each star to the centre then decides.
std::vector<FieldStar> stars_in_circle(const StarCatalogue &catalogue, double ra_deg,
                                       double dec_deg, double radius_deg, double mag_limit) {
    std::vector<Found> found;
    // The ranges are written as negated tests so that NaN, for which each comparison is false, is
    // refused too.
    if (!std::isfinite(ra_deg) || !(dec_deg >= -90 && dec_deg <= 90) ||
        !(radius_deg >= 0 && radius_deg <= 180) || std::isnan(mag_limit) || catalogue.count_ == 0)
        return {};
    // The first fmod keeps the sign, so a turn is added and reduced again: -10 becomes 350.
    const double ra0 = std::fmod(std::fmod(ra_deg, 360.0) + 360.0, 360.0);
    const double cos_r = std::cos(radius_deg * DEGTORAD);
    const double cd = std::cos(dec_deg * DEGTORAD), sd = std::sin(dec_deg * DEGTORAD);
    // cx, cy and sd are the centre as a unit vector. Its dot product with a star's vector is the
    // cosine of the distance, so no arc cosine is needed for each star.
    const double cx = cd * std::cos(ra0 * DEGTORAD), cy = cd * std::sin(ra0 * DEGTORAD);
    // The cap's reach in R.A.: all of it when it holds a pole, else asin(sin r / cos dec).
    double from = 0, span = 360;
    // Near a pole the circle can touch every R.A., and the whole band is walked. Otherwise Dec. 60
    // and radius 10 reach asin(0.1736 / 0.5), about 20.3 degrees to either side.
    if (radius_deg < 90 && std::fabs(dec_deg) + radius_deg < 89.999) {
        const double half =
            std::asin(std::min(1.0, std::sin(radius_deg * DEGTORAD) / cd)) * RADTODEG;
        // The small margin keeps stars on the rim from being lost to rounding; the turn is added
        // because the start can fall below 0.
        from = std::fmod(ra0 - half - 1e-6 + 360.0, 360.0);
        span = 2 * half + 2e-6;
    }
    walk_cells(catalogue.bytes_, catalogue.records_at_, catalogue.bands_, catalogue.cell_first_,
               dec_deg - radius_deg - 1e-6, dec_deg + radius_deg + 1e-6, from, span,
               mag_code_limit(mag_limit), [&](const Code &c, uint32_t i) {
                   const double ra = c.ra * CODE_DEG_RA * DEGTORAD;
                   const double dec = (c.dec * CODE_DEG_DEC - 90.0) * DEGTORAD;
                   const double cdec = std::cos(dec);
                   const double dot =
                       cx * cdec * std::cos(ra) + cy * cdec * std::sin(ra) + sd * std::sin(dec);
                   if (dot >= cos_r) found.push_back({c, i});
               });
    return field_stars(&found, catalogue.labels_);
}

// The stars between two declinations and from ra_from_deg eastwards to ra_to_deg, edges included.
// The range may cross R.A. 0: from 350 to 10 spans 20 degrees. If dec_lo_deg is above dec_hi_deg,
// no star passes.
std::vector<FieldStar> stars_in_box(const StarCatalogue &catalogue, double ra_from_deg,
                                    double ra_to_deg, double dec_lo_deg, double dec_hi_deg,
                                    double mag_limit) {
    std::vector<Found> found;
    if (!std::isfinite(ra_from_deg) || !std::isfinite(ra_to_deg) ||
        !(dec_lo_deg >= -90 && dec_lo_deg <= 90) || !(dec_hi_deg >= -90 && dec_hi_deg <= 90) ||
        std::isnan(mag_limit) || catalogue.count_ == 0)
        return {};
    // Must be decided before the reduction to one turn, which would make 0 to 360 a span of 0.
    // Equal ends also mean the whole circle.
    const bool whole = ra_to_deg - ra_from_deg >= 360 || ra_from_deg == ra_to_deg;
    const double from = std::fmod(std::fmod(ra_from_deg, 360.0) + 360.0, 360.0);
    double span = std::fmod(std::fmod(ra_to_deg, 360.0) + 360.0, 360.0) - from;
    if (span < 0) span += 360;
    if (whole) span = 360;
    walk_cells(catalogue.bytes_, catalogue.records_at_, catalogue.bands_, catalogue.cell_first_,
               dec_lo_deg, dec_hi_deg, from, span, mag_code_limit(mag_limit),
               [&](const Code &c, uint32_t i) {
                   const double dec = c.dec * CODE_DEG_DEC - 90.0;
                   if (dec < dec_lo_deg || dec > dec_hi_deg) return;
                   if (!whole) {
                       // The star's distance eastwards from the start, so that one comparison with
                       // span also serves a range across R.A. 0.
                       double d = c.ra * CODE_DEG_RA - from;
                       if (d < 0) d += 360;
                       if (d > span) return;
                   }
                   found.push_back({c, i});
               });
    return field_stars(&found, catalogue.labels_);
}

}  // namespace chart

// Gathers the paths that load_sky_data takes; a file's name is set here and nowhere else.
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
    // The text ends with this function. The parsers may cut it into views because they copy what
    // they keep into strings and numbers.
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

// The files are read in a fixed order up to the first that fails. After false, *out can hold some
// new parts beside untouched ones, so it should not be used.
bool load_sky_data(const SkyFiles &files, SkyData *out, std::string *error) {
    if (!out->catalogue.load(files.stars, error)) return false;
    return load_text(files.constellations, parse_constellations, &out->constellations, error) &&
           load_text(files.deepsky, parse_deepsky, &out->deepsky, error) &&
           load_text(files.boundaries, chart::parse_boundaries, &out->boundaries, error) &&
           load_text(files.milky_way, chart::parse_milky_way, &out->milky_way, error);
}

// Loads three files by their paths and leaves the boundaries and the Milky Way in *out as they
// were.
bool load_sky_data(const std::string &stars_path, const std::string &constellations_path,
                   const std::string &deepsky_path, SkyData *out, std::string *error) {
    if (!out->catalogue.load(stars_path, error)) return false;
    return load_text(constellations_path, parse_constellations, &out->constellations, error) &&
           load_text(deepsky_path, parse_deepsky, &out->deepsky, error);
}

}  // namespace tavrolin
