#include "LIGHTCURVE.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SVG.h"
#include "scene.h"

namespace tavrolin {

namespace {
std::string fmt(const char *f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// The smallest of 0.1, 0.25, 0.5, 1, 2, 5, 10, 20, 50, ... up to 5e6 that cuts span into at
// most n steps (5e6 for a wider span).
double nice_step(double span, double n) {
    static const double BASE[] = {1, 2, 5};
    const double small[] = {0.1, 0.25, 0.5};
    for (double s : small)
        if (span / s <= n) return s;
    double decade = 1;
    for (int k = 0; k <= 6; ++k, decade *= 10)
        for (double b : BASE)
            if (span / (b * decade) <= n) return b * decade;
    return 5e6;
}

// The count of grid lines from lo to hi at step, at most 200: the loops over an axis run by
// count, so no span or step can keep them going (steps too small to move a value at all).
int grid_count(double lo, double hi, double step) {
    const double n = std::floor((hi - lo) / step + 1e-9) + 1;
    return n >= 1 && n <= 200 ? static_cast<int>(n) : (n > 200 ? 200 : 0);
}

// The title at the top left, within width units: the 13-unit face, smaller down to 10 when
// it is too long, then cut in two at its last "; " or ", " that fits.
void write_title(Svg &svg, const std::string &title, double x, double width, const char *fg) {
    auto size_for = [&](const std::string &s) {
        return std::min(13.0, width / (0.6 * static_cast<double>(glyph_count(s))));
    };
    std::vector<std::string> lines = {title};
    if (size_for(title) < 10) {
        for (const std::string sep : {"; ", ", ", " "}) {
            size_t cut = title.rfind(sep);
            while (cut != std::string::npos && cut > 0 && size_for(title.substr(0, cut + 1)) < 11)
                cut = title.rfind(sep, cut - 1);
            if (cut != std::string::npos && cut > 0) {
                lines = {title.substr(0, cut + 1), title.substr(cut + sep.size())};
                break;
            }
        }
    }
    double size = 13;
    for (const std::string &l : lines) size = std::min(size, size_for(l));
    double y = lines.size() == 1 ? 24 : 15;
    for (const std::string &l : lines) {
        svg.text({x, y}, l, "start",
                 "font-size=\"" + fmt("%.2f", size) + "\" fill=\"" + fg + "\" class=\"title\"");
        y += size + 2;
    }
}

// The dates of hidden points shaded, and today marked.
template <class ToX>
void shade_and_today(Svg &svg, const std::vector<TrackPoint> &pts, double today_jd,
                     const std::string &today_text, double top, double bottom, ToX X, bool dark,
                     const std::string &ta) {
    for (const auto &run : hidden_stretches(pts)) {
        const double x0 = X(run.first), x1 = std::max(X(run.second), x0 + 1);
        svg.rect(x0, top, x1 - x0, bottom - top,
                 std::string("fill=\"") + (dark ? "#3a1010" : "#e4e4e4") +
                     "\" stroke=\"none\" class=\"hidden-dates\"");
    }
    if (today_jd >= pts.front().jd && today_jd <= pts.back().jd) {
        const double x = X(today_jd);
        svg.line({x, top}, {x, bottom},
                 std::string("stroke=\"") + (dark ? "#ff8080" : "#0050c0") +
                     "\" stroke-width=\"1.4\" class=\"today\"");
        svg.text({x + 3, bottom - 6}, today_text, "start", ta + " class=\"today-label\"");
    }
}

// The date axis: a grid line and label at the dates of the labelling rule that suits the span,
// those that would crowd the one before or run past the right edge R left out.
template <class ToX>
void date_axis(Svg &svg, const std::vector<double> &jds, ToX X, double T, double B, double R,
               const std::string &ga, const std::string &ta) {
    if (jds.empty()) return;
    LabelRule rule = label_rule_for_span(jds.back() - jds.front());
    std::vector<TickLabel> labels;
    for (;;) {
        labels = tick_labels(jds, rule);
        if (labels.size() <= 12 || rule == LabelRule::yearly) break;
        rule = sparser(rule);
    }
    // Over years the axis names round years alone, at most 10 of them.
    const bool years = rule == LabelRule::yearly;
    if (years) labels = year_labels(jds, 10);
    // A label that would come within 12 units of the one before it (the first date just
    // before a new month) is left out, the widths taken as 6.2 units a character of the 11-unit
    // face; the texts are made again for those kept.
    std::vector<size_t> kept;
    std::vector<TickLabel> kept_labels;
    size_t kept_chars = 0;
    for (const TickLabel &t : labels) {
        if (!kept.empty() &&
            X(jds[t.mark]) - X(jds[kept.back()]) < 6.2 * (kept_chars + t.text.size()) / 2 + 12)
            continue;
        // Nor one that would run past the plot's right edge.
        if (X(jds[t.mark]) + 6.2 * t.text.size() / 2 > R + 4) continue;
        kept.push_back(t.mark);
        kept_labels.push_back(t);
        kept_chars = t.text.size();
    }
    labels = years ? kept_labels : label_texts(jds, kept);
    for (const TickLabel &t : labels) {
        const double x = X(jds[t.mark]);
        svg.line({x, T}, {x, B}, ga);
        svg.text({x, B + 16}, t.text, "middle", ta + " class=\"tick-label\"");
    }
}

}  // namespace

std::string draw_light_curve(const ChartComet &comet, const std::vector<TrackPoint> &pts, bool dark,
                             bool inline_svg, double today_jd, const std::string &today_text) {
    const double W = 800, H = 420, L = 60, R = 740, T = 40, B = 360;
    const char *bg = dark ? "#000000" : "#ffffff";
    const char *fg = dark ? "#ff7070" : "#000000";
    const char *grid = dark ? "#5a1010" : "#d0d0d0";
    const char *dist = dark ? "#c84040" : "#505050";
    Svg svg(W, H, inline_svg);
    svg.raw("<title>" + xml_escape("Light curve of comet " + comet.desig) + "</title>\n");
    svg.rect(0, 0, W, H, std::string("fill=\"") + bg + "\"");
    const std::string ta = std::string("font-size=\"11\" fill=\"") + fg + "\"";
    if (pts.size() < 2) {
        svg.text({W / 2, H / 2}, "too few dates for a light curve", "middle", ta);
        return svg.finish();
    }
    const double j0 = pts.front().jd, j1 = pts.back().jd;
    double mlo = 1e9, mhi = -1e9, amax = 0;
    for (const TrackPoint &p : pts) {
        mlo = std::min(mlo, p.mag), mhi = std::max(mhi, p.mag);
        amax = std::max(amax, std::max(p.r, p.delta));
    }
    mlo = std::floor(mlo * 2 - 1e-9) / 2, mhi = std::ceil(mhi * 2 + 1e-9) / 2;
    if (mhi - mlo < 1) mhi = mlo + 1;
    const double mstep = nice_step(mhi - mlo, 10);
    mlo = std::floor(mlo / mstep + 1e-9) * mstep, mhi = std::ceil(mhi / mstep - 1e-9) * mstep;
    const double astep = nice_step(amax * 1.05, 8);
    amax = std::ceil(amax * 1.05 / astep - 1e-9) * astep;
    auto X = [&](double jd) { return L + (R - L) * (jd - j0) / (j1 - j0); };
    auto Ym = [&](double m) { return T + (B - T) * (m - mlo) / (mhi - mlo); };  // bright up
    auto Ya = [&](double a) { return B - (B - T) * a / amax; };

    shade_and_today(svg, pts, today_jd, today_text, T, B, X, dark, ta);
    // Axes and grid.
    const std::string ga = std::string("stroke=\"") + grid + "\" stroke-width=\"0.6\"";
    for (int k = 0, n = grid_count(mlo, mhi, mstep); k < n; ++k) {
        const double m = mlo + k * mstep;
        svg.line({L, Ym(m)}, {R, Ym(m)}, ga);
        svg.text({L - 6, Ym(m) + 4}, fmt(mstep < 0.5 ? "%.2f" : "%.1f", m), "end", ta);
    }
    for (int k = 0, n = grid_count(0, amax, astep); k < n; ++k) {
        const double a = k * astep;
        svg.text({R + 6, Ya(a) + 4}, fmt(astep < 0.25 ? "%.1f" : (astep < 1 ? "%.2f" : "%.0f"), a),
                 "start", std::string("font-size=\"11\" fill=\"") + dist + "\"");
    }
    date_axis(svg, day_marks(j0, j1), X, T, B, R, ga, ta);
    svg.rect(L, T, R - L, B - T,
             std::string("fill=\"none\" stroke=\"") + fg + "\" stroke-width=\"1\"");
    svg.text({20, (T + B) / 2}, "magnitude", "middle",
             ta + " transform=\"rotate(-90 20 " + fmt("%.2f", (T + B) / 2) + ")\"");
    svg.text({785, (T + B) / 2}, "AU", "middle",
             std::string("font-size=\"11\" fill=\"") + dist + "\" transform=\"rotate(90 785 " +
                 fmt("%.2f", (T + B) / 2) + ")\"");

    // The curves.
    std::vector<Point> m, r, d;
    for (const TrackPoint &p : pts) {
        m.push_back({X(p.jd), Ym(p.mag)});
        r.push_back({X(p.jd), Ya(p.r)});
        d.push_back({X(p.jd), Ya(p.delta)});
    }
    svg.polyline(r, std::string("fill=\"none\" stroke=\"") + dist +
                        "\" stroke-width=\"1.2\" stroke-dasharray=\"6,3\" class=\"r\"");
    svg.polyline(d, std::string("fill=\"none\" stroke=\"") + dist +
                        "\" stroke-width=\"1.2\" stroke-dasharray=\"1.5,2.5\" class=\"delta\"");
    svg.polyline(m, std::string("fill=\"none\" stroke=\"") + fg +
                        "\" stroke-width=\"2\" class=\"magnitude\"");

    std::string title =
        "Comet " + comet.desig +
        (comet.name.empty() || comet.name == comet.desig ? "" : " (" + comet.name + ")") +
        ": predicted magnitude H + 5 log \xCE\x94 + 2.5 n log r, H " + fmt("%.1f", comet.absmag) +
        ", n " + fmt("%.1f", comet.slope);
    if (comet.peri_jd >= j0 && comet.peri_jd <= j1) {
        const double x = X(comet.peri_jd);
        svg.line({x, T}, {x, B},
                 std::string("stroke=\"") + fg +
                     "\" stroke-width=\"1\" stroke-dasharray=\"4,2\" class=\"perihelion\"");
        svg.text({x + 4, T + 12}, "perihelion " + caption_dates({comet.peri_jd}, j0, j1)[0],
                 "start", ta);
    } else if (comet.peri_jd > 0) {
        title += "; perihelion " + iso_date(comet.peri_jd);
    }
    write_title(svg, title, L, W - L - 10, fg);
    // Legend.
    const double ly = B + 40;
    svg.line({L, ly}, {L + 30, ly}, std::string("stroke=\"") + fg + "\" stroke-width=\"2\"");
    svg.text({L + 36, ly + 4}, "magnitude (left)", "start", ta);
    svg.line({L + 170, ly}, {L + 200, ly},
             std::string("stroke=\"") + dist + "\" stroke-width=\"1.2\" stroke-dasharray=\"6,3\"");
    svg.text({L + 206, ly + 4}, "r, from the Sun (AU, right)", "start", ta);
    svg.line(
        {L + 400, ly}, {L + 430, ly},
        std::string("stroke=\"") + dist + "\" stroke-width=\"1.2\" stroke-dasharray=\"1.5,2.5\"");
    svg.text({L + 436, ly + 4}, "\xCE\x94, from the Earth (AU, right)", "start", ta);
    return svg.finish();
}

}  // namespace tavrolin
