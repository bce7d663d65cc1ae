/*
 * Carries a comet's orbital elements from one epoch to another under the pull of the Sun and
 * planets. Two kinds of comet record are first brought to one set of values with angles in
 * degrees; carry_comet turns these into radians, hands them to advance and turns the result back.
 * The planet table must cover both epochs, or the status is not ok.
 */
#include "CARRY.h"

#include <cmath>

#include "CALTOJD.h"
#include "CONSTANTS.h"

namespace tavrolin {
namespace orbit {

bool epoch_in_reach(double jd) {
    return jd >= kFirstEpochJd && jd <= kLastEpochJd;
}

io::ElementValues values_of(const io::CometRecord &rec) {
    io::ElementValues v;
    v.desig = rec.el.DESIG;
    v.name = rec.el.NAME;
    DATEREC date = rec.peridate;
    v.tp_jd = CALENDARTOJD(&date);
    v.e = rec.el.ECCENTR;
    v.q = rec.el.PERIDIST;
    v.incl_deg = rec.el.INCL / DEGTORAD;
    v.node_deg = rec.el.NODE / DEGTORAD;
    v.peri_deg = rec.el.ARGPERI / DEGTORAD;
    v.h = rec.el.ABSMAG;
    v.n = rec.el.SLOPE;
    return v;
}

io::ElementValues values_of(const io::MpcComet &c, const std::string &desig) {
    io::ElementValues v;
    v.desig = desig;
    v.name = c.name.empty() ? desig : io::name_word(c.name);
    DATEREC date = c.peridate;
    v.tp_jd = CALENDARTOJD(&date);
    v.e = c.e;
    v.q = c.q;
    v.incl_deg = c.incl;
    v.node_deg = c.node;
    v.peri_deg = c.peri;
    v.h = c.h;
    v.n = c.g;
    return v;
}

double epoch_of(const io::MpcComet &c) {
    // 0 stands for "no epoch" and must be told apart from a date by the caller.
    if (!c.has_epoch) return 0;
    DATEREC date = c.epoch;
    return CALENDARTOJD(&date);
}

Elements elements_of(const io::ElementValues &v) {
    return Elements{
        v.tp_jd, v.q, v.e, v.incl_deg * DEGTORAD, v.node_deg * DEGTORAD, v.peri_deg * DEGTORAD};
}

CarriedComet carry_comet(const io::ElementValues &at_epoch0, double epoch0, double epoch1,
                         const PlanetTable &table) {
    CarriedComet out;
    out.values = at_epoch0;
    Elements el;
    out.status = advance(elements_of(at_epoch0), epoch0, epoch1, table, planet_masses(),
                         StepControl{}, &el, &out.stats);
    // On failure the values stay those of epoch0, so status has to be read with them. On success
    // desig, name, h and n still pass through unchanged.
    if (out.status != IntegrationStatus::ok) return out;
    out.values.tp_jd = el.tp;
    out.values.q = el.q;
    out.values.e = el.e;
    out.values.incl_deg = el.incl / DEGTORAD;
    out.values.node_deg = el.node / DEGTORAD;
    out.values.peri_deg = el.peri / DEGTORAD;
    return out;
}

// Nodes are one day apart, and first and last may come in either order, as PlanetTable swaps them.
PlanetTable planet_table(double first, double last, unsigned threads) {
    return PlanetTable(shipped_planets(), first, last, 1.0, threads);
}

}  // namespace orbit
}  // namespace tavrolin
