// One comet in the Minor Planet Center's one-line layout, and its COMET.DAT record.
#include "MPCLINE.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CALDATE.h"
#include "ELEMFILE.h"
#include "numbers.h"

namespace tavrolin::io {

namespace {

constexpr size_t kDesigMax = 9;
constexpr size_t kNameMax = 35;
// The last column that a line must reach: the inclination ends in column 79.
constexpr size_t kLastElementColumn = 79;

// Columns first..last (1-based, inclusive) of a line; what lies beyond its end is absent.
std::string columns(const std::string &line, size_t first, size_t last) {
    if (line.size() < first) return "";
    return line.substr(first - 1, last - first + 1);
}

std::string span(size_t first, size_t last) {
    return "(columns " + std::to_string(first) + "-" + std::to_string(last) + ")";
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}

// Columns 1-12 to the designation as the MPC writes it; false when they are none.
bool unpack(const std::string &packed, std::string *desig) {
    if (packed.size() < 12) return false;
    const std::string number = packed.substr(0, 4), rest = packed.substr(5, 7);
    const char type = packed[4];
    if (!(type == 'C' || type == 'P' || type == 'D' || type == 'X' || type == 'I' || type == 'A'))
        return false;
    if (trim(number).empty()) {
        // Provisional: century letter, two digits of the year, half-month letter, the order
        // number in two characters (a letter for its tens from 10 on), then '0', a second
        // letter of an asteroid-style designation, or a fragment's lower-case letter.
        const char c = rest[0], half = rest[3], o1 = rest[4], o2 = rest[5], last = rest[6];
        if (!(c >= 'A' && c <= 'L') || !is_digit(rest[1]) || !is_digit(rest[2]) ||
            !is_upper(half) || half == 'I' || half == 'Z' || !is_digit(o2))
            return false;
        int tens;
        if (is_digit(o1))
            tens = o1 - '0';
        else if (is_upper(o1))
            tens = o1 - 'A' + 10;
        else if (is_lower(o1))
            tens = o1 - 'a' + 36;
        else
            return false;
        const int order = tens * 10 + (o2 - '0');
        const int year = (c - 'A' + 10) * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
        std::string d = std::string(1, type) + "/" + std::to_string(year) + " " + half;
        std::string fragment;
        if (is_upper(last))
            d += last;
        else if (is_lower(last))
            fragment = std::string(1, static_cast<char>(last - 'a' + 'A'));
        else if (last != '0')
            return false;
        if (order == 0 && !is_upper(last)) return false;
        if (order != 0) d += std::to_string(order);
        if (!fragment.empty()) d += "-" + fragment;
        *desig = d;
        return true;
    }
    long n = 0;
    for (char ch : number)
        if (!is_digit(ch)) return false;
    if (!parse_integer(number, &n) || n == 0) return false;
    std::string d = std::to_string(n) + type;
    const std::string fragment = trim(rest);
    if (!fragment.empty()) {
        // Lower-case letters at the right: 73P-B is "      b", 73P-BU "     bu".
        if (rest.substr(7 - fragment.size()) != fragment) return false;
        d += "-";
        for (char ch : fragment) {
            if (!is_lower(ch)) return false;
            d += static_cast<char>(ch - 'a' + 'A');
        }
    }
    *desig = d;
    return true;
}

// Splits the designation-and-name field (columns 103-158) into its designation and name.
//   field   e.g. "C/1995 O1 (Hale-Bopp)", "1P/Halley", "73P-B/Schwassmann-Wachmann",
//           "P/2013 EW90"
// The name is in parentheses after a provisional designation, and after the '/' of a
// numbered one (digits, the orbit type, perhaps "-" and fragment letters).
void split_name(const std::string &field, std::string *desig, std::string *name) {
    const size_t open = field.find('(');
    if (open != std::string::npos) {
        size_t close = field.rfind(')');
        if (close == std::string::npos || close < open) close = field.size();
        *desig = trim(field.substr(0, open));
        *name = trim(field.substr(open + 1, close - open - 1));
        return;
    }
    const size_t slash = field.find('/');
    size_t k = 0;
    while (k < field.size() && is_digit(field[k])) ++k;
    if (slash != std::string::npos && k > 0 && k < slash) {
        *desig = trim(field.substr(0, slash));
        *name = trim(field.substr(slash + 1));
        return;
    }
    *desig = trim(field);
    name->clear();
}

bool decimal_field(const std::string &line, size_t first, size_t last, const char *what,
                   double *value, std::string *text, std::string *why) {
    const std::string t = columns(line, first, last);
    if (!parse_decimal(t, value, text)) {
        *why = std::string(what) + " " + span(first, last) + " is not a number: " + io::quoted(t);
        return false;
    }
    return true;
}

}  // namespace

std::string trim(const std::string &s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool parse_decimal(const std::string &text, double *value, std::string *canon) {
    const std::string s = trim(text);
    std::string out;
    size_t k = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
        if (s[k] == '-') out += '-';
        ++k;
    }
    bool digits = false, point = false;
    for (; k < s.size(); ++k) {
        const char c = s[k];
        if (c >= '0' && c <= '9') {
            digits = true;
            out += c;
        } else if (c == '.' && !point) {
            point = true;
            if (!digits) out += '0';
            out += c;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    *value = std::strtod(out.c_str(), nullptr);
    if (!std::isfinite(*value)) return false;
    if (canon) *canon = out;
    return true;
}

bool parse_integer(const std::string &text, long *value) {
    const std::string s = trim(text);
    if (s.empty() || s.size() > 9) return false;
    const size_t k = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (k == s.size()) return false;
    for (size_t j = k; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return false;
    *value = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

namespace {

// The line's length, its blank columns and its packed designation (into c->mpc_desig);
// false with *why on the first fault.
bool check_line_shape(const std::string &line, MpcComet *cp, std::string *why) {
    MpcComet &c = *cp;
    if (line.size() > kMpcLineMax) {
        *why = "line longer than " + std::to_string(kMpcLineMax) + " characters";
        return false;
    }
    // No text holds one; the name would end at it when written.
    if (line.find('\0') != std::string::npos) {
        *why = "the line holds a NUL byte";
        return false;
    }
    if (line.size() < kLastElementColumn) {
        *why = "line too short (" + std::to_string(line.size()) +
               " characters; the elements end in column 79)";
        return false;
    }
    // A number cut by the end of the line means the line itself was cut.
    const struct {
        size_t first, last;
        const char *what;
    } tail[] = {{92, 95, "H"}, {97, 100, "G"}};
    for (const auto &t : tail)
        if (line.size() >= t.first && line.size() < t.last) {
            *why = std::string("line too short: it ends inside ") + t.what + " " +
                   span(t.first, t.last);
            return false;
        }
    // The columns between the fields: a character there means the fields are not in their
    // columns, as in a line shifted by one, and would be read from the wrong places.
    static const size_t kBlankColumns[] = {13, 14, 19, 22, 30, 40, 41, 50,  51,  60, 61,
                                           70, 71, 80, 81, 90, 91, 96, 101, 102, 159};
    for (size_t col : kBlankColumns)
        if (col <= line.size() && line[col - 1] != ' ') {
            *why = "column " + std::to_string(col) +
                   " is not blank: the fields are not in their columns";
            return false;
        }
    if (!unpack(line.substr(0, 12), &c.mpc_desig)) {
        *why = "columns 1-12 are no packed designation: " + io::quoted(line.substr(0, 12));
        return false;
    }
    return true;
}

// The perihelion date of columns 15-29 into c->peridate and c->text.date; false with *why
// when it is no date.
bool read_perihelion_date(const std::string &line, MpcComet *cp, std::string *why) {
    MpcComet &c = *cp;
    long year = 0, month = 0;
    double day = 0;
    std::string daytext;
    if (!parse_integer(columns(line, 15, 18), &year)) {
        *why =
            "perihelion year (columns 15-18) is not a number: " + io::quoted(columns(line, 15, 18));
        return false;
    }
    if (!parse_integer(columns(line, 20, 21), &month) || month < 1 || month > 12) {
        *why =
            "perihelion month (columns 20-21) is not a month: " + io::quoted(columns(line, 20, 21));
        return false;
    }
    c.peridate.YEAR = static_cast<int16_t>(year);
    c.peridate.MONTH = static_cast<int16_t>(month);
    if (!parse_decimal(columns(line, 23, 29), &day, &daytext) ||
        !(c.peridate.DAY = day, ISCALENDARDATE(&c.peridate))) {
        *why = "perihelion day (columns 23-29) is not a day of the month: " +
               quoted(columns(line, 23, 29));
        return false;
    }
    // YYYY.MMDD then the day's fraction with the digits the line gives.
    const size_t point = daytext.find('.');
    std::string whole = daytext.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : daytext.substr(point + 1);
    // Two digits of the day: "026." is day 26, not 02.6 once joined to the month.
    while (whole.size() > 2 && whole[0] == '0') whole.erase(0, 1);
    if (whole.size() < 2) whole.insert(0, 2 - whole.size(), '0');
    char head[32];
    std::snprintf(head, sizeof head, "%ld.%02ld", year, month);
    c.text.date = head + whole + fraction;
    return true;
}

// q, e, the angles of columns 31-79 and their physical ranges; false with *why on the
// first fault.
bool read_orbit_elements(const std::string &line, MpcComet *cp, std::string *why) {
    MpcComet &c = *cp;
    if (!decimal_field(line, 31, 39, "q", &c.q, &c.text.q, why) ||
        !decimal_field(line, 42, 49, "e", &c.e, &c.text.e, why) ||
        !decimal_field(line, 52, 59, "the argument of perihelion", &c.peri, &c.text.peri, why) ||
        !decimal_field(line, 62, 69, "the node", &c.node, &c.text.node, why) ||
        !decimal_field(line, 72, 79, "i", &c.incl, &c.text.incl, why))
        return false;
    if (c.q <= 0) {
        *why = "q = " + c.text.q + " AU; the perihelion distance must be positive";
        return false;
    }
    if (c.e < 0) {
        *why = "e = " + c.text.e + " is negative";
        return false;
    }
    // The physical ranges of the element reader (ELEMFILE.h), so that every line taken makes a
    // record that the observer's commands read back.
    if (c.q < kElemQMin || c.q > kElemQMax) {
        *why = "q = " + c.text.q +
               " AU; the perihelion distance must lie between 1e-06 and "
               "100000 AU";
        return false;
    }
    if (c.e > kElemEMax) {
        *why = "e = " + c.text.e + "; the eccentricity must not exceed 100";
        return false;
    }
    if (!(c.incl >= 0 && c.incl <= 180)) {
        *why = "i = " + c.text.incl + " degrees; the inclination must be 0 to 180";
        return false;
    }
    if (!(c.node >= 0 && c.node < 360)) {
        *why = "the node = " + c.text.node + " degrees; it must be at least 0 and below 360";
        return false;
    }
    if (!(c.peri >= 0 && c.peri < 360)) {
        *why = "the argument of perihelion = " + c.text.peri +
               " degrees; it must be at least 0 and below 360";
        return false;
    }
    return true;
}

// The epoch of columns 82-89, when there is one, into c->epoch and c->has_epoch; false with
// *why when it is no date YYYYMMDD.
bool read_epoch(const std::string &line, MpcComet *cp, std::string *why) {
    MpcComet &c = *cp;
    const std::string epoch = columns(line, 82, 89);
    if (!trim(epoch).empty()) {
        bool digits = epoch.size() == 8;
        for (char ch : epoch) digits = digits && is_digit(ch);
        if (digits) {
            c.epoch.YEAR = static_cast<int16_t>(std::atoi(epoch.substr(0, 4).c_str()));
            c.epoch.MONTH = static_cast<int16_t>(std::atoi(epoch.substr(4, 2).c_str()));
            c.epoch.DAY = std::atoi(epoch.substr(6, 2).c_str());
        }
        if (!digits || !ISCALENDARDATE(&c.epoch)) {
            *why = "the epoch (columns 82-89) is not a date YYYYMMDD: " + io::quoted(epoch);
            return false;
        }
        c.has_epoch = true;
    }
    return true;
}

// H and G of columns 92-100 (the defaults when blank) and their ranges; false with *why on
// the first fault.
bool read_magnitude_law(const std::string &line, MpcComet *cp, std::string *why) {
    MpcComet &c = *cp;
    // H and G: blank is allowed (the defaults stand in), anything else must be a number.
    const struct {
        size_t first, last;
        const char *what;
        double *value;
        std::string *text;
        bool *blank;
        double dflt;
        const char *dflttext;
    } mags[] = {{92, 95, "H", &c.h, &c.text.h, &c.h_blank, kMpcDefaultH, "10.0"},
                {97, 100, "G", &c.g, &c.text.g, &c.g_blank, kMpcDefaultN, "4.0"}};
    for (const auto &m : mags) {
        *m.blank = trim(columns(line, m.first, m.last)).empty();
        if (*m.blank) {
            *m.value = m.dflt;
            *m.text = m.dflttext;
        } else if (!decimal_field(line, m.first, m.last, m.what, m.value, m.text, why)) {
            return false;
        }
    }

    if (std::fabs(c.h) > kElemHMax) {
        *why = "H = " + c.text.h + "; the absolute magnitude must lie between -30 and 30";
        return false;
    }
    if (c.g < 0 || c.g > kElemNMax) {
        *why = "G = " + c.text.g + "; the slope must lie between 0 and 30";
        return false;
    }
    return true;
}

// The name of columns 103-158 into c->name; false with *why when the field's designation
// is not that of columns 1-12.
bool read_name_field(const std::string &line, MpcComet *cp, std::string *why) {
    MpcComet &c = *cp;
    // The designation is the packed one; the field's, where there is one, must agree with it
    // (as far as it goes, when the line ends inside the field).
    const std::string field = trim(columns(line, 103, 158));
    if (!field.empty()) {
        std::string fdesig;
        split_name(field, &fdesig, &c.name);
        const bool cut = line.size() < 158;
        const bool agrees =
            fdesig == c.mpc_desig ||
            (cut && c.name.empty() && c.mpc_desig.compare(0, fdesig.size(), fdesig) == 0);
        if (!agrees) {
            // Within the parentheses the field as quoted() shows it, without the quotes.
            const std::string shown = quoted(fdesig);
            *why = "the designation of columns 103-158 (" + shown.substr(1, shown.size() - 2) +
                   ") is not that of columns 1-12 (" + c.mpc_desig + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

bool parse_mpc_line(const std::string &text, MpcComet *out, std::string *why) {
    // A CR left over from a CRLF line end is no part of the line.
    const std::string line =
        !text.empty() && text.back() == '\r' ? text.substr(0, text.size() - 1) : text;
    MpcComet c;
    if (!check_line_shape(line, &c, why) || !read_perihelion_date(line, &c, why) ||
        !read_orbit_elements(line, &c, why) || !read_epoch(line, &c, why) ||
        !read_magnitude_law(line, &c, why) || !read_name_field(line, &c, why))
        return false;
    c.desig = comet_dat_designation(c.mpc_desig);
    *out = c;
    return true;
}

std::string comet_dat_designation(const std::string &mpc_desig) {
    std::string s;
    for (char c : mpc_desig)
        if (c != '/' && c != ' ' && c != '\t') s += c;
    const bool provisional = s.size() >= 5 && is_upper(s[0]) && is_digit(s[1]) && is_digit(s[2]) &&
                             is_digit(s[3]) && is_digit(s[4]);
    if (s.size() > kDesigMax && provisional) s.erase(1, 2);
    if (s.size() > kDesigMax) s.resize(kDesigMax);
    return s;
}

std::string unique_designation(const std::string &desig, std::set<std::string> *used) {
    std::string d = desig;
    for (int k = 2; used->count(d) != 0; ++k) {
        const std::string suffix = "_" + std::to_string(k);
        d = desig.substr(0, kDesigMax - suffix.size()) + suffix;
    }
    used->insert(d);
    return d;
}

std::string name_word(const std::string &name) {
    std::string s = name;
    // Every character the element reader takes as white space (blank, tab, vertical tab, form
    // feed) or as a line end: any of them left in would split the record.
    for (char &c : s)
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n') c = '_';
    if (s.size() > kNameMax) s.resize(kNameMax);
    return s;
}

MpcLineReader::Got MpcLineReader::next(std::string *line) {
    line->clear();
    int c = std::getc(f_);
    if (c == EOF) return Got::end;
    if (first_) {
        first_ = false;
        // A UTF-8 byte-order mark at the start is no part of the first line.
        if (c == 0xEF) {
            const int c2 = std::getc(f_), c3 = c2 == 0xBB ? std::getc(f_) : EOF;
            if (c2 == 0xBB && c3 == 0xBF) {
                c = std::getc(f_);
                if (c == EOF) return Got::end;
            } else {
                line->push_back('\xEF');
                if (c2 != EOF) line->push_back(static_cast<char>(c2));
                if (c3 != EOF) line->push_back(static_cast<char>(c3));
                c = std::getc(f_);
            }
        }
    }
    bool toolong = false;
    for (; c != EOF && c != '\n' && c != '\r'; c = std::getc(f_)) {
        if (c == '\0') return Got::nul;
        if (line->size() < kMpcLineMax + 1)
            line->push_back(static_cast<char>(c));
        else
            toolong = true;
    }
    if (c == '\r') {
        const int n = std::getc(f_);
        if (n != '\n' && n != EOF) std::ungetc(n, f_);
    }
    return toolong || line->size() > kMpcLineMax ? Got::too_long : Got::line;
}

std::string comet_dat_heading() {
    return "Desig Name Perihelion(YYYY.MMDD) e q(AU) i Node Peri(deg, J2000.0) H n";
}

std::string comet_dat_record(const MpcComet &c, const std::string &desig) {
    const std::string name = c.name.empty() ? desig : name_word(c.name);
    char buf[512];
    std::snprintf(buf, sizeof buf, "%-9s %-24s %-14s %9s %10s %9s %9s %9s %5s %4s", desig.c_str(),
                  name.c_str(), c.text.date.c_str(), c.text.e.c_str(), c.text.q.c_str(),
                  c.text.incl.c_str(), c.text.node.c_str(), c.text.peri.c_str(), c.text.h.c_str(),
                  c.text.g.c_str());
    return buf;
}

}  // namespace tavrolin::io
