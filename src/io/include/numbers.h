// The readers of the numbers a user types (options, environment variables, the fields of a
// site): decimal numbers only, finite, in a stated range, with messages in one wording. And
// the quoting of a user's text in a message, so that no control character or stray byte can
// break the message's line.
#pragma once

#include <string>
#include <string_view>

namespace tavrolin::io {

// A decimal number written whole: an optional sign, digits with an optional decimal point
// (at least one digit), an optional exponent e or E with an optional sign and digits.
//   text   the text, nothing before or after the number (no blank, no line end)
//   value  set when true is returned
//   error  when false is returned: a one-line reason without full stop that quotes the
//          text (quoted() below), one of
//            the value is empty
//            "nan" is not a finite number          (nan, inf, infinity in any case)
//            "0x10" is not a decimal number        (hexadecimal, as strtod would take it)
//            "abc" is not a number
//            "1e999" is beyond the largest number (1.8e+308)
//            "1e-310" is below the normal range (2.2e-308); write 0 or a larger value
// Returns false for every text that is not such a number; -0 is read as 0. A value whose
// magnitude is below DBL_MIN but not zero is refused (its digits could not be kept).
bool read_real(std::string_view text, double *value, std::string *error);

// read_real, and lo <= value <= hi. Beyond the range the reason is
// "91 is outside -5 to 90" (the text as typed, the ends as plain_number writes them).
bool read_real_from(std::string_view text, double lo, double hi, double *value, std::string *error);

// read_real, and lo < value <= hi. Beyond the range the reason is "-1 is not above 0", or
// "5000 is above 3660" (the text as typed).
bool read_real_above(std::string_view text, double lo, double hi, double *value,
                     std::string *error);

// A whole number of decimal digits only (no sign, at most 18 digits), lo <= value <= hi.
// Otherwise the reason is "\"abc\" is not a whole number from 1 to 1024" for a text that is
// not digits, "2000 is not a whole number from 1 to 1024" for one beyond the range.
bool read_whole(std::string_view text, long long lo, long long hi, long long *value,
                std::string *error);

// A number as messages write it: the shortest of %.1g .. %.17g that reads back to v
// ("0.01", "3660", "1e-06", "1.7976931348623157e+308").
std::string plain_number(double v);

// A user's text quoted for a message: in double quotes, with a backslash before '"' and '\',
// and every byte that would not show as itself written as an escape: \n, \r, \t, \v, \f, \0,
// \xNN for the other control bytes (0x00-0x1F, 0x7F) and for bytes that are not part of
// valid UTF-8. Valid UTF-8 characters beyond ASCII are kept. At most 200 bytes of the text
// are shown, then "...". Example: quoted("a\nb") is "\"a\\nb\"".
std::string quoted(std::string_view text);

}  // namespace tavrolin::io
