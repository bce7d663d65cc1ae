// The writers of the season tables (see season_out.h).
#include "season_out.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "FORMAT.h"
#include "TONIGHTOUT.h"
#include "ecsv.h"

namespace tavrolin::out {

using sky::Darkness;
using sky::LeftOutReason;
using sky::SeasonNight;

// Writes one comet's nights, or a summary of many comets, to a stream as text, CSV, JSON or ECSV.
// For the nightly table, CSV and JSON both draw on fields_of, which rounds once so that the two
// agree, while the text writer formats the nights itself with fewer digits. The ECSV writers put a
// header of column types in front of the matching CSV writer's output. Column order is held in
// several parallel places: the name arrays, the ECSV descriptions, the CSV field lists and the
// JSON keys, so a column has to be added to each of them at the same position.
const char *const kSeasonColumns[kSeasonColumnCount] = {"date",
                                                        "dark_from_utc",
                                                        "dark_to_utc",
                                                        "moonless_from_utc",
                                                        "moonless_to_utc",
                                                        "up_from_utc",
                                                        "up_to_utc",
                                                        "up_h",
                                                        "up_moonless_h",
                                                        "best_utc",
                                                        "best_alt",
                                                        "best_az",
                                                        "mag",
                                                        "elong",
                                                        "moon_illum",
                                                        "moon_alt",
                                                        "moon_sep",
                                                        "note"};

// Order shared with kSummaryEcsv, the field list in write_season_summary_csv and the keys in
// write_season_summary_json; the observed columns, when asked for, come after these ten.
const char *const kSeasonSummaryColumns[kSeasonSummaryColumnCount] = {
    "desig",      "name", "first_night", "last_night", "nights",
    "best_night", "mag",  "best_utc",    "best_alt",   "best_az"};

namespace {

// The sign is appended after rounding, so the cells holding it are text only; CSV and JSON carry
// bare numbers.
std::string degrees(double v, int decimals) {
    return fixed(v, decimals) + kDegreeSign;
}

// These words are data that scripts compare, so they stay fixed; note_words has the wording for
// people. A listed night gives an empty string, which becomes an empty CSV field and a JSON null.
const char *note_of(LeftOutReason why) {
    switch (why) {
        case LeftOutReason::Listed:
            return "";
        case LeftOutReason::NoDark:
            return "no_dark";
        case LeftOutReason::NoPosition:
            return "no_position";
        case LeftOutReason::Fainter:
            return "fainter";
        case LeftOutReason::NotUp:
            return "not_up";
    }
    // Reached only by a value that is none of the enumerators above; it then reads like a listed
    // night.
    return "";
}

// The cases mirror note_of, and a new reason needs an entry in both.
const char *note_words(LeftOutReason why) {
    switch (why) {
        case LeftOutReason::Listed:
            return "";
        case LeftOutReason::NoDark:
            return "no dark time";
        case LeftOutReason::NoPosition:
            return "no position";
        case LeftOutReason::Fainter:
            return "fainter";
        case LeftOutReason::NotUp:
            return "not up";
    }
    return "";
}

// A polar day has no dark time whatever its two instants hold, and an interval of zero or negative
// length counts as none. Text, CSV and JSON share this test, so they agree on which nights have
// dark times to show.
bool has_dark(const sky::Night &n) {
    return n.darkness != Darkness::PolarDay && n.dark_end > n.dark_start;
}

// The cells of one night for CSV and JSON: text fields (empty: none) and numbers (NaN: none).
struct NightFields {
    std::string date, dark_from, dark_to, free_from, free_to, up_from, up_to, best, note;
    // NaN marks a missing number because zero and negative values are real ones: up_moonless_h is
    // 0.00 when the Moon is up throughout the window, and the Moon's altitude may be below zero.
    double up_h = NAN, free_h = NAN, alt = NAN, az = NAN, mag = NAN, elong = NAN, illum = NAN,
           moon_alt = NAN, sep = NAN;
};

// Fills in three stages: the date, then the dark and moonless intervals where they exist, then the
// comet's values if it is listed. The dark and moonless times therefore appear even on a night
// without the comet.
NightFields fields_of(const SeasonNight &s) {
    NightFields f;
    f.date = iso_date(s.night.date_jd);
    if (has_dark(s.night)) {
        f.dark_from = iso_utc_minute(s.night.dark_start);
        f.dark_to = iso_utc_minute(s.night.dark_end);
    }
    if (s.moon.moonless_found) {
        f.free_from = iso_utc_minute(s.moon.moonless.start);
        f.free_to = iso_utc_minute(s.moon.moonless.end);
    }
    f.note = note_of(s.comet.why);
    // For any other reason the remaining strings stay empty and the numbers NaN, and the comet's
    // row is not read.
    if (s.comet.why != LeftOutReason::Listed) return f;
    const sky::Visibility &v = s.comet.row;
    f.up_from = iso_utc_minute(v.up_from_jd);
    f.up_to = iso_utc_minute(v.up_to_jd);
    f.best = iso_utc_minute(v.best_jd);
    // Julian dates count days, so the factor 24 gives hours: a window of 0.125 day becomes 3.00.
    f.up_h = rounded((v.up_to_jd - v.up_from_jd) * 24, 2);
    f.free_h = rounded(v.up_moonless_days * 24, 2);
    f.alt = rounded(v.best_alt, 1);
    // Plain rounding would turn 359.97 into 360.0; the azimuth has its own routine because the
    // column runs from 0.0 to 359.9.
    f.az = azimuth_value(v.best_az, 1);
    f.mag = rounded(v.mag, 1);
    f.elong = rounded(v.elong, 1);
    f.illum = rounded(v.moon_illum, 2);
    f.moon_alt = rounded(v.moon_alt, 1);
    f.sep = rounded(v.moon_sep, 1);
    return f;
}

// Pass the same decimals that fields_of rounded to, so that the CSV shows the value the JSON
// holds.
std::string num(double v, int decimals) {
    return std::isnan(v) ? "" : fixed(v, decimals);
}

// The CSV's empty number field corresponds to null here, so the key is present in every object.
nlohmann::ordered_json jnum(double v) {
    return std::isnan(v) ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(v);
}

// For times and notes, where an empty string means that there is no value.
nlohmann::ordered_json jtext(const std::string &t) {
    return t.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(t);
}

// Gives, for instance, "Dark: nautical twilight, Sun below -12°; up: at least 10° while dark;
// times UTC." The caller adds the line end.
std::string limits_line(const sky::TonightOptions &o, double sun_limit, bool local) {
    return "Dark: " + twilight_name(sun_limit) + "; up: at least " + degrees(o.min_alt_deg, 0) +
           (o.horizon.empty() ? "" : " and above the horizon") + " while dark; " +
           (local ? "local times." : "times UTC.");
}

// Entries follow kSeasonColumns name for name, because the header built from them stands directly
// above the header row of write_season_csv. Times are strings, and the Moon's fraction has no
// unit.
const std::vector<EcsvColumn> kSeasonEcsv = {
    {"date", "string", "", "the night's date (local mean date of its evening)"},
    {"dark_from_utc", "string", "", "dark time from, ISO 8601 UTC"},
    {"dark_to_utc", "string", "", "dark time to, ISO 8601 UTC"},
    {"moonless_from_utc", "string", "", "moonless dark time from, ISO 8601 UTC"},
    {"moonless_to_utc", "string", "", "moonless dark time to, ISO 8601 UTC"},
    {"up_from_utc", "string", "", "up while dark from, ISO 8601 UTC"},
    {"up_to_utc", "string", "", "up while dark to, ISO 8601 UTC"},
    {"up_h", "float64", "h", "time up while dark"},
    {"up_moonless_h", "float64", "h", "time up while dark with the Moon down"},
    {"best_utc", "string", "", "highest point while dark, ISO 8601 UTC"},
    {"best_alt", "float64", "deg", "apparent altitude at the best time"},
    {"best_az", "float64", "deg", "azimuth at the best time, north through east"},
    {"mag", "float64", "mag", "predicted total magnitude at the best time"},
    {"elong", "float64", "deg", "elongation from the Sun at the best time"},
    {"moon_illum", "float64", "", "the Moon's illuminated fraction at the best time"},
    {"moon_alt", "float64", "deg", "the Moon's altitude at the best time"},
    {"moon_sep", "float64", "deg", "the Moon's distance from the comet at the best time"},
    {"note", "string", "", "why the comet is not up: not_up, no_dark, no_position"}};

// Same names and order as kSeasonSummaryColumns. The count of nights is the one integer column;
// there is no entry for the observed columns.
const std::vector<EcsvColumn> kSummaryEcsv = {
    {"desig", "string", "", "designation"},
    {"name", "string", "", "name"},
    {"first_night", "string", "", "first night observable for the minimum window"},
    {"last_night", "string", "", "last such night"},
    {"nights", "int64", "", "number of such nights"},
    {"best_night", "string", "", "the night on which it is brightest among them"},
    {"mag", "float64", "mag", "predicted magnitude at that night's best time"},
    {"best_utc", "string", "", "that night's best time, ISO 8601 UTC"},
    {"best_alt", "float64", "deg", "apparent altitude then"},
    {"best_az", "float64", "deg", "azimuth then, north through east"}};

// Latitude, longitude and height in one value: 52.5, 13.4 and 34 give "52.5000,13.4000,34". The
// commas do no harm in the header, where meta values are written as quoted strings.
std::string site_meta(const sky::Site &s) {
    return fixed(s.lat_deg, 4) + "," + fixed(s.lon_deg, 4) + "," + fixed(s.height_m, 0);
}

}  // namespace

void write_season_ecsv(std::ostream &os, const SeasonTable &t) {
    std::vector<std::pair<std::string, std::string>> meta = {
        {"comet", t.desig},
        {"name", t.name},
        {"site", site_meta(t.site)},
        {"twilight_deg", fixed(t.sun_limit_deg, 1)},
        {"min_alt_deg", fixed(t.options.min_alt_deg, 1)}};
    // front() and back() of an empty vector are undefined, so a table without nights simply lacks
    // these two keys.
    if (!t.nights.empty()) {
        meta.push_back({"first_night", iso_date(t.nights.front().night.date_jd)});
        meta.push_back({"last_night", iso_date(t.nights.back().night.date_jd)});
    }
    // The header has to reach the stream first; the CSV writer then adds its own row of names and
    // the data.
    os << ecsv_header(kSeasonEcsv, meta);
    write_season_csv(os, t);
}

void write_season_summary_ecsv(std::ostream &os, const SeasonSummaryTable &t) {
    const std::vector<std::pair<std::string, std::string>> meta = {
        {"site", site_meta(t.site)},
        {"first_night", iso_date(t.first_date_jd)},
        {"last_night", iso_date(t.first_date_jd + t.nights - 1)},
        {"twilight_deg", fixed(t.sun_limit_deg, 1)},
        {"min_alt_deg", fixed(t.options.min_alt_deg, 1)},
        {"max_mag", fixed(t.options.max_mag, 1)},
        {"min_window_min", std::to_string(std::lround(t.min_window_days * 1440))}};
    // The CSV call leaves observed at its null default, so the data have exactly the ten columns
    // described in kSummaryEcsv.
    os << ecsv_header(kSummaryEcsv, meta);
    write_season_summary_csv(os, t);
}

// Builds the whole table as strings first, since aligned_table needs every row to find the column
// widths; only the heading is written before that.
void write_season_text(std::ostream &os, const SeasonTable &t, bool local) {
    // One place chooses between the table's zone and UTC, so the times in all columns follow the
    // same rule as the last words of limits_line.
    auto when = [&](double jd) { return local ? hhmm_local(jd, t.zone) : hhmm_utc(jd); };
    const std::string first = t.nights.empty() ? "" : iso_date(t.nights.front().night.date_jd);
    const std::string last = t.nights.empty() ? "" : iso_date(t.nights.back().night.date_jd);
    os << "Season of " << t.desig << (t.name.empty() ? "" : " " + t.name) << " from "
       << site_text(t.site.lat_deg, t.site.lon_deg, t.site.height_m) << ", nights of " << first
       << " to " << last << " (" << t.nights.size() << ")\n";
    os << limits_line(t.options, t.sun_limit_deg, local) << "\n\n";
    std::vector<std::vector<std::string>> cells;
    cells.push_back({"Night", "Dark from", "to", "Moonless", "to", "Up from", "to", "Up h",
                     "Moonless h", "Best", "Alt", "Az", "Mag", "Elong", "Moon", "MAlt", "Sep",
                     "Note"});
    // One entry per heading cell: the date and the note are left-aligned, the 16 columns between
    // them are not.
    const std::vector<bool> left = {true,  false, false, false, false, false, false, false, false,
                                    false, false, false, false, false, false, false, false, true};
    for (const SeasonNight &s : t.nights) {
        // Every cell starts as "-", and the branches below overwrite just what exists on this
        // night. The indices are positions in the heading above, so inserting a column shifts
        // those after it.
        std::vector<std::string> row(18, "-");
        row[0] = iso_date(s.night.date_jd);
        // The note is blank on a listed night, not a dash.
        row[17] = "";
        // Tested before has_dark because a night that is dark all day has no start and end worth
        // showing; "all day" takes the place of both times.
        if (s.night.darkness == Darkness::PolarNight) {
            row[1] = "all day";
            row[2] = "";
        } else if (has_dark(s.night)) {
            row[1] = when(s.night.dark_start);
            row[2] = when(s.night.dark_end);
        }
        if (s.moon.moonless_found) {
            row[3] = when(s.moon.moonless.start);
            row[4] = when(s.moon.moonless.end);
        }
        if (s.comet.why == LeftOutReason::Listed) {
            const sky::Visibility &v = s.comet.row;
            row[5] = when(v.up_from_jd);
            row[6] = when(v.up_to_jd);
            row[7] = fixed((v.up_to_jd - v.up_from_jd) * 24, 1);
            row[8] = fixed(v.up_moonless_days * 24, 1);
            row[9] = when(v.best_jd);
            row[10] = degrees(v.best_alt, 0);
            row[11] = degrees(azimuth_value(v.best_az, 0), 0);
            row[12] = fixed(v.mag, 1);
            row[13] = degrees(v.elong, 0);
            // The fraction 0.434 is shown as 43%, where CSV and JSON keep 0.43.
            row[14] = fixed(v.moon_illum * 100, 0) + "%";
            row[15] = degrees(v.moon_alt, 0);
            row[16] = degrees(v.moon_sep, 0);
        } else {
            row[17] = note_words(s.comet.why);
        }
        cells.push_back(std::move(row));
    }
    os << aligned_table(cells, left);
}

// A table without nights still gives the header line.
void write_season_csv(std::ostream &os, const SeasonTable &t) {
    std::vector<std::string> head(kSeasonColumns, kSeasonColumns + kSeasonColumnCount);
    os << csv_line(head) << "\n";
    for (const SeasonNight &s : t.nights) {
        const NightFields f = fields_of(s);
        // The fields are matched to the header by position alone, so this list must keep the order
        // of kSeasonColumns.
        os << csv_line({f.date, f.dark_from, f.dark_to, f.free_from, f.free_to, f.up_from, f.up_to,
                        num(f.up_h, 2), num(f.free_h, 2), f.best, num(f.alt, 1), num(f.az, 1),
                        num(f.mag, 1), num(f.elong, 1), num(f.illum, 2), num(f.moon_alt, 1),
                        num(f.sep, 1), f.note})
           << "\n";
    }
}

// ordered_json keeps keys in the order of insertion, which is what puts them in the order of
// kSeasonColumns; the plain json type would sort them by name. No nights give an empty array.
void write_season_json(std::ostream &os, const SeasonTable &t) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const SeasonNight &s : t.nights) {
        const NightFields f = fields_of(s);
        nlohmann::ordered_json o;
        o["date"] = f.date;
        o["dark_from_utc"] = jtext(f.dark_from);
        o["dark_to_utc"] = jtext(f.dark_to);
        o["moonless_from_utc"] = jtext(f.free_from);
        o["moonless_to_utc"] = jtext(f.free_to);
        o["up_from_utc"] = jtext(f.up_from);
        o["up_to_utc"] = jtext(f.up_to);
        o["up_h"] = jnum(f.up_h);
        o["up_moonless_h"] = jnum(f.free_h);
        o["best_utc"] = jtext(f.best);
        o["best_alt"] = jnum(f.alt);
        o["best_az"] = jnum(f.az);
        o["mag"] = jnum(f.mag);
        o["elong"] = jnum(f.elong);
        o["moon_illum"] = jnum(f.illum);
        o["moon_alt"] = jnum(f.moon_alt);
        o["moon_sep"] = jnum(f.sep);
        o["note"] = jtext(f.note);
        rows.push_back(std::move(o));
    }
    os << rows.dump(2) << "\n";
}

// Collects a phrase for each reason with a count above zero, then joins them behind the total.
// With 3 too faint and 1 without a position: "Left out: 4 comets: 3 fainter than magnitude 12.0, 1
// whose elements give no position."
std::string season_left_out_line(const SeasonSummaryTable &t) {
    const sky::LeftOut &l = t.left_out;
    if (l.total() == 0) return "Left out: none.";
    std::vector<std::string> why;
    auto count = [](int n) { return std::to_string(n) + (n == 1 ? " comet" : " comets"); };
    // Days to minutes: 30.0 / 1440 times 1440 may land a hair off 30, and lround brings it back to
    // the whole number.
    const long window = std::lround(t.min_window_days * 1440);
    if (l.fainter)
        why.push_back(std::to_string(l.fainter) + " fainter than magnitude " +
                      fixed(t.options.max_mag, 1));
    if (l.not_up)
        why.push_back(std::to_string(l.not_up) + " not " + degrees(t.options.min_alt_deg, 0) +
                      " up for " + std::to_string(window) + " minutes while dark on any night");
    if (l.no_dark) why.push_back(std::to_string(l.no_dark) + " with no dark time in the span");
    if (l.no_position)
        why.push_back(std::to_string(l.no_position) + " whose elements give no position");
    std::string line = "Left out: " + count(l.total()) + ": ";
    // The separator goes before each phrase but the first, so no comma is left before the full
    // stop.
    for (std::size_t k = 0; k < why.size(); ++k) line += (k ? ", " : "") + why[k];
    return line + ".";
}

// Writes three heading lines, the table with its observed legend and flags, and last the left-out
// line, which appears even when no comet is listed.
void write_season_summary_text(std::ostream &os, const SeasonSummaryTable &t, bool local,
                               const ObservedByComet *observed) {
    auto when = [&](double jd) { return local ? hhmm_local(jd, t.zone) : hhmm_utc(jd); };
    os << "The season from " << site_text(t.site.lat_deg, t.site.lon_deg, t.site.height_m)
       << ", nights of " << iso_date(t.first_date_jd) << " to "
       << iso_date(t.first_date_jd + t.nights - 1) << " (" << t.nights << ")\n";
    os << limits_line(t.options, t.sun_limit_deg, local) << "\n";
    os << "Listed: observable for at least " << std::lround(t.min_window_days * 1440)
       << " minutes on some night, magnitude " << fixed(t.options.max_mag, 1)
       << " or brighter then; brightest first.\n\n";
    if (t.rows.empty()) {
        os << "No comet within these limits in the span.\n\n";
    } else {
        std::vector<std::vector<std::string>> cells;
        cells.push_back(
            {"Comet", "First", "Last", "Nights", "Best night", "Mag", "Best", "Alt", "Az"});
        std::vector<bool> left = {true, true, true, false, true, false, false, false, false};
        // Heading and alignment grow together, because left needs an entry for each column; the
        // rows below add their three cells under the same condition.
        if (observed != nullptr)
            for (const char *h : {"Obs", "Obs d", "O-P"})
                cells[0].push_back(h), left.push_back(false);
        // Gathered while the rows are built, because flags and legend are printed under the table.
        std::string flags;
        bool fitted = false;
        for (const sky::SeasonSummary &s : t.rows) {
            cells.push_back(
                {s.desig + (s.name.empty() ? "" : " " + s.name), iso_date(s.first_date_jd),
                 iso_date(s.last_date_jd), std::to_string(s.nights), iso_date(s.best_date_jd),
                 fixed(s.best.mag, 1), when(s.best.best_jd), degrees(s.best.best_alt, 0),
                 degrees(azimuth_value(s.best.best_az, 0), 0)});
            if (observed == nullptr) continue;
            const auto it = observed->find(s.desig);
            // The reference below may bind to this empty object, so it has to live as long as the
            // reference. A comet without an entry then shows three dashes, no star and no flag.
            const ObservedCells none;
            const ObservedCells &o = it == observed->end() ? none : it->second;
            // Index 5 is the Mag cell. The comma operator keeps both actions under the if, so the
            // legend for the star is printed only when some row has one.
            if (o.fitted) cells.back()[5] += "*", fitted = true;
            cells.back().push_back(o.has_last ? fixed(o.obs_mag, 1) : "-");
            cells.back().push_back(o.has_last ? fixed(o.age_days, 0) : "-");
            // Signed as in observed_text_cells: the plus begins where one decimal would show 0.1.
            cells.back().push_back(
                o.has_last ? (o.minus_pred >= 0.05 ? "+" : "") + fixed(o.minus_pred, 1) : "-");
            if (!o.flag.empty()) flags += s.desig + ": " + o.flag + "\n";
        }
        os << aligned_table(cells, left) << "\n";
        if (observed != nullptr) {
            if (fitted)
                os << "* magnitude from a law fitted to the estimates of the last 120 days\n";
            os << "Obs: the last estimate before the best night, Obs d: its age in days, O-P: it "
                  "minus the prediction then\n"
               << flags << "\n";
        }
    }
    os << season_left_out_line(t) << "\n";
}

void write_season_summary_csv(std::ostream &os, const SeasonSummaryTable &t,
                              const ObservedByComet *observed) {
    std::vector<std::string> head(kSeasonSummaryColumns,
                                  kSeasonSummaryColumns + kSeasonSummaryColumnCount);
    // The end pointer lies one past the fifth name; each row below must add as many fields.
    if (observed != nullptr) head.insert(head.end(), kObservedColumns, kObservedColumns + 5);
    os << csv_line(head) << "\n";
    for (const sky::SeasonSummary &s : t.rows) {
        std::vector<std::string> f = {s.desig,
                                      s.name,
                                      iso_date(s.first_date_jd),
                                      iso_date(s.last_date_jd),
                                      std::to_string(s.nights),
                                      iso_date(s.best_date_jd),
                                      fixed(s.best.mag, 1),
                                      iso_utc_minute(s.best.best_jd),
                                      fixed(s.best.best_alt, 1),
                                      azimuth(s.best.best_az, 1)};
        if (observed != nullptr) {
            const auto it = observed->find(s.desig);
            // A comet without an entry goes through the same function with default cells, so its
            // row keeps the header's length: three empty fields, "elements" and an empty flag.
            const std::vector<std::string> o =
                observed_csv_fields(it == observed->end() ? ObservedCells{} : it->second);
            f.insert(f.end(), o.begin(), o.end());
        }
        os << csv_line(f) << "\n";
    }
}

// Uses the digits of the CSV but stores numbers as numbers. Under nlohmann's default handling,
// dump throws on a string that is not valid UTF-8, and it does so before anything reaches the
// stream.
void write_season_summary_json(std::ostream &os, const SeasonSummaryTable &t,
                               const ObservedByComet *observed) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const sky::SeasonSummary &s : t.rows) {
        nlohmann::ordered_json o;
        o["desig"] = s.desig;
        o["name"] = s.name;
        o["first_night"] = iso_date(s.first_date_jd);
        o["last_night"] = iso_date(s.last_date_jd);
        o["nights"] = s.nights;
        o["best_night"] = iso_date(s.best_date_jd);
        o["mag"] = rounded(s.best.mag, 1);
        o["best_utc"] = iso_utc_minute(s.best.best_jd);
        o["best_alt"] = rounded(s.best.best_alt, 1);
        o["best_az"] = azimuth_value(s.best.best_az, 1);
        if (observed != nullptr) {
            const auto it = observed->find(s.desig);
            const ObservedCells c = it == observed->end() ? ObservedCells{} : it->second;
            // Hides the text helper of the same name inside this block. All three values hang on
            // has_last, since their zero defaults would otherwise pass for a real estimate.
            const auto num = [&](double x) {
                return c.has_last ? nlohmann::ordered_json(rounded(x, 1))
                                  : nlohmann::ordered_json(nullptr);
            };
            o["obs_mag"] = num(c.obs_mag);
            o["obs_age_days"] = num(c.age_days);
            o["obs_minus_pred"] = num(c.minus_pred);
            // Set even when there is no last estimate, since it describes the table's own
            // magnitude.
            o["mag_source"] = c.fitted ? "fit" : "elements";
            o["flag"] =
                c.flag.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.flag);
        }
        rows.push_back(std::move(o));
    }
    os << rows.dump(2) << "\n";
}

}  // namespace tavrolin::out
