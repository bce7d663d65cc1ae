// The writers of comet elements for other programs (see export_formats.h).
#include "export_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "CONSTANTS.h"
#include "JDTOCAL.h"
#include "MPCLINE.h"

namespace tavrolin::out {

using io::ElementValues;
using io::MpcComet;

namespace {

// A plain ASCII test, independent of the locale and defined for negative char values, which
// std::isdigit is not.
bool digit(char c) {
    return c >= '0' && c <= '9';
}
bool upper(char c) {
    return c >= 'A' && c <= 'Z';
}
// The longest designation word of COMET.DAT (DESIG of ORBITELREC, less its NUL).
constexpr size_t DESIGMAX_WORD = sizeof(ORBITELREC{}.DESIG) - 1;

// The orbit type letters accepted after a number, as in "2P", and before a year, as in "C2019Y4".
bool comet_type(char c) {
    return c == 'C' || c == 'P' || c == 'D' || c == 'X' || c == 'I' || c == 'A';
}

// printf into a string (every call's text is short).
template <typename... Args>
std::string printf_text(const char *fmt, Args... args) {
    char buf[512];
    // snprintf returns the length the full text would have had, so the min below keeps the string
    // within the buffer when a text was cut. A formatting error gives an empty string.
    const int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return n < 0 ? std::string() : std::string(buf, std::min<size_t>(n, sizeof buf - 1));
}

// A calendar instant rounded to 10^-decimals day: the date of its day and the fraction in
// units of 10^-decimals (so the rounding carries over months and years).
struct RoundedDate {
    int year = 0, month = 0, day = 0;
    long long fraction = 0;
};
RoundedDate rounded_date(double jd, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The half day moves the start of a day from noon, where Julian dates change, to midnight.
    // Rounding happens on the count of units, before the split into day and fraction, so a carry
    // reaches the date: with 4 decimals, 2451544.49999999 becomes 24515450000 units, which is day
    // 2451545 and fraction 0, or 2000 January 1 and not December 31.
    const long long units = std::llround((jd + 0.5) * scale);
    const long long per_day = std::llround(scale);
    long long whole = units / per_day;
    long long fraction = units % per_day;
    // Integer division cuts toward zero, so a date before the start of the count needs this step
    // to get a fraction of 0 or more: -1 unit at 4 decimals becomes day -1 and fraction 9999.
    if (fraction < 0) {
        fraction += per_day;
        --whole;
    }
    DATEREC d{};
    // The argument is 0h of the day, so the calendar day should come back whole; lround below
    // takes away any floating-point remainder.
    JDTOCALENDAR(static_cast<double>(whole) - 0.5, &d);
    RoundedDate r;
    r.year = d.YEAR;
    r.month = d.MONTH;
    r.day = static_cast<int>(std::lround(d.DAY));
    r.fraction = fraction;
    return r;
}

// An angle rounded to 10^-decimals degree and brought into 0 to below 360, as units.
long long angle_units(double deg, int decimals) {
    const long long turn = 360 * std::llround(std::pow(10.0, decimals));
    // Rounds first and wraps after, so a value just below a full turn ends at zero: 359.99996 with
    // 4 decimals rounds to 3600000 units and gives 0, not 360.0000. An angle of -90 gives -900000,
    // and one turn added makes 2700000, which is 270.
    long long u = std::llround(deg * std::pow(10.0, decimals)) % turn;
    if (u < 0) u += turn;
    return u;
}

// "12.5", "4.0", "16.25": a magnitude with the digits it needs, at least one decimal and at
// most three.
std::string short_number(double v) {
    // Starts from three decimals and drops zeros down to the one after the point: 12.500 becomes
    // "12.5" and 4.000 becomes "4.0". A tiny negative such as -0.0002 is cut to "-0.0", which then
    // loses its sign.
    std::string s = printf_text("%.3f", v);
    while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    if (s == "-0.0") s = "0.0";
    return s;
}

// The name as the element file's word spells it, with blanks for '_'.
std::string spaced(const std::string &word) {
    std::string s = word;
    for (char &c : s)
        if (c == '_') c = ' ';
    return s;
}

// Serves mpc_designation, which needs a year to choose the century of a two-digit one.
double perihelion_year(const ElementValues &v) {
    DATEREC d{};
    JDTOCALENDAR(v.tp_jd, &d);
    return d.YEAR;
}

// The designation and name as the MPC writes them in columns 103-158 ("C/2019 Y4 (ATLAS)",
// "2P/Encke", "P/2013 EW90"), and the packed columns; false for a word that is no MPC
// designation.
bool mpc_names(const ElementValues &v, const std::string &base, std::string *field,
               std::string *packed, std::string *mpc) {
    // Takes base rather than v.desig, so that write_mpc can write a repeated comet under the
    // designation it repeats. The name still comes from v. The outputs are of use only when this
    // returns true.
    if (!mpc_designation(base, static_cast<int>(perihelion_year(v)), mpc, packed)) return false;
    // A name equal to the designation counts as no name, or the designation would be written
    // twice.
    const bool unnamed = v.name.empty() || v.name == v.desig;
    const bool numbered = digit((*mpc)[0]);
    *field = *mpc;
    if (!unnamed) *field += numbered ? "/" + spaced(v.name) : " (" + spaced(v.name) + ")";
    return true;
}

// The designation and name for a program that shows one text: the MPC's when the word is
// one, else the element file's words.
std::string display_name(const ElementValues &v) {
    // Passes the word as it is, without repeat_base. A word like "C14UN27_2" is then no MPC
    // designation and is shown as it stands, which keeps repeated comets apart in the formats that
    // show one text.
    std::string field, packed, mpc;
    if (mpc_names(v, v.desig, &field, &packed, &mpc)) return field;
    if (v.name.empty() || v.name == v.desig) return v.desig;
    return v.desig + " (" + spaced(v.name) + ")";
}

// The base of a designation that import made unique ("C14UN27_2"): the designation of the
// comet it repeats, found among those before it; the word itself when it has no such suffix.
bool repeat_base(const std::vector<ElementValues> &comets, size_t index, std::string *base) {
    // Only an underscore followed by nothing but digits counts as the suffix; a word without one
    // is its own base. False means that the suffix is there but the original word cannot be told,
    // and write_mpc then leaves the comet out.
    const std::string &d = comets[index].desig;
    const size_t us = d.rfind('_');
    if (us == std::string::npos || us + 1 >= d.size()) {
        *base = d;
        return true;
    }
    for (size_t k = us + 1; k < d.size(); ++k)
        if (!digit(d[k])) {
            *base = d;
            return true;
        }
    const std::string prefix = d.substr(0, us);
    // Looks only at comets before this one, so the result depends on the order of the list, and
    // the first match wins. A word equal to the prefix always fits. A longer word that begins with
    // the prefix fits only when d fills the whole field, because then the suffix may have taken
    // the place of the last characters. Words with an underscore of their own are passed over.
    for (size_t k = 0; k < index; ++k) {
        const std::string &o = comets[k].desig;
        if (o.find('_') == std::string::npos && o.compare(0, prefix.size(), prefix) == 0 &&
            (o.size() == prefix.size() || d.size() == DESIGMAX_WORD)) {
            *base = o;
            return true;
        }
    }
    // Not cut by the suffix: the prefix is the designation itself.
    if (d.size() < DESIGMAX_WORD) {
        *base = prefix;
        return true;
    }
    return false;
}

}  // namespace

// Checks a designation word and spells it both for reading and packed into 12 columns. A leading
// digit leads to the numbered form, otherwise the word must be provisional. Both outputs are set
// just before a true return, so a refused word leaves them as they were.
bool mpc_designation(const std::string &desig, int peri_year, std::string *mpc,
                     std::string *packed) {
    const std::string &s = desig;
    size_t k = 0;
    while (k < s.size() && digit(s[k])) ++k;
    if (k > 0) {
        // Numbered: digits, the orbit type, perhaps "-" and fragment letters.
        if (k > 4 || k >= s.size() || !comet_type(s[k])) return false;
        // The test above allows at most four digits, so stol cannot fail or overflow here. Those
        // four are also what the packed form has room for.
        const long number = std::stol(s.substr(0, k));
        if (number == 0) return false;
        std::string fragment;
        if (k + 1 < s.size()) {
            // After the dash there must be 1 to 7 letters, the width of the packed fragment field.
            // "73P-B" is packed as "0073P", six blanks and "b": the letters turn lower case and
            // stand at the right.
            if (s[k + 1] != '-' || k + 2 >= s.size() || s.size() - (k + 2) > 7) return false;
            for (size_t j = k + 2; j < s.size(); ++j) {
                if (!upper(s[j])) return false;
                fragment += static_cast<char>(s[j] - 'A' + 'a');
            }
        }
        *mpc = std::to_string(number) + s[k] + (fragment.empty() ? "" : "-" + s.substr(k + 2));
        *packed = printf_text("%04ld%c%7s", number, s[k], fragment.c_str());
        return true;
    }
    // Provisional: type, year (4 digits, or 2 when the 4 would not fit the word), half-month
    // letter, perhaps a second letter, the order number, perhaps "-" and a fragment letter.
    if (s.size() < 4 || !comet_type(s[0])) return false;
    size_t y = 1;
    while (y < s.size() && digit(s[y])) ++y;
    const size_t ydigits = y - 1;
    if (ydigits != 4 && ydigits != 2) return false;
    int year = std::stoi(s.substr(1, ydigits));
    size_t p = y;
    if (p >= s.size() || !upper(s[p]) || s[p] == 'I' || s[p] == 'Z') return false;
    const char half = s[p++];
    char second = 0;
    if (p < s.size() && upper(s[p])) second = s[p++];
    size_t o = p;
    while (o < s.size() && digit(s[o])) ++o;
    const std::string order_text = s.substr(p, o - p);
    // At most three digits, which also keeps stoi in range. The two tests after the conversion
    // refuse a leading zero and an order of 0 in digits, so one comet cannot be spelled in two
    // ways.
    if (order_text.size() > 3) return false;
    const int order = order_text.empty() ? 0 : std::stoi(order_text);
    if (order_text.size() > 1 && order_text[0] == '0') return false;
    if (order == 0 && !order_text.empty()) return false;
    char fragment = 0;
    if (o < s.size()) {
        if (s[o] != '-' || o + 2 != s.size() || !upper(s[o + 1])) return false;
        fragment = s[o + 1];
    }
    // The packed form has a single last place for either the second letter or the fragment, so a
    // word with both could not be packed without loss.
    if (second != 0 && fragment != 0) return false;
    if (order == 0 && second == 0) return false;
    // The tens take one character out of 62 (digits, capitals, small letters), so the highest
    // order is 61 tens and 9.
    if (order > 619) return false;
    const std::string rest = s.substr(y);
    if (ydigits == 2) {
        // Written so only when the full word would be longer than the field.
        if (s.size() + 2 <= DESIGMAX_WORD) return false;
        int best = 0;
        // Picks the century that brings the year closest to the perihelion: 14 with a perihelion
        // in 2015 gives 2014, one year off, rather than 1914. In a tie the earlier century stays,
        // because the comparison is strict.
        for (int century = 10; century <= 21; ++century) {
            const int full = century * 100 + year;
            if (best == 0 || std::abs(full - peri_year) < std::abs(best - peri_year)) best = full;
        }
        year = best;
    }
    // The packed century is one letter counted from A for 10, so these bounds keep it between A
    // and L; 20 gives K.
    if (year < 1000 || year > 2199) return false;
    std::string d = std::string(1, s[0]) + "/" + std::to_string(year) + " " + half;
    if (second != 0) d += second;
    if (order != 0) d += std::to_string(order);
    if (fragment != 0) d += std::string("-") + fragment;
    const int tens = order / 10;
    // Tens from 10 to 35 become A to Z and from 36 to 61 become a to z. Order 127 is written "C7"
    // and order 361 is written "a1".
    const char t = static_cast<char>(tens < 10   ? '0' + tens
                                     : tens < 36 ? 'A' + (tens - 10)
                                                 : 'a' + (tens - 36));
    // The last place holds the second letter, else the fragment in lower case, else 0. So C2019Y4
    // is packed as "CK19Y040" and P2013EW90 as "PK13E90W", each after four blanks.
    const char last = second != 0     ? second
                      : fragment != 0 ? static_cast<char>(fragment - 'A' + 'a')
                                      : '0';
    *mpc = d;
    *packed = printf_text("    %c%c%02d%c%c%c%c", s[0], static_cast<char>('A' + year / 100 - 10),
                          year % 100, half, t, static_cast<char>('0' + order % 10), last);
    return true;
}

// Writes one fixed-column line for each comet that passes every test below; a comet that fails one
// gets a message and no line. The tests come before the line is put together, because the
// formatting pads short numbers but does not cut long ones, and a number too wide would shift the
// columns after it.
ExportText write_mpc(const std::vector<ElementValues> &comets, double epoch_jd) {
    ExportText out;
    const RoundedDate ep = rounded_date(epoch_jd, 6);
    // The epoch columns hold a date without a fraction. 0h falls on a Julian date ending in .5, so
    // both the rounded fraction and the raw value are tested, to 1e-6 day.
    const bool epoch_ok = ep.fraction == 0 && ep.year >= 1000 && ep.year <= 9999 &&
                          std::fabs(epoch_jd - std::floor(epoch_jd) - 0.5) < 1e-6;
    if (!epoch_ok) {
        // The epoch is common to the whole list, so when it cannot be written each comet gets its
        // message and the text stays empty.
        for (size_t k = 0; k < comets.size(); ++k)
            out.messages.push_back(
                {k, false, true,
                 "the epoch is no 0h TT of the years 1000-9999, which columns 82-89 (YYYYMMDD) "
                 "cannot hold; left out"});
        return out;
    }
    bool lost_digits = false;
    // Kept apart from out.messages so that the note on rounding, known only after the loop, can
    // still come first.
    std::vector<ExportMessage> per_comet;
    for (size_t k = 0; k < comets.size(); ++k) {
        const ElementValues &v = comets[k];
        // In the messages built here, the first flag marks a note on the whole file, for which the
        // index 0 means nothing, and the second marks a comet that was left out. With both false,
        // the comet was written but something in it was changed.
        auto refuse = [&](const std::string &why) { per_comet.push_back({k, false, true, why}); };
        std::string base, field, packed, mpc;
        if (!repeat_base(comets, k, &base)) {
            refuse(
                "a repeated designation whose first comet is not in the file: no MPC "
                "designation to write; left out");
            continue;
        }
        if (!mpc_names(v, base, &field, &packed, &mpc)) {
            refuse("\"" + v.desig + "\" is no MPC comet designation (1P, 73P-B, C/2019 Y4 as " +
                   "C2019Y4); left out");
            continue;
        }
        // Columns 103 to 158 are 56 characters.
        if (field.size() > 56) {
            refuse("the designation and name are longer than columns 103-158; left out");
            continue;
        }
        // Rounded to the four decimals that the line has, so the year tested is the year written,
        // even if rounding carries the date into the next one.
        const RoundedDate t = rounded_date(v.tp_jd, 4);
        if (t.year < 1 || t.year > 9999) {
            refuse("the perihelion year lies outside 1-9999 (columns 15-18); left out");
            continue;
        }
        // From here on the values are whole counts of their last decimal, so the limits and the
        // text work with the same rounded number.
        const long long q = std::llround(v.q * 1e6), e = std::llround(v.e * 1e6);
        const long long h = std::llround(v.h * 10), n = std::llround(v.n * 10);
        // Written as a negated comparison so that a NaN is refused too. The margin is half of the
        // last decimal: 99.9999996 would be rounded to 100.000000, which needs ten characters
        // where nine are free. A q that rounds to 0, such as 3e-7, is also refused.
        if (!(v.q < 100 - 5e-7) || q <= 0) {
            refuse(
                printf_text("q = %.6f AU does not fit columns 31-39 (above 0, below 100); "
                            "left out",
                            v.q));
            continue;
        }
        // The same margin for eight columns: 9.9999996 would be rounded to 10.000000. A NaN is
        // refused here as well.
        if (!(v.e < 10 - 5e-7)) {
            refuse(printf_text("e = %.6f does not fit columns 42-49 (below 10); left out", v.e));
            continue;
        }
        // From 99.95 on, one decimal would give 100.0, five characters in four columns. On the
        // negative side -99 tenths, "-9.9", is the lowest value that fits.
        if (!(std::fabs(v.h) < 99.95) || h < -99 || !(std::fabs(v.n) < 99.95) || n < -99) {
            refuse("H or n does not fit columns 92-95 and 97-100 (-9.9 to 99.9); left out");
            continue;
        }
        const long long peri = angle_units(v.peri_deg, 4), node = angle_units(v.node_deg, 4);
        const long long incl = std::llround(v.incl_deg * 1e4);
        // Puts the decimal point into a whole count by integer arithmetic, so nothing is rounded
        // twice. The sign is written by itself because the whole part may be 0: -5 with one
        // decimal gives "-0.5", where -5 / 10 would lose the minus.
        auto decimal = [](long long units, int decimals, int width) {
            const long long scale = std::llround(std::pow(10.0, decimals));
            const long long a = units < 0 ? -units : units;
            std::string s =
                printf_text("%s%lld.%0*lld", units < 0 ? "-" : "", a / scale, decimals, a % scale);
            if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
            return s;
        };
        // The packed designation fills columns 1 to 12, and the blanks between the fields are part
        // of the layout. Day and fraction are joined into one count: day 5 with fraction 2500 is
        // 52500 and gives " 5.2500".
        std::string line = packed + "  " + printf_text("%04d %02d ", t.year, t.month) +
                           decimal(t.day * 10000LL + t.fraction, 4, 7) + " " + decimal(q, 6, 9) +
                           "  " + decimal(e, 6, 8) + "  " + decimal(peri, 4, 8) + "  " +
                           decimal(node, 4, 8) + "  " + decimal(incl, 4, 8) + "  " +
                           printf_text("%04d%02d%02d", ep.year, ep.month, ep.day) + "  " +
                           decimal(h, 1, 4) + " " + decimal(n, 1, 4) + "  " + field;
        // The line must read back as this comet: the same designation word and name.
        MpcComet c;
        std::string why;
        if (!io::parse_mpc_line(line, &c, &why)) {
            refuse("the line would not read back (" + why + "); left out");
            continue;
        }
        // Turns the name back into the element file's spelling. A comet without a name uses base
        // on both sides, so the comparison below also holds for it.
        const std::string word_back = c.name.empty() ? base : io::name_word(c.name);
        const std::string word = v.name.empty() || v.name == v.desig ? base : v.name;
        if (io::comet_dat_designation(c.mpc_desig) != base || word_back != word) {
            refuse("the designation or name would not read back as \"" + v.desig + " " + v.name +
                   "\"; left out");
            continue;
        }
        // Reached only by comets that are written, so one left out cannot cause the rounding note.
        // The differences are in units of the last decimal, with a tolerance for floating-point
        // noise: q = 1.2345678 is 1234567.8 units against 1234568 and counts as a loss. The
        // remainder by 3600000, a full turn, keeps the wrapping in angle_units from counting: -90
        // degrees and 270 differ by nothing.
        lost_digits = lost_digits || std::fabs(v.q * 1e6 - q) > 1e-3 ||
                      std::fabs(v.e * 1e6 - e) > 1e-3 || std::fabs(v.h * 10 - h) > 1e-6 ||
                      std::fabs(v.n * 10 - n) > 1e-6 || std::fabs(v.incl_deg * 1e4 - incl) > 1e-3 ||
                      std::fabs(std::remainder(v.peri_deg * 1e4 - peri, 3600000.0)) > 1e-3 ||
                      std::fabs(std::remainder(v.node_deg * 1e4 - node, 3600000.0)) > 1e-3 ||
                      std::fabs((v.tp_jd + 0.5) * 1e4 - std::round((v.tp_jd + 0.5) * 1e4)) > 0.01;
        out.text += line + "\n";
        ++out.written;
    }
    if (lost_digits)
        out.messages.push_back(
            {0, true, false,
             "values rounded to the MPC columns: the perihelion day to 1e-4, q and e to 1e-6, "
             "the angles to 1e-4 degree, H and G to 0.1"});
    // The comets' own messages follow in list order.
    out.messages.insert(out.messages.end(), per_comet.begin(), per_comet.end());
    return out;
}

namespace {

// The date of an .edb field: month/day.dddddd/year (to 1e-6 day, the digits of COMET.DAT),
// or false outside 1-9999.
bool edb_date(double jd, std::string *out) {
    const RoundedDate d = rounded_date(jd, 6);
    if (d.year < 1 || d.year > 9999) return false;
    *out = printf_text("%02d/%02d.%06lld/%d", d.month, d.day, d.fraction, d.year);
    return true;
}

// e = 1 as the element file reads it (its reader lifts every number by READFACTOR).
bool parabolic(double e) {
    // The xephem and Celestia writers divide by 1 - e, so values this close to 1 must be sorted
    // out before that.
    return std::fabs(e - 1) < 1e-12;
}

// Replaces one character by one other, so the length stays the same and neighbouring characters
// are not merged.
std::string replaced(std::string s, const std::string &from, char to) {
    for (char &c : s)
        if (from.find(c) != std::string::npos) c = to;
    return s;
}

// The message for a name the format could not take as it is.
ExportMessage renamed(size_t k, const std::string &written, const char *why) {
    return {k, false, false, "the name is written \"" + written + "\": " + why};
}

std::string iso_day(double jd) {
    const RoundedDate d = rounded_date(jd, 6);
    std::string s = printf_text("%04d-%02d-%02d", d.year, d.month, d.day);
    // An epoch at 0h is written as the date alone; another gets its fraction added, as in
    // "2000-01-01 + 0.250000 d".
    if (d.fraction != 0) s += printf_text(" + %.6f d", d.fraction / 1e6);
    return s;
}

}  // namespace

// Writes one line for each comet in one of three layouts, chosen by the eccentricity: e for an
// ellipse, p for a parabola, h for a hyperbola. A comet is left out only when its perihelion date
// does not fit; a name that does not fit is altered and reported.
ExportText write_xephem(const std::vector<ElementValues> &comets, double epoch_jd) {
    ExportText out;
    out.messages.push_back({0, true, false,
                            "the .edb lines have no field for the osculation epoch; the first "
                            "line, a comment, names it"});
    out.text = "* Comet elements of epoch " + iso_day(epoch_jd) +
               " (TT), ecliptic and equinox J2000.0, written by tavrolin export\n";
    for (size_t k = 0; k < comets.size(); ++k) {
        const ElementValues &v = comets[k];
        std::string t;
        if (!edb_date(v.tp_jd, &t)) {
            out.messages.push_back(
                {k, false, true,
                 "the perihelion year lies outside 1-9999, which the .edb date cannot hold; "
                 "left out"});
            continue;
        }
        // Commas separate the fields of a line and a bar separates names within the first field,
        // so neither may stay in a name.
        const std::string name = replaced(display_name(v), ",", ';');
        const std::string nm = replaced(name, "|", '/');
        if (nm != display_name(v))
            out.messages.push_back(
                renamed(k, nm, "an .edb name cannot hold ',' (written ';') or '|' (written '/')"));
        std::string line;
        // The near-parabola is excluded here as well, or an e just below 1 would give a huge
        // semi-major axis below.
        if (v.e < 1 && !parabolic(v.e)) {
            const double a = v.q / (1 - v.e);
            // The mean motion in degrees per day. With q = 0.5 and e = 0.5 the semi-major axis is
            // 1, and n is GAUSSK itself turned into degrees.
            const double n = GAUSSK / (a * std::sqrt(a)) * RADTODEG;
            // The 0 before the date is the mean anomaly, which is zero at perihelion; the line
            // therefore gives the perihelion time and not epoch_jd as the date of that angle.
            line = printf_text("%s,e,%.7f,%.7f,%.7f,%.12g,%.12g,%.10g,0,%s,2000,g%5s,%s",
                               nm.c_str(), v.incl_deg, v.node_deg, v.peri_deg, a, n, v.e, t.c_str(),
                               short_number(v.h).c_str(), short_number(v.n).c_str());
        } else if (parabolic(v.e)) {
            // The order differs between the layouts: here the perihelion angle and q come before
            // the node, while the hyperbola below has the node first and then e and q.
            line = printf_text("%s,p,%s,%.7f,%.7f,%.12g,%.7f,2000,%s,%s", nm.c_str(), t.c_str(),
                               v.incl_deg, v.peri_deg, v.q, v.node_deg, short_number(v.h).c_str(),
                               short_number(v.n).c_str());
        } else {
            line = printf_text("%s,h,%s,%.7f,%.7f,%.7f,%.10g,%.12g,2000,%s,%s", nm.c_str(),
                               t.c_str(), v.incl_deg, v.node_deg, v.peri_deg, v.e, v.q,
                               short_number(v.h).c_str(), short_number(v.n).c_str());
        }
        out.text += line + "\n";
        ++out.written;
    }
    return out;
}

// Writes one section of key and value lines for each comet. None is left out, since the perihelion
// time is written as a Julian date and so no calendar limit applies; only names may have to be
// changed.
ExportText write_stellarium(const std::vector<ElementValues> &comets, double epoch_jd) {
    ExportText out;
    out.text = "# Comet elements of epoch " + iso_day(epoch_jd) +
               " (TT), ecliptic and equinox J2000.0, written by tavrolin export\n";
    std::set<std::string> used;
    for (size_t k = 0; k < comets.size(); ++k) {
        const ElementValues &v = comets[k];
        const std::string name = replaced(display_name(v), ",;\"", ' ');
        if (name != display_name(v))
            out.messages.push_back(
                renamed(k, name, "a Stellarium value cannot hold ',', ';' or '\"' (written ' ')"));
        std::string section;
        // The section name keeps ASCII letters in lower case, digits and parentheses, and drops
        // the rest: "C/2019 Y4 (ATLAS)" becomes "c2019y4(atlas)". The full name stays in the name
        // key.
        for (char c : name) {
            const char l = upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
            if ((l >= 'a' && l <= 'z') || digit(l) || l == '(' || l == ')') section += l;
        }
        if (section.empty()) section = "comet";
        std::string unique = section;
        // Dropping characters can make two names equal, so a suffix counts up from _2 until the
        // section is new within this text. This k is the suffix and hides the comet's index inside
        // the loop.
        for (int k = 2; used.count(unique) != 0; ++k) unique = section + "_" + std::to_string(k);
        used.insert(unique);
        out.text += "\n[" + unique + "]\n";
        out.text += "name = " + name + "\n";
        out.text += "parent = Sun\ntype = comet\ncoord_func = comet_orbit\n";
        out.text += printf_text("orbit_TimeAtPericenter = %.6f\n", v.tp_jd);
        out.text += printf_text("orbit_PericenterDistance = %.12g\n", v.q);
        out.text += printf_text("orbit_Eccentricity = %.10g\n", v.e);
        out.text += printf_text("orbit_ArgOfPericenter = %.7f\n", v.peri_deg);
        out.text += printf_text("orbit_AscendingNode = %.7f\n", v.node_deg);
        out.text += printf_text("orbit_Inclination = %.7f\n", v.incl_deg);
        out.text += printf_text("orbit_Epoch = %.6f\n", epoch_jd);
        // This value and those of the radius, the albedo and the dust are the same for each comet;
        // the elements hold nothing to derive them from.
        out.text += "orbit_good = 200\n";
        out.text += "absolute_magnitude = " + short_number(v.h) + "\n";
        out.text += "slope_parameter = " + short_number(v.n) + "\n";
        out.text += "radius = 5\nalbedo = 0.1\n";
        out.text +=
            "dust_lengthfactor = 0.4\ndust_brightnessfactor = 1.5\ndust_widthfactor = 1.5\n";
        ++out.written;
    }
    return out;
}

// Writes each orbit by period, perihelion distance and mean anomaly at epoch_jd, so the perihelion
// time enters only through that angle. Epoch, Period and MeanAnomaly have to be changed together,
// or the comet would reach perihelion at another time.
ExportText write_celestia(const std::vector<ElementValues> &comets, double epoch_jd) {
    ExportText out;
    out.messages.push_back({0, true, false,
                            "Celestia's .ssc has no magnitude law for comets: H and n are not "
                            "written"});
    out.text = "# Comet elements of epoch " + iso_day(epoch_jd) +
               " (TT), ecliptic and equinox J2000.0, written by tavrolin export\n";
    for (size_t k = 0; k < comets.size(); ++k) {
        const ElementValues &v = comets[k];
        double e = v.e;
        if (parabolic(e)) {
            // The replacement must come before the semi-major axis is worked out, since e = 1
            // would divide by zero. With q = 1 it gives an axis of a million AU.
            e = 1.000001;
            out.messages.push_back({k, false, false,
                                    "a parabola, which Celestia's orbits cannot hold (they need a "
                                    "period): written as the hyperbola of e = 1.000001 with the "
                                    "same q and perihelion time"});
        }
        // The absolute value gives a hyperbola a positive axis as well, which the square root
        // below needs.
        const double a = v.q / std::fabs(1 - e);
        const double n = GAUSSK / (a * std::sqrt(a));  // radians per day
        // For a hyperbola this is no real period, just another way to state the mean motion: a
        // full turn divided by n, in years of 365.25 days.
        const double period_years = TWOPI / n / 365.25;
        // Negative before perihelion. An ellipse repeats after a full turn, so 190 degrees can be
        // written as -170; a hyperbola does not repeat, and its angle must stay as it is.
        double mean = (epoch_jd - v.tp_jd) * n * RADTODEG;
        // Near -180 to 180, where its digits lose least (a long period's small mean motion
        // makes every digit of the angle count).
        if (e < 1) mean = std::remainder(mean, 360.0);
        // A double quote would end the name, and a colon separates alternative names, so both are
        // replaced before the names are joined by a colon below.
        std::string names = replaced(replaced(display_name(v), "\"", '\''), ":", ';');
        if (names != display_name(v))
            out.messages.push_back(renamed(
                k, names, "a Celestia name cannot hold '\"' (written '\'') or ':' (written ';')"));
        const std::string word = replaced(replaced(v.desig, "\"", '\''), ":", ';');
        // Adds the element file's word as a second name, so the comet can be found by either,
        // unless the two are equal.
        if (names != word) names += ":" + word;
        out.text += "\n\"" + names + "\" \"Sol\"\n{\n";
        out.text += "\tClass \"comet\"\n\tRadius 5\n\tEllipticalOrbit\n\t{\n";
        out.text += printf_text("\t\tEpoch %.6f\n", epoch_jd);
        out.text += printf_text("\t\tPeriod %.15g\n", period_years);
        out.text += printf_text("\t\tPericenterDistance %.12g\n", v.q);
        out.text += printf_text("\t\tEccentricity %.10g\n", e);
        out.text += printf_text("\t\tInclination %.7f\n", v.incl_deg);
        out.text += printf_text("\t\tAscendingNode %.7f\n", v.node_deg);
        out.text += printf_text("\t\tArgOfPericenter %.7f\n", v.peri_deg);
        out.text += printf_text("\t\tMeanAnomaly %.15g\n", mean);
        out.text += "\t}\n}\n";
        ++out.written;
    }
    return out;
}

// The list is built at the first call and lives until the program ends, so the pointers that
// find_export_format returns stay valid. A new format needs one entry here, with a writer that
// takes the comets and the epoch like the others.
const std::vector<ExportFormat> &export_formats() {
    static const std::vector<ExportFormat> formats = {
        {"mpc", "the MPC's one-line comet elements (CometEls.txt)", write_mpc},
        {"xephem", "XEphem's .edb database (also PyEphem's readdb)", write_xephem},
        {"stellarium", "Stellarium's ssystem_minor.ini", write_stellarium},
        {"celestia", "Celestia's solar system catalogue (.ssc)", write_celestia},
    };
    return formats;
}

// The name must match exactly, case included. An unknown name gives a null pointer, which the
// caller has to test before use.
const ExportFormat *find_export_format(const std::string &name) {
    for (const ExportFormat &f : export_formats())
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace tavrolin::out
