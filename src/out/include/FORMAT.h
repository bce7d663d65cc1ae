// Formatting shared by the table writers (tonight, ephem, ...): CSV quoting, ISO times, local
// times with their offset, numbers with a fixed count of decimals, padding of UTF-8 text.
// Every function is pure but for hhmm_local, which reads the machine's time zone (TZ), and
// returns a new string or value. Numbers use the C locale's decimal point (the program never
// sets another locale). Times are UTC Julian dates (days), UT1 taken as UTC, no leap second
// shown: an instant is rounded to the nearest minute, the half minute up.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "tzif.h"

namespace tavrolin::out {

// The degree sign in UTF-8, as every table of this layer writes it.
inline constexpr const char *kDegreeSign = "\xC2\xB0";

// A CSV field as RFC 4180 writes it: in double quotes, with inner quotes doubled, when it
// holds a comma, a double quote, a carriage return or a line feed; as it is otherwise (an
// unknown value is the empty field "").
std::string csv_field(const std::string &text);

// A line of CSV fields, each quoted as csv_field does, joined by commas; no line end.
std::string csv_line(const std::initializer_list<std::string> &fields);
std::string csv_line(const std::vector<std::string> &fields);

// An instant rounded to the nearest minute as ISO 8601 UTC, "2026-12-23T18:42Z" (so
// 18:42:30 gives 18:43, and 23:59:30 the next day's 00:00). Proleptic Gregorian calendar,
// years 0000 to 9999.
std::string iso_utc_minute(double jd_utc);

// The UTC date of the day holding jd_utc, "2026-12-23" (not rounded: 23:59:59 is still the
// 23rd).
std::string iso_date(double jd_utc);

// The UTC time of day rounded to the nearest minute, "18:42" (23:59:30 gives "00:00").
std::string hhmm_utc(double jd_utc);

// The same instant, rounded to the minute, in the machine's local time zone (TZ) with that
// zone's offset from UTC at that instant: "19:42+01:00", "18:42+00:00" in UTC, "15:42-03:00",
// "00:12+05:30". Reads the time zone; if the C library cannot convert, the UTC time with
// "+00:00".
std::string hhmm_local(double jd_utc);

// The same in a zone of the tz database (sky::zone_offset, daylight saving time included):
// "19:42+01:00". A zone without types (an empty TimeZone) is the machine's zone, as above.
std::string hhmm_local(double jd_utc, const io::TimeZone &zone);

// The calendar date of the instant rounded to the nearest minute, "2026-12-24": UTC, or in
// the machine's local time zone (TZ) when local is true, so that it is the date of the time
// hhmm_utc or hhmm_local writes (23:59:40 UTC gives the next day, as "00:00" does).
std::string date_of_minute(double jd_utc, bool local);
// The same in a zone of the tz database when local is true (the machine's for an empty zone).
std::string date_of_minute(double jd_utc, bool local, const io::TimeZone &zone);

// The value with a fixed count of decimals (0 to 17), rounded half away from zero as
// rounded() rounds, so fixed(0.25, 1) is "0.3"; a value that rounds to zero from below is
// written without its sign ("0.0", never "-0.0"). NaN and infinities as printf writes them.
std::string fixed(double value, int decimals);

// The value rounded to a count of decimals, half away from zero: the number a JSON writer
// should emit for a field the text writes with fixed(value, decimals).
double rounded(double value, int decimals);

// An azimuth in degrees, any value, rounded to a count of decimals and then brought into
// [0, 360): 359.96 with one decimal is 0.0, -0.04 is 0.0, 370 is 10.
double azimuth_value(double deg, int decimals);

// azimuth_value written with fixed(): "0.0" to "359.9" with one decimal, never "360.0".
std::string azimuth(double deg, int decimals);

// The number of columns a UTF-8 text takes on a terminal: its code points (no wide glyphs or
// combining marks are expected in these tables).
std::size_t display_width(const std::string &text);

// The text padded with blanks to a display width: blanks on the right (left = true, the text
// left-aligned) or on the left. A text as wide or wider is returned as it is.
std::string pad(const std::string &text, std::size_t width, bool left);

// A right ascension as "hh:mm:ss.s", hours 00 to 23, rounded to the tenth of a second of time
// (half up) with the carries, so 23:59:59.96 is "00:00:00.0".
//   ra_rad  radians, any value (brought into 0 to 24 h)
std::string ra_hms(double ra_rad);

// A declination as "+dd:mm:ss" or "-dd:mm:ss", rounded to the whole arcsecond (half away
// from zero) with the carries; a value that rounds to zero is "+00:00:00".
//   dec_rad  radians, -pi/2 to pi/2
std::string dec_dms(double dec_rad);

// A site for a table's header, "52.370° N, 4.890° E, 0 m" (UTF-8 degree signs;
// latitude and longitude to a thousandth of a degree, the longitude brought into -180..180,
// the height to the metre).
std::string site_text(double lat_deg, double lon_deg, double height_m);

// A table for a terminal: each row's cells padded to the widest cell of their column (display
// width) and joined by two blanks, trailing blanks removed, one line end a row; after the
// first row (the heading) a line of '-' as wide as the table.
//   cells  the rows, each with the same number of cells
//   left   per column, true: left-aligned; false: right-aligned
std::string aligned_table(const std::vector<std::vector<std::string>> &cells,
                          const std::vector<bool> &left);

}  // namespace tavrolin::out
