// The comet element file COMET.DAT: a heading line, then records of ten white-space separated
// fields (designation, name, perihelion date YYYY.MMDDdd, e, q, i, node, peri in degrees of the
// ecliptic and equinox J2000.0, H, n). The reader is pure: text in, records and messages out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "RECORDS.h"

namespace tavrolin::io {

// The physical ranges of an element record (note 6 of parse_element_text).
constexpr double kElemQMin = 1e-6;      // AU
constexpr double kElemQMax = 1e5;       // AU
constexpr double kElemEMax = 100;       // eccentricity
constexpr double kElemHMax = 30;        // |H|, magnitudes
constexpr double kElemNMax = 30;        // n of 2.5 n log r
constexpr double kElemAngleMax = 3600;  // |i|, |node|, |peri|, degrees

// How strictly records are read (notes 6 and 7 of parse_element_text). The default is the
// classic run's; the observer's commands read with kObserverRules.
struct ElementRules {
    bool physical_ranges = false;  // refuse values outside the ranges above
    bool utf8_names = false;       // designations and names as UTF-8
};
constexpr ElementRules kObserverRules{true, true};

// One comet of the file.
//   el        the elements, converted as the run uses them: PERITIME in Julian centuries from
//             J2000.0, MEANANOM 0, angles in radians, SEMIAXIS and DAILYMOTION set only when
//             e < 1 (0 otherwise), DESIG and NAME cut to their fields
//   peridate  the perihelion date as written (YEAR, MONTH, DAY with its fraction; HOUR,
//             MINUTE and SECOND 0)
//   line      the line on which the record begins, counted from 1 (the heading is line 1)
//   record    the record's number, counted from 1 after the heading (comment lines are not
//             records; a record that was refused still has its number)
struct CometRecord {
    ORBITELREC el{};
    DATEREC peridate{};
    long line = 0;
    long record = 0;
};

// A message about the file, in the classic wording, one line with its line end.
//   before  the number of comets accepted before the message arose: a caller that works
//           through the comets in order prints it before comets[before], so messages and
//           work come in the file's order
struct ElementMessage {
    size_t before = 0;
    std::string text;
};

// What a COMET.DAT holds.
//   comets         the usable records, in file order (records whose designation has '/' as
//                  its first or second character are among them; the classic run skips them)
//   heading        the heading line as read, without its line end (empty when the first line
//                  is a record)
//   heading_is_record  the first line was a complete valid record and is comets[0]
//   has_epoch      the heading ends in the two words "epoch YYYY.MMDD" (a calendar date; a
//                  fraction of the day is allowed): the elements' osculation epoch
//   epoch, epoch_jd  that date and its Julian date (0 when has_epoch is false)
//   epoch_problem  when the heading ends in "epoch" and a word that is no calendar date, a
//                  one-line explanation (without line end); empty otherwise. The classic run
//                  does not use the epoch and does not print it.
//   not_text       the text holds NUL bytes (UTF-16, a binary): nothing else is read
//   refused        the number of records that were refused (each with its message)
//   messages       notes and refusals, in file order
struct ElementFile {
    std::vector<CometRecord> comets;
    std::string heading;
    bool heading_is_record = false;
    bool has_epoch = false;
    DATEREC epoch{};
    double epoch_jd = 0;
    std::string epoch_problem;
    bool not_text = false;
    size_t refused = 0;
    std::vector<ElementMessage> messages;
};

// Reads the records of an element file's text.
//   text        the whole file; a UTF-8 byte-order mark at its start is ignored, and CR, LF
//               and CRLF each end a line
//   file_label  the name that begins each message, e.g. "COMET.DAT"
// Returns the records and messages (see ElementFile).
// Notes:
// 1. The first line is the heading, unless its words alone form a complete valid record (a
//    file without heading): then it is read as record 1, with a note.
// 2. A line whose first word begins with '#' is a comment, skipped without a message.
// 3. A record may spread over lines: its ten fields are the next ten words. When one of them
//    cannot be what it must be (a number, a perihelion date that is a calendar date), the
//    record is refused and reading resumes at the start of the line of the failing word if
//    that line is later than the record's first, else at the line after the record's first.
//    So a name written with a blank, a missing field or a line of another layout costs only
//    its own record. A record whose ten fields read but make no orbit (q not above 0, e
//    negative, a value that is not finite) costs only itself: reading resumes after its
//    tenth word.
// 4. A designation longer than 9 or a name longer than 35 characters is cut, with a note.
// 5. A number is a whole word that strtod takes, multiplied by READFACTOR (IO.h); a word of
//    512 characters or more is not a number.
// 6. With rules.physical_ranges (the observer's commands; the classic run takes every finite
//    value and stops a comet's rows where it gives no finite position), the values must lie
//    in physical ranges (the constants above), or the record is refused
//    with its reason: 1e-6 <= q <= 1e5 AU (from a sun-grazer's fraction of a solar radius to
//    the inner Oort cloud), 0 <= e <= 100 (the interstellar comets have e up to about 3.4),
//    |H| <= 30 and 0 <= n <= 30 (the MPC list holds H -2 to 23 and n 2 to 16), and the three
//    angles within +-3600 degrees. So no value can carry a computation (a magnitude, a chart's
//    axis, an integration) outside the numbers it was made for.
// 7. rules.utf8_names false (the classic run, whose report is in code page 437): the
//    designation and name keep their bytes. rules.utf8_names true (the observer's commands,
//    whose outputs are UTF-8): a designation or name that is not valid UTF-8 is read as
//    Windows-1252 (Latin-1) and converted, control characters become U+FFFD, and the cut to 9 or 35
//    bytes falls at a whole character (io::utf8_name, utf8.h); each change is noted, e.g.
//    "COMET.DAT, record 3 (C/2020 F1): the name is not UTF-8; its bytes are read as
//    Windows-1252 (Latin-1)."
ElementFile parse_element_text(const std::string &text, const char *file_label,
                               const ElementRules &rules = {});

// Reads an element file from disk and parses it as parse_element_text does.
//   path        the file to read (a pipe or FIFO is read once, to its end)
//   file_label  as for parse_element_text
//   out         filled when true is returned
//   reason      when false is returned: the system's reason ("No such file or directory",
//               "Is a directory") or "it is larger than 256 MiB"
//   open_failed when not null: true when the file could not be opened, false when it opened
//               (and then perhaps could not be read)
// Returns false when the file cannot be opened or read. Reading stops at the first block
// that holds a NUL byte, so /dev/zero ends at once, as a file that is not text.
//   rules       as for parse_element_text
bool read_element_file(const std::string &path, const char *file_label, ElementFile *out,
                       std::string *reason, bool *open_failed = nullptr,
                       const ElementRules &rules = {});

}  // namespace tavrolin::io
