/*
 * Writes the ephemeris and the tonight table as ECSV, which is CSV under a YAML header that gives
 * each column's type, unit and description. Both writers let the plain CSV writer fill a string
 * first, read the column names back from its first line, look each one up in a single table by
 * name, and then put the header before the unchanged text. The header therefore follows the
 * columns that were really written, in their order, optional ones included. Facts about the site,
 * the night or the elements go into the header as ordered pairs of texts.
 */
#include "ecsv.h"

#include <sstream>

#include "FORMAT.h"
#include "TONIGHTOUT.h"

namespace tavrolin::out {

namespace {

// The datatype, unit and description of every column the tables write, by name.
const EcsvColumn kColumns[] = {
    // The ephemeris.
    {"time_utc", "string", "", "instant, ISO 8601 UTC to the minute"},
    {"ra_deg", "float64", "deg", "right ascension, astrometric J2000.0"},
    {"dec_deg", "float64", "deg", "declination, astrometric J2000.0"},
    {"ra_hms", "string", "", "right ascension, hh:mm:ss.s"},
    {"dec_dms", "string", "", "declination, +dd:mm:ss"},
    {"r_au", "float64", "AU", "distance from the Sun"},
    {"delta_au", "float64", "AU", "distance from the Earth"},
    {"mag", "float64", "mag", "predicted total magnitude"},
    {"elong_deg", "float64", "deg", "elongation from the Sun"},
    {"phase_deg", "float64", "deg", "phase angle"},
    {"motion_arcsec_min", "float64", "arcsec / min", "motion on the sky"},
    {"motion_pa_deg", "float64", "deg", "position angle of the motion, north through east"},
    {"constellation", "string", "", "IAU constellation"},
    {"sky_atlas", "int64", "", "chart of Sky Atlas 2000.0"},
    {"uranometria", "int64", "", "chart of Uranometria 2000.0"},
    {"alt_deg", "float64", "deg", "topocentric altitude, refracted"},
    {"az_deg", "float64", "deg", "azimuth, north through east"},
    {"airmass", "float64", "", "air mass (missing below the horizon)"},
    {"sun_alt_deg", "float64", "deg", "the Sun's altitude"},
    {"moon_alt_deg", "float64", "deg", "the Moon's altitude"},
    {"above_horizon", "int64", "", "1 above the site's horizon at its azimuth, else 0"},
    // The tonight table.
    {"desig", "string", "", "designation"},
    {"name", "string", "", "name"},
    {"best_utc", "string", "", "best time, ISO 8601 UTC"},
    {"best_alt", "float64", "deg", "altitude at the best time"},
    {"best_az", "float64", "deg", "azimuth at the best time"},
    {"up_from_utc", "string", "", "up in the dark from, ISO 8601 UTC"},
    {"up_to_utc", "string", "", "up in the dark to, ISO 8601 UTC"},
    {"elong", "float64", "deg", "elongation from the Sun"},
    {"side", "string", "", "evening or morning sky"},
    {"moon_illum", "float64", "", "illuminated fraction of the Moon"},
    {"moon_sep", "float64", "deg", "distance from the Moon"},
    {"elements_age_days", "int64", "d", "days from the elements' epoch"},
    {"moon_alt", "float64", "deg", "the Moon's altitude at the best time"},
    {"up_moonless_h", "float64", "h", "time up in the dark without the Moon"},
    {"moonrise_utc", "string", "", "moonrise, ISO 8601 UTC"},
    {"moonset_utc", "string", "", "moonset, ISO 8601 UTC"},
    {"moonless_from_utc", "string", "", "moonless dark time from, ISO 8601 UTC"},
    {"moonless_to_utc", "string", "", "moonless dark time to, ISO 8601 UTC"},
    // The observed columns (--observations).
    {"obs_mag", "float64", "mag", "the last estimate's magnitude"},
    {"obs_age_days", "float64", "d", "the last estimate's age"},
    {"obs_minus_pred", "float64", "mag", "the last estimate minus the prediction then"},
    {"mag_source", "string", "", "where the predicted magnitude comes from"},
    {"flag", "string", "", "a note on the comet's brightness"},
};

// A name that is not in the table is no error: it becomes a string column without unit or
// description. Columns that both tables have, such as mag and constellation, share one entry, so a
// change to it shows in both outputs.
EcsvColumn column_of(const std::string &name) {
    for (const EcsvColumn &c : kColumns)
        if (name == c.name) return c;
    return {name, "string", "", ""};
}

// A YAML scalar: plain when it is made of safe characters only (and does not begin with one
// that YAML reads otherwise) and quoted_always is false, else in single quotes with inner
// quotes doubled.
std::string yaml_scalar(const std::string &text, bool quoted_always = false) {
    // An empty text fails here and comes out as two single quotes. "arcsec / min" stays plain,
    // while "declination, +dd:mm:ss" is quoted for its comma and colons, and "the Sun's altitude"
    // becomes 'the Sun''s altitude'.
    bool plain = !quoted_always && !text.empty() && text.front() != '-' && text.front() != ' ' &&
                 text.back() != ' ';
    for (const char ch : text) {
        // The ranges are ASCII, so each byte of a longer UTF-8 character, such as the degree sign
        // in the twilight text, counts as unsafe and leads to quotes.
        const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                          (ch >= '0' && ch <= '9') || ch == '_' || ch == '.' || ch == '-' ||
                          ch == '+' || ch == '/' || ch == ' ';
        if (!safe) plain = false;
    }
    if (plain) return text;
    std::string quoted = "'";
    for (const char ch : text) {
        quoted += ch;
        if (ch == '\'') quoted += '\'';
    }
    return quoted + "'";
}

// The columns of a CSV text, from its header line (the names as the CSV writer wrote them,
// none of which needs quoting), with their types.
std::vector<EcsvColumn> columns_of_csv(const std::string &csv) {
    std::vector<EcsvColumn> columns;
    // Without a line end, find gives npos and substr takes the whole text, so a header line alone
    // works too.
    const std::string head = csv.substr(0, csv.find('\n'));
    size_t start = 0;
    for (;;) {
        const size_t comma = head.find(',', start);
        // For the last name comma is npos, and the large count that results is cut by substr to
        // the end of the line. The name is therefore stored before the loop tests for the end.
        columns.push_back(column_of(head.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return columns;
}

}  // namespace

// Tells a listed column from one that column_of would describe with its fallback, which the
// returned column alone does not say plainly.
bool ecsv_column_known(const std::string &name) {
    for (const EcsvColumn &c : kColumns)
        if (name == c.name) return true;
    return false;
}

// Every header line begins with "# ", so a plain CSV reader can skip it as a comment. A column
// gives a line such as "# - {name: r_au, unit: AU, datatype: float64, description: distance from
// the Sun}"; an empty unit or description is left out rather than written empty.
std::string ecsv_header(const std::vector<EcsvColumn> &columns,
                        const std::vector<std::pair<std::string, std::string>> &meta) {
    // The delimiter named here must be the comma that the CSV writers use.
    std::string h = "# %ECSV 1.0\n# ---\n# delimiter: ','\n# datatype:\n";
    for (const EcsvColumn &c : columns) {
        h += "# - {name: " + yaml_scalar(c.name);
        if (!c.unit.empty()) h += ", unit: " + yaml_scalar(c.unit);
        h += ", datatype: " + c.datatype;
        if (!c.description.empty()) h += ", description: " + yaml_scalar(c.description);
        h += "}\n";
    }
    if (!meta.empty()) {
        // An omap is a list of single pairs, which keeps the entries in the order the caller gave
        // them.
        h += "# meta: !!omap\n";
        // Values in quotes, so that YAML reads a date or a number as the text it is.
        for (const auto &m : meta)
            h += "# - {" + yaml_scalar(m.first) + ": " + yaml_scalar(m.second, true) + "}\n";
    }
    h += "# schema: astropy-2.0\n";
    return h;
}

std::vector<EcsvColumn> ephem_ecsv_columns(bool site) {
    std::vector<EcsvColumn> columns;
    // The first n names are kept, so this relies on the site's columns standing last in
    // kEphemColumnNames.
    const int n = site ? kEphemColumns : kEphemColumns - kEphemSiteColumns;
    for (int k = 0; k < n; ++k) columns.push_back(column_of(kEphemColumnNames[k]));
    return columns;
}

void write_ephem_ecsv(std::ostream &os, const EphemTable &table) {
    std::vector<std::pair<std::string, std::string>> meta = {{"comet", table.desig},
                                                             {"name", table.name}};
    // The epoch, the file and the site are written only when the table has them, so a missing key
    // means not given.
    if (table.epoch_jd) meta.emplace_back("elements_epoch", iso_date(*table.epoch_jd));
    if (!table.elements_file.empty()) meta.emplace_back("elements_file", table.elements_file);
    if (table.site) {
        meta.emplace_back("site_lat_deg", fixed(table.site->lat_deg, 4));
        meta.emplace_back("site_lon_deg", fixed(table.site->lon_deg, 4));
        meta.emplace_back("site_height_m", fixed(table.site->height_m, 0));
    }
    meta.emplace_back("frame", "astrometric J2000.0, geocentric; alt/az topocentric");
    // The header names the columns the CSV holds (the observed ones too, when there are any).
    std::ostringstream csv;
    // The CSV goes to a string first, because the header has to be written before it and is made
    // from its first line.
    write_ephem_csv(csv, table);
    os << ecsv_header(columns_of_csv(csv.str()), meta) << csv.str();
}

// Gives the standard columns alone; the observed ones enter a written file through the header line
// of its CSV.
std::vector<EcsvColumn> tonight_ecsv_columns() {
    std::vector<EcsvColumn> columns;
    for (const char *name : kTonightColumns) columns.push_back(column_of(name));
    return columns;
}

void write_tonight_ecsv(std::ostream &os, const sky::TonightTable &table,
                        const ObservedByComet *observed) {
    std::vector<std::pair<std::string, std::string>> meta = {
        {"site_lat_deg", fixed(table.site.lat_deg, 4)},
        {"site_lon_deg", fixed(table.site.lon_deg, 4)},
        {"site_height_m", fixed(table.site.height_m, 0)},
        {"night", iso_date(table.night.date_jd)},
        {"twilight", twilight_name(table.night.sun_limit_deg)}};
    // In polar day dark_start and dark_end bound no dark time, so the two keys are left out rather
    // than filled with misleading times.
    if (table.night.darkness != sky::Darkness::PolarDay) {
        meta.emplace_back("dark_from_utc", iso_utc_minute(table.night.dark_start));
        meta.emplace_back("dark_to_utc", iso_utc_minute(table.night.dark_end));
    }
    std::ostringstream csv;
    write_tonight_csv(csv, table, observed);
    os << ecsv_header(columns_of_csv(csv.str()), meta) << csv.str();
}

}  // namespace tavrolin::out
