// Comet observations in the 80-column layout of the International Comet Quarterly (ICQ), as
// visual observers report them and the comet archives export them: one observation a line,
// read by column. The reader is pure: text in, records and messages out.
//
// Columns (1-based, inclusive):
//   1-11   designation (icq_desig.h)      12-15, 17-18, 20-24 (25) UT date YYYY MM DD.DD(d)
//   26     special note                   27 method        28 magnitude qualifier
//   29-32  total magnitude                33 ':' uncertain 34-35 comparison-star source
//   36-40  aperture, cm                   41 instrument    42-43 focal ratio
//   44-47  magnification or exposure      49 coma qualifier 50-54 coma diameter, arcmin
//   55-57  degree of condensation         59 tail qualifier 60-63 tail length, 64 'm' arcmin
//   65-67  tail position angle, deg       69-74 publication 76-80 observer
//   81-    free text (observer's name, site, comments; any bytes but NUL)
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "icq_desig.h"

namespace tavrolin::io {

// One observation. A field whose columns are blank or do not read as the layout defines
// them is left empty (its has_ flag false, its character 0, its text "").
//   line         the line's number in the file, from 1
//   cols         the designation's columns 1-11 as written
//   spelled      the designation they spell, in COMET.DAT's form (designation_from_icq)
//   comet        the element file's designation it was matched to, "" when none
//   year, month, day   the UT date; day with its fraction (two or three decimals)
//   jd_utc       the instant as a UTC Julian date
//   day_decimals 2 or 3
//   note         column 26, 0 when blank
//   method       column 27 (S, B, M, I, E, C, ...), 0 when blank or '-'
//   mag_qualifier column 28 when it is '[', '<' or '>' (the magnitude is a limit), else 0
//   has_mag, mag the total magnitude of columns 29-32 (-9.9 to 99.9)
//   uncertain    column 33 is ':'
//   ref          columns 34-35 when two letters or digits, else ""
//   has_aperture, aperture_cm;  instrument column 41 (a letter), 0 when blank
//   has_focal, focal_ratio (1-99);  has_power, power (integer, 44-47: magnification or exposure)
//   coma_qualifier column 49 ('&', '>', '<'), 0 when none; has_coma, coma_arcmin
//   dc           columns 55-57 as written, trimmed ("8", "S8", "3/"); has_dc, dc_value the degree
//                0-9, with 0.5 added for a trailing '/'
//   tail_qualifier column 59; has_tail, tail (as written, in its unit), tail_arcmin (column 64
//                is 'm'); tail_deg the length in degrees
//   has_pa, pa_deg (0-360)
//   publication  columns 69-74 trimmed; observer columns 76-80 trimmed
//   free         what follows column 80, as written
struct IcqRecord {
    long line = 0;
    std::string cols, spelled, comet;
    int year = 0, month = 0;
    double day = 0;
    double jd_utc = 0;
    int day_decimals = 2;
    char note = 0, method = 0, mag_qualifier = 0;
    bool has_mag = false;
    double mag = 0;
    bool uncertain = false;
    std::string ref;
    bool has_aperture = false;
    double aperture_cm = 0;
    char instrument = 0;
    bool has_focal = false;
    int focal_ratio = 0;
    bool has_power = false;
    int power = 0;
    char coma_qualifier = 0;
    bool has_coma = false;
    double coma_arcmin = 0;
    std::string dc;
    bool has_dc = false;
    double dc_value = 0;
    char tail_qualifier = 0;
    bool has_tail = false;
    double tail = 0;
    bool tail_arcmin = false;
    double tail_deg = 0;
    bool has_pa = false;
    double pa_deg = 0;
    std::string publication, observer, free;

    // A total magnitude that is an estimate, not a limit.
    bool usable_mag() const { return has_mag && mag_qualifier == 0; }
};

// What an observation file holds.
//   records   the lines that were read, in file order (with or without a magnitude)
//   refused   the number of lines refused (each with its message)
//   messages  one line each with its line end: "FILE, line N: what is wrong; the line is
//             skipped.\n"
//   not_text  the text holds NUL bytes: nothing is read
struct IcqFile {
    std::vector<IcqRecord> records;
    size_t refused = 0;
    std::vector<std::string> messages;
    bool not_text = false;
};

// The longest file read_icq_file takes.
constexpr size_t kIcqFileLimit = size_t{256} << 20;

// Reads the observations of a text.
//   text        the whole file; a UTF-8 byte-order mark at its start is ignored; CR, LF and
//               CRLF end lines
//   file_label  the name that begins each message, e.g. "obs.icq"
//   table       the element file's designations; a record's comet is set when its
//               designation is among them (may be null: comet stays empty)
// Notes:
// 1. Blank lines, lines whose first character is '#', and the layout's two guide lines
//    (the column ruler of digits and the line beginning "IIIYYYYMnL") are skipped silently.
// 2. A line is refused (counted and named) when columns 1-11 spell no designation, the date
//    is not a calendar date of 1583-9999 in its columns (a day fraction in 21-24 and
//    optionally 25), or columns 29-32 are neither blank nor a magnitude (-9.9 to 99.9).
//    Every other field that does not read is left empty and the line is kept.
// 3. Columns are bytes: UTF-8 text after column 80 is kept as it is.
IcqFile parse_icq_text(const std::string &text, const std::string &file_label,
                       const DesigTable *table);

// Reads an observation file from disk (at most kIcqFileLimit bytes) and parses it.
//   reason  when false is returned: why the file could not be read (the system's reason)
// A file with NUL bytes reads (true) with not_text set and a message.
bool read_icq_file(const std::string &path, const std::string &file_label, const DesigTable *table,
                   IcqFile *out, std::string *reason);

}  // namespace tavrolin::io
