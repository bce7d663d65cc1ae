// The writers of one comet's ephemeris (see EPHEMOUT.h).
#include "EPHEMOUT.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "CONSTANTS.h"
#include "FORMAT.h"

namespace tavrolin::out {

using sky::EphemRow;

const char *const kEphemColumnNames[kEphemColumns] = {
    "time_utc",      "ra_deg",    "dec_deg",           "ra_hms",
    "dec_dms",       "r_au",      "delta_au",          "mag",
    "elong_deg",     "phase_deg", "motion_arcsec_min", "motion_pa_deg",
    "constellation", "sky_atlas", "uranometria",       "alt_deg",
    "az_deg",        "airmass",   "sun_alt_deg",       "moon_alt_deg",
    "above_horizon"};

namespace {

// R.A. in degrees with 5 decimals, brought into 0 to 360 after rounding.
double ra_deg_value(const EphemRow &r) {
    return azimuth_value(r.ra_rad * RADTODEG, 5);
}

// The fields of one row as the CSV writes them, in column order.
std::vector<std::string> csv_fields(const EphemRow &r, bool site) {
    std::vector<std::string> f = {iso_utc_minute(r.jd_utc),
                                  fixed(ra_deg_value(r), 5),
                                  fixed(r.dec_rad * RADTODEG, 5),
                                  ra_hms(r.ra_rad),
                                  dec_dms(r.dec_rad),
                                  fixed(r.r_au, 6),
                                  fixed(r.delta_au, 6),
                                  fixed(r.mag, 1),
                                  fixed(r.elong_deg, 1),
                                  fixed(r.phase_deg, 1),
                                  fixed(r.motion_arcsec_min, 3),
                                  azimuth(r.motion_pa_deg, 1),
                                  r.constellation,
                                  std::to_string(r.sky_atlas),
                                  std::to_string(r.uranometria)};
    if (site) {
        f.push_back(fixed(r.alt_deg, 1));
        f.push_back(azimuth(r.az_deg, 1));
        f.push_back(std::isnan(r.airmass) ? "" : fixed(r.airmass, 2));
        f.push_back(fixed(r.sun_alt_deg, 1));
        f.push_back(fixed(r.moon_alt_deg, 1));
        f.push_back(r.above_horizon ? "1" : "0");
    }
    return f;
}

int columns_of(const EphemTable &t) {
    return t.site ? kEphemColumns : kEphemColumns - kEphemSiteColumns;
}

}  // namespace

void write_ephem_csv(std::ostream &os, const EphemTable &t) {
    const std::vector<std::string> head(kEphemColumnNames, kEphemColumnNames + columns_of(t));
    std::vector<std::string> names = head;
    const bool obs = !t.observed.empty();
    if (obs) names.insert(names.end(), kObservedColumns, kObservedColumns + 5);
    os << csv_line(names) << "\n";
    for (size_t k = 0; k < t.rows.size(); ++k) {
        std::vector<std::string> f = csv_fields(t.rows[k], t.site.has_value());
        if (obs && k < t.observed.size()) {
            const std::vector<std::string> o = observed_csv_fields(t.observed[k]);
            f.insert(f.end(), o.begin(), o.end());
        }
        os << csv_line(f) << "\n";
    }
}

void write_ephem_json(std::ostream &os, const EphemTable &t) {
    // Written a row at a time, with the bytes that dump(2) of the whole array gives: each
    // object's lines indented by two more blanks.
    os << "[";
    bool first = true;
    std::string text;
    for (const EphemRow &r : t.rows) {
        nlohmann::ordered_json o;
        o["time_utc"] = iso_utc_minute(r.jd_utc);
        o["ra_deg"] = ra_deg_value(r);
        o["dec_deg"] = rounded(r.dec_rad * RADTODEG, 5);
        o["ra_hms"] = ra_hms(r.ra_rad);
        o["dec_dms"] = dec_dms(r.dec_rad);
        o["r_au"] = rounded(r.r_au, 6);
        o["delta_au"] = rounded(r.delta_au, 6);
        o["mag"] = rounded(r.mag, 1);
        o["elong_deg"] = rounded(r.elong_deg, 1);
        o["phase_deg"] = rounded(r.phase_deg, 1);
        o["motion_arcsec_min"] = rounded(r.motion_arcsec_min, 3);
        o["motion_pa_deg"] = azimuth_value(r.motion_pa_deg, 1);
        o["constellation"] = r.constellation;
        o["sky_atlas"] = r.sky_atlas;
        o["uranometria"] = r.uranometria;
        if (t.site) {
            o["alt_deg"] = rounded(r.alt_deg, 1);
            o["az_deg"] = azimuth_value(r.az_deg, 1);
            o["airmass"] = std::isnan(r.airmass) ? nlohmann::ordered_json(nullptr)
                                                 : nlohmann::ordered_json(rounded(r.airmass, 2));
            o["sun_alt_deg"] = rounded(r.sun_alt_deg, 1);
            o["moon_alt_deg"] = rounded(r.moon_alt_deg, 1);
            o["above_horizon"] = r.above_horizon ? 1 : 0;
        }
        if (!t.observed.empty()) {
            const size_t k = static_cast<size_t>(&r - t.rows.data());
            const ObservedCells &c = t.observed[std::min(k, t.observed.size() - 1)];
            const auto num = [&](double v) {
                return c.has_last ? nlohmann::ordered_json(rounded(v, 1))
                                  : nlohmann::ordered_json(nullptr);
            };
            o["obs_mag"] = num(c.obs_mag);
            o["obs_age_days"] = num(c.age_days);
            o["obs_minus_pred"] = num(c.minus_pred);
            o["mag_source"] = c.fitted ? "fit" : "elements";
            o["flag"] =
                c.flag.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.flag);
        }
        text = o.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        os << (first ? "\n  " : ",\n  ");
        first = false;
        size_t at = 0;
        for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
            os.write(text.data() + at, static_cast<std::streamsize>(nl + 1 - at)) << "  ";
        os.write(text.data() + at, static_cast<std::streamsize>(text.size() - at));
    }
    os << (first ? "]\n" : "\n]\n");
}

void write_ephem_text(std::ostream &os, const EphemTable &t) {
    os << "Ephemeris of " << t.desig;
    if (!t.name.empty() && t.name != t.desig) os << " " << t.name;
    os << " (" << (t.elements_file.empty() ? std::string("COMET.DAT") : t.elements_file);
    if (t.epoch_jd) os << ", elements of epoch " << iso_date(*t.epoch_jd);
    os << ")\n";
    if (t.site)
        os << "From " << site_text(t.site->lat_deg, t.site->lon_deg, t.site->height_m)
           << ": topocentric apparent altitude and azimuth (north through east), air mass, "
              "altitudes of the Sun and the Moon\n";
    os << "Geocentric astrometric R.A. and Dec. J2000.0; r and \xCE\x94 in AU; motion on the sky "
          "in \xE2\x80\xB3/min, position angle from north through east; times UTC\n";
    if (!t.observed_note.empty()) os << t.observed_note << "\n";
    os << "\n";
    if (t.rows.empty()) {
        os << "No rows.\n";
        return;
    }
    // Rows that all fall on 0h UTC are labelled with their date alone.
    const bool dates_only = std::all_of(t.rows.begin(), t.rows.end(), [](const EphemRow &r) {
        return iso_utc_minute(r.jd_utc).compare(10, 7, "T00:00Z") == 0;
    });
    std::vector<std::string> head = {
        dates_only ? "Date" : "Time", "R.A.", "Dec.", "r",  "\xCE\x94", "Mag", "Elong", "Phase",
        "\xE2\x80\xB3/min",           "PA",   "Con",  "SA", "Uran"};
    if (t.site)
        for (const char *h : {"Alt", "Az", "Airm", "Sun", "Moon", "Up"}) head.push_back(h);
    const bool obs = !t.observed.empty();
    if (obs)
        for (const char *h : {"Obs", "Obs d", "O-P"}) head.push_back(h);
    std::string flag;
    std::vector<std::vector<std::string>> cells;
    cells.push_back(head);
    for (const EphemRow &r : t.rows) {
        std::string when = iso_utc_minute(r.jd_utc);
        when = dates_only ? when.substr(0, 10) : when.substr(0, 10) + " " + when.substr(11, 5);
        std::vector<std::string> row = {when,
                                        ra_hms(r.ra_rad),
                                        dec_dms(r.dec_rad),
                                        fixed(r.r_au, 6),
                                        fixed(r.delta_au, 6),
                                        fixed(r.mag, 1),
                                        fixed(r.elong_deg, 1) + kDegreeSign,
                                        fixed(r.phase_deg, 1) + kDegreeSign,
                                        fixed(r.motion_arcsec_min, 3),
                                        azimuth(r.motion_pa_deg, 1) + kDegreeSign,
                                        r.constellation,
                                        std::to_string(r.sky_atlas),
                                        std::to_string(r.uranometria)};
        if (t.site) {
            row.push_back(fixed(r.alt_deg, 1) + kDegreeSign);
            row.push_back(azimuth(r.az_deg, 1) + kDegreeSign);
            row.push_back(std::isnan(r.airmass) ? "-" : fixed(r.airmass, 2));
            row.push_back(fixed(r.sun_alt_deg, 1) + kDegreeSign);
            row.push_back(fixed(r.moon_alt_deg, 1) + kDegreeSign);
            row.push_back(r.above_horizon ? "yes" : "no");
        }
        if (obs) {
            const size_t k = static_cast<size_t>(&r - t.rows.data());
            const ObservedCells &c = t.observed[std::min(k, t.observed.size() - 1)];
            row.push_back(c.has_last ? fixed(c.obs_mag, 1) : "-");
            row.push_back(c.has_last ? fixed(c.age_days, 0) : "-");
            row.push_back(c.has_last ? (c.minus_pred >= 0.05 ? "+" : "") + fixed(c.minus_pred, 1)
                                     : "-");
            if (flag.empty() && !c.flag.empty()) flag = c.flag + " (" + when + ")";
        }
        cells.push_back(std::move(row));
    }
    // The time and the constellation left-aligned, the figures right-aligned.
    std::vector<bool> left(head.size(), false);
    left[0] = left[10] = true;
    os << aligned_table(cells, left);
    if (!flag.empty()) os << "\n" << t.desig << ": " << flag << "\n";
}

}  // namespace tavrolin::out
