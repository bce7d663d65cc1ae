// tavrolin fit: the use case.
#include "magnitude_fit.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "CALTOJD.h"
#include "TEXTFILE.h"
#include "elem_patch.h"
#include "fit_curve.h"
#include "fit_out.h"
#include "magfit.h"
#include "magpoints.h"
#include "observation_source.h"
#include "output_sink.h"

namespace tavrolin::app {

namespace {

out::FitRow row_of(const std::string &part, const phot::MagFit &f) {
    out::FitRow r;
    r.part = part;
    r.ok = f.ok;
    r.why = f.why;
    r.used = f.used;
    r.first_jd = f.first_jd;
    r.last_jd = f.last_jd;
    r.min_r = f.min_r;
    r.max_r = f.max_r;
    r.h = f.h;
    r.h_se = f.h_se;
    r.n = f.n;
    r.n_se = f.n_se;
    r.n_fixed = f.n_fixed;
    r.median_abs_residual = f.median_abs_residual;
    return r;
}

std::string two(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    return s == "-0.00" ? "0.00" : s;
}

// The predicted curve over [from, to] in 400 steps for (h, n); NaN where the elements give
// no position, or outside [lo, hi] when those bound the part (split).
FitCurveLine sample(const ORBITELREC &el, double h, double n, double from, double to,
                    const std::string &label, double lo = -INFINITY, double hi = INFINITY) {
    FitCurveLine line;
    line.label = label;
    const int steps = 400;
    for (int k = 0; k <= steps; ++k) {
        const double jd = from + (to - from) * k / steps;
        if (jd < lo || jd > hi) continue;
        double r = 0, d = 0;
        line.jd.push_back(jd);
        line.mag.push_back(phot::comet_distances(el, jd, &r, &d) ? phot::predicted_mag(h, n, r, d)
                                                                 : NAN);
    }
    return line;
}

// The usage error for an output target of q ("" when every target may be written).
std::string bad_target(const FitRequest &q, const std::string &elements_file) {
    const std::vector<InputFile> inputs = {{elements_file, "the element file"},
                                           {q.observations, "the observation file"}};
    if (!q.light_curve.empty()) {
        std::string bad = check_target(q.light_curve, "--light-curve", inputs);
        if (!bad.empty()) return bad;
    }
    if (!q.output.empty()) {
        if (q.split) return "-o takes one fit; leave out --split";
        std::vector<InputFile> others = {{q.observations, "the observation file"}};
        if (!q.light_curve.empty()) others.push_back({q.light_curve, "the light curve"});
        std::string bad = check_target(q.output, "-o", others);
        if (!bad.empty()) return bad;
    }
    return "";
}

// The fit report of fits in q's format.
std::string format_report(FitFormat format, const out::FitReport &report) {
    std::ostringstream os;
    switch (format) {
        case FitFormat::text:
            out::write_fit_text(os, report);
            break;
        case FitFormat::csv:
            out::write_fit_csv(os, report);
            break;
        case FitFormat::json:
            out::write_fit_json(os, report);
            break;
    }
    return os.str();
}

// The light curve's title: the fit's law, or a heading for the two fits of a split.
std::string curve_title(const ORBITELREC &el, const phot::MagFit &f0, bool split) {
    char title[256];
    if (split) {
        std::snprintf(title, sizeof title, "%s %s: fits before and after perihelion", el.DESIG,
                      el.NAME);
    } else {
        std::snprintf(title, sizeof title,
                      "%s %s: H = %.2f \xC2\xB1 %.2f, n = %.2f%s (%zu estimates)", el.DESIG,
                      el.NAME, f0.h, f0.h_se, f0.n,
                      f0.n_fixed ? " held" : (" \xC2\xB1 " + two(f0.n_se)).c_str(), f0.used);
    }
    return title;
}

// The estimates grouped by observer when they are few, else by method, in order of first
// appearance.
void group_estimates(const std::vector<const io::IcqRecord *> &chosen, FitCurve *c) {
    std::set<std::string> observers;
    for (const io::IcqRecord *r : chosen) observers.insert(r->observer.empty() ? "?" : r->observer);
    const bool by_observer = observers.size() <= 6;
    std::map<std::string, size_t> group_of;
    for (const io::IcqRecord *r : chosen) {
        const std::string key =
            by_observer ? (r->observer.empty() ? "?" : r->observer) : std::string(1, r->method);
        auto it = group_of.find(key);
        if (it == group_of.end()) {
            it = group_of.emplace(key, c->groups.size()).first;
            c->groups.push_back({key, {}, {}});
        }
        c->groups[it->second].jd.push_back(r->jd_utc);
        c->groups[it->second].mag.push_back(r->mag);
    }
}

// The light curve of the estimates pts (chosen) with the fitted and the file's laws; pts is
// not empty and at least one of fits is ok.
FitCurve light_curve(const FitRequest &q, const ORBITELREC &el,
                     const std::vector<phot::MagFit> &fits, const std::vector<phot::MagPoint> &pts,
                     const std::vector<const io::IcqRecord *> &chosen, double peri_jd) {
    FitCurve c;
    const phot::MagFit &f0 = fits[0].ok ? fits[0] : fits[1];
    c.title = curve_title(el, f0, q.split);
    double from = pts.front().jd_utc, to = pts.front().jd_utc;
    for (const phot::MagPoint &p : pts)
        from = std::min(from, p.jd_utc), to = std::max(to, p.jd_utc);
    const double pad = std::max(5.0, 0.08 * (to - from));
    c.from_jd = from - pad;
    c.to_jd = to + pad;
    c.perihelion_jd = peri_jd;
    c.today_jd = q.now_jd;
    group_estimates(chosen, &c);
    if (q.split) {
        if (fits[0].ok)
            c.fitted =
                sample(el, fits[0].h, fits[0].n, c.from_jd, c.to_jd, "fits", -INFINITY, peri_jd);
        if (fits[1].ok)
            c.fitted_after =
                sample(el, fits[1].h, fits[1].n, c.from_jd, c.to_jd, "fits", peri_jd, INFINITY);
        if (!fits[0].ok) std::swap(c.fitted, c.fitted_after);
    } else {
        c.fitted = sample(el, f0.h, f0.n, c.from_jd, c.to_jd, "fit");
    }
    c.file = sample(el, el.ABSMAG, el.SLOPE, c.from_jd, c.to_jd,
                    "H " + two(el.ABSMAG) + ", n " + two(el.SLOPE) + " (file)");
    return c;
}

// Writes the element file with rec's magnitude law replaced by fit to q.output; a failure
// goes to res's closing lines and status. Returns false when the fit must end at once (the
// element file cannot be read again or no longer holds the comet on rec's line).
bool write_patched_elements(const FitRequest &q, const ElementSource &src,
                            const io::CometRecord &rec, const phot::MagFit &fit, FitResult *res) {
    std::string text, reason, patched;
    if (!io::read_text_file(src.path, size_t{256} << 20, &text, &reason)) {
        res->closing.push_back("cannot read " + src.path + ": " + reason);
        res->status = Status::failure;
        return false;
    }
    // The file as read again must still hold the comet on the same line.
    const io::ElementFile again = io::parse_element_text(text, src.path.c_str());
    bool same = false;
    for (const io::CometRecord &r : again.comets)
        same = same || (r.line == rec.line && std::string(r.el.DESIG) == rec.el.DESIG);
    if (!same) {
        res->closing.push_back(src.path + " changed while it was read; -o is not written");
        res->status = Status::failure;
        return false;
    }
    if (!io::replace_magnitude_law(text, rec.line, two(fit.h), two(q.fix_n ? q.n : fit.n), &patched,
                                   &reason) ||
        !write_whole(q.output, patched, &reason)) {
        res->closing.push_back(reason);
        res->status = Status::failure;
    }
    return true;
}

// The fits of pts, one for all or (split) one before and one after perihelion at peri_jd
// (JD, UTC); each adds its row to report.
std::vector<phot::MagFit> fit_parts(const std::vector<phot::MagPoint> &pts, double peri_jd,
                                    bool split, const phot::FitOptions &fo,
                                    out::FitReport *report) {
    std::vector<phot::MagFit> fits;
    if (split) {
        std::vector<phot::MagPoint> before, after;
        for (const phot::MagPoint &p : pts) (p.jd_utc < peri_jd ? before : after).push_back(p);
        fits.push_back(phot::fit_magnitudes(before, fo));
        fits.push_back(phot::fit_magnitudes(after, fo));
        report->rows.push_back(row_of("before perihelion", fits[0]));
        report->rows.push_back(row_of("after perihelion", fits[1]));
    } else {
        fits.push_back(phot::fit_magnitudes(pts, fo));
        report->rows.push_back(row_of("all", fits[0]));
    }
    return fits;
}

// The fit report's heading for comet el of the element file elements.
out::FitReport report_heading(const FitRequest &q, const ORBITELREC &el,
                              const std::string &elements, double peri_jd) {
    out::FitReport report;
    report.desig = el.DESIG;
    report.name = el.NAME;
    report.observations = q.observations;
    report.elements = elements;
    report.methods = q.methods;
    report.file_h = el.ABSMAG;
    report.file_n = el.SLOPE;
    report.perihelion_jd = peri_jd;
    return report;
}

}  // namespace

FitResult run_fit(const FitRequest &q) {
    FitResult res;
    const auto fail = [&](Status s, const std::string &message) {
        res.status = s;
        res.closing.push_back(message);
        return res;
    };
    const std::string bad = bad_target(q, element_path(q.elements));
    if (!bad.empty()) return fail(Status::usage, bad);
    ElementRequest er;
    er.given = q.elements;
    ElementSource src = read_elements(er);
    res.notes = src.notes;
    if (src.status != Status::ok) return fail(src.status, src.error);
    const app::Selection pick = select_comet(src, q.desig);
    // A comet the element file does not hold is a fact of the files, not of the command line:
    // the fit has nothing to stand on (status 1); a name several comets share stays a usage
    // error.
    if (pick.status == Status::usage &&
        pick.error.find("\" in the element file (neither") != std::string::npos)
        return fail(Status::failure, pick.error);
    if (pick.status != Status::ok) return fail(pick.status, pick.error);
    const io::CometRecord &rec = src.comet(pick.index);
    const ORBITELREC &el = rec.el;

    ObservationSource obs = read_observations(q.observations, src);
    for (const std::string &n : obs.notes) res.notes.push_back(n);
    if (obs.status != Status::ok) return fail(obs.status, obs.error);

    phot::Selection sel;
    sel.comet = el.DESIG;
    sel.methods = q.methods;
    sel.since_jd = q.since_jd;
    sel.until_jd = q.until_jd;
    const std::vector<const io::IcqRecord *> chosen = phot::select_estimates(obs.file.records, sel);
    size_t dropped = 0;
    const std::vector<phot::MagPoint> pts = phot::mag_points(el, chosen, &dropped);
    if (dropped > 0)
        res.notes.push_back(std::string(el.DESIG) + ": the elements give no position at " +
                            std::to_string(dropped) + " of the estimates' times; left out");
    const double peri_jd = TTOJD(el.PERITIME);
    phot::FitOptions fo;
    fo.fix_n = q.fix_n;
    fo.n = q.n;

    out::FitReport report = report_heading(q, el, src.path, peri_jd);
    const std::vector<phot::MagFit> fits = fit_parts(pts, peri_jd, q.split, fo, &report);
    bool any = false, all = true;
    for (const phot::MagFit &f : fits) any = any || f.ok, all = all && f.ok;
    const std::string methods_said =
        " (methods " + q.methods + ", no limits" +
        (q.since_jd != 0 || q.until_jd != 0 ? ", within the dates" : "") + ")";
    if (!any) {
        for (size_t k = 0; k < fits.size(); ++k)
            res.closing.push_back(
                std::string(el.DESIG) +
                (q.split ? (k == 0 ? " before perihelion" : " after perihelion") : "") +
                ": not fitted: " + fits[k].why + methods_said);
        res.status = Status::failure;
        return res;
    }
    res.report = format_report(q.format, report);
    if (!all) {
        for (size_t k = 0; k < fits.size(); ++k)
            if (!fits[k].ok)
                res.closing.push_back(std::string(el.DESIG) +
                                      (k == 0 ? " before perihelion" : " after perihelion") +
                                      ": not fitted: " + fits[k].why + methods_said);
        res.status = Status::failure;
    }

    if (!q.light_curve.empty()) {
        const FitCurve c = light_curve(q, el, fits, pts, chosen, peri_jd);
        std::string reason;
        if (!write_whole(q.light_curve, draw_fit_curve(c), &reason)) {
            res.closing.push_back(reason);
            res.status = Status::failure;
        }
    }

    if (!q.output.empty() && fits[0].ok && !write_patched_elements(q, src, rec, fits[0], &res))
        return res;
    const std::string skipped = obs.refused_line();
    if (!skipped.empty()) {
        res.closing.push_back(skipped);
        res.status = worse(res.status, Status::failure);
    }
    return res;
}

}  // namespace tavrolin::app
