// The caption of a finder chart: the comet and its dates, its magnitude and distances, the atlas
// charts it crosses, the objects it passes, the field.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart_parts.h"

namespace tavrolin::chart_parts {

namespace {

// Rounds ties away from zero before the text is made: 12.25 becomes 122.5, then 123, then 12.3,
// where "%.1f" alone can print the exact tie as 12.2.
double round_tenth(double v) {
    return std::round(v * 10.0) / 10.0;
}

std::string join(const std::vector<int> &v) {
    std::string s;
    for (size_t k = 0; k < v.size(); ++k) s += (k ? ", " : "") + std::to_string(v[k]);
    return s;
}

// ", a mark a day at 0h UT", ", marks every 5 d at 18:40 UT", ", marks every 6 h",
// ", marks every 30 min" (no time of day when the step is not whole days); empty for one mark.
std::string marks_text(const std::vector<TrackPoint> &marks) {
    if (marks.size() < 2) return "";
    // Only the first two marks are measured, so the text holds for evenly spaced marks. Rounding
    // to whole minutes removes the noise of Julian dates: a difference of 0.25 gives 360, which
    // prints as "marks every 6 h".
    const long minutes = std::lround((marks[1].jd - marks[0].jd) * 1440);
    if (minutes % 1440 != 0) {
        if (minutes == 60) return ", a mark an hour";
        if (minutes % 60 == 0) return ", marks every " + std::to_string(minutes / 60) + " h";
        return ", marks every " + std::to_string(minutes) + " min";
    }
    const double step = static_cast<double>(minutes / 1440);
    std::string s = step == 1 ? ", a mark a day" : ", marks every " + fmt("%g", step) + " d";
    // Julian days begin at noon; adding half a day makes the fraction count from 0h UT.
    const double day = marks[0].jd + 0.5;
    // The last remainder folds a rounded-up 1440 back to 0, so marks at 23:59:40 are described as
    // "at 0h UT" and not as 24:00.
    const long at = std::lround((day - std::floor(day)) * 1440) % 1440;
    if (at == 0) return s + " at 0h UT";
    char buf[32];
    std::snprintf(buf, sizeof buf, " at %02ld:%02ld UT", at / 60, at % 60);
    return s + buf;
}

// "HH:MM" of a UT instant, rounded to the minute.
std::string hhmm(double jd) {
    // The latest midnight at or before the instant, since midnights fall on Julian dates ending in
    // .5.
    const double day0 = std::floor(jd - 0.5) + 0.5;
    long m = std::lround((jd - day0) * 1440);
    // 23:59:40 rounds to 1440 minutes and is written 00:00. That time belongs to the next day, so
    // a caller that also writes a date has to allow for it, as span_text does.
    if (m >= 1440) m -= 1440;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", m / 60, m % 60);
    return buf;
}

// True when the marks come less than a day apart (a night's chart): dates then carry times.
bool sub_day(const std::vector<TrackPoint> &marks) {
    // The small tolerance, about a tenth of a second, keeps daily marks from counting as less than
    // a day apart through floating-point error.
    return marks.size() > 1 && marks[1].jd - marks[0].jd < 1 - 1e-6;
}

// "2026-12-23 to 2027-01-22"; for marks less than a day apart "2027-07-20 09:00 to 20:00 UT"
// (the second date written when it is another day).
std::string span_text(const std::vector<TrackPoint> &marks) {
    // Needs at least one mark, as front() and back() are undefined on an empty vector.
    const double a = marks.front().jd, b = marks.back().jd;
    if (!sub_day(marks)) return iso_date(a) + " to " + iso_date(b);
    // Half a minute is added so that the date turns over together with the rounding in hhmm. For
    // 23:59:40 hhmm writes 00:00, and iso_date receives 00:00:10 of the next day.
    const std::string db = iso_date(b + 0.5 / 1440);
    return iso_date(a + 0.5 / 1440) + " " + hhmm(a) + " to " +
           (db == iso_date(a + 0.5 / 1440) ? "" : db + " ") + hhmm(b) + " UT";
}

// The atlas charts in the order the track meets them, and the objects within the encounter
// radius by date.
void atlas_and_encounters(const std::vector<TrackPoint> &line, const Field &f,
                          const std::vector<const DeepSky *> &objects, ChartResult *res) {
    // Searching before appending keeps one entry per chart, at the place where the track first
    // meets it. The lists are extended, not cleared, so they should be empty on entry.
    for (const TrackPoint &p : line) {
        if (std::find(res->sa_charts.begin(), res->sa_charts.end(), p.sa2000) ==
            res->sa_charts.end())
            res->sa_charts.push_back(p.sa2000);
        if (std::find(res->uran_charts.begin(), res->uran_charts.end(), p.uran) ==
            res->uran_charts.end())
            res->uran_charts.push_back(p.uran);
    }
    // A tenth of the field's width, held between 0.5 and 2 degrees: a 3 degree field gives 0.5, a
    // 12 degree field 1.2 and a 40 degree field 2.
    res->encounter_radius_deg = std::min(2.0, std::max(0.5, f.width_deg / 10));
    for (const DeepSky *d : objects) {
        Encounter e;
        // Larger than any real separation, so the first point replaces it; with an empty line it
        // stays and the object is not listed.
        e.sep_deg = 1e9;
        for (const TrackPoint &p : line) {
            const double s = separation_deg(d->ra_deg, d->dec_deg, p.ra_deg, p.dec_deg);
            // The closest approach is taken at a sampled point, without interpolating between
            // samples, so its accuracy depends on their spacing. The strict comparison keeps the
            // earlier of two equal separations.
            if (s < e.sep_deg) e.sep_deg = s, e.jd = p.jd;
        }
        if (e.sep_deg <= res->encounter_radius_deg) {
            e.name = dso_label(*d);
            res->encounters.push_back(e);
        }
    }
    std::stable_sort(res->encounters.begin(), res->encounters.end(),
                     [](const Encounter &a, const Encounter &b) { return a.jd < b.jd; });
}

// Reads the radius and the date-sorted encounters from res, so atlas_and_encounters has to run
// first. As the list is in date order, the encounters named are the earliest ones and the rest are
// only counted.
std::string encounter_line(const std::vector<TrackPoint> &marks, const ChartResult &res) {
    std::string enc = "Deep-sky objects within " + fmt("%.1f", res.encounter_radius_deg) +
                      "\xC2\xB0 of the track: ";
    if (res.encounters.empty()) enc += "none";
    std::vector<double> jds;
    for (size_t k = 0; k < res.encounters.size() && k < ChartResult::CAPTION_ENCOUNTERS; ++k)
        jds.push_back(res.encounters[k].jd);
    // All dates are requested in one call and matched by index, so dates[k] has to belong to
    // encounter k.
    const std::vector<std::string> dates = caption_dates(jds, marks.front().jd, marks.back().jd);
    for (size_t k = 0; k < jds.size(); ++k)
        enc += (k ? ", " : "") + res.encounters[k].name + " " +
               fmt("%.1f", res.encounters[k].sep_deg) + "\xC2\xB0 on " + dates[k];
    if (res.encounters.size() > ChartResult::CAPTION_ENCOUNTERS)
        enc += " and " + std::to_string(res.encounters.size() - ChartResult::CAPTION_ENCOUNTERS) +
               " more";
    return enc;
}

// "Not observable (within 15° of the Sun) from 28 Jan to 25 Feb, ..." for the hidden stretches
// of the line (at most three named); empty when there is none.
std::string hidden_line(const std::vector<TrackPoint> &line, const std::vector<TrackPoint> &marks,
                        const std::string &reason) {
    const std::vector<std::pair<double, double>> runs = hidden_stretches(line);
    if (runs.empty()) return "";
    std::vector<double> jds;
    // Each stretch adds its start and then its end, so even indexes are starts and odd ones are
    // ends; the loops below rely on this pairing.
    for (size_t k = 0; k < runs.size() && k < 3; ++k) {
        jds.push_back(runs[k].first);
        jds.push_back(runs[k].second);
    }
    std::vector<std::string> d = caption_dates(jds, marks.front().jd, marks.back().jd);
    // On a night's chart the dates give way to clock times, with the zone written once per pair,
    // as in "from 03:10 to 05:20 UT".
    if (sub_day(marks))
        for (size_t k = 0; k < d.size(); ++k) d[k] = hhmm(jds[k]) + (k % 2 ? " UT" : "");
    std::string s = "Not observable (" + reason + ", dashed)";
    for (size_t k = 0; k + 1 < d.size(); k += 2)
        s += (k ? ", " : " ") + std::string("from ") + d[k] + " to " + d[k + 1];
    if (runs.size() > 3) s += " and " + std::to_string(runs.size() - 3) + " more stretches";
    return s;
}

}  // namespace

// The marks supply the dates and the ranges of magnitude and distance, while the denser questions
// of charts, encounters, hidden stretches and leaving the field use the line. The marks must not
// be empty. Besides returning the text, it fills the chart and encounter fields of res; star_limit
// and star_limit_by_field are read from res and must be set beforehand.
std::vector<std::string> caption(const ChartComet &comet, const std::vector<TrackPoint> &marks,
                                 const std::vector<TrackPoint> &line, const Field &f,
                                 const std::vector<const DeepSky *> &objects, double dso_limit,
                                 const std::string &hidden_reason, ChartResult *res) {
    atlas_and_encounters(line, f, objects, res);
    // Each low starts above and each high below any real value, so the first mark sets both.
    // Magnitudes can be negative, hence the large negative start for mag_hi; distances cannot, so
    // 0 is enough there.
    double mag_lo = 1e9, mag_hi = -1e9, r_lo = 1e9, r_hi = 0, d_lo = 1e9, d_hi = 0;
    for (const TrackPoint &p : marks) {
        mag_lo = std::min(mag_lo, p.mag), mag_hi = std::max(mag_hi, p.mag);
        r_lo = std::min(r_lo, p.r), r_hi = std::max(r_hi, p.r);
        d_lo = std::min(d_lo, p.delta), d_hi = std::max(d_hi, p.delta);
    }
    bool leaves_field = false;
    for (const TrackPoint &p : line) {
        Point q;
        // A point that cannot be projected has no place on the page and counts as outside.
        if (!project(f.proj, p.ra_deg, p.dec_deg, &q) || !inside_frame(q)) leaves_field = true;
    }
    const std::string dot = " \xC2\xB7 ";
    std::vector<std::string> cap;
    cap.push_back("Comet " + comet.desig +
                  (comet.name.empty() || comet.name == comet.desig ? "" : " (" + comet.name + ")") +
                  dot + span_text(marks) + marks_text(marks) + dot +
                  "tail stub away from the Sun on " + day_month(marks.front().jd, false));
    std::string l2 = "Magnitude " + fmt("%.1f", round_tenth(mag_lo)) + " to " +
                     fmt("%.1f", round_tenth(mag_hi)) + " (H " + fmt("%.1f", comet.absmag) +
                     ", n " + fmt("%.1f", comet.slope) + ")" + dot + "r " + fmt("%.2f", r_lo) +
                     "-" + fmt("%.2f", r_hi) + " AU" + dot + "\xCE\x94 " + fmt("%.2f", d_lo) + "-" +
                     fmt("%.2f", d_hi) + " AU";
    if (comet.peri_jd > 0) l2 += dot + "perihelion " + iso_date(comet.peri_jd);
    cap.push_back(l2);
    cap.push_back("Sky Atlas 2000.0 chart" + std::string(res->sa_charts.size() > 1 ? "s " : " ") +
                  join(res->sa_charts) + dot + "Uranometria 2000.0 chart" +
                  (res->uran_charts.size() > 1 ? "s " : " ") + join(res->uran_charts));
    cap.push_back(encounter_line(marks, *res));
    if (const std::string h = hidden_line(line, marks, hidden_reason); !h.empty()) cap.push_back(h);
    cap.push_back("Field " + fmt("%.1f", f.width_deg) +
                  "\xC2\xB0, stereographic, J2000.0, north up, east left" + dot + "stars to " +
                  fmt("%.1f", res->star_limit) +
                  (res->star_limit_by_field ? " (the default for this field)" : "") +
                  ", deep-sky to " + fmt("%g", dso_limit) +
                  (leaves_field ? dot + "part of the track lies outside the field" : "") +
                  (comet.epoch.empty() ? std::string() : dot + "elements of epoch " + comet.epoch));
    return cap;
}

// Width is counted in characters, not bytes, because the degree sign, the middle dot and the Greek
// delta take two bytes each in UTF-8. Continuation lines are indented by four spaces, which count
// towards their width on the next pass.
std::vector<std::string> wrap_lines(const std::vector<std::string> &lines, size_t max_chars) {
    std::vector<std::string> out;
    for (const std::string &s : lines) {
        std::string rest = s;
        while (glyph_count(rest) > max_chars) {
            // The byte where the line's max_chars-th character ends.
            size_t limit = 0;
            // Bytes of the form 10xxxxxx continue a character and are not counted. The loop stops
            // on the first byte after max_chars characters: for "5° N" and a maximum of 2 it stops
            // at byte 3, since the degree sign fills bytes 1 and 2.
            for (size_t n = 0; limit < rest.size(); ++limit)
                if ((static_cast<unsigned char>(rest[limit]) & 0xC0) != 0x80 && n++ == max_chars)
                    break;
            // The later of the last comma and the last middle dot wins, so the line is filled as
            // far as possible. A comma stays at the end of its line, while a dot moves to the
            // start of the next.
            size_t cut = rest.rfind(", ", limit);
            const size_t dot = rest.rfind(" \xC2\xB7 ", limit);
            if (dot != std::string::npos && (cut == std::string::npos || dot > cut)) cut = dot;
            // A break before byte 20 would leave a stub. It could also fall on a space of the
            // indent, and then the rest would not get shorter and the loop would not end.
            if (cut == std::string::npos || cut < 20) cut = rest.rfind(' ', limit);
            if (cut == std::string::npos || cut < 20) cut = limit;
            out.push_back(rest.substr(0, cut + 1));
            rest = "    " + rest.substr(cut + 1);
            while (rest.size() > 4 && rest[4] == ' ') rest.erase(4, 1);
        }
        out.push_back(rest);
    }
    return out;
}

}  // namespace tavrolin::chart_parts
