// The age of a set of elements: the note that tells a user when the dates computed lie far
// from the elements' osculation epoch, and how to renew them.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace tavrolin::io {

// Days from the epoch beyond which a note is given. Fresh two-body elements stay within 1'
// for 97 % of comets at 200 days from their epoch.
constexpr double kEpochNoteDays = 200;
// Days from the epoch up to which the note puts the planets' pull at arcminutes (about three
// years); beyond, at "degrees or more" (a pass near Jupiter alone moves a comet by degrees).
constexpr double kEpochArcminuteDays = 1100;

// The epochs that 'tavrolin advance' and 'import --epoch' carry elements to: Julian dates of
// 1800 January 1.0 and 2200 January 1.0 (the reach of the planets' series, which the orbit
// layer holds; a test keeps the two the same).
constexpr double kRenewFirstJd = 2378496.5;
constexpr double kRenewLastJd = 2524593.5;

// The epoch as the heading writes it, YYYY.MMDD (the day of the Julian date's calendar date,
// UTC, fraction dropped), e.g. "2027.0101".
std::string epoch_word(double jd);

// The note for dates first_jd .. last_jd (Julian dates, either order) computed from elements
// of epoch epoch_jd, or nothing when every date lies within kEpochNoteDays of the epoch.
//   file_label  the element file's name as the user knows it, e.g. "COMET.DAT"
// The note is one line without line end; it names the epoch, how far the dates reach from
// it, what that may cost (arcminutes up to kEpochArcminuteDays, else degrees or more), and
// the command that carries the file to an epoch in the middle of the dates (naming
// the file as its input too unless it is "COMET.DAT", which advance reads by default).
// Only epochs of kRenewFirstJd .. kRenewLastJd are suggested: when the middle of the dates
// lies outside them (or is no date of four-digit years) the note says so and suggests the
// nearest that advance takes when that brings every date within kEpochNoteDays of it, and
// otherwise none; elements whose own epoch lies outside them are sent to import alone, which
// advance would refuse.
std::optional<std::string> epoch_warning(double epoch_jd, double first_jd, double last_jd,
                                         const std::string &file_label = "COMET.DAT");

// The classic run's note: when `heading` (the element file's first line as read, without its
// line end) ends in "epoch YYYY.MMDD" and the run's dates lie farther than kEpochNoteDays
// from it, writes the note of epoch_warning to `err` as one line; otherwise writes nothing.
//   first_jd  Julian date of the first row
//   count     number of rows (none when below 1), step_days the days between them
// A heading without an epoch, or with one that is no calendar date, means the epoch is
// unknown: nothing is written.
void note_heading_epoch(std::FILE *err, const char *heading, double first_jd, long count,
                        double step_days);

}  // namespace tavrolin::io
