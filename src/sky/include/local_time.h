// Local time in a zone of the tz database: the offset from UTC at an instant, daylight saving
// time included. Pure: reads only the zone given.
#pragma once

#include <string>

#include "tzif.h"

namespace tavrolin::sky {

// The local time type at an instant.
//   utoff_s  offset from UTC, seconds, east positive
//   is_dst   daylight saving time
//   abbr     the zone's abbreviation then ("CEST")
struct LocalOffset {
    long utoff_s = 0;
    bool is_dst = false;
    std::string abbr;
};

// The offset of a zone at a UTC instant.
//   zone    as io::read_zone gives it
//   jd_utc  UTC Julian date
// Before the first transition: the first standard type (types[0] when none is standard);
// from a transition on, its type; after the last transition, the zone's POSIX rule when it
// has one that can be read (std offset [dst [offset] [,start[/time],end[/time]]], start and end
// as Jn, n or Mm.w.d), else the last transition's type.
LocalOffset zone_offset(const io::TimeZone &zone, double jd_utc);

// Whether a POSIX TZ rule can be read (see zone_offset).
bool posix_rule_ok(const std::string &rule);

// "+01:00", "-10:00", "+05:45" for an offset in seconds (rounded to the minute).
std::string offset_text(long utoff_s);

}  // namespace tavrolin::sky
