// One comet in the Minor Planet Center's one-line layout (the file CometEls.txt), and the
// COMET.DAT record made from it. parse_mpc_line and the designation routines are pure: a line
// in, a record or a reason out, no state, no output (safe to call from several threads).
// MpcLineReader cuts a stream into lines for it without holding an overlong line in memory.
//
// The layout, columns 1-based and inclusive:
//   1-4 periodic number, 5 orbit type, 6-12 packed provisional designation or fragment,
//   15-18 perihelion year, 20-21 month, 23-29 day (TT), 31-39 q (AU), 42-49 e,
//   52-59 argument of perihelion, 62-69 node, 72-79 inclination (degrees, J2000.0),
//   82-89 epoch YYYYMMDD (blank when none), 92-95 H, 97-100 G, 103-158 designation and name,
//   160-168 reference. The columns between the fields are blank.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "RECORDS.h"

namespace tavrolin::io {

// Stand-ins for a blank absolute magnitude and slope: n = 4 is the classic comet law
// (brightness as r^-4), H = 10 a faint default that keeps the comet in the report.
constexpr double kMpcDefaultH = 10.0;
constexpr double kMpcDefaultN = 4.0;
// The longest line that parse_mpc_line takes (the layout is 168 columns wide).
constexpr size_t kMpcLineMax = 1000;

// One comet of the MPC layout.
//   mpc_desig  the designation unpacked from columns 1-12, as the MPC writes it:
//              "1P", "73P-BU", "C/1995 O1", "C/2014 UN271", "C/2018 F4-A", "P/2013 EW90"
//   desig      the COMET.DAT word made from it by comet_dat_designation ("C14UN271")
//   name       the name of columns 103-158, blanks kept ("Siding Spring"); empty when the
//              field holds none or the line ends before it
//   peridate   perihelion date: YEAR, MONTH, DAY with its fraction (TT); a calendar date
//   q          perihelion distance, AU, above 0
//   e          eccentricity, 0 or more
//   peri, node, incl  argument of perihelion, longitude of the node, inclination: degrees,
//              ecliptic and equinox J2000.0; 0 <= peri, node < 360, 0 <= incl <= 180
//   h, g       absolute magnitude and slope (the G of the layout is the n of
//              H + 5 log delta + 2.5 n log r); kMpcDefaultH and kMpcDefaultN when blank,
//              with h_blank, g_blank set
//   has_epoch, epoch  the osculation epoch of columns 82-89 (0h TT of that date); has_epoch
//              false when the columns are blank
//   text       the numbers as the line spells them, in the form the run's reader takes
//              (no '+', "0" before a leading point): copying them loses no digit. date is
//              YYYY.MMDD followed by the day's fraction digits ("1997.03296466").
struct MpcComet {
    std::string mpc_desig, desig, name;
    DATEREC peridate{};
    double q = 0, e = 0, peri = 0, node = 0, incl = 0, h = 0, g = 0;
    bool h_blank = false, g_blank = false;
    bool has_epoch = false;
    DATEREC epoch{};
    struct {
        std::string date, q, e, peri, node, incl, h, g;
    } text;
};

// Reads one line of the MPC layout.
//   line  the line without its line end (a CR left at its end is taken as part of the end)
//   out   filled when true is returned
//   why   when false is returned: what is wrong, one line without line end, naming the
//         columns ("e (columns 42-49) is not a number: \"0.6x2514\"")
// Returns true when the line holds a usable comet. Refused: a line holding a NUL byte; a
// line shorter than 79 columns
// or ending inside H or G; a non-blank column between fields (a line shifted by a column);
// columns 1-12 that are no packed designation; a perihelion date that is no calendar date;
// a number that is not a plain decimal; q not above 0, e negative, angles out of range;
// q, e, H or G outside the physical ranges of ELEMFILE.h (1e-6 to 1e5 AU, at most 100,
// |H| <= 30, 0 <= G <= 30); an
// epoch that is neither blank nor a calendar date; a designation of columns 103-158 that
// differs from the packed one (a line ending inside the field needs only to agree as far as
// it goes).
bool parse_mpc_line(const std::string &line, MpcComet *out, std::string *why);

// The lines of a stream, for parse_mpc_line.
//   f  an open stream, read from where it stands; not closed here
// next gives LINE with the line in *line (without its line end; CR, LF and CRLF each end a
// line, a UTF-8 byte-order mark at the very start is dropped, a last line without line end is
// a line); LONG for a line longer than kMpcLineMax, read to its end and dropped (*line then
// holds its first kMpcLineMax + 1 characters only); NUL at a NUL byte (the stream is no text:
// stop there, the rest of the line is not read); END when the stream has ended (a read error
// also ends it: test ferror(f)). Blank lines come as LINE; parse_mpc_line refuses them.
class MpcLineReader {
  public:
    explicit MpcLineReader(FILE *f) : f_(f) {}
    enum class Got { line, too_long, nul, end };
    Got next(std::string *line);

  private:
    FILE *f_;
    bool first_ = true;
};

// The one-word designation of COMET.DAT, at most 9 characters.
//   mpc_desig  e.g. "1P", "C/1995 O1", "C/2014 UN271"
// Returns it without '/' and blanks ("1P", "C1995O1"). A provisional designation that is
// still longer than 9 characters loses the century digits of its year ("C14UN271"); what is
// longer even then is cut to 9 characters. Uniqueness is unique_designation's.
std::string comet_dat_designation(const std::string &mpc_desig);

// The designation made unique among those used so far, which it joins: a repeat gets "_2",
// "_3", ... on a base cut so that the whole stays within 9 characters ("2P_2", "C14UN27_2").
std::string unique_designation(const std::string &desig, std::set<std::string> *used);

// A name as one word of at most 35 characters: every white-space character (blank, tab,
// vertical tab, form feed, CR, LF) becomes '_', so the element reader sees one word.
std::string name_word(const std::string &name);

// The heading line that cometels2dat writes (without line end; 79 characters at most).
std::string comet_dat_heading();

// One COMET.DAT record line (without line end) in cometels2dat's columns: designation,
// name word (the designation when the name is empty), perihelion date, e, q, i, node, peri,
// H, n, with the digits of the line.
std::string comet_dat_record(const MpcComet &c, const std::string &desig);

// The words of the layout, also for the options of the programs that read it.
// trim: text without the blanks and tabs at its ends.
std::string trim(const std::string &s);
// parse_decimal: a plain decimal number between blanks: optional sign, digits with at most
// one point, at least one digit, no exponent, finite. Gives its value and, when canon is not
// null, its text in the form the classic reader takes (no '+', a 0 before a leading point:
// "-.598" becomes "-0.598"). False, with *value and *canon untouched, for anything else.
bool parse_decimal(const std::string &text, double *value, std::string *canon);
// parse_integer: an integer between blanks: an optional sign and digits, 9 characters at most
// with the sign. False, with *value untouched, for anything else.
bool parse_integer(const std::string &text, long *value);

}  // namespace tavrolin::io
