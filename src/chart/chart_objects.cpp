// The deep-sky objects and constellations of a finder chart, and the placing of their labels.
#include <algorithm>
#include <cmath>

#include "CONSTANTS.h"
#include "chart_parts.h"

namespace tavrolin::chart_parts {

// Draws the symbols of deep-sky objects and the constellation figures, and writes labels where the
// page still has room. The drawing functions write no text: they hand back PendingLabels with
// candidate places, which place_labels later tries against the shared Occupancy. Symbols and other
// marks must therefore have taken their boxes before place_labels runs. Each box that claim grants
// is taken at once, so labels placed earlier win over later ones. A refused claim changes nothing,
// which lets the caller go on to the next place or to a looser Clear.
bool Occupancy::claim(const Box &b, Clear clear) {
    if (b.x0 < FRAME_X + 1 || b.x1 > FRAME_X + FRAME_SIZE - 1 || b.y0 < FRAME_Y + 1 ||
        b.y1 > FRAME_Y + FRAME_SIZE - 1)
        return false;
    for (const Box &o : clear == Clear::labels ? labels_ : boxes_)
        if (boxes_overlap(b, o)) return false;
    if (clear == Clear::all)
        for (const Box &o : faint_)
            if (boxes_overlap(b, o)) return false;
    take_label(b);
    return true;
}

namespace {

// The farther places of a label that must be written: 16 directions at four distances
// beyond the symbol's radius, the anchor on the side away from it.
std::vector<std::pair<Point, const char *>> ring(const PendingLabel &l) {
    std::vector<std::pair<Point, const char *>> out;
    // An object that could not be projected leaves no places, so there is no first one to work the
    // centre back from.
    if (l.at.empty()) return out;
    // The first candidate stands right of the symbol, at its radius + 2, 3 units below its
    // centre line.
    const Point c = {l.at[0].first.x - l.reach - 2, l.at[0].first.y - 3};
    for (double gap : {2.0, 10.0, 20.0, 35.0})
        for (int k = 0; k < 16; ++k) {
            // Steps of 22.5 degrees; page y grows downwards, so k = 4 is straight below the
            // symbol.
            const double a = k * PI / 8;
            const Point d = {std::cos(a), std::sin(a)};
            const Point p = add(c, d, l.reach + gap);
            // The cosine nearest to zero off the vertical is 0.38, so only k = 4 and k = 12 get
            // "middle".
            const char *anchor = d.x > 0.3 ? "start" : (d.x < -0.3 ? "end" : "middle");
            // The 0.35 centres the text's height on p and the last term pushes it outwards: at
            // size 10 the baseline is 8.5 below p straight down, but 1.5 above p straight up.
            out.push_back({{p.x, p.y + 0.35 * l.size + d.y * 0.5 * l.size}, anchor});
        }
    return out;
}

// Takes the first place that claim grants. The box is measured with the same size, anchor and
// spacing as the text drawn, so the place taken matches what is seen.
bool try_places(Scene &scene, Occupancy &occ, const PendingLabel &l,
                const std::vector<std::pair<Point, const char *>> &places, Occupancy::Clear clear) {
    for (const auto &at : places)
        if (occ.claim(text_box(at.first, l.text, at.second, l.size, l.spacing), clear)) {
            scene.text(at.first, l.text, at.second, l.size, l.cls, l.style, l.spacing).ref = l.ref;
            return true;
        }
    return false;
}

}  // namespace

// The order of the vector is the priority.
void place_labels(Scene &scene, Occupancy &occ, const std::vector<PendingLabel> &labels) {
    for (const PendingLabel &l : labels) {
        using Clear = Occupancy::Clear;
        if (try_places(scene, occ, l, l.at, Clear::all)) continue;
        // A label with both flags skips this branch, since the steps for must labels below also
        // try places over faint stars.
        if (l.over_faint && !l.must) {
            try_places(scene, occ, l, l.at, Clear::but_faint_stars);
            continue;
        }
        if (!l.must) continue;
        const auto far = ring(l);
        // Each step runs only when the one before it failed, so a label moves away from its symbol
        // before it covers a faint star.
        if (!try_places(scene, occ, l, far, Clear::all) &&
            !try_places(scene, occ, l, l.at, Clear::but_faint_stars) &&
            !try_places(scene, occ, l, far, Clear::but_faint_stars))
            try_places(scene, occ, l, far, Clear::labels);
    }
}

namespace {

// The symbol of one type at p, radius r (page units).
void object_symbol(Scene &scene, const Field &f, const DeepSky &d, Point p, double r,
                   const std::string &stroke) {
    const std::string dashed = stroke + " stroke-dasharray=\"2.5,1.8\"";
    switch (d.type) {
        case DsoType::galaxy: {
            // Without both axes the galaxy is drawn half as wide as long.
            const double ratio =
                d.major_arcmin > 0 && d.minor_arcmin > 0 ? d.minor_arcmin / d.major_arcmin : 0.5;
            // A negative position angle counts as none given and is drawn as 0, towards north.
            const Point dir =
                page_direction(f.proj, d.ra_deg, d.dec_deg, d.pa_deg < 0 ? 0 : d.pa_deg, 0.05);
            const double rot = std::atan2(dir.y, dir.x) * RADTODEG;
            // The floor keeps a thin galaxy open: r = 4 with ratio 0.2 would give 0.8 and is drawn
            // with 1.6.
            scene.ellipse(p, r, std::max(1.6, r * ratio), rot, "dso", stroke);
            break;
        }
        case DsoType::open_cluster:
            scene.circle(p, r, "dso", dashed);
            break;
        case DsoType::globular:
            scene.circle(p, r, "dso", stroke);
            scene.line({p.x - r, p.y}, {p.x + r, p.y}, "dso", stroke);
            scene.line({p.x, p.y - r}, {p.x, p.y + r}, "dso", stroke);
            break;
        case DsoType::planetary: {
            // The four ticks reach out to 2s, so the disc is shrunk to keep the whole near r: r =
            // 10 gives s = 6 and ticks ending at 12.
            const double s = std::max(3.0, r * 0.6);
            scene.circle(p, s, "dso", stroke);
            scene.line({p.x - 2 * s, p.y}, {p.x - s, p.y}, "dso", stroke);
            scene.line({p.x + s, p.y}, {p.x + 2 * s, p.y}, "dso", stroke);
            scene.line({p.x, p.y - 2 * s}, {p.x, p.y - s}, "dso", stroke);
            scene.line({p.x, p.y + s}, {p.x, p.y + 2 * s}, "dso", stroke);
            break;
        }
        case DsoType::nebula:
            scene.rect(p.x - r, p.y - r, 2 * r, 2 * r, "dso", stroke);
            break;
        case DsoType::remnant:
            scene.rect(p.x - r, p.y - r, 2 * r, 2 * r, "dso", dashed);
            break;
        case DsoType::other:
            scene.line({p.x - 3, p.y - 3}, {p.x + 3, p.y + 3}, "dso", stroke);
            scene.line({p.x - 3, p.y + 3}, {p.x + 3, p.y - 3}, "dso", stroke);
            break;
    }
}

}  // namespace

PendingLabel draw_object(Scene &scene, const Field &f, const DeepSky &d, const Palette &c,
                         Occupancy *occ) {
    PendingLabel label;
    Point p;
    if (!project(f.proj, d.ra_deg, d.dec_deg, &p)) return label;
    // True size (the major axis) when larger than the 4-unit symbol, up to 60 units.
    const double r = std::min(60.0, std::max(4.0, d.major_arcmin / 120.0 * f.ppd));
    // A symbol may add several items; all from this index on get the object's ref.
    const size_t first = scene.items.size();
    object_symbol(scene, f, d, p, r,
                  std::string("fill=\"none\" stroke=\"") + c.dso + "\" stroke-width=\"0.9\"");
    for (size_t k = first; k < scene.items.size(); ++k) scene.items[k].ref = dso_label(d);
    // Capped at 12 so that a large object does not bar labels from its whole area.
    occ->take_point(p, std::min(r, 12.0));
    label.text = dso_label(d);
    label.ref = label.text;
    label.size = 8.5;
    label.reach = r;
    label.cls = "dso-label";
    label.style = std::string("font-size=\"8.5\" fill=\"") + c.dso + "\"";
    // ring works the symbol's centre back from this first place, so its offsets of r + 2 and 3
    // must change together with the ones there.
    label.at = {{{p.x + r + 2, p.y + 3}, "start"},
                {{p.x - r - 2, p.y + 3}, "end"},
                {{p.x, p.y - r - 2}, "middle"},
                {{p.x, p.y + r + 8.5}, "middle"}};
    return label;
}

std::vector<PendingLabel> draw_constellations(Scene &scene, const Field &f,
                                              const Constellations &con, const Palette &c) {
    std::vector<PendingLabel> labels;
    // The margin lets in segments that start well outside the field: a 20 degree field reaches 40
    // degrees from its centre.
    const double near_deg = f.width_deg * 0.75 + 25;
    const std::string la =
        std::string("fill=\"none\" stroke=\"") + c.cline + "\" stroke-width=\"0.8\"";
    for (const FigureLine &line : con.lines) {
        for (size_t k = 1; k < line.ra.size(); ++k) {
            // Skipped only when both ends are far, so a line leaving the field is still drawn.
            if (separation_deg(f.centre_ra_deg, f.centre_dec_deg, line.ra[k - 1], line.dec[k - 1]) >
                    near_deg &&
                separation_deg(f.centre_ra_deg, f.centre_dec_deg, line.ra[k], line.dec[k]) >
                    near_deg)
                continue;
            Point a, b;
            if (!project(f.proj, line.ra[k - 1], line.dec[k - 1], &a) ||
                !project(f.proj, line.ra[k], line.dec[k], &b))
                continue;
            // Figure lines take no place in the Occupancy, so labels may cross them.
            scene.line(a, b, "constellation-line", la).ref = line.abbr;
        }
    }
    for (const ConstellationName &n : con.names) {
        Point p;
        if (!project(f.proj, n.ra_deg, n.dec_deg, &p) || !inside_frame(p)) continue;
        PendingLabel l;
        // Only ASCII letters are raised; other bytes, such as those of accented UTF-8 letters,
        // pass unchanged.
        for (char ch : n.name) l.text += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        l.ref = n.abbr;
        l.size = 11;
        // Must equal the letter-spacing in the style below, or the box claimed would not fit the
        // text's width.
        l.spacing = 2;
        l.cls = "constellation-label";
        // Light, spaced capitals that an atlas sets over the faint stars where it must.
        l.over_faint = true;
        l.style = std::string("font-size=\"11\" letter-spacing=\"2\" fill=\"") + c.cname + "\"";
        // At the label point, else nearby: up and down by a line or three, then aside.
        for (double dx : {0.0, -40.0, 40.0, -80.0, 80.0})
            for (double dy : {0.0, -14.0, 14.0, -28.0, 28.0, -42.0, 42.0})
                l.at.push_back({{p.x + dx, p.y + dy}, "middle"});
        labels.push_back(l);
    }
    return labels;
}

}  // namespace tavrolin::chart_parts
