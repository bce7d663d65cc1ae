// The observations in a plan.
#include "plan_observations.h"

#include <algorithm>
#include <map>
#include <string>

#include "magpoints.h"

namespace tavrolin::app {

// Returns one entry per comet in the order of comets, so callers can pair the two by index. A
// comet without selected records gets a default Observed.
std::vector<phot::Observed> observe_comets(const std::vector<ORBITELREC> &comets,
                                           const io::IcqFile &file, double at_jd, bool fit) {
    // Holds pointers into file.records, so the records are not copied but must stay in place while
    // the map is used. Grouping once saves a pass over the file for each comet.
    std::map<std::string, std::vector<const io::IcqRecord *>> by_comet;
    phot::Selection sel;
    for (const io::IcqRecord &r : file.records) {
        if (r.comet.empty()) continue;
        // The selection names the record's own comet, so here selected judges the record by its
        // other criteria.
        sel.comet = r.comet;
        if (phot::selected(r, sel)) by_comet[r.comet].push_back(&r);
    }
    std::vector<phot::Observed> out;
    out.reserve(comets.size());
    for (const ORBITELREC &el : comets) {
        const auto it = by_comet.find(el.DESIG);
        out.push_back(it == by_comet.end() ? phot::Observed{}
                                           : phot::observed_at(el, it->second, at_jd, fit));
    }
    return out;
}

std::vector<ORBITELREC> with_fitted_laws(std::vector<ORBITELREC> comets,
                                         const std::vector<phot::Observed> &observed) {
    // Bounded by both lists; comets beyond the end of observed, or without a fit, keep the law
    // they came with.
    for (size_t k = 0; k < comets.size() && k < observed.size(); ++k) {
        if (!observed[k].fitted) continue;
        comets[k].ABSMAG = observed[k].fit.h;
        comets[k].SLOPE = observed[k].fit.n;
    }
    return comets;
}

// Builds the cells for one row at row_jd and the given distances. When has_last is false, the age
// and the difference have no estimate behind them.
out::ObservedCells observed_cells(const phot::Observed &o, const ORBITELREC &file_el, double row_jd,
                                  double r_au, double delta_au) {
    out::ObservedCells c;
    c.has_last = o.has_last;
    c.obs_mag = o.last_mag;
    c.age_days = row_jd - o.last_jd;
    c.minus_pred = o.minus_pred;
    c.fitted = o.fitted;
    c.used = o.fitted ? o.fit.used : 0;
    if (o.fitted) {
        const double fitted = phot::predicted_mag(o.fit.h, o.fit.n, r_au, delta_au);
        const double file = phot::predicted_mag(file_el.ABSMAG, file_el.SLOPE, r_au, delta_au);
        // Smaller magnitudes are brighter: a fitted 8.2 against the file's 9.0 gives -0.8, a comet
        // brighter than its elements predict.
        c.flag = phot::brighter_flag(fitted - file);
    } else if (o.has_last) {
        c.flag = phot::brighter_flag(o.minus_pred);
    }
    return c;
}

// jd must ascend, and r_au and delta_au must be at least as long as jd. The fit from at_start
// applies to every row, while the latest estimate moves on with the date.
std::vector<out::ObservedCells> observed_rows(const ORBITELREC &file_el, const io::IcqFile &file,
                                              const phot::Observed &at_start,
                                              const std::vector<double> &jd,
                                              const std::vector<double> &r_au,
                                              const std::vector<double> &delta_au) {
    // The comet's estimates in time order, each with its prediction.
    struct Est {
        double jd, mag, minus_pred;
    };
    std::vector<Est> est;
    phot::Selection sel;
    sel.comet = file_el.DESIG;
    for (const io::IcqRecord &r : file.records) {
        if (!phot::selected(r, sel)) continue;
        double rr = 0, dd = 0;
        // An estimate whose distances cannot be computed has no prediction to compare with, so it
        // is left out.
        if (!phot::comet_distances(file_el, r.jd_utc, &rr, &dd)) continue;
        est.push_back(
            {r.jd_utc, r.mag, r.mag - phot::predicted_mag(file_el.ABSMAG, file_el.SLOPE, rr, dd)});
    }
    // Estimates with equal times keep their file order, so the later record counts as the latest.
    std::stable_sort(est.begin(), est.end(),
                     [](const Est &a, const Est &b) { return a.jd < b.jd; });
    std::vector<out::ObservedCells> cells;
    cells.reserve(jd.size());
    // The count moves only forward. Estimates at days 10, 12 and 15 with rows at 11, 12 and 20
    // give 1, 2 and 3, and est[next - 1] is the latest for the row.
    size_t next = 0;  // the rows are in time order: the estimates at or before a row
    for (size_t k = 0; k < jd.size(); ++k) {
        while (next < est.size() && est[next].jd <= jd[k]) ++next;
        phot::Observed o = at_start;
        o.has_last = next > 0;
        if (o.has_last) {
            o.last_jd = est[next - 1].jd;
            o.last_mag = est[next - 1].mag;
            o.minus_pred = est[next - 1].minus_pred;
            o.last_pred = o.last_mag - o.minus_pred;
        }
        cells.push_back(observed_cells(o, file_el, jd[k], r_au[k], delta_au[k]));
    }
    return cells;
}

}  // namespace tavrolin::app
