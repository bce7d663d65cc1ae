// Formatting shared by the table writers: CSV quoting, times and numbers. Locale-independent;
// every function returns a new string.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

namespace tavrolin::out {

// A CSV field as RFC 4180 writes it: in double quotes, with inner quotes doubled, when it
// holds a comma, a double quote, a carriage return or a line feed; as it is otherwise.
std::string csv_field(const std::string &text);

// A line of CSV fields, quoted as needed and joined by commas (no line end).
std::string csv_line(const std::initializer_list<std::string> &fields);

// A UTC Julian date rounded to the nearest minute (the half minute up) as ISO 8601,
// "2026-12-23T18:42Z".
std::string iso_utc_minute(double jd_utc);

// The date of a UTC Julian date's day, "2026-12-23" (no rounding: the day holding jd_utc).
std::string iso_date(double jd_utc);

// The time of day of a UTC Julian date rounded to the nearest minute, "18:42".
std::string hhmm_utc(double jd_utc);

// The same instant, rounded to the minute, in the machine's local time zone (TZ) with its
// offset from UTC at that instant: "19:42+01:00" ("18:42+00:00" for UTC itself).
std::string hhmm_local(double jd_utc);

// The number with a fixed count of decimals, "-0.0" written "0.0".
std::string fixed(double value, int decimals);

// The value rounded to a count of decimals (half away from zero), for numeric outputs that
// must show what the text shows.
double rounded(double value, int decimals);

// An azimuth rounded to a count of decimals and brought into 0 to 360 after rounding.
double azimuth_value(double deg, int decimals);

// An azimuth in degrees with a fixed count of decimals, brought into 0 to 360 after rounding,
// so 359.96 is written "0.0" with one decimal and never "360.0".
std::string azimuth(double deg, int decimals);

// The number of characters a UTF-8 text takes on a terminal (code points; no wide glyphs).
std::size_t display_width(const std::string &text);

// The text padded with blanks to a display width: on the right (left = true) or the left.
std::string pad(const std::string &text, std::size_t width, bool left);

}  // namespace tavrolin::out
