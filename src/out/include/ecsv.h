// Tables as ECSV 1.0 (the Enhanced Character Separated Values of astropy): a YAML header in
// '#' lines that gives each column's datatype and unit, then the table as CSV. astropy reads
// them with Table.read(path, format="ascii.ecsv") as columns of floats, integers and strings
// with their units (deg, AU, mag, arcsec / min, h, d). Pure: every routine writes to the
// stream it is given and reads nothing else.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EPHEMOUT.h"
#include "TONIGHT.h"
#include "TONIGHTOUT.h"

namespace tavrolin::out {

// One column of the header.
//   name         the column's name, as in the CSV header row
//   datatype     "string", "float64" or "int64" (ECSV's names)
//   unit         an astropy unit string ("deg", "AU", "mag", "arcsec / min", "h", "d"), or
//                "" for none (strings, counts, fractions)
//   description  one line for people, "" for none
struct EcsvColumn {
    std::string name, datatype, unit, description;
};

// The header of an ECSV 1.0 table whose data are comma-separated (delimiter ','), every line
// beginning "# " and ending in "\n":
//   # %ECSV 1.0
//   # ---
//   # delimiter: ','
//   # datatype:
//   # - {name: ra_deg, unit: deg, datatype: float64, description: ...}
//   # meta: !!omap
//   # - {comet: '2P'}
//   # schema: astropy-2.0
// meta  key and value pairs for the table's meta block, in order (none: no meta block).
// Names, units and descriptions are written as YAML quoted scalars when they hold anything but
// letters, digits, '_', '.', '-', '+', '/' and blanks; meta values always are (strings, so a
// date or a number stays the text it is).
std::string ecsv_header(const std::vector<EcsvColumn> &columns,
                        const std::vector<std::pair<std::string, std::string>> &meta);

// The columns of the ephemeris table, in the order of kEphemColumnNames; site: with the five
// columns of a site. Times are ISO 8601 strings ("2026-12-23T18:40Z"); an unknown column name
// (a column added to the CSV without a type here) is a string column.
std::vector<EcsvColumn> ephem_ecsv_columns(bool site);

// The ephemeris as ECSV: the header of the columns write_ephem_csv writes (ephem_ecsv_columns,
// and the observed columns when the table has them) with the comet's designation, name,
// elements' epoch and site in meta, then write_ephem_csv's lines (its header row included).
// An empty cell (the air mass below the horizon) is a missing value to astropy (masked).
void write_ephem_ecsv(std::ostream &os, const EphemTable &table);

// The columns of the tonight table, in the order of kTonightColumns.
std::vector<EcsvColumn> tonight_ecsv_columns();

// The tonight table as ECSV: the header with the site, the night's date, the dark time and
// the twilight limit in meta, then write_tonight_csv's lines (with the observed columns of
// observed when it is given, as the CSV has them).
void write_tonight_ecsv(std::ostream &os, const sky::TonightTable &table,
                        const ObservedByComet *observed = nullptr);

// Whether a column name has a datatype of its own in the tables above (false: it would be
// written as a string column); for the tests that keep the tables complete.
bool ecsv_column_known(const std::string &name);

}  // namespace tavrolin::out
