// One observation written as an ICQ line.
#include "icq_write.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CALDATE.h"
#include "icq_desig.h"

namespace tavrolin::io {

namespace {

// Turns one observation record into an 80-column ICQ line. The work starts from a line of blanks,
// and four steps in column order check their share of the fields and write them at fixed columns,
// so a field that was not given stays blank. A step stops at its first unusable field, puts the
// reason in *why and returns false, which ends the whole conversion. Values are refused rather
// than cut to fit, because one character too many would run into the next field.
bool is_upper_or_digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// True when v has at most d decimals (within rounding of its binary value).
bool has_decimals(double v, int d) {
    // Scaling moves the wanted decimals in front of the point: 12.3 with d = 1 becomes about 123
    // and passes, 12.34 becomes 123.4 and fails. The tolerance absorbs the binary error of the
    // product.
    const double scaled = v * std::pow(10.0, d);
    return std::fabs(scaled - std::round(scaled)) < 1e-6;
}

// v with the fewest decimals from lo to hi that write it exactly.
std::string shortest(double v, int lo, int hi) {
    // hi itself is not tried here: when no smaller count fits, the text is rounded to hi decimals.
    // With 0 to 2, 4.5 gives "4.5" but 4.256 gives "4.26", so callers must test has_decimals
    // themselves before writing a value to the line.
    for (int d = lo; d < hi; ++d)
        if (has_decimals(v, d)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.*f", d, v);
            return buf;
        }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", hi, v);
    return buf;
}

// from is a column counted from 1, as in the ICQ layout, while direct line[] accesses count from
// 0. As many characters are replaced as are written, so the line keeps its length as long as the
// text ends by column 80.
void put(std::string *line, size_t from, const std::string &text) {
    line->replace(from - 1, text.size(), text);
}

std::string num(const char *format, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A text already wider than the field comes back uncut; the range checks before each call keep
// that from happening.
std::string right(const std::string &s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// 0 stands for no qualifier. The magnitude has a different set, with [ in place of &, and is
// checked separately.
bool qualifier_ok(char q) {
    return q == 0 || q == '&' || q == '<' || q == '>';
}

// Columns 1-35: the designation, the date, the note, the method and the magnitude with its
// source; false with *why on the first field that has no form there.
bool put_estimate(const IcqRecord &r, std::string *lp, std::string *why) {
    std::string &line = *lp;
    std::string cols;
    // The result is always 11 characters, blanks included: "1P" puts its number in column 3,
    // "C2020F3" puts "2020F3" in columns 4 to 9.
    if (!icq_designation(r.comet, &cols)) {
        *why = "the designation " + r.comet + " has no form in columns 1-11 of the ICQ layout";
        return false;
    }
    put(&line, 1, cols);
    // The date: the day rounded to two decimals, then checked as a calendar date.
    const double day = std::round(r.day * 100) / 100;
    // The rounded day is what gets checked, since it is what gets written: 31.996 becomes 32.00
    // and is refused, not carried into the next month.
    DATEREC date{};
    date.YEAR = static_cast<int16_t>(r.year);
    date.MONTH = static_cast<int16_t>(r.month);
    date.DAY = day;
    // The year is tested first and on the record's own value, so a year that the 16-bit cast
    // changed never reaches the calendar check.
    if (r.year < 1583 || r.year > 9999 || !ISCALENDARDATE(&date) || day >= 32) {
        *why = "the date " + std::to_string(r.year) + "-" + std::to_string(r.month) + "-" +
               num("%.2f", r.day) + " is no calendar date of 1583-9999";
        return false;
    }
    // Zero padding keeps the date at 13 characters, columns 12 to 24: day 9.5 is written "09.50".
    put(&line, 12, num("%04.0f", r.year) + " " + num("%02.0f", r.month) + " " + num("%05.2f", day));
    if (r.note != 0) {
        // Bytes above 127 are refused whether char is signed or not: they are either negative,
        // hence below the blank, or above '~'.
        if (r.note <= ' ' || r.note > '~') {
            *why = "the note of column 26 must be one printable character";
            return false;
        }
        line[25] = r.note;
    }
    if (r.method != 0) {
        // strchr also matches the terminating zero, so the test for 0 has to come before this
        // search.
        if (std::strchr(kIcqMethods, r.method) == nullptr) {
            *why = std::string("the method ") + r.method + " is none of " + kIcqMethods +
                   " (column 27)";
            return false;
        }
        line[26] = r.method;
    }
    if (r.mag_qualifier != 0) {
        if (r.mag_qualifier != '[' && r.mag_qualifier != '<' && r.mag_qualifier != '>') {
            *why = "the magnitude's qualifier must be [, < or > (column 28)";
            return false;
        }
        line[27] = r.mag_qualifier;
    }
    if (r.has_mag) {
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(r.mag >= -9.9 && r.mag <= 99.9)) {
            *why = "the magnitude " + shortest(r.mag, 1, 6) +
                   " lies outside -9.9 to 99.9 (columns 29-32)";
            return false;
        }
        if (!has_decimals(r.mag, 1)) {
            *why = "the magnitude " + shortest(r.mag, 1, 6) +
                   " has more than one decimal (columns 29-32 hold mm.m)";
            return false;
        }
        // Negative zero compares equal to 0 and is replaced, as it would otherwise print as
        // "-0.0". Both limits, "-9.9" and "99.9", just fill the four columns.
        put(&line, 29, right(num("%.1f", r.mag == 0 ? 0.0 : r.mag), 4));
    }
    if (r.uncertain) line[32] = ':';
    if (!r.ref.empty()) {
        if (r.ref.size() > 2 || !is_upper_or_digit(r.ref[0]) ||
            (r.ref.size() == 2 && !is_upper_or_digit(r.ref[1]))) {
            *why = "the comparison-star source " + r.ref +
                   " must be one or two upper-case letters or digits (columns 34-35)";
            return false;
        }
        // A one-character source goes in column 34 and leaves 35 blank.
        put(&line, 34, r.ref);
    }
    return true;
}

// Columns 36-47: the aperture, the instrument, the focal ratio and the magnification.
bool put_instrument(const IcqRecord &r, std::string *lp, std::string *why) {
    std::string &line = *lp;
    if (r.has_aperture) {
        if (!(r.aperture_cm >= 0 && r.aperture_cm <= 999.9) || !has_decimals(r.aperture_cm, 1)) {
            *why = "the aperture " + shortest(r.aperture_cm, 0, 6) +
                   " cm must lie within 0 to 999.9 with at most one decimal (columns 36-40)";
            return false;
        }
        // One decimal is written even for whole values, so the point stays in column 39: 20
        // becomes " 20.0".
        put(&line, 36, right(num("%.1f", r.aperture_cm), 5));
    }
    if (r.instrument != 0) {
        if (std::strchr(kIcqInstruments, r.instrument) == nullptr) {
            *why = std::string("the instrument ") + r.instrument + " is none of " +
                   kIcqInstruments + " (column 41)";
            return false;
        }
        line[40] = r.instrument;
    }
    if (r.has_focal) {
        if (r.focal_ratio < 1 || r.focal_ratio > 99) {
            *why = "the focal ratio " + std::to_string(r.focal_ratio) +
                   " lies outside 1 to 99 (columns 42-43)";
            return false;
        }
        put(&line, 42, right(std::to_string(r.focal_ratio), 2));
    }
    if (r.has_power) {
        if (r.power < 1 || r.power > 9999) {
            *why = "the magnification " + std::to_string(r.power) +
                   " lies outside 1 to 9999 (columns 44-47)";
            return false;
        }
        put(&line, 44, right(std::to_string(r.power), 4));
    }
    return true;
}

// Columns 49-67: the coma, the degree of condensation, the tail and its position angle.
bool put_coma_and_tail(const IcqRecord &r, std::string *lp, std::string *why) {
    std::string &line = *lp;
    // Both qualifiers are checked before their fields, so a bad one refuses the record even
    // without a coma or tail; a valid one is written only along with its value.
    if (!qualifier_ok(r.coma_qualifier) || !qualifier_ok(r.tail_qualifier)) {
        *why = "a qualifier of the coma or the tail must be &, < or >";
        return false;
    }
    if (r.has_coma) {
        if (!(r.coma_arcmin >= 0 && r.coma_arcmin <= 99.99) || !has_decimals(r.coma_arcmin, 2)) {
            *why = "the coma " + shortest(r.coma_arcmin, 0, 6) +
                   "' must lie within 0 to 99.99 with at most two decimals (columns 50-54)";
            return false;
        }
        if (r.coma_qualifier != 0) line[48] = r.coma_qualifier;
        // Only the decimals needed are written, so 4.5 stays "4.5" and is not given a second
        // decimal.
        put(&line, 50, right(shortest(r.coma_arcmin, 0, 2), 5));
    }
    // A non-empty text counts even when has_dc is false; has_dc with an empty text is refused
    // below.
    if (r.has_dc || !r.dc.empty()) {
        const std::string &dc = r.dc;
        // k is the index of the digit, 1 after a leading S. For "S5/" the digit is at 1 and the
        // slash at 2, which makes the longest form, three characters.
        const size_t k = !dc.empty() && dc[0] == 'S' ? 1 : 0;
        const bool ok = k < dc.size() && dc[k] >= '0' && dc[k] <= '9' &&
                        (dc.size() == k + 1 || (dc.size() == k + 2 && dc[k + 1] == '/'));
        if (!ok) {
            *why = "the degree of condensation " + dc +
                   " must be 0 to 9, with S before or / after it (columns 55-57)";
            return false;
        }
        // Right-justified in columns 55-57: the digit in 57, or in 56 with "/" after it;
        // "S" before the digit.
        put(&line, 58 - dc.size(), dc);
    }
    if (r.has_tail) {
        const std::string t = shortest(r.tail, 0, 2);
        // Four characters are a tighter limit than the range: 0.25 and 12.5 fit, 12.25 needs five
        // and is refused.
        if (!(r.tail >= 0 && r.tail <= 99.99) || !has_decimals(r.tail, 2) || t.size() > 4) {
            *why = "the tail " + shortest(r.tail, 0, 6) +
                   " must fit columns 60-63 (0 to 99.99 with at most two decimals, 4 characters)";
            return false;
        }
        if (r.tail_qualifier != 0) line[58] = r.tail_qualifier;
        put(&line, 60, right(t, 4));
        if (r.tail_arcmin) line[63] = 'm';
    }
    if (r.has_pa) {
        // 360 is accepted and written as it is, not turned into 0.
        if (!(r.pa_deg >= 0 && r.pa_deg <= 360) || !has_decimals(r.pa_deg, 0)) {
            *why = "the position angle " + shortest(r.pa_deg, 0, 6) +
                   " must be a whole number of degrees from 0 to 360 (columns 65-67)";
            return false;
        }
        put(&line, 65, right(num("%.0f", r.pa_deg), 3));
    }
    return true;
}

// Columns 69-80: the publication code and the observer.
bool put_publication_and_observer(const IcqRecord &r, std::string *lp, std::string *why) {
    std::string &line = *lp;
    if (!r.publication.empty()) {
        if (r.publication.size() > 6) {
            *why = "the publication code " + r.publication + " is longer than 6 (columns 69-74)";
            return false;
        }
        put(&line, 69, r.publication);
    }
    // Unlike the optional fields before it, an empty observer code is an error.
    if (r.observer.empty() || r.observer.size() > 5) {
        *why = "the observer code must have 1 to 5 characters (columns 76-80)";
        return false;
    }
    for (char c : r.observer)
        if (!is_upper_or_digit(c)) {
            *why = "the observer code " + r.observer +
                   " must be upper-case letters and digits (columns 76-80)";
            return false;
        }
    put(&line, 76, r.observer);
    return true;
}

}  // namespace

// *out is written only on success and *why only on failure. The steps are joined by ||, so those
// after a failing one do not run and *why keeps the first reason. Trailing blanks are dropped at
// the end; as the observer code starts in column 76, the finished line has 76 to 80 characters.
bool format_icq_line(const IcqRecord &r, std::string *out, std::string *why) {
    std::string line(80, ' ');
    if (!put_estimate(r, &line, why) || !put_instrument(r, &line, why) ||
        !put_coma_and_tail(r, &line, why) || !put_publication_and_observer(r, &line, why))
        return false;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    *out = line;
    return true;
}

}  // namespace tavrolin::io
