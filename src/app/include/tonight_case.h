// The tonight command's use case: which comets of the element file are up in a dark sky from a
// site on one night, as a table (text, CSV, JSON) and optionally the night's HTML page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RECORDS.h"
#include "TONIGHT.h"
#include "element_source.h"
#include "table_format.h"

namespace tavrolin::app {

// The night's table for the comets: each comet's night on worker threads (par), added in the
// comets' order and sorted; the same table for any thread count. This is the table the tonight
// command writes.
//   comets    the element records
//   site      the site; night: its night (sky::night_of_date or sky::night_at)
//   options   the limits; epoch_jd: the elements' epoch (UTC Julian date) when known
//   threads   worker threads, 0: every core
// The table's Moon and the hint for a night without dark time are filled; its zone is left
// empty (the machine's).
sky::TonightTable tonight_table(const std::vector<ORBITELREC> &comets, const sky::Site &site,
                                const sky::Night &night, const sky::TonightOptions &options,
                                std::optional<double> epoch_jd = std::nullopt,
                                unsigned threads = 0);

// What to compute and write.
//   elements     the element file
//   site         the site
//   date_jd      when set: the night of this date (its UTC Julian date at 0h), or with has_time
//                the night in progress at that instant; else the night in progress at now_jd
//   now_jd       the current instant, UTC Julian date (used when date_jd is not set)
//   date_text    the date as the user wrote it, for the messages
//   twilight_deg the Sun's altitude below which it is dark, degrees (sky::k*Twilight)
//   options      the limits (magnitude, altitude, horizon)
//   zone         the time zone of local times (empty: the machine's)
//   format       the table's format; local: the text table in local time
//   output       the table's target: "" or "-" standard output, else a path
//   html         when not empty: also the night's page (NIGHTPAGE.h) to this path
//   threads      worker threads, 0: every core
struct TonightRequest {
    ElementRequest elements;
    sky::Site site;
    std::optional<double> date_jd;
    bool has_time = false;
    double now_jd = 0;
    std::string date_text;
    double twilight_deg = sky::kNauticalTwilight;
    sky::TonightOptions options;
    io::TimeZone zone;
    TableFormat format = TableFormat::text;
    bool local = false;
    std::string output;
    std::string html;
    std::string pdf;  // when not empty: also the printable plan (tonight_page.h) to this path
    unsigned threads = 0;
    // observations       an ICQ file: the table gains the observed columns (the last
    //                    estimate before the night's end, its age at the best time, its
    //                    difference from the prediction, the brighter-than-predicted flag)
    // fit_observations   comets with at least 10 estimates in the 120 days before the night's
    //                    end take their magnitudes (and the magnitude limit applies to them)
    //                    from a law fitted to those estimates
    std::string observations;
    bool fit_observations = false;
};

// How it went.
//   status  ok; usage when the night would run past the year 9999 or a target names the element
//           file or both targets name one file; failure when a file could not be read or
//           written, a record was refused, or a comet's elements give no position (the table
//           holds the others)
//   notes   lines for standard error, in order: the element file's notes, the note on the
//           elements' age, the left-out line (CSV and JSON, whose readers see only the table),
//           the page's note on the elements' age
//   error   one line when the command failed
//   table   the night's table (filled once the elements were read)
struct TonightOutcome {
    Status status = Status::ok;
    std::vector<std::string> notes;
    std::string error;
    sky::TonightTable table;
};

// Computes the night's table and writes it (and the page): each output whole or not at all.
TonightOutcome tonight(const TonightRequest &request);

}  // namespace tavrolin::app
