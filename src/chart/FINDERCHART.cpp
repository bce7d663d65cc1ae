#include "FINDERCHART.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CONSTANTS.h"

namespace tavrolin {

namespace {

const double RAD = PI / 180.0;
const double CAPTION_LINE = 17;
const size_t CAPTION_CHARS = 118;

struct Palette {
    const char *bg, *fg, *star, *grid, *cline, *cname, *dso, *track, *label;
};
const Palette LIGHT = {"#ffffff", "#000000", "#000000", "#c0c0c0", "#8c8c8c",
                       "#8c8c8c", "#303030", "#000000", "#000000"};
const Palette DARK = {"#000000", "#ff4040", "#ff3030", "#5a1010", "#7a1c1c",
                      "#8a2020", "#c02828", "#ff5050", "#ff4040"};

std::string fmt(const char *f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

double mag_range_label_round(double v) {
    return std::round(v * 10.0) / 10.0;
}

Point add(Point a, Point b, double k) {
    return {a.x + k * b.x, a.y + k * b.y};
}

Point unit(Point a) {
    const double n = std::hypot(a.x, a.y);
    return n > 0 ? Point{a.x / n, a.y / n} : Point{0, -1};
}

// The page direction of position angle pa at a sky position.
Point page_direction(const Projection &proj, double ra, double dec, double pa, double step_deg) {
    Point a, b;
    double ra2, dec2;
    offset_point(ra, dec, pa, step_deg, &ra2, &dec2);
    if (!project(proj, ra, dec, &a) || !project(proj, ra2, dec2, &b)) return {0, -1};
    return unit({b.x - a.x, b.y - a.y});
}

bool inside_frame(Point p) {
    return p.x >= FRAME_X && p.x <= FRAME_X + FRAME_SIZE && p.y >= FRAME_Y &&
           p.y <= FRAME_Y + FRAME_SIZE;
}

// The smallest step of the list that leaves at most max_lines lines over the span.
double pick_step(const double *steps, int n, double span, double max_lines) {
    for (int k = 0; k < n; ++k)
        if (span / steps[k] <= max_lines) return steps[k];
    return steps[n - 1];
}

std::string ra_text(double ra_deg) {
    const long minutes = std::lround(ra_deg / 15.0 * 60.0) % (24 * 60);
    char buf[32];
    if (minutes % 60 == 0)
        std::snprintf(buf, sizeof buf, "%ldh", minutes / 60);
    else
        std::snprintf(buf, sizeof buf, "%ldh%02ldm", minutes / 60, minutes % 60);
    return buf;
}

std::string dec_text(double dec_deg) {
    const long arcmin = std::lround(std::fabs(dec_deg) * 60.0);
    const char sign = dec_deg < -1e-9 ? '-' : (arcmin == 0 ? ' ' : '+');
    char buf[32];
    if (arcmin % 60 == 0)
        std::snprintf(buf, sizeof buf, "%c%ld\xC2\xB0", sign, arcmin / 60);
    else
        std::snprintf(buf, sizeof buf, "%c%ld\xC2\xB0%02ld'", sign, arcmin / 60, arcmin % 60);
    std::string s = buf;
    if (s[0] == ' ') s.erase(0, 1);
    return s;
}

// Where a polyline first crosses the horizontal line y (between x0 and x1), or the vertical
// line x; false when it does not.
bool crossing(const std::vector<Point> &pl, bool horizontal, double c, double lo, double hi,
              Point *at) {
    for (size_t k = 1; k < pl.size(); ++k) {
        const double a = horizontal ? pl[k - 1].y : pl[k - 1].x;
        const double b = horizontal ? pl[k].y : pl[k].x;
        if ((a - c) * (b - c) > 0 || a == b) continue;
        const double t = (c - a) / (b - a);
        const Point p = {pl[k - 1].x + t * (pl[k].x - pl[k - 1].x),
                         pl[k - 1].y + t * (pl[k].y - pl[k - 1].y)};
        const double o = horizontal ? p.x : p.y;
        if (o >= lo && o <= hi) {
            *at = p;
            return true;
        }
    }
    return false;
}

// Polylines of the projected samples, split where a sample cannot be projected.
void add_pieces(const Projection &proj, const std::vector<double> &ra,
                const std::vector<double> &dec, std::vector<std::vector<Point>> *pieces) {
    std::vector<Point> cur;
    for (size_t k = 0; k < ra.size(); ++k) {
        Point p;
        if (project(proj, ra[k], dec[k], &p) && std::fabs(p.x) < 1e5 && std::fabs(p.y) < 1e5) {
            cur.push_back(p);
        } else {
            if (cur.size() > 1) pieces->push_back(cur);
            cur.clear();
        }
    }
    if (cur.size() > 1) pieces->push_back(cur);
}

double auto_dso_limit(double field) {
    if (field < 10) return 12;
    if (field < 30) return 11;
    if (field < 60) return 10;
    return 8;
}

// ", a mark a day at 0h UT", ", marks every 5 d at 18:40 UT", ", marks every 0.25 d" (no time of
// day when the step is not whole days); empty for one mark.
std::string marks_text(const std::vector<TrackPoint> &marks) {
    if (marks.size() < 2) return "";
    const double step = std::round((marks[1].jd - marks[0].jd) * 1e6) / 1e6;
    std::string s = step == 1 ? ", a mark a day" : ", marks every " + fmt("%g", step) + " d";
    if (step != std::floor(step)) return s;
    const double day = marks[0].jd + 0.5;
    const long minutes = std::lround((day - std::floor(day)) * 1440) % 1440;
    char buf[32];
    if (minutes == 0)
        std::snprintf(buf, sizeof buf, " at 0h UT");
    else
        std::snprintf(buf, sizeof buf, " at %02ld:%02ld UT", minutes / 60, minutes % 60);
    return s + buf;
}

// The labels of the field, placed so that none covers another, the track or a symbol.
struct Box {
    double x0, y0, x1, y1;
};

// The characters of a UTF-8 text (the continuation bytes do not count).
size_t glyphs(const std::string &s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// The box of a text of the given font size at p (the baseline) with an anchor; the width is
// the average glyph of a sans-serif face, 0.6 of the size (plus any letter spacing).
Box text_box(Point p, const std::string &text, const char *anchor, double size,
             double spacing = 0) {
    const double w = glyphs(text) * (0.6 * size + spacing);
    const double x0 = anchor[0] == 's' ? p.x : (anchor[0] == 'e' ? p.x - w : p.x - w / 2);
    return {x0, p.y - 0.8 * size, x0 + w, p.y + 0.2 * size};
}

class Occupancy {
  public:
    void take(const Box &b) { boxes_.push_back(b); }
    void take_point(Point p, double r) { take({p.x - r, p.y - r, p.x + r, p.y + r}); }
    // True (and the box taken) when the box lies inside the frame and meets no taken box.
    bool claim(const Box &b) {
        if (b.x0 < FRAME_X + 1 || b.x1 > FRAME_X + FRAME_SIZE - 1 || b.y0 < FRAME_Y + 1 ||
            b.y1 > FRAME_Y + FRAME_SIZE - 1)
            return false;
        for (const Box &o : boxes_)
            if (b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1) return false;
        take(b);
        return true;
    }

  private:
    std::vector<Box> boxes_;
};

// A label that waits for its place: the first of its candidate positions that is free.
struct PendingLabel {
    std::string text, attrs;
    double size = 10, spacing = 0;
    std::vector<std::pair<Point, const char *>> at;  // baseline point and anchor, in order
};

bool is_messier(const DeepSky &d) {
    return d.name.size() > 2 && d.name[0] == 'M' && d.name[1] == ' ';
}

// Draws the symbol of one object and gives its label's candidate places (none when it cannot
// be projected); the symbol's box is taken.
PendingLabel draw_dso(Svg &svg, const Projection &proj, const DeepSky &d, double ppd,
                      const Palette &c, Occupancy *occ) {
    PendingLabel label;
    Point p;
    if (!project(proj, d.ra_deg, d.dec_deg, &p)) return label;
    const double r = std::min(60.0, std::max(4.0, d.major_arcmin / 120.0 * ppd));
    const std::string stroke =
        std::string("fill=\"none\" stroke=\"") + c.dso + "\" stroke-width=\"0.9\"";
    switch (d.type) {
        case DsoType::galaxy: {
            const double ratio =
                d.major_arcmin > 0 && d.minor_arcmin > 0 ? d.minor_arcmin / d.major_arcmin : 0.5;
            const Point dir =
                page_direction(proj, d.ra_deg, d.dec_deg, d.pa_deg < 0 ? 0 : d.pa_deg, 0.05);
            const double rot = std::atan2(dir.y, dir.x) / RAD;
            svg.ellipse(p, r, std::max(1.6, r * ratio), rot, stroke);
            break;
        }
        case DsoType::open_cluster:
            svg.circle(p, r, stroke + " stroke-dasharray=\"2.5,1.8\"");
            break;
        case DsoType::globular:
            svg.circle(p, r, stroke);
            svg.line({p.x - r, p.y}, {p.x + r, p.y}, stroke);
            svg.line({p.x, p.y - r}, {p.x, p.y + r}, stroke);
            break;
        case DsoType::planetary: {
            const double s = std::max(3.0, r * 0.6);
            svg.circle(p, s, stroke);
            svg.line({p.x - 2 * s, p.y}, {p.x - s, p.y}, stroke);
            svg.line({p.x + s, p.y}, {p.x + 2 * s, p.y}, stroke);
            svg.line({p.x, p.y - 2 * s}, {p.x, p.y - s}, stroke);
            svg.line({p.x, p.y + s}, {p.x, p.y + 2 * s}, stroke);
            break;
        }
        case DsoType::nebula:
            svg.rect(p.x - r, p.y - r, 2 * r, 2 * r, stroke);
            break;
        case DsoType::remnant:
            svg.rect(p.x - r, p.y - r, 2 * r, 2 * r, stroke + " stroke-dasharray=\"2.5,1.8\"");
            break;
        case DsoType::other:
            svg.line({p.x - 3, p.y - 3}, {p.x + 3, p.y + 3}, stroke);
            svg.line({p.x - 3, p.y + 3}, {p.x + 3, p.y - 3}, stroke);
            break;
    }
    occ->take_point(p, std::min(r, 12.0));
    label.text = dso_label(d);
    label.size = 8.5;
    label.attrs = std::string("font-size=\"8.5\" fill=\"") + c.dso + "\" class=\"dso\"";
    label.at = {{{p.x + r + 2, p.y + 3}, "start"},
                {{p.x - r - 2, p.y + 3}, "end"},
                {{p.x, p.y - r - 2}, "middle"},
                {{p.x, p.y + r + 8.5}, "middle"}};
    return label;
}

}  // namespace

ChartComet chart_comet(const ORBITELREC &el, double epoch_jd) {
    ChartComet c;
    c.desig = el.DESIG;
    c.name = el.NAME;
    c.absmag = el.ABSMAG;
    c.slope = el.SLOPE;
    c.peri_jd = J2000 + el.PERITIME * DAYSPERCENTURY;
    if (epoch_jd > 0) c.epoch = iso_date(epoch_jd);
    return c;
}

void track_centre(const std::vector<TrackPoint> &pts, double *ra_deg, double *dec_deg) {
    double x = 0, y = 0, z = 0;
    for (const TrackPoint &p : pts) {
        x += std::cos(p.dec_deg * RAD) * std::cos(p.ra_deg * RAD);
        y += std::cos(p.dec_deg * RAD) * std::sin(p.ra_deg * RAD);
        z += std::sin(p.dec_deg * RAD);
    }
    const double n = std::sqrt(x * x + y * y + z * z);
    if (pts.empty() || n < 1e-12) {
        *ra_deg = pts.empty() ? 0 : pts[0].ra_deg;
        *dec_deg = pts.empty() ? 0 : pts[0].dec_deg;
        return;
    }
    double ra = std::atan2(y, x) / RAD;
    if (ra < 0) ra += 360.0;
    *ra_deg = ra;
    *dec_deg = std::asin(z / n) / RAD;
}

double star_radius(double mag, double limit) {
    const double d = std::max(0.0, limit - mag);
    return 0.9 + 0.5 * std::pow(d, 1.2);
}

ChartResult draw_finder_chart(const ChartComet &comet, const std::vector<TrackPoint> &marks,
                              const std::vector<TrackPoint> &line_in, const ChartSky &sky,
                              const ChartOptions &opt) {
    ChartResult res;
    const Palette &c = opt.dark ? DARK : LIGHT;
    const std::vector<TrackPoint> &line = line_in.empty() ? marks : line_in;

    // The field: centred on the track, wide enough for it with a margin.
    track_centre(line, &res.centre_ra_deg, &res.centre_dec_deg);
    double reach = 0;
    for (const TrackPoint &p : line)
        reach = std::max(
            reach, separation_deg(res.centre_ra_deg, res.centre_dec_deg, p.ra_deg, p.dec_deg));
    res.field_deg =
        opt.field_deg > 0 ? opt.field_deg : std::min(180.0, std::max(5.0, 2.0 * reach * 1.2 + 1.0));
    const double field = res.field_deg;
    const double half = FRAME_SIZE / 2;
    res.proj = make_projection(res.centre_ra_deg, res.centre_dec_deg, field, half, FRAME_X + half,
                               FRAME_Y + half);
    const Projection &proj = res.proj;
    const double ppd = proj.scale * RAD;  // page units per degree at the centre

    // The field's reach in declination and R.A., from its border (the extremes of both lie on
    // it, unless a pole is inside).
    double dec_lo = 90, dec_hi = -90, dra_lo = 180, dra_hi = -180;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k <= 100; ++k) {
            const double t = FRAME_SIZE * k / 100.0;
            Point p = side == 0   ? Point{FRAME_X + t, FRAME_Y}
                      : side == 1 ? Point{FRAME_X + t, FRAME_Y + FRAME_SIZE}
                      : side == 2 ? Point{FRAME_X, FRAME_Y + t}
                                  : Point{FRAME_X + FRAME_SIZE, FRAME_Y + t};
            double ra, dec;
            unproject(proj, p, &ra, &dec);
            dec_lo = std::min(dec_lo, dec);
            dec_hi = std::max(dec_hi, dec);
            double dra = std::fmod(ra - res.centre_ra_deg + 540.0, 360.0) - 180.0;
            dra_lo = std::min(dra_lo, dra);
            dra_hi = std::max(dra_hi, dra);
        }
    Point pole;
    bool full_ra = false;
    if (project(proj, 0, 90, &pole) && inside_frame(pole)) dec_hi = 90, full_ra = true;
    if (project(proj, 0, -90, &pole) && inside_frame(pole)) dec_lo = -90, full_ra = true;
    if (field > 170 || dra_hi - dra_lo > 300) full_ra = true;
    if (full_ra) dra_lo = -180, dra_hi = 180;

    // The deep-sky objects drawn: brighter than the limit (Messier objects always), near the
    // field.
    const double dso_limit = opt.dso_limit > 0 ? opt.dso_limit : auto_dso_limit(field);
    std::vector<const DeepSky *> shown;
    if (sky.deepsky != nullptr) {
        for (const DeepSky &d : *sky.deepsky) {
            if (!(d.mag <= dso_limit || is_messier(d))) continue;
            Point p;
            if (!project(proj, d.ra_deg, d.dec_deg, &p)) continue;
            if (p.x < FRAME_X - 60 || p.x > FRAME_X + FRAME_SIZE + 60 || p.y < FRAME_Y - 60 ||
                p.y > FRAME_Y + FRAME_SIZE + 60)
                continue;
            shown.push_back(&d);
        }
    }
    // Messier objects, then the brighter, have the first claim on a place for their labels.
    std::stable_sort(shown.begin(), shown.end(), [](const DeepSky *a, const DeepSky *b) {
        if (is_messier(*a) != is_messier(*b)) return is_messier(*a);
        return a->mag < b->mag;
    });

    // The stars drawn: brighter than the limit, inside the frame; when more than max_stars,
    // the limit is raised to the magnitude of the last one kept (in steps of 0.1).
    std::vector<std::pair<float, Point>> drawn;
    res.star_limit = opt.star_limit;
    if (sky.stars != nullptr) {
        size_t first, last;
        stars_in_dec_band(*sky.stars, dec_lo - 0.01, dec_hi + 0.01, &first, &last);
        for (size_t k = first; k < last; ++k) {
            const Star &s = (*sky.stars)[k];
            if (s.mag > opt.star_limit) continue;
            if (!full_ra) {
                const double dra = std::fmod(s.ra_deg - res.centre_ra_deg + 540.0, 360.0) - 180.0;
                if (dra < dra_lo - 0.01 || dra > dra_hi + 0.01) continue;
            }
            Point p;
            if (!project(proj, s.ra_deg, s.dec_deg, &p) || !inside_frame(p)) continue;
            drawn.push_back({s.mag, p});
        }
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const std::pair<float, Point> &a, const std::pair<float, Point> &b) {
                             return a.first > b.first;
                         });
        if (opt.max_stars > 0 && drawn.size() > opt.max_stars) {
            const double kept = drawn[drawn.size() - opt.max_stars].first;
            res.star_limit = std::floor(kept * 10.0) / 10.0 - 0.1;
            while (!drawn.empty() && drawn.front().first > res.star_limit + 1e-6)
                drawn.erase(drawn.begin(), std::find_if(drawn.begin(), drawn.end(),
                                                        [&](const std::pair<float, Point> &x) {
                                                            return x.first <= res.star_limit + 1e-6;
                                                        }));
        }
        res.stars_drawn = drawn.size();
    }

    // The caption.
    for (const TrackPoint &p : line) {
        if (std::find(res.sa_charts.begin(), res.sa_charts.end(), p.sa2000) == res.sa_charts.end())
            res.sa_charts.push_back(p.sa2000);
        if (std::find(res.uran_charts.begin(), res.uran_charts.end(), p.uran) ==
            res.uran_charts.end())
            res.uran_charts.push_back(p.uran);
    }
    res.encounter_radius_deg = std::min(2.0, std::max(0.5, field / 10));
    for (const DeepSky *d : shown) {
        Encounter e;
        e.sep_deg = 1e9;
        for (const TrackPoint &p : line) {
            const double s = separation_deg(d->ra_deg, d->dec_deg, p.ra_deg, p.dec_deg);
            if (s < e.sep_deg) e.sep_deg = s, e.jd = p.jd;
        }
        if (e.sep_deg <= res.encounter_radius_deg) {
            e.name = dso_label(*d);
            res.encounters.push_back(e);
        }
    }
    std::stable_sort(res.encounters.begin(), res.encounters.end(),
                     [](const Encounter &a, const Encounter &b) { return a.jd < b.jd; });

    double mag_lo = 1e9, mag_hi = -1e9, r_lo = 1e9, r_hi = 0, d_lo = 1e9, d_hi = 0;
    for (const TrackPoint &p : marks) {
        mag_lo = std::min(mag_lo, p.mag), mag_hi = std::max(mag_hi, p.mag);
        r_lo = std::min(r_lo, p.r), r_hi = std::max(r_hi, p.r);
        d_lo = std::min(d_lo, p.delta), d_hi = std::max(d_hi, p.delta);
    }
    auto join = [](const std::vector<int> &v) {
        std::string s;
        for (size_t k = 0; k < v.size(); ++k) s += (k ? ", " : "") + std::to_string(v[k]);
        return s;
    };
    bool track_leaves_field = false;
    for (const TrackPoint &p : line) {
        Point q;
        if (!project(proj, p.ra_deg, p.dec_deg, &q) || !inside_frame(q)) track_leaves_field = true;
    }
    std::vector<std::string> cap;
    cap.push_back("Comet " + comet.desig +
                  (comet.name.empty() || comet.name == comet.desig ? "" : " (" + comet.name + ")") +
                  " \xC2\xB7 " + iso_date(marks.front().jd) + " to " + iso_date(marks.back().jd) +
                  marks_text(marks) + " \xC2\xB7 tail stub away from the Sun on " +
                  day_month(marks.front().jd, false));
    std::string l2 = "Magnitude " + fmt("%.1f", mag_range_label_round(mag_lo)) + " to " +
                     fmt("%.1f", mag_range_label_round(mag_hi)) + " (H " +
                     fmt("%.1f", comet.absmag) + ", n " + fmt("%.1f", comet.slope) +
                     ")"
                     " \xC2\xB7 r " +
                     fmt("%.2f", r_lo) + "-" + fmt("%.2f", r_hi) +
                     " AU"
                     " \xC2\xB7 \xCE\x94 " +
                     fmt("%.2f", d_lo) + "-" + fmt("%.2f", d_hi) + " AU";
    if (comet.peri_jd > 0) l2 += " \xC2\xB7 perihelion " + iso_date(comet.peri_jd);
    cap.push_back(l2);
    cap.push_back("Sky Atlas 2000.0 chart" + std::string(res.sa_charts.size() > 1 ? "s " : " ") +
                  join(res.sa_charts) + " \xC2\xB7 Uranometria 2000.0 chart" +
                  (res.uran_charts.size() > 1 ? "s " : " ") + join(res.uran_charts));
    std::string enc = "Deep-sky objects within " + fmt("%.1f", res.encounter_radius_deg) +
                      "\xC2\xB0 of the track: ";
    if (res.encounters.empty()) enc += "none";
    std::vector<double> enc_jds;
    for (size_t k = 0; k < res.encounters.size() && k < 6; ++k)
        enc_jds.push_back(res.encounters[k].jd);
    const std::vector<std::string> enc_dates =
        caption_dates(enc_jds, marks.front().jd, marks.back().jd);
    for (size_t k = 0; k < enc_jds.size(); ++k)
        enc += (k ? ", " : "") + res.encounters[k].name + " " +
               fmt("%.1f", res.encounters[k].sep_deg) + "\xC2\xB0 on " + enc_dates[k];
    if (res.encounters.size() > 6)
        enc += " and " + std::to_string(res.encounters.size() - 6) + " more";
    cap.push_back(enc);
    cap.push_back(
        "Field " + fmt("%.1f", field) +
        "\xC2\xB0, stereographic, J2000.0, north up, east left"
        " \xC2\xB7 stars to " +
        fmt("%.1f", res.star_limit) + ", deep-sky to " + fmt("%g", dso_limit) +
        (track_leaves_field ? " \xC2\xB7 part of the track lies outside the field" : "") +
        (comet.epoch.empty() ? std::string() : " \xC2\xB7 elements of epoch " + comet.epoch));
    // Caption lines wrapped at the separators to stay within the frame's width (about 118
    // characters of the caption's size).
    std::vector<std::string> lines_out;
    for (const std::string &s : cap) {
        std::string rest = s;
        while (glyphs(rest) > CAPTION_CHARS) {
            // The byte where the line's CAPTION_CHARS-th character ends.
            size_t limit = 0;
            for (size_t n = 0; limit < rest.size(); ++limit)
                if ((static_cast<unsigned char>(rest[limit]) & 0xC0) != 0x80 &&
                    n++ == CAPTION_CHARS)
                    break;
            size_t cut = rest.rfind(", ", limit);
            const size_t dot = rest.rfind(" \xC2\xB7 ", limit);
            if (dot != std::string::npos && (cut == std::string::npos || dot > cut)) cut = dot;
            if (cut == std::string::npos || cut < 20) cut = rest.rfind(' ', limit);
            if (cut == std::string::npos || cut < 20) cut = limit;
            lines_out.push_back(rest.substr(0, cut + 1));
            rest = "    " + rest.substr(cut + 1);
            while (rest.size() > 4 && rest[4] == ' ') rest.erase(4, 1);
        }
        lines_out.push_back(rest);
    }
    const double height = FRAME_Y + FRAME_SIZE + 34 + CAPTION_LINE * lines_out.size() + 44;

    Svg svg(CHART_WIDTH, height, opt.inline_svg);
    const std::string clip = opt.id + "-field";
    svg.raw("<title>" +
            xml_escape("Finder chart of comet " + comet.desig + " (" + comet.name + ")") +
            "</title>\n");
    svg.raw("<defs><clipPath id=\"" + clip + "\"><rect x=\"" + svg_num(FRAME_X) + "\" y=\"" +
            svg_num(FRAME_Y) + "\" width=\"" + svg_num(FRAME_SIZE) + "\" height=\"" +
            svg_num(FRAME_SIZE) + "\"/></clipPath></defs>\n");
    svg.rect(0, 0, CHART_WIDTH, height, std::string("fill=\"") + c.bg + "\"");
    svg.raw("<g clip-path=\"url(#" + clip + ")\">\n");

    // The grid.
    static const double DEC_STEPS[] = {0.25, 0.5, 1, 2, 5, 10, 15, 20, 30};
    static const double RA_STEPS[] = {0.25, 0.5, 1.25, 2.5, 3.75, 5, 7.5, 15, 30, 45, 60, 90};
    const double dec_step = pick_step(DEC_STEPS, 9, field, 8);
    const double cosd = std::max(0.15, std::cos(res.centre_dec_deg * RAD));
    // Near a pole the field spans far more R.A. than field / cos(dec) says at its centre: the
    // step is also kept to 12 meridians over the R.A. the field does span.
    const double ra_step = full_ra ? pick_step(RA_STEPS, 12, 360, 12)
                                   : std::max(pick_step(RA_STEPS, 12, field / cosd, 8),
                                              pick_step(RA_STEPS, 12, dra_hi - dra_lo, 12));
    const std::string gridattr =
        std::string("fill=\"none\" stroke=\"") + c.grid + "\" stroke-width=\"0.6\"";
    struct GridLabel {
        Point at;
        std::string text;
        bool ra;
        int rank;  // R.A.: 0 a whole hour, 1 a half, 2 ten minutes, 3 others; Dec 0
    };
    struct InnerLabel {
        Point at;  // the baseline point, inside the frame
        std::string text;
        const char *anchor;
        int rank;
    };
    auto ra_rank = [](double ra_deg) {
        const long minutes = std::lround(ra_deg / 15.0 * 60.0) % (24 * 60);
        return minutes % 60 == 0 ? 0 : (minutes % 30 == 0 ? 1 : (minutes % 10 == 0 ? 2 : 3));
    };
    std::vector<GridLabel> grid_labels;
    std::vector<InnerLabel> inner_labels;
    for (double d = std::ceil(dec_lo / dec_step) * dec_step; d <= dec_hi + 1e-9; d += dec_step) {
        if (std::fabs(d) >= 90 - 1e-9) continue;
        std::vector<double> ra, dec;
        for (int k = 0; k <= 240; ++k) {
            ra.push_back(res.centre_ra_deg + dra_lo + (dra_hi - dra_lo) * k / 240.0);
            dec.push_back(d);
        }
        std::vector<std::vector<Point>> pieces;
        add_pieces(proj, ra, dec, &pieces);
        bool labelled = false;
        for (const auto &pl : pieces) {
            svg.polyline(pl, gridattr);
            Point at;
            if (!labelled && crossing(pl, false, FRAME_X, FRAME_Y, FRAME_Y + FRAME_SIZE, &at)) {
                grid_labels.push_back({at, dec_text(d), false, 0});
                labelled = true;
            }
        }
        // A circle that misses the left edge is labelled inside the frame where it meets the
        // right edge, else the bottom or the top; one wholly inside (round a pole) at its
        // lowest point.
        const double right = FRAME_X + FRAME_SIZE, bottom = FRAME_Y + FRAME_SIZE;
        for (const auto &pl : pieces) {
            Point at;
            if (labelled) break;
            if (crossing(pl, false, right, FRAME_Y, bottom, &at)) {
                inner_labels.push_back({{right - 3, at.y - 3}, dec_text(d), "end", 0});
                labelled = true;
            } else if (crossing(pl, true, bottom, FRAME_X, right, &at) ||
                       crossing(pl, true, FRAME_Y, FRAME_X, right, &at)) {
                // Beside the crossing, on the side towards the frame's middle.
                const bool left_half = at.x < FRAME_X + FRAME_SIZE / 2;
                inner_labels.push_back(
                    {{at.x + (left_half ? 3 : -3), at.y > FRAME_Y + 1 ? bottom - 4 : FRAME_Y + 11},
                     dec_text(d),
                     left_half ? "start" : "end",
                     0});
                labelled = true;
            }
        }
        for (const auto &pl : pieces) {
            if (labelled) break;
            const Point *low = nullptr;
            for (const Point &q : pl)
                if (inside_frame(q) && (low == nullptr || q.y > low->y)) low = &q;
            if (low != nullptr) {
                inner_labels.push_back({{low->x, low->y + 12}, dec_text(d), "middle", 0});
                labelled = true;
            }
        }
    }
    // The pole nearer the centre, on the page; "near" when less than a field's width away.
    const double pole_dec = res.centre_dec_deg >= 0 ? 90 : -90;
    Point pole_at{};
    const bool pole_near =
        std::fabs(pole_dec - res.centre_dec_deg) < field && project(proj, 0, pole_dec, &pole_at);
    const double ra_first = std::ceil((res.centre_ra_deg + dra_lo) / ra_step) * ra_step;
    for (double a = ra_first; a <= res.centre_ra_deg + dra_hi + 1e-9; a += ra_step) {
        if (full_ra && a >= ra_first + 360 - 1e-9) break;
        std::vector<double> ra, dec;
        const double lo = std::max(-89.999, dec_lo), hi = std::min(89.999, dec_hi);
        for (int k = 0; k <= 240; ++k) {
            ra.push_back(a);
            dec.push_back(lo + (hi - lo) * k / 240.0);
        }
        std::vector<std::vector<Point>> pieces;
        add_pieces(proj, ra, dec, &pieces);
        const double a360 = std::fmod(std::fmod(a, 360.0) + 360.0, 360.0);
        // Where the meridian meets the frame: the bottom and the top (labels outside), else a
        // side (labels inside; the declinations stand outside the left one).
        struct Meet {
            Point at;
            int edge;  // 0 bottom, 1 top, 2 left, 3 right
        };
        std::vector<Meet> meets;
        const double right = FRAME_X + FRAME_SIZE, bottom = FRAME_Y + FRAME_SIZE;
        for (const auto &pl : pieces) {
            svg.polyline(pl, gridattr);
            Point at;
            if (crossing(pl, true, bottom, FRAME_X, right, &at)) meets.push_back({at, 0});
            if (crossing(pl, true, FRAME_Y, FRAME_X, right, &at)) meets.push_back({at, 1});
            if (crossing(pl, false, FRAME_X, FRAME_Y + 14, bottom - 14, &at))
                meets.push_back({at, 2});
            if (crossing(pl, false, right, FRAME_Y + 14, bottom - 14, &at))
                meets.push_back({at, 3});
        }
        if (meets.empty()) continue;
        // Near a pole the meridians crowd together towards it and spread away from it: each is
        // labelled where it meets the frame farthest from the pole. Elsewhere at the bottom,
        // else the top, else a side.
        const Meet *pick = &meets.front();
        for (const Meet &m : meets) {
            if (pole_near) {
                if (std::hypot(m.at.x - pole_at.x, m.at.y - pole_at.y) >
                    std::hypot(pick->at.x - pole_at.x, pick->at.y - pole_at.y))
                    pick = &m;
            } else if (m.edge < pick->edge) {
                pick = &m;
            }
        }
        if (pick->edge < 2)
            grid_labels.push_back({pick->at, ra_text(a360), true, ra_rank(a360)});
        else
            inner_labels.push_back({{pick->edge == 2 ? FRAME_X + 3 : right - 3, pick->at.y + 3.5},
                                    ra_text(a360),
                                    pick->edge == 2 ? "start" : "end",
                                    ra_rank(a360)});
    }

    // Constellation figures and names.
    Occupancy occ;
    std::vector<PendingLabel> constellation_labels, dso_labels;
    const double near_deg = field * 0.75 + 25;
    if (sky.constellations != nullptr) {
        const std::string la =
            std::string("fill=\"none\" stroke=\"") + c.cline + "\" stroke-width=\"0.8\"";
        for (const FigureLine &f : sky.constellations->lines) {
            for (size_t k = 1; k < f.ra.size(); ++k) {
                if (separation_deg(res.centre_ra_deg, res.centre_dec_deg, f.ra[k - 1],
                                   f.dec[k - 1]) > near_deg &&
                    separation_deg(res.centre_ra_deg, res.centre_dec_deg, f.ra[k], f.dec[k]) >
                        near_deg)
                    continue;
                Point a, b;
                if (!project(proj, f.ra[k - 1], f.dec[k - 1], &a) ||
                    !project(proj, f.ra[k], f.dec[k], &b))
                    continue;
                svg.line(a, b, la);
            }
        }
        for (const ConstellationName &n : sky.constellations->names) {
            Point p;
            if (!project(proj, n.ra_deg, n.dec_deg, &p) || !inside_frame(p)) continue;
            PendingLabel l;
            for (char ch : n.name)
                l.text += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            l.size = 11;
            l.spacing = 2;
            l.attrs = std::string("font-size=\"11\" letter-spacing=\"2\" fill=\"") + c.cname +
                      "\" class=\"constellation\"";
            l.at = {{p, "middle"}, {{p.x, p.y - 14}, "middle"}, {{p.x, p.y + 14}, "middle"}};
            constellation_labels.push_back(l);
        }
    }

    // Deep-sky objects.
    for (const DeepSky *d : shown) dso_labels.push_back(draw_dso(svg, proj, *d, ppd, c, &occ));

    // Stars, faint first so bright discs lie on top.
    const std::string sa = std::string("fill=\"") + c.star + "\" stroke=\"" + c.bg +
                           "\" stroke-width=\"0.4\" class=\"star\"";
    for (const auto &s : drawn) {
        const double r = star_radius(s.first, res.star_limit);
        svg.circle(s.second, r, sa);
        if (r > 2.5) occ.take_point(s.second, r);
    }

    // The track: one polyline through the finer positions.
    std::vector<Point> tl, mk;
    for (const TrackPoint &p : line) {
        Point q;
        if (project(proj, p.ra_deg, p.dec_deg, &q)) tl.push_back(q);
    }
    for (const TrackPoint &p : marks) {
        Point q;
        if (!project(proj, p.ra_deg, p.dec_deg, &q)) q = {proj.cx, proj.cy};
        mk.push_back(q);
    }
    for (const Point &q : tl) occ.take_point(q, 2.5);
    svg.polyline(tl, std::string("fill=\"none\" stroke=\"") + c.track +
                         "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" class=\"track\"");

    // The tail stub at the first date, away from the Sun.
    const TrackPoint &t0 = marks.front();
    const double tail_pa = std::fmod(
        position_angle_deg(t0.ra_deg, t0.dec_deg, t0.sun_ra_deg, t0.sun_dec_deg) + 180.0, 360.0);
    const Point tail =
        page_direction(proj, t0.ra_deg, t0.dec_deg, tail_pa, std::max(0.01, field / 200));
    {
        const Point perp = {-tail.y, tail.x};
        const Point p = mk.front();
        svg.polygon({add(p, perp, 3.0), add(add(p, tail, 34), perp, 7),
                     add(add(p, tail, 34), perp, -7), add(p, perp, -3.0)},
                    std::string("fill=\"") + c.track +
                        "\" fill-opacity=\"0.35\" stroke=\"none\" class=\"tail\"");
        svg.circle(p, 3.6, std::string("fill=\"") + c.track + "\" class=\"coma\"");
        for (double t = 0; t <= 34; t += 6) occ.take_point(add(p, tail, t), 3 + t * 4 / 34);
    }

    // Ticks and labels, or a motion arrow when the marks would crowd.
    double page_len = 0;
    for (size_t k = 1; k < mk.size(); ++k)
        page_len += std::hypot(mk[k].x - mk[k - 1].x, mk[k].y - mk[k - 1].y);
    const double spacing = mk.size() > 1 ? page_len / (mk.size() - 1) : 0;
    std::vector<double> jds;
    for (const TrackPoint &p : marks) jds.push_back(p.jd);
    std::vector<bool> in_field;
    for (const TrackPoint &p : marks) {
        Point q;
        in_field.push_back(project(proj, p.ra_deg, p.dec_deg, &q) && inside_frame(q));
    }
    const double span = marks.back().jd - marks.front().jd;
    const std::string la =
        std::string("font-size=\"10\" fill=\"") + c.label + "\" class=\"tick-label\"";
    auto normal_at = [&](size_t k) {
        const Point a = mk[k > 0 ? k - 1 : k], b = mk[k + 1 < mk.size() ? k + 1 : k];
        Point t = unit({b.x - a.x, b.y - a.y});
        if (mk.size() < 2) t = {1, 0};
        Point n = {-t.y, t.x};
        if (n.x * tail.x + n.y * tail.y > 0) n = {-n.x, -n.y};  // labels away from the tail
        return n;
    };
    auto put_label = [&](size_t k, const std::string &text) {
        // Beside the mark, away from the tail; on the other side of the track when the frame
        // would cut it there and not here.
        auto place = [&](Point n, Point *base, const char **anchor) {
            const Point at = add(mk[k], n, 11);
            *anchor = n.x > 0.35 ? "start" : (n.x < -0.35 ? "end" : "middle");
            *base = {at.x, at.y + 3.5 + 3 * n.y};
            const Box b = text_box(*base, text, *anchor, 10);
            return b.x0 >= FRAME_X && b.x1 <= FRAME_X + FRAME_SIZE && b.y0 >= FRAME_Y &&
                   b.y1 <= FRAME_Y + FRAME_SIZE;
        };
        const Point n = normal_at(k);
        Point base, other;
        const char *anchor, *other_anchor;
        if (!place(n, &base, &anchor)) {
            if (place({-n.x, -n.y}, &other, &other_anchor)) {
                base = other, anchor = other_anchor;
            } else {
                // Cut on both sides (a mark by the frame's edge): moved in until it fits.
                const Box b = text_box(base, text, anchor, 10);
                base.x +=
                    std::max(0.0, FRAME_X - b.x0) - std::max(0.0, b.x1 - FRAME_X - FRAME_SIZE);
                base.y +=
                    std::max(0.0, FRAME_Y - b.y0) - std::max(0.0, b.y1 - FRAME_Y - FRAME_SIZE);
            }
        }
        svg.text(base, text, anchor, la);
        occ.take(text_box(base, text, anchor, 10));
    };
    res.arrow = mk.size() > 1 && spacing < 5;
    if (!res.arrow) {
        LabelRule rule = label_rule_for_span(span);
        std::vector<TickLabel> labels;
        // The rule's labels, each kept only when it stands 36 units from the last one kept, so
        // that a stretch where the comet crawls loses a few labels and not all; a sparser rule
        // when more than a third would go.
        for (;;) {
            const std::vector<TickLabel> all = tick_labels(jds, rule);
            std::vector<size_t> kept;
            for (const TickLabel &t : all)
                if (kept.empty() || std::hypot(mk[t.mark].x - mk[kept.back()].x,
                                               mk[t.mark].y - mk[kept.back()].y) >= 36)
                    kept.push_back(t.mark);
            // Only the labels in the field are seen, so the year and month go on those: a
            // label where the track comes back into the field names its year again.
            std::vector<size_t> seen;
            std::vector<bool> fresh;
            size_t last_seen = 0;
            for (size_t k : kept) {
                if (!in_field[k]) continue;
                bool back = false;
                for (size_t j = last_seen; !seen.empty() && j < k && !back; ++j)
                    back = !in_field[j];
                seen.push_back(k);
                fresh.push_back(back);
                last_seen = k;
            }
            labels = label_texts(jds, seen, fresh);
            if (3 * kept.size() >= 2 * all.size() || rule == LabelRule::yearly) break;
            rule = sparser(rule);
        }
        const std::string ta =
            std::string("stroke=\"") + c.track + "\" stroke-width=\"1\" class=\"tick\"";
        size_t next = 0;
        for (size_t k = 0; k < mk.size(); ++k) {
            const Point n = normal_at(k);
            const bool labelled = next < labels.size() && labels[next].mark == k;
            const double len = labelled ? 6 : 3.5;
            svg.line(add(mk[k], n, -len), add(mk[k], n, len), ta);
            if (labelled) {
                put_label(k, labels[next].text);
                ++next;
            }
        }
        res.labels = labels;
    } else {
        // Motion arrow: the head at the last position, the first and last dates named.
        Point dir = unit({mk.back().x - mk.front().x, mk.back().y - mk.front().y});
        Point tip = mk.back();
        const std::string aa = std::string("fill=\"none\" stroke=\"") + c.track +
                               "\" stroke-width=\"1.4\" class=\"arrow\"";
        if (page_len < 40) {
            const Point from = mk.back();
            tip = add(from, dir, 40);
            svg.line(from, tip, aa);
        }
        const Point perp = {-dir.y, dir.x};
        svg.polygon({tip, add(add(tip, dir, -9), perp, 4), add(add(tip, dir, -9), perp, -4)},
                    std::string("fill=\"") + c.track + "\" class=\"arrow\"");
        TickLabel a{0, day_month(jds.front(), true)};
        TickLabel b{mk.size() - 1, day_month(jds.back(), true)};
        put_label(a.mark, a.text);
        put_label(b.mark, b.text);
        res.labels = {a, b};
    }
    // The labels of the deep-sky objects and constellations where they find room.
    for (const std::vector<PendingLabel> *list : {&dso_labels, &constellation_labels})
        for (const PendingLabel &l : *list)
            for (const auto &at : l.at)
                if (occ.claim(text_box(at.first, l.text, at.second, l.size, l.spacing))) {
                    svg.text(at.first, l.text, at.second, l.attrs);
                    break;
                }
    svg.raw("</g>\n");

    // The frame and the grid's labels.
    svg.rect(FRAME_X, FRAME_Y, FRAME_SIZE, FRAME_SIZE,
             std::string("fill=\"none\" stroke=\"") + c.fg + "\" stroke-width=\"1.2\"");
    const std::string ga =
        std::string("font-size=\"10\" fill=\"") + c.fg + "\" class=\"grid-label\"";
    std::vector<InnerLabel> placed;
    for (const GridLabel &g : grid_labels) {
        // A label at a corner would run off the page or into the other edge's labels.
        if (g.ra && (g.at.x < FRAME_X + 16 || g.at.x > FRAME_X + FRAME_SIZE - 16)) continue;
        if (!g.ra && (g.at.y < FRAME_Y + 6 || g.at.y > FRAME_Y + FRAME_SIZE - 6)) continue;
        if (g.ra)
            placed.push_back(
                {{g.at.x, g.at.y < FRAME_Y + 1 ? FRAME_Y - 5 : FRAME_Y + FRAME_SIZE + 13},
                 g.text,
                 "middle",
                 g.rank});
        else
            placed.push_back({{FRAME_X - 4, g.at.y + 3.5}, g.text, "end", g.rank});
    }
    placed.insert(placed.end(), inner_labels.begin(), inner_labels.end());
    // Where meridians crowd (towards a pole) their labels would run into each other: the
    // declinations and the rounder R.A.s take their places first, and a label that would come
    // within 6 units of one taken is left out.
    const InnerLabel marks_ne[] = {{{FRAME_X + FRAME_SIZE / 2, FRAME_Y + 12}, "N", "middle", 0},
                                   {{FRAME_X + 8, FRAME_Y + FRAME_SIZE / 2 + 4}, "E", "middle", 0}};
    std::vector<Box> taken;
    for (const InnerLabel &g : marks_ne) taken.push_back(text_box(g.at, g.text, g.anchor, 10));
    std::vector<size_t> order(placed.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return placed[a].rank < placed[b].rank; });
    std::vector<bool> keep(placed.size(), false);
    for (size_t k : order) {
        const Box b = text_box(placed[k].at, placed[k].text, placed[k].anchor, 10);
        bool clear = true;
        for (const Box &t : taken)
            clear = clear &&
                    (b.x1 + 6 <= t.x0 || t.x1 + 6 <= b.x0 || b.y1 + 2 <= t.y0 || t.y1 + 2 <= b.y0);
        if (!clear) continue;
        taken.push_back(b);
        keep[k] = true;
    }
    for (size_t k = 0; k < placed.size(); ++k)
        if (keep[k]) svg.text(placed[k].at, placed[k].text, placed[k].anchor, ga);
    for (const InnerLabel &g : marks_ne) svg.text(g.at, g.text, g.anchor, ga);

    const std::string ca = std::string("font-size=\"12\" fill=\"") + c.fg + "\" class=\"caption\"";
    double y = FRAME_Y + FRAME_SIZE + 34;
    for (const std::string &s : lines_out) {
        svg.text({FRAME_X, y}, s, "start", ca + " xml:space=\"preserve\"");
        y += CAPTION_LINE;
    }

    // The stars' magnitude scale.
    y += 8;
    svg.text({FRAME_X, y + 4}, "Stars:", "start", ca);
    double x = FRAME_X + 52;
    for (int m = 0; m <= static_cast<int>(std::floor(res.star_limit)); ++m) {
        const double r = star_radius(m, res.star_limit);
        svg.circle({x + r, y}, r, std::string("fill=\"") + c.star + "\" class=\"scale\"");
        svg.text({x + r, y + 20}, std::to_string(m), "middle",
                 std::string("font-size=\"10\" fill=\"") + c.fg + "\"");
        x += 2 * r + 14;
    }
    res.svg = svg.finish();
    return res;
}

}  // namespace tavrolin
