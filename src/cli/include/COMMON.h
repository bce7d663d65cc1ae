// What the subcommands share: the options every one of them takes, the parsing of sites and
// dates, the choice of one comet, and the exit statuses.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config_file.h"
#include "table_format.h"

namespace tavrolin::cli {

// Exit statuses of every subcommand.
constexpr int STATUS_OK = 0;       // done, everything written
constexpr int STATUS_FAILURE = 1;  // a file could not be read or written, a computation failed
constexpr int STATUS_USAGE = 2;    // the command line cannot be carried out as written

// The options given before the subcommand, which every subcommand may read.
struct GlobalOptions {
    unsigned threads = 0;        // --threads N or TAVROLIN_THREADS; 0: as many as the machine has
    bool threads_given = false;  // --threads was on the command line
    const ConfigFile *config = nullptr;  // the user's config file as read (set before a run)
};

// One subcommand: its CLI11 node, and what to do when it was chosen (returns an exit status).
struct Command {
    CLI::App *app = nullptr;
    std::function<int()> run;
};

// An observing site, as the user gave it.
struct SiteOption {
    double lat_deg = 0;   // geodetic latitude, degrees, north positive, -90 to 90
    double lon_deg = 0;   // longitude, degrees, east positive, -180 to below 360 (kept as given)
    double height_m = 0;  // height above the ellipsoid, metres
};

// The output formats of the tables.
using Format = app::TableFormat;

// "LAT,LON[,HEIGHT]" in decimal degrees and metres, e.g. "52.37,4.89" or "-35.3,149.1,600";
// blanks and tabs around each number are taken ("52.37, 4.89").
// Returns false with a one-line reason in *error when the text is not such a site (a field
// missing or not a number, latitude beyond +-90, longitude below -180 or from 360 on, height
// outside -500..10000 m).
bool parse_site(const std::string &text, SiteOption *site, std::string *error);

// The site of --site when given (not empty), else of the environment variable TAVROLIN_SITE.
// Returns false with the reason in *error when neither is set (the reason says how to set
// them) or the text is not a site.
bool resolve_site(const std::string &option, SiteOption *site, std::string *error);

// A UTC date, optionally with a time: "2026-12-23", "2026.1223", "2026-12-23T18:40",
// "2026.1223T18:40" (a trailing "Z" is allowed after the time). The date is a Gregorian calendar
// date of the years 1583 to 9999; the time HH:MM with HH 0..23 and MM 0..59.
//   jd_utc    Julian date of the instant, UTC (0h when no time is given)
//   has_time  true when a time was given (may be null)
// Returns false with a one-line reason in *error.
bool parse_date(const std::string &text, double *jd_utc, bool *has_time, std::string *error);

// 10000 January 1, 0h UTC, as a Julian date: times are written with four-digit years, so
// none may reach it.
constexpr double kYear10000Jd = 5373484.5;

// The current instant as a UTC Julian date, from the system clock.
double now_jd_utc();

// A check for options whose value is a text: an empty one (as --date '' gives) is refused,
// not taken as the option left out.
CLI::Validator not_empty();

// Checks of numeric options over io's number readers (numbers.h): decimal and finite only,
// with messages that name the value and what it must be, e.g. "\"abc\" is not a number",
// "\"0x10\" is not a decimal number", "91 is outside -5 to 90", "-1 is not above 0" (CLI11
// puts the option's name before them). The real ones hand CLI11 the value the reader took.
// Give them with ->transform(...) (->check would hand CLI11 the text as typed). No numeric
// option uses CLI11's own Range or number checks.
CLI::Validator number_from(double lo, double hi);                            // lo <= v <= hi
CLI::Validator number_above(double lo, double hi = 1.7976931348623157e308);  // lo < v <= hi
CLI::Validator any_number();                                                 // any finite number
CLI::Validator whole_number_from(long lo, long hi);  // digits only, lo <= v <= hi

// The value of --twilight: a name (civil -6, nautical -12, astronomical -18, without regard to
// case) or the Sun's altitude in degrees, -18 to 0; the validator turns either into degrees.
CLI::Validator twilight_limit();

// The common options, added to a subcommand with their help texts and defaults.
void add_elements_option(CLI::App *app, std::string *path);  // --elements FILE (COMET.DAT)
void add_site_option(CLI::App *app, std::string *site);      // --site LAT,LON[,HEIGHT]
// --format text|csv|json, and with ecsv true also ecsv (ECSV 1.0, see ecsv.h).
void add_format_option(CLI::App *app, Format *format, bool ecsv = false);

// Writes "tavrolin SUB: message" as one line on standard error and returns STATUS_USAGE or
// STATUS_FAILURE.
int usage_error(const std::string &sub, const std::string &message);
int failure(const std::string &sub, const std::string &message);

// Prints what a use case of src/app said (its notes as they are, each a line; its error, when
// there is one, as "tavrolin SUB: error") on standard error and returns its status as the exit
// status. Outcome: a struct with status (app::Status), notes and error.
template <class Outcome>
int report(const std::string &sub, const Outcome &outcome) {
    for (const std::string &note : outcome.notes) std::fprintf(stderr, "%s\n", note.c_str());
    if (!outcome.error.empty())
        std::fprintf(stderr, "tavrolin %s: %s\n", sub.c_str(), outcome.error.c_str());
    return static_cast<int>(outcome.status);
}

}  // namespace tavrolin::cli
