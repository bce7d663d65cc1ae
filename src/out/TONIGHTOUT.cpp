// The writers of the tonight table (see TONIGHTOUT.h).
#include "TONIGHTOUT.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "FORMAT.h"

namespace tavrolin::out {

using sky::Darkness;
using sky::TonightTable;
using sky::Visibility;

// The order here is the column order of the CSV, and through it of the ECSV. write_tonight_csv
// joins these names into its header line but lists each row's values by hand, so a column added
// here needs its value at the same place there, its own key in write_tonight_json, and an entry in
// the column table of ecsv.cpp, without which the ECSV header calls it a string with no unit.
const char *const kTonightColumns[kTonightColumnCount] = {"desig",
                                                          "name",
                                                          "mag",
                                                          "best_utc",
                                                          "best_alt",
                                                          "best_az",
                                                          "up_from_utc",
                                                          "up_to_utc",
                                                          "elong",
                                                          "side",
                                                          "moon_illum",
                                                          "moon_sep",
                                                          "constellation",
                                                          "sky_atlas",
                                                          "uranometria",
                                                          "elements_age_days",
                                                          "moon_alt",
                                                          "up_moonless_h",
                                                          "moonrise_utc",
                                                          "moonset_utc",
                                                          "moonless_from_utc",
                                                          "moonless_to_utc"};

namespace {

std::string degrees(double v, int decimals) {
    return fixed(v, decimals) + kDegreeSign;
}

std::string side_of(const Visibility &v) {
    return v.evening ? "evening" : "morning";
}

// The first rise or set of the Moon in the night, UTC; "" when there is none.
std::string first_event(const sky::MoonNight &m, bool rise) {
    // Takes the first match in stored order, so it is the earliest event as long as m.events runs
    // in time order. The empty text is what the CSV writes as an empty field and time_or_null
    // turns into null.
    for (const sky::MoonEvent &e : m.events)
        if (e.rise == rise) return iso_utc_minute(e.jd);
    return "";
}

// In JSON a missing time is null, so that a reader need not tell an empty string from a time.
nlohmann::ordered_json time_or_null(const std::string &t) {
    return t.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(t);
}

}  // namespace

// Rounds to whole minutes before splitting into hours and minutes, so the minutes cannot come out
// as 60: 0.99999 days is 1439.99 minutes, rounds to 1440 and gives "24 h 00 min". 125 minutes give
// "2 h 05 min". The span must not be negative, since the zero padding looks only at m % 60 < 10.
std::string hours_minutes(double days) {
    const long m = std::lround(days * 1440);
    return std::to_string(m / 60) + " h " + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60) +
           " min";
}

// The caller passes the clock in when, so one text serves UTC and local times, with or without
// dates. The line ends early at the first case that settles what can be said of the moonless time,
// so the order of the returns below matters.
std::string moon_line(const sky::MoonNight &m, const sky::Night &n,
                      const std::function<std::string(double)> &when) {
    std::string os =
        "Moon " + fixed(m.illum * 100, 0) + "% " + (m.waxing ? "waxing" : "waning") + ": ";
    // With no rise or set in the night, the Moon's state at the start holds to the end, so
    // up_at_start alone decides the words.
    if (m.events.empty()) {
        os += m.up_at_start ? "up all night" : "down all night";
    } else {
        std::string list;
        for (const sky::MoonEvent &e : m.events)
            list +=
                (list.empty() ? "" : ", ") + std::string(e.rise ? "rises " : "sets ") + when(e.jd);
        os += list;
    }
    // Must come before dark_start and dark_end are subtracted: in polar day there is no dark time,
    // and tonight_heading reads dark_start as the moment of the Sun's lowest point.
    if (n.darkness == Darkness::PolarDay) return os + "\n";
    if (!m.moonless_found) return os + "; no moonless dark time\n";
    const double dark = n.dark_end - n.dark_start;
    // Half a minute of slack, because the times are shown to the minute: a moonless span 20
    // seconds shorter than the dark time still counts as the whole of it, instead of being listed
    // with the same times again.
    if (m.moonless.days() >= dark - 0.5 / 1440) return os + "; the dark time is moonless\n";
    return os + "; moonless from " + when(m.moonless.start) + " to " + when(m.moonless.end) + " (" +
           hours_minutes(m.moonless.days()) + ")\n";
}

// Compares for exact equality, so a name is given only to a limit that is the constant itself.
// Another limit is written as a number: -15 gives "Sun below -15.0" and the degree sign.
std::string twilight_name(double limit) {
    if (limit == sky::kCivilTwilight)
        return std::string("civil twilight, Sun below -6") + kDegreeSign;
    if (limit == sky::kNauticalTwilight)
        return std::string("nautical twilight, Sun below -12") + kDegreeSign;
    if (limit == sky::kAstronomicalTwilight)
        return std::string("astronomical twilight, Sun below -18") + kDegreeSign;
    return "Sun below " + degrees(limit, 1);
}

// Names just the reasons that occurred, each with its count, after the total. A reason added to
// sky::LeftOut needs its own line here, or the total would include comets that no listed reason
// explains. With 3 too faint and a limit of 12, the first part reads "3 fainter than magnitude
// 12.0".
std::string left_out_line(const TonightTable &t) {
    const sky::LeftOut &l = t.left_out;
    if (l.total() == 0) return "Left out: none.";
    std::vector<std::string> why;
    auto count = [](int n) { return std::to_string(n) + (n == 1 ? " comet" : " comets"); };
    if (l.fainter)
        why.push_back(std::to_string(l.fainter) + " fainter than magnitude " +
                      fixed(t.options.max_mag, 1));
    if (l.not_up)
        why.push_back(std::to_string(l.not_up) + " not " + degrees(t.options.min_alt_deg, 0) +
                      " up while dark");
    if (l.no_dark) why.push_back(std::to_string(l.no_dark) + " with no dark time tonight");
    if (l.no_position)
        why.push_back(std::to_string(l.no_position) + " whose elements give no position");
    std::string line = "Left out: " + count(l.total()) + ": ";
    for (std::size_t k = 0; k < why.size(); ++k) line += (k ? ", " : "") + why[k];
    return line + ".";
}

// Writes the lines above the table: the site, the night with its darkness, the Moon and the limits
// of the list. One lambda picks the clock and another adds the date, so each instant in the
// heading follows the same choice of UTC or local time.
std::string tonight_heading(const TonightTable &t, bool local) {
    auto when = [&](double jd) { return local ? hhmm_local(jd, t.zone) : hhmm_utc(jd); };
    // The night's instants with their dates: the night of a date may run into the next day,
    // or, far east or west, begin on it.
    auto dated = [&](double jd) { return date_of_minute(jd, local, t.zone) + " " + when(jd); };
    const std::string zone = local ? "" : " UTC";
    const sky::Night &n = t.night;
    std::string os =
        "Comets tonight from " + site_text(t.site.lat_deg, t.site.lon_deg, t.site.height_m) + "\n";
    os += "Night of " + iso_date(n.date_jd) + ", " + twilight_name(n.sun_limit_deg) + ": ";
    switch (n.darkness) {
        // The end carries a date only when it differs from the start's on the chosen clock: "dark
        // from 2026-12-23 18:42 to 2026-12-24 05:10 UTC", but "to 05:10" when both fall on one
        // date.
        case Darkness::Dark:
            os += "dark from " + dated(n.dark_start) + " to " +
                  (date_of_minute(n.dark_end, local, t.zone) ==
                           date_of_minute(n.dark_start, local, t.zone)
                       ? when(n.dark_end)
                       : dated(n.dark_end)) +
                  zone + "\n";
            break;
        case Darkness::PolarNight:
            // Both ends are dated without a test, since the window spans a whole day and its two
            // clock times would look the same.
            os += "dark all day, from " + dated(n.window_start) + " to " + dated(n.window_end) +
                  zone + " (polar night; the Sun rises no higher than " +
                  degrees(n.sun_max_alt_deg, 1) + ")\n";
            break;
        case Darkness::PolarDay:
            // Here dark_start holds the time at which the Sun is lowest, not the start of a dark
            // time. The line end waits until the hint below has been added.
            os += "no dark time (the Sun goes no lower than " + degrees(n.sun_min_alt_deg, 1) +
                  ", at " + dated(n.dark_start) + zone + ")";
            // When a hint was found, it names a twilight limit that would give some dark time, and
            // how long that would be. The limit is written in whole degrees.
            if (t.hint.found)
                os += "; --twilight " + fixed(t.hint.limit_deg, 0) + " gives " +
                      hours_minutes(t.hint.dark_days);
            os += "\n";
            break;
    }
    // The Moon's times get a date only when it is not the date on which the night's window starts,
    // so most of an ordinary evening's times stay short.
    os += moon_line(t.moon, n, [&](double jd) {
        const std::string d = date_of_minute(jd, local, t.zone);
        return (d == date_of_minute(n.window_start, local, t.zone) ? "" : d + " ") + when(jd);
    });
    os += "Listed: magnitude " + fixed(t.options.max_mag, 1) + " or brighter, at least " +
          degrees(t.options.min_alt_deg, 0) + " up while dark; brightest first" +
          (local ? "; local times" : "; times UTC") + ".\n";
    return os;
}

// Builds the text table's cells, with head, left and each row kept at the same length: 16 columns,
// or 19 with observed. A null observed means that the three extra columns are absent; an observed
// without an entry for some comet still gives that comet three cells, so the rows stay even.
TonightCells tonight_cells(const TonightTable &t, bool local, const ObservedByComet *observed) {
    // A polar night's window is a whole day, noon to noon, so a time of its second date
    // carries that date: the heading's times alone cannot tell 12:00 from 12:00.
    const std::string first_date = date_of_minute(t.night.window_start, local, t.zone);
    auto when = [&](double jd) {
        std::string hm = local ? hhmm_local(jd, t.zone) : hhmm_utc(jd);
        if (t.night.darkness != Darkness::PolarNight) return hm;
        const std::string d = date_of_minute(jd, local, t.zone);
        return d == first_date ? hm : d + " " + hm;
    };
    TonightCells c;
    // The labels, the alignment flags below and the row's cells further down go by position, so
    // the three lists must be changed together.
    c.head = {"Comet", "Mag",  "Best", "Alt", "Az",  "Up from", "to",   "Elong",
              "Side",  "Moon", "MAlt", "Sep", "Con", "SA",      "Uran", "Age d"};
    c.left = {true, false, false, false, false, false, false, false,
              true, false, false, false, true,  false, false, false};
    // A comet up from the start of the dark time to its end is said to be so: in a polar
    // night its times would read "12:00 to 12:00", a whole day apart.
    const sky::Night &n = t.night;
    // Half of this is the slack in all_dark, so a difference that vanishes in times shown to the
    // minute does not count.
    const double minute = 1.0 / 1440;
    auto all_dark = [&](const Visibility &v) {
        // Polar day is ruled out first because dark_start does not begin a dark time then.
        return n.darkness != Darkness::PolarDay && v.up_from_jd <= n.dark_start + 0.5 * minute &&
               v.up_to_jd >= n.dark_end - 0.5 * minute;
    };
    for (const Visibility &v : t.rows) {
        const bool whole = all_dark(v);
        // The azimuth is rounded and wrapped before it is formatted, so 359.7 becomes 0 and not
        // 360. For a comet up through the whole dark time the words take the "Up from" cell and
        // the "to" cell stays empty, which keeps the number of cells.
        c.rows.push_back({v.desig + " " + v.name, fixed(v.mag, 1), when(v.best_jd),
                          degrees(v.best_alt, 0), degrees(azimuth_value(v.best_az, 0), 0),
                          whole ? "all dark time" : when(v.up_from_jd),
                          whole ? "" : when(v.up_to_jd), degrees(v.elong, 0), side_of(v),
                          fixed(v.moon_illum * 100, 0) + "%", degrees(v.moon_alt, 0),
                          degrees(v.moon_sep, 0), v.constellation.empty() ? "-" : v.constellation,
                          std::to_string(v.sky_atlas), std::to_string(v.uranometria),
                          v.elements_age_days ? std::to_string(*v.elements_age_days) : "-"});
        if (observed != nullptr) {
            const auto it = observed->find(v.desig);
            // Stands in for a comet with no entry. It is a named object because the reference o
            // below may refer to it until the end of the block.
            const ObservedCells none;
            const ObservedCells &o = it == observed->end() ? none : it->second;
            // Cell 1 is "Mag"; this index must follow if the columns before it change.
            // write_tonight_text explains the star below the table.
            if (o.fitted) c.rows.back()[1] += "*";
            c.rows.back().push_back(o.has_last ? fixed(o.obs_mag, 1) : "-");
            c.rows.back().push_back(o.has_last ? fixed(o.age_days, 0) : "-");
            // The plus sign is set by hand, and from 0.05 on, because a smaller value rounds to
            // zero with one decimal: 0.04 gives "0.0" and 0.06 gives "+0.1". A negative value
            // brings its own sign.
            c.rows.back().push_back(
                o.has_last ? (o.minus_pred >= 0.05 ? "+" : "") + fixed(o.minus_pred, 1) : "-");
        }
    }
    if (observed != nullptr) {
        // The labels stand in the order in which the loop above appended the cells, and each
        // brings its own right-aligned flag.
        for (const char *h : {"Obs", "Obs d", "O-P"}) c.head.push_back(h), c.left.push_back(false);
    }
    return c;
}

void write_tonight_text(std::ostream &os, const TonightTable &t, bool local,
                        const ObservedByComet *observed) {
    os << tonight_heading(t, local) << "\n";
    if (t.rows.empty()) {
        // In polar day the header has said why; the left-out line follows.
        if (t.night.darkness != Darkness::PolarDay)
            os << "No comet within these limits tonight.\n\n";
    } else {
        const TonightCells c = tonight_cells(t, local, observed);
        std::vector<std::vector<std::string>> cells;
        // The labels go in as the first row, so that aligned_table gets them together with the
        // cells they head.
        cells.push_back(c.head);
        cells.insert(cells.end(), c.rows.begin(), c.rows.end());
        os << aligned_table(cells, c.left);
        os << "\n";
        if (observed != nullptr) {
            bool fitted = false;
            std::string flags;
            // A second pass over the same rows gathers what the cells cannot show: whether a star
            // appears at all, and one line for each comet that has a flag, in table order.
            for (const Visibility &v : t.rows) {
                const auto it = observed->find(v.desig);
                if (it == observed->end()) continue;
                fitted = fitted || it->second.fitted;
                if (!it->second.flag.empty()) flags += v.desig + ": " + it->second.flag + "\n";
            }
            if (fitted)
                os << "* magnitude from a law fitted to the estimates of the last 120 days\n";
            os << "Obs: the last estimate, Obs d: its age in days, O-P: it minus the prediction "
                  "then\n"
               << flags << "\n";
        }
    }
    os << left_out_line(t) << "\n";
}

// The times here are UTC whatever clock the text table uses. The observed columns go after the
// standard ones, so a reader that goes by position finds the standard columns in the same places
// either way.
void write_tonight_csv(std::ostream &os, const TonightTable &t, const ObservedByComet *observed) {
    std::string head;
    for (std::size_t c = 0; c < kTonightColumnCount; ++c)
        head += (c ? "," : "") + std::string(kTonightColumns[c]);
    if (observed != nullptr)
        for (const char *c : kObservedColumns) head += std::string(",") + c;
    os << head << "\n";
    // The Moon's rise, set and moonless span belong to the night and not to a comet, so they are
    // worked out once and repeated on every row. An empty text stands for none.
    const std::string rise = first_event(t.moon, true), set = first_event(t.moon, false);
    const std::string free_from =
        t.moon.moonless_found ? iso_utc_minute(t.moon.moonless.start) : "";
    const std::string free_to = t.moon.moonless_found ? iso_utc_minute(t.moon.moonless.end) : "";
    for (const Visibility &v : t.rows) {
        // Each field is quoted by itself and led by a comma, since it follows a line that csv_line
        // has already joined. A comet without an entry writes the fields of a default
        // ObservedCells, so its row is as long as the header.
        std::string extra;
        if (observed != nullptr) {
            const auto it = observed->find(v.desig);
            for (const std::string &f :
                 observed_csv_fields(it == observed->end() ? ObservedCells{} : it->second))
                extra += "," + csv_field(f);
        }
        // The values must stand in the order of kTonightColumns; nothing checks this at run time.
        // Times are converted from days to hours on the way: 0.125 days up without the Moon is
        // written "3.00".
        os << csv_line({v.desig,
                        v.name,
                        fixed(v.mag, 1),
                        iso_utc_minute(v.best_jd),
                        fixed(v.best_alt, 1),
                        azimuth(v.best_az, 1),
                        iso_utc_minute(v.up_from_jd),
                        iso_utc_minute(v.up_to_jd),
                        fixed(v.elong, 1),
                        side_of(v),
                        fixed(v.moon_illum, 2),
                        fixed(v.moon_sep, 1),
                        v.constellation,
                        std::to_string(v.sky_atlas),
                        std::to_string(v.uranometria),
                        v.elements_age_days ? std::to_string(*v.elements_age_days) : "",
                        fixed(v.moon_alt, 1),
                        fixed(v.up_moonless_days * 24, 2),
                        rise,
                        set,
                        free_from,
                        free_to})
           << extra << "\n";
    }
}

// The ordered type keeps the keys in the order they are set, which is that of the CSV columns.
// Numbers are rounded to the same decimals as in the CSV but stay numbers, and what the CSV leaves
// empty is null here.
void write_tonight_json(std::ostream &os, const TonightTable &t, const ObservedByComet *observed) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const std::string rise = first_event(t.moon, true), set = first_event(t.moon, false);
    const std::string free_from =
        t.moon.moonless_found ? iso_utc_minute(t.moon.moonless.start) : "";
    const std::string free_to = t.moon.moonless_found ? iso_utc_minute(t.moon.moonless.end) : "";
    for (const Visibility &v : t.rows) {
        nlohmann::ordered_json o;
        o["desig"] = v.desig;
        o["name"] = v.name;
        o["mag"] = rounded(v.mag, 1);
        o["best_utc"] = iso_utc_minute(v.best_jd);
        o["best_alt"] = rounded(v.best_alt, 1);
        o["best_az"] = azimuth_value(v.best_az, 1);
        o["up_from_utc"] = iso_utc_minute(v.up_from_jd);
        o["up_to_utc"] = iso_utc_minute(v.up_to_jd);
        o["elong"] = rounded(v.elong, 1);
        o["side"] = side_of(v);
        o["moon_illum"] = rounded(v.moon_illum, 2);
        o["moon_sep"] = rounded(v.moon_sep, 1);
        o["constellation"] = v.constellation.empty() ? nlohmann::ordered_json(nullptr)
                                                     : nlohmann::ordered_json(v.constellation);
        o["sky_atlas"] = v.sky_atlas;
        o["uranometria"] = v.uranometria;
        o["elements_age_days"] = v.elements_age_days ? nlohmann::ordered_json(*v.elements_age_days)
                                                     : nlohmann::ordered_json(nullptr);
        o["moon_alt"] = rounded(v.moon_alt, 1);
        o["up_moonless_h"] = rounded(v.up_moonless_days * 24, 2);
        o["moonrise_utc"] = time_or_null(rise);
        o["moonset_utc"] = time_or_null(set);
        o["moonless_from_utc"] = time_or_null(free_from);
        o["moonless_to_utc"] = time_or_null(free_to);
        if (observed != nullptr) {
            const auto it = observed->find(v.desig);
            const ObservedCells c = it == observed->end() ? ObservedCells{} : it->second;
            // One test serves the three values, because they all describe the last estimate:
            // without one, each of them is null.
            const auto num = [&](double x) {
                return c.has_last ? nlohmann::ordered_json(rounded(x, 1))
                                  : nlohmann::ordered_json(nullptr);
            };
            o["obs_mag"] = num(c.obs_mag);
            o["obs_age_days"] = num(c.age_days);
            o["obs_minus_pred"] = num(c.minus_pred);
            o["mag_source"] = c.fitted ? "fit" : "elements";
            o["flag"] =
                c.flag.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.flag);
        }
        rows.push_back(std::move(o));
    }
    // A text that is not UTF-8 (the readers convert names, so none should come) is written
    // with U+FFFD in its place rather than ending the program.
    os << rows.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace tavrolin::out
