// Time zones of the system's tz database (TZif files, RFC 8536), read by a small bounded
// reader: the transitions, the local time types and the rule for times after the last one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrolin::io {

// One local time type of a zone.
//   utoff_s  offset from UTC, seconds, east positive (+3600 for CET)
//   is_dst   daylight saving time
//   abbr     its abbreviation ("CET", "CEST", "+0530" ...)
struct ZoneType {
    std::int32_t utoff_s = 0;
    bool is_dst = false;
    std::string abbr;
};

// A zone as its file gives it.
//   name         the name asked for ("Europe/Amsterdam")
//   transitions  instants at which the local time type changes, UTC seconds since 1970,
//                increasing
//   type_of      the type that holds from each transition on (index into types)
//   types        at least one; types[0] (or the first standard type) holds before the first
//                transition
//   rule         the POSIX TZ rule for times after the last transition ("CET-1CEST,M3.5.0,
//                M10.5.0/3"), empty when the file has none (version 1)
struct TimeZone {
    std::string name;
    std::vector<std::int64_t> transitions;
    std::vector<std::uint8_t> type_of;
    std::vector<ZoneType> types;
    std::string rule;
};

// Whether a text may be a zone name: one or more parts separated by '/', each of letters,
// digits, '_', '-' and '+', none "." or "..", at most 255 characters ("Europe/Amsterdam",
// "UTC", "America/Argentina/Buenos_Aires").
bool plausible_zone_name(const std::string &name);

// The folder of the tz database: $TZDIR when set and not empty, else /usr/share/zoneinfo.
std::string zoneinfo_dir();

// Reads a zone of the system's tz database.
//   name   an IANA zone name (plausible_zone_name)
//   zone   filled when true is returned
//   error  when false is returned, one line: "unknown time zone NAME (no such zone in DIR)"
//          or what is wrong with its file
// Reads the file DIR/NAME (at most 256 KiB) and parses it with parse_tzif.
bool read_zone(const std::string &name, TimeZone *zone, std::string *error);

// Parses the bytes of a TZif file (versions 1 to 4): the 64-bit block when the file has one,
// else the 32-bit block, and the footer's rule. Every count is checked against the bytes
// that remain, every index against its table, the transitions against their order.
// Returns false with a one-line reason in *error.
bool parse_tzif(const std::string &bytes, TimeZone *zone, std::string *error);

}  // namespace tavrolin::io
