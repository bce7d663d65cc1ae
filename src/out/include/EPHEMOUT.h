// The writers of one comet's ephemeris: a text table for people (UTF-8), CSV and JSON for
// scripts. They only read the table.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EPHEM.h"
#include "OBSERVER.h"
#include "observed_out.h"

namespace tavrolin::out {

// What the writers show.
//   desig, name    the comet, as in the element file
//   epoch_jd       the elements' osculation epoch (UTC Julian date) when the file names one
//   elements_file  the element file's name, for the text header
//   site           the site of the alt/az columns, when the rows have them
//   rows           the rows of sky::ephemeris
struct EphemTable {
    std::string desig, name;
    std::optional<double> epoch_jd;
    std::string elements_file;
    std::optional<sky::Site> site;
    std::vector<sky::EphemRow> rows;
    // With observations (--observations): one entry per row, the columns of observed_out.h
    // after the table's own (text: Obs, Age d, O-P, and the flag under the table); and the
    // heading's line on where the magnitudes come from ("" for none).
    std::vector<ObservedCells> observed;
    std::string observed_note;
};

// The CSV columns, in order, and the keys of each JSON object; the last kEphemSiteColumns
// appear only with a site.
constexpr int kEphemColumns = 21;
constexpr int kEphemSiteColumns = 6;
extern const char *const kEphemColumnNames[kEphemColumns];

// One header line of the column names and one line per row:
//   time_utc           ISO 8601 UTC to the minute, "2026-12-23T18:40Z"
//   ra_deg, dec_deg    astrometric J2000.0, degrees, 5 decimals (R.A. 0 to 360)
//   ra_hms, dec_dms    the same as "hh:mm:ss.s" and "+dd:mm:ss"
//   r_au, delta_au     6 decimals
//   mag, elong_deg, phase_deg  1 decimal
//   motion_arcsec_min  3 decimals; motion_pa_deg 1 decimal, 0.0 to 359.9
//   constellation      IAU abbreviation; sky_atlas, uranometria chart numbers
// and with a site alt_deg, az_deg (0.0 to 359.9), sun_alt_deg, moon_alt_deg with 1 decimal,
// airmass with 2 (an empty field when the comet is below the horizon), above_horizon 1 or 0
// (the comet above the site's horizon at its azimuth; above 0 without a horizon file).
void write_ephem_csv(std::ostream &os, const EphemTable &table);

// A JSON array of objects with the same keys in the same order, numbers rounded as in the CSV
// (airmass null below the horizon, above_horizon 1 or 0), times and sexagesimal values
// as strings.
void write_ephem_json(std::ostream &os, const EphemTable &table);

// The text table: a header naming the comet, its elements' epoch when known, the element
// file and the site, then aligned columns (R.A. and Dec. as in the CSV's ra_hms and dec_dms,
// the other figures with the CSV's decimals, degree signs in UTF-8).
void write_ephem_text(std::ostream &os, const EphemTable &table);

}  // namespace tavrolin::out
