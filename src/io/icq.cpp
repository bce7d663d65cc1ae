// Comet observations in the ICQ 80-column layout.
#include "icq.h"

#include <cstdlib>
#include <cstring>

#include "CALDATE.h"
#include "CALTOJD.h"
#include "TEXTFILE.h"
#include "numbers.h"

namespace tavrolin::io {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Columns from..to (1-based, inclusive) of a line, padded with blanks past its end.
std::string cols(const std::string &line, size_t from, size_t to) {
    // The test comes first because substr() throws when it starts past the end. Columns 9 to 12 of
    // a ten-character line give its last two characters and two blanks, so callers can rely on the
    // width.
    std::string s = from - 1 < line.size() ? line.substr(from - 1, to - from + 1) : "";
    s.resize(to - from + 1, ' ');
    return s;
}

// at is counted from 1, as in cols; a column past the end reads as blank.
char col(const std::string &line, size_t at) {
    return at - 1 < line.size() ? line[at - 1] : ' ';
}

std::string trim(const std::string &s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

bool blank(const std::string &s) {
    return trim(s).empty();
}

// A decimal number as the layout writes one: an optional '-' (when signed is true), digits,
// optionally a point and more digits; at least one digit. No blanks inside, no exponent.
bool decimal(const std::string &field, bool is_signed, double *value) {
    // Blanks around the number are allowed. "5." and ".5" pass, while "-" and "." fail for want of
    // a digit.
    const std::string s = trim(field);
    size_t k = 0;
    if (is_signed && k < s.size() && s[k] == '-') ++k;
    size_t digits = 0;
    while (k < s.size() && is_digit(s[k])) ++k, ++digits;
    if (k < s.size() && s[k] == '.') {
        ++k;
        while (k < s.size() && is_digit(s[k])) ++k, ++digits;
    }
    // Stopping short of the end means a foreign character or an inner blank. strtod() therefore
    // sees only text already checked.
    if (digits == 0 || k != s.size()) return false;
    *value = std::strtod(s.c_str(), nullptr);
    return true;
}

// Digits only, at least one.
bool whole(const std::string &field, int *value) {
    const std::string s = trim(field);
    // At most six digits, so that atoi() cannot overflow an int.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (!is_digit(c)) return false;
    *value = std::atoi(s.c_str());
    return true;
}

// Recognises the heading and ruler lines that may stand above the observations, so that
// parse_icq_text passes over them without a message.
bool guide_line(const std::string &line) {
    if (line.compare(0, 10, "IIIYYYYMnL") == 0) return true;
    if (line.compare(0, 10, "1234567890") == 0) return true;
    // The ruler's first line: blanks and the digits of the tens.
    bool digit = false;
    for (char c : line) {
        if (is_digit(c)) {
            digit = true;
        } else if (c != ' ') {
            return false;
        }
    }
    // The ruler of tens has its first digit in column 10, hence the nine leading blanks.
    return digit && line.size() >= 10 && line.compare(0, 9, "         ") == 0;
}

// The date of columns 12-25; false when it is no calendar date.
bool read_date(const std::string &line, IcqRecord *r, std::string *why) {
    // Fills the date fields of *r only once every check has passed. *why is written before the
    // checks and means something only when false is returned.
    const std::string y = cols(line, 12, 15), m = cols(line, 17, 18);
    std::string d = cols(line, 20, 24);
    const char third = col(line, 25);
    int year = 0, month = 0;
    double day = 0;
    *why = "the date " + quoted(trim(cols(line, 12, 25))) +
           " is no date (YYYY MM DD.DD in columns 12-24)";
    if (col(line, 16) != ' ' || col(line, 19) != ' ') return false;
    if (!whole(y, &year) || trim(y).size() != 4 || !whole(m, &month)) return false;
    // Column 25 may carry a third decimal of the day: "05.12" followed by '3' gives 5.123. After a
    // shorter day such as "5.1  " the digit would follow blanks, and decimal() refuses that.
    if (is_digit(third))
        d.push_back(third);
    else if (third != ' ')
        return false;
    const std::string dt = trim(d);
    // The point is required, though digits after it are not: "15." passes with zero decimals and
    // "15" is refused.
    if (dt.find('.') == std::string::npos || !decimal(dt, false, &day)) return false;
    const size_t decimals = dt.size() - dt.find('.') - 1;
    DATEREC date{};
    // Four digits of year and two of month at most, so both fit in 16 bits.
    date.YEAR = static_cast<int16_t>(year);
    date.MONTH = static_cast<int16_t>(month);
    date.DAY = day;
    // 1583 is the first full year of the Gregorian calendar.
    if (year < 1583 || !ISCALENDARDATE(&date)) {
        *why = "the date " + quoted(trim(cols(line, 12, 25))) + " is no calendar date of 1583-9999";
        return false;
    }
    r->year = year;
    r->month = month;
    r->day = day;
    r->day_decimals = static_cast<int>(decimals);
    r->jd_utc = CALENDARTOJD(&date);
    return true;
}

// A qualifier of the coma or the tail.
char qualifier(char c) {
    return c == '&' || c == '>' || c == '<' ? c : 0;
}

// Runs only on a line whose designation, date and magnitude were accepted. A field here that is
// blank or malformed is left out of the record and does not refuse the line, so readers must test
// the has_ flags before using the values.
void read_optional_fields(const std::string &line, IcqRecord *r) {
    const char note = col(line, 26);
    r->note = note == ' ' ? 0 : note;
    const char method = col(line, 27);
    r->method = is_upper(method) ? method : 0;
    r->uncertain = col(line, 33) == ':';
    const std::string ref = trim(cols(line, 34, 35));
    bool ref_ok = !ref.empty();
    // One character other than a capital letter or digit drops the whole reference.
    for (char c : ref) ref_ok = ref_ok && (is_upper(c) || is_digit(c));
    if (ref_ok) r->ref = ref;
    double v = 0;
    int n = 0;
    if (decimal(cols(line, 36, 40), false, &v)) r->has_aperture = true, r->aperture_cm = v;
    const char instrument = col(line, 41);
    r->instrument = is_upper(instrument) ? instrument : 0;
    // A focal ratio or power of zero counts as not given.
    if (whole(cols(line, 42, 43), &n) && n > 0) r->has_focal = true, r->focal_ratio = n;
    if (whole(cols(line, 44, 47), &n) && n > 0) r->has_power = true, r->power = n;
    if (decimal(cols(line, 50, 54), false, &v)) {
        r->has_coma = true;
        r->coma_arcmin = v;
        // The qualifier is taken only together with a readable coma; on its own it is ignored.
        r->coma_qualifier = qualifier(col(line, 49));
    }
    // The degree of condensation: "8", "S8", "3/".
    const std::string dc = trim(cols(line, 55, 57));
    // k steps over a leading 'S'. Then one digit must follow, with at most a '/' after it, which
    // adds a half: "S8" gives 8 and "3/" gives 3.5. The text itself is kept in dc as written.
    size_t k = !dc.empty() && dc[0] == 'S' ? 1 : 0;
    if (k < dc.size() && is_digit(dc[k]) &&
        (dc.size() == k + 1 || (dc.size() == k + 2 && dc[k + 1] == '/'))) {
        r->dc = dc;
        r->has_dc = true;
        r->dc_value = (dc[k] - '0') + (dc.size() == k + 2 ? 0.5 : 0.0);
    }
    if (decimal(cols(line, 60, 63), false, &v)) {
        r->has_tail = true;
        r->tail = v;
        // An 'm' in column 64 marks arcminutes. The tail keeps the number as written, and tail_deg
        // is always in degrees: 30 with 'm' gives 0.5.
        r->tail_arcmin = col(line, 64) == 'm';
        r->tail_deg = r->tail_arcmin ? v / 60 : v;
        r->tail_qualifier = qualifier(col(line, 59));
    }
    if (whole(cols(line, 65, 67), &n) && n <= 360) r->has_pa = true, r->pa_deg = n;
    r->publication = trim(cols(line, 69, 74));
    r->observer = trim(cols(line, 76, 80));
    // Whatever follows column 80 is kept as it stands, blanks included.
    if (line.size() > 80) r->free = line.substr(80);
}

}  // namespace

// A bad line costs only itself: it is counted in refused, explained in messages, and the parse
// goes on. A NUL anywhere rejects the whole text, with not_text set and no records.
IcqFile parse_icq_text(const std::string &text, const std::string &file_label,
                       const DesigTable *table) {
    IcqFile out;
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
        out.not_text = true;
        out.messages.push_back(file_label +
                               " is not a text file (it holds NUL bytes); no observation is "
                               "read from it.\n");
        return out;
    }
    for (const TextLine &tl : split_lines(text)) {
        const std::string &line = tl.text;
        // blank() is also true for an empty line, so line[0] is reached only when it exists.
        if (blank(line) || line[0] == '#' || guide_line(line)) continue;
        IcqRecord r;
        r.line = tl.number;
        r.cols = cols(line, 1, 11);
        // Designation, date and magnitude are checked in that order, and the first to fail
        // supplies the reason.
        std::string why;
        bool ok = designation_from_icq(r.cols, &r.spelled);
        if (!ok) why = "columns 1-11 " + quoted(r.cols) + " are no comet designation";
        if (ok) ok = read_date(line, &r, &why);
        if (ok) {
            const std::string mag = cols(line, 29, 32);
            // A blank magnitude is no error: the record is kept with has_mag unset. Anything else
            // there must be a number from -9.9 to 99.9, or the line is refused.
            if (!blank(mag)) {
                double m = 0;
                if (decimal(mag, true, &m) && m >= -9.9 && m <= 99.9) {
                    r.has_mag = true;
                    r.mag = m;
                    const char q = col(line, 28);
                    r.mag_qualifier = q == '[' || q == '<' || q == '>' ? q : 0;
                } else {
                    ok = false;
                    why = "the magnitude " + quoted(trim(mag)) + " in columns 29-32 is no number";
                }
            }
        }
        if (!ok) {
            ++out.refused;
            out.messages.push_back(file_label + ", line " + std::to_string(tl.number) + ": " + why +
                                   "; the line is skipped.\n");
            continue;
        }
        read_optional_fields(line, &r);
        // Without a table the record keeps just the designation as spelled.
        if (table != nullptr) r.comet = table->find(r.spelled);
        out.records.push_back(std::move(r));
    }
    return out;
}

bool read_icq_file(const std::string &path, const std::string &file_label, const DesigTable *table,
                   IcqFile *out, std::string *reason) {
    std::string text;
    // False means only that the file could not be read. Refused lines and NUL bytes still return
    // true, so the caller has to look at refused, not_text and messages in *out.
    if (!read_text_file(path, kIcqFileLimit, &text, reason)) return false;
    *out = parse_icq_text(text, file_label, table);
    return true;
}

}  // namespace tavrolin::io
