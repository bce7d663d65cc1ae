// The writers of the tonight table: a text table for people (UTF-8), CSV and JSON for
// scripts, and the line that says which comets were left out. They only read the table.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TONIGHT.h"
#include "observed_out.h"

namespace tavrolin::out {

// The CSV columns, in order, and the keys of each JSON object.
constexpr std::size_t kTonightColumnCount = 22;
extern const char *const kTonightColumns[kTonightColumnCount];

// A duration as "1 h 40 min" (to the minute, minutes with two digits: "0 h 05 min").
std::string hours_minutes(double days);

// The heading's line of the Moon: "Moon 43% waxing: rises 23:10, sets 04:12; moonless from
// 18:02 to 23:10 (5 h 08 min)", "Moon 98% waning: up all night; no moonless dark time",
// "...: down all night; the dark time is moonless"; its line end included.
//   when  writes an instant as the heading does
std::string moon_line(const sky::MoonNight &moon, const sky::Night &night,
                      const std::function<std::string(double)> &when);

// The text table (UTF-8): a header naming the site, the night, its dark time and the twilight
// limit, one row per comet in the table's order with columns aligned by display width, then a
// blank line and the left-out line. Magnitudes with one decimal, angles in whole degrees, the
// Moon's fraction in per cent, times to the minute.
//   local  times in the machine's local time zone with their offset (18:42+01:00); else UTC
// With observed (tonight --observations), each writer adds the observed columns of
// observed_out.h for the comets it holds (text: Obs, Age d, O-P, a '*' after a magnitude from
// a fit, and under the table the legend and one line per comet brighter than predicted).
void write_tonight_text(std::ostream &os, const sky::TonightTable &table, bool local,
                        const ObservedByComet *observed = nullptr);

// The text table's heading: the site, the night with its dark time and twilight limit (for a
// night without dark time the Sun's lowest point and the limit that would give one), the
// Moon's line (moon_line), the limits of the list; four lines, each with its line end.
// Local times are in the table's zone (the machine's when it is empty).
std::string tonight_heading(const sky::TonightTable &table, bool local);

// The text table's columns as cells, unpadded: the heading cells, which columns are
// left-aligned, and one row per comet in the table's order (write_tonight_text aligns them;
// the night page shows them as they are).
struct TonightCells {
    std::vector<std::string> head;
    std::vector<bool> left;
    std::vector<std::vector<std::string>> rows;
};
TonightCells tonight_cells(const sky::TonightTable &table, bool local,
                           const ObservedByComet *observed = nullptr);

// One header line of kTonightColumns and one line per comet. Times ISO 8601 UTC to the
// minute, magnitudes and angles with one decimal (azimuth 0.0 to 359.9), the Moon's fraction
// with two; fields quoted by RFC 4180 when needed; an unknown value is an empty field.
void write_tonight_csv(std::ostream &os, const sky::TonightTable &table,
                       const ObservedByComet *observed = nullptr);

// A JSON array of objects with the keys of kTonightColumns in that order, numbers as JSON
// numbers rounded as in the CSV, times and names as strings, an unknown value null.
void write_tonight_json(std::ostream &os, const sky::TonightTable &table,
                        const ObservedByComet *observed = nullptr);

// "Left out: 940 comets: 925 fainter than magnitude 12.0, 15 not 10° up while dark."
// (only the reasons that apply; "Left out: none." when every comet is listed). No line end.
std::string left_out_line(const sky::TonightTable &table);

// The twilight limit named as almanacs name it: "civil twilight, Sun below -6°", the same for
// nautical (-12°) and astronomical (-18°), any other limit "Sun below -9.0°".
std::string twilight_name(double limit_deg);

}  // namespace tavrolin::out
