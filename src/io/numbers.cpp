// The readers of typed numbers and the quoting of typed text in messages.
#include "numbers.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "utf8.h"

namespace tavrolin::io {

namespace {

// Compares against the character range instead of calling isdigit, so the locale has no say and a
// negative char is simply not a digit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether text is a decimal number in the grammar of read_real.
bool Decimal(std::string_view t) {
    // k walks once through sign, digits, point, digits and exponent, and the text passes only if k
    // ends at its size. For "-1.5e3" k is 2 after the 1, 4 after the 5 and 6, the size, after the
    // exponent.
    size_t k = 0;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    size_t digits = 0;
    while (k < t.size() && IsDigit(t[k])) ++k, ++digits;
    if (k < t.size() && t[k] == '.') {
        ++k;
        while (k < t.size() && IsDigit(t[k])) ++k, ++digits;
    }
    // The count covers both sides of the point, so "5." and ".5" pass while "." and "+" fail.
    if (digits == 0) return false;
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
        ++k;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        size_t exp = 0;
        while (k < t.size() && IsDigit(t[k])) ++k, ++exp;
        // An exponent mark needs a digit after it: "1e" and "1e+" are refused.
        if (exp == 0) return false;
    }
    return k == t.size();
}

std::string Lower(std::string_view t) {
    std::string s(t);
    // The cast matters where char is signed: tolower is undefined for negative values other than
    // EOF, which bytes from 0x80 up could give.
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Decimal checks the grammar before strtod runs, because strtod alone would also take leading
// blanks, hexadecimal, nan and inf. *value is written only on success.
bool read_real(std::string_view text, double *value, std::string *error) {
    if (text.empty()) {
        *error = "the value is empty";
        return false;
    }
    if (!Decimal(text)) {
        std::string s = Lower(text);
        // Only the lower-case copy loses its sign, so "-INF" compares as "inf" while the message
        // still quotes the text as typed.
        if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.erase(0, 1);
        if (s == "nan" || s == "inf" || s == "infinity" || s.rfind("nan(", 0) == 0)
            *error = quoted(text) + " is not a finite number";
        else if (s.rfind("0x", 0) == 0)
            *error = quoted(text) + " is not a decimal number";
        else
            *error = quoted(text) + " is not a number";
        return false;
    }
    // strtod needs a terminating NUL, which a string_view does not promise.
    const std::string s(text);
    // strtod sets errno on a range error but does not clear it; a stale ERANGE would make a typed
    // 0 fail the underflow test below.
    errno = 0;
    char *end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) {  // cannot happen for a decimal text; kept as a guard
        *error = quoted(text) + " is not a number";
        return false;
    }
    if (!std::isfinite(v)) {
        *error = quoted(text) + " is beyond the largest number (" + plain_number(DBL_MAX) + ")";
        return false;
    }
    // Catches nonzero results below DBL_MIN, such as 1e-310. Digits so small that strtod returns
    // 0, such as 1e-400, get past this test and are told from a typed 0 by errno.
    if (v != 0 && std::fabs(v) < DBL_MIN) {
        *error = quoted(text) + " is below the normal range (" + plain_number(DBL_MIN) +
                 "); write 0 or a larger value";
        return false;
    }
    if (v == 0 && errno == ERANGE) {  // digits that underflow to zero: not the 0 typed
        *error = quoted(text) + " is below the normal range (" + plain_number(DBL_MIN) +
                 "); write 0 or a larger value";
        return false;
    }
    *value = v == 0 ? 0.0 : v;
    return true;
}

bool read_real_from(std::string_view text, double lo, double hi, double *value,
                    std::string *error) {
    double v = 0;
    if (!read_real(text, &v, error)) return false;
    // Both ends are allowed. The message can carry the text without quoted(), since read_real has
    // accepted it and it holds only digits, signs, a point and e or E.
    if (v < lo || v > hi) {
        *error = std::string(text) + " is outside " + plain_number(lo) + " to " + plain_number(hi);
        return false;
    }
    *value = v;
    return true;
}

bool read_real_above(std::string_view text, double lo, double hi, double *value,
                     std::string *error) {
    double v = 0;
    if (!read_real(text, &v, error)) return false;
    // The lower end is excluded and the upper end is not: with lo 0, "0" and "-0" are both refused
    // here.
    if (!(v > lo)) {
        *error = std::string(text) + " is not above " + plain_number(lo);
        return false;
    }
    if (v > hi) {
        *error = std::string(text) + " is above " + plain_number(hi);
        return false;
    }
    *value = v;
    return true;
}

bool read_whole(std::string_view text, long long lo, long long hi, long long *value,
                std::string *error) {
    const std::string want =
        "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // Eighteen digits give at most 999999999999999999, which fits a long long, so the sum below
    // cannot overflow. Leading zeros count towards the 18.
    bool digits = !text.empty() && text.size() <= 18;
    long long v = 0;
    for (char c : text) {
        // The flag is cleared before the sum is updated, so v stops growing at the first character
        // that is not a digit.
        if (!IsDigit(c)) digits = false;
        if (digits) v = v * 10 + (c - '0');
    }
    if (!digits) {
        *error = quoted(text) + " is not " + want;
        return false;
    }
    if (v < lo || v > hi) {
        *error = std::string(text) + " is not " + want;
        return false;
    }
    *value = v;
    return true;
}

std::string plain_number(double v) {
    char buf[40];
    // Seventeen significant digits bring back every finite double, so a finite v finds its match
    // by the last pass. A NaN equals nothing and leaves the loop with the text of that pass.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) {
            // Whole numbers below 1e17 without an exponent: 3660, not 3.66e+03.
            const double e = v != 0 ? std::floor(std::log10(std::fabs(v))) : 0;
            // %g turns to an exponent when the decimal exponent reaches the precision. 3660 first
            // reads back at 3 digits as "3.66e+03"; e is 3, so it is printed again with 4 digits
            // as "3660".
            if (e >= digits && e < 17)
                std::snprintf(buf, sizeof buf, "%.*g", static_cast<int>(e) + 1, v);
            break;
        }
    }
    return buf;
}

std::string quoted(std::string_view text) {
    constexpr size_t kShown = 200;
    std::string out = "\"";
    size_t k = 0;
    // The limit counts bytes of the input, not of the output, where one byte may take four
    // characters as \xNN.
    while (k < text.size() && k < kShown) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        const size_t n = c >= 0x80 ? utf8_sequence_length(text, k) : 0;
        if (n > 0) {  // a whole valid UTF-8 character
            out.append(text.substr(k, n));
            k += n;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            // Doubling the backslash keeps a typed backslash and n apart from a real line end,
            // which is shown as \n.
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                // Bytes from 0x80 up arrive here only when no valid UTF-8 sequence begins at them,
                // so they are escaped one at a time.
                if (c < 0x20 || c >= 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++k;
    }
    // k falls short of the size only when the limit ended the loop, so a text shown whole gets no
    // dots.
    if (k < text.size()) out += "...";
    return out + "\"";
}

}  // namespace tavrolin::io
