// The Dormand-Prince 5(4) pair (seven stages, the last one reused as the first of the next
// step) on y = (r, v), y' = (v, a(t, r)).
#include "INTEGRATE.h"

#include <cmath>

namespace tavrolin {
namespace orbit {

Masses planet_masses() {
    // Sun / body mass ratios (DE440).
    static const double ratio[PLANET_COUNT] = {6023657.33,  408523.7187, 328900.5614, 3098703.59,
                                               1047.348625, 3497.9018,   22902.944,   19412.237};
    Masses m;
    // The third ratio is for the Earth and Moon together, matching perturbers, which moves EARTH
    // to their common centre of mass.
    for (int p = 0; p < PLANET_COUNT; ++p) m.gm[p] = kSunMu / ratio[p];
    return m;
}

// Works in a frame centred on the Sun, which the planets pull as well. Each planet therefore adds
// its direct pull on the body (kd) less its pull on the Sun (kp); without the second part the
// orbit would drift.
void acceleration(const double r[3], const double pos[PLANET_COUNT][3], const Masses &m, double mu,
                  double acc[3]) {
    const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
    const double k = -mu / (r2 * std::sqrt(r2));
    for (int a = 0; a < 3; ++a) acc[a] = k * r[a];
    for (int p = 0; p < PLANET_COUNT; ++p) {
        if (m.gm[p] == 0) continue;
        const double *rp = pos[p];
        const double d[3] = {rp[0] - r[0], rp[1] - r[1], rp[2] - r[2]};
        const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        const double p2 = rp[0] * rp[0] + rp[1] * rp[1] + rp[2] * rp[2];
        const double kd = m.gm[p] / (d2 * std::sqrt(d2));
        const double kp = m.gm[p] / (p2 * std::sqrt(p2));
        for (int a = 0; a < 3; ++a) acc[a] += kd * d[a] - kp * rp[a];
    }
}

namespace {

// Butcher tableau of Dormand and Prince (1980).
constexpr double c2 = 1.0 / 5, c3 = 3.0 / 10, c4 = 4.0 / 5, c5 = 8.0 / 9;
constexpr double a21 = 1.0 / 5;
// Each row adds up to its stage's c: 3/40 + 9/40 = 3/10 = c3.
constexpr double a31 = 3.0 / 40, a32 = 9.0 / 40;
constexpr double a41 = 44.0 / 45, a42 = -56.0 / 15, a43 = 32.0 / 9;
constexpr double a51 = 19372.0 / 6561, a52 = -25360.0 / 2187, a53 = 64448.0 / 6561,
                 a54 = -212.0 / 729;
constexpr double a61 = 9017.0 / 3168, a62 = -355.0 / 33, a63 = 46732.0 / 5247, a64 = 49.0 / 176,
                 a65 = -5103.0 / 18656;
// The second weight is zero, so k2 serves only the later stages and is absent from yn and the
// error sum.
constexpr double b1 = 35.0 / 384, b3 = 500.0 / 1113, b4 = 125.0 / 192, b5 = -2187.0 / 6784,
                 b6 = 11.0 / 84;
// Fifth- minus fourth-order weights: the error estimate.
constexpr double e1 = 71.0 / 57600, e3 = -71.0 / 16695, e4 = 71.0 / 1920, e5 = -17253.0 / 339200,
                 e6 = 22.0 / 525, e7 = -1.0 / 40;

// Right-hand side of the equations of motion, counting its calls in stats. It keeps references to
// the table and masses, which must outlive it.
class Force {
  public:
    Force(const PlanetTable &table, const Masses &masses, IntegrationStats *stats)
        : table_(table), masses_(masses), stats_(stats) {}
    void operator()(double t, const double y[6], double f[6]) {
        table_.positions(t, pos_);
        f[0] = y[3];
        f[1] = y[4];
        f[2] = y[5];
        acceleration(y, pos_, masses_, kSunMu, f + 3);
        ++stats_->evaluations;
    }
    // The planets of the last evaluation.
    const double (*planets() const)[3] { return pos_; }

  private:
    const PlanetTable &table_;
    const Masses &masses_;
    IntegrationStats *stats_;
    // Overwritten by every call, including those for the inner stages of a step.
    double pos_[PLANET_COUNT][3];
};

double norm3(const double *a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// Largest step the close-approach rule allows at state y with the planets at pos.
double approach_limit(const double y[6], const double pos[PLANET_COUNT][3],
                      const StepControl &control, IntegrationStats *stats) {
    const double v = norm3(y + 3);
    const double r = norm3(y);
    // r / v is roughly the time to cover the distance to the Sun at the present speed; the loop
    // does the same for each planet with both speeds added. At 0.01 au and 0.05 au per day a
    // planet gives 0.2 days, then scaled by control.approach.
    double limit = r / v;  // the Sun
    for (int p = 0; p < PLANET_COUNT; ++p) {
        const double d[3] = {pos[p][0] - y[0], pos[p][1] - y[1], pos[p][2] - y[2]};
        const double dist = norm3(d);
        if (dist < stats->closest[p]) stats->closest[p] = dist;
        // The planet's own speed is at most about that of a circular orbit, times 1.3 for
        // Mercury's eccentricity.
        const double vp = 1.3 * std::sqrt(kSunMu / norm3(pos[p]));
        limit = std::fmin(limit, dist / (v + vp));
    }
    return control.approach * limit;
}

}  // namespace

// Moves *s from t0 to t1, forwards or backwards in time. *s is written only on success, so after
// outside_table or failed it still holds the starting state. Counts are added to whatever stats
// already holds.
IntegrationStatus integrate(State *s, double t0, double t1, const PlanetTable &table,
                            const Masses &masses, const StepControl &control,
                            IntegrationStats *stats) {
    IntegrationStats local;
    if (stats == nullptr) stats = &local;
    if (!table.covers(t0, t1)) return IntegrationStatus::outside_table;
    double y[6] = {s->r[0], s->r[1], s->r[2], s->v[0], s->v[1], s->v[2]};
    if (t1 == t0) return IntegrationStatus::ok;
    // h stays a positive length throughout; dir gives it its sign in hs.
    const double dir = t1 > t0 ? 1 : -1;
    Force force(table, masses, stats);
    double k1[6], k2[6], k3[6], k4[6], k5[6], k6[6], k7[6], yt[6], yn[6];
    double t = t0;
    force(t, y, k1);
    double pos_t[PLANET_COUNT][3];  // the planets at t, for the approach rule
    auto keep_planets = [&] {
        // Copied because the stages of the next step overwrite the planets held in force, while a
        // rejected step must still be limited by those at t.
        for (int p = 0; p < PLANET_COUNT; ++p)
            for (int a = 0; a < 3; ++a) pos_t[p][a] = force.planets()[p][a];
    };
    keep_planets();
    double h = std::fmin(control.max_step, approach_limit(y, pos_t, control, stats));
    // A cautious start at one hundredth of r / v: about 0.58 days at 1 au and 0.0172 au per day.
    // The error control lengthens it from there.
    h = std::fmin(h, 0.01 * norm3(y) / norm3(y + 3));
    bool last_rejected = false;
    while (dir * (t1 - t) > 0) {
        h = std::fmin(h, std::fmin(control.max_step, approach_limit(y, pos_t, control, stats)));
        bool final_step = false;
        // Shortens the last step to land on t1: with h = 8 and 3 days left, h becomes 3.
        if (h >= dir * (t1 - t)) {
            h = dir * (t1 - t);
            final_step = true;
        }
        // Near jd 2460000 neighbouring doubles are about 4.7e-10 days apart, so shorter steps
        // would hardly move t. The negated test catches a NaN as well.
        if (!(h > 1e-9)) return IntegrationStatus::failed;
        const double hs = dir * h;
        for (int i = 0; i < 6; ++i) yt[i] = y[i] + hs * a21 * k1[i];
        force(t + c2 * hs, yt, k2);
        for (int i = 0; i < 6; ++i) yt[i] = y[i] + hs * (a31 * k1[i] + a32 * k2[i]);
        force(t + c3 * hs, yt, k3);
        for (int i = 0; i < 6; ++i) yt[i] = y[i] + hs * (a41 * k1[i] + a42 * k2[i] + a43 * k3[i]);
        force(t + c4 * hs, yt, k4);
        for (int i = 0; i < 6; ++i)
            yt[i] = y[i] + hs * (a51 * k1[i] + a52 * k2[i] + a53 * k3[i] + a54 * k4[i]);
        force(t + c5 * hs, yt, k5);
        for (int i = 0; i < 6; ++i)
            yt[i] =
                y[i] + hs * (a61 * k1[i] + a62 * k2[i] + a63 * k3[i] + a64 * k4[i] + a65 * k5[i]);
        // Taking t1 itself keeps rounding in t + hs from leaving a sliver of time that would need
        // another step.
        const double tn = final_step ? t1 : t + hs;
        force(tn, yt, k6);
        for (int i = 0; i < 6; ++i)
            yn[i] = y[i] + hs * (b1 * k1[i] + b3 * k3[i] + b4 * k4[i] + b5 * k5[i] + b6 * k6[i]);
        // This slope at the new state is also the first slope of the next step, so each attempt
        // costs six evaluations, not seven. Being the last call, it leaves the planets at tn in
        // force for keep_planets.
        force(tn, yn, k7);
        double er[6];
        for (int i = 0; i < 6; ++i)
            er[i] =
                hs * (e1 * k1[i] + e3 * k3[i] + e4 * k4[i] + e5 * k5[i] + e6 * k6[i] + e7 * k7[i]);
        // Position and velocity have different units, so each error is taken relative to its own
        // size and the worse one decides; 1 is exactly the tolerance.
        const double err = std::fmax(norm3(er) / (control.rtol * norm3(yn)),
                                     norm3(er + 3) / (control.rtol * norm3(yn + 3)));
        // A NaN would fail the comparison below and be treated as a mere rejection.
        if (!std::isfinite(err)) return IntegrationStatus::failed;
        if (err <= 1) {
            t = tn;
            for (int i = 0; i < 6; ++i) {
                y[i] = yn[i];
                k1[i] = k7[i];
            }
            keep_planets();
            ++stats->steps;
            // The error estimate scales as the fifth power of h, hence the exponent -1/5; 0.9
            // leaves a margin. An err of 0.01 gives a factor of about 2.26.
            double grow = err > 0 ? 0.9 * std::pow(err, -0.2) : 5;
            grow = std::fmin(5.0, std::fmax(0.2, grow));
            // No growth straight after a rejection, which would invite another one.
            if (last_rejected) grow = std::fmin(grow, 1.0);
            h *= grow;
            last_rejected = false;
        } else {
            ++stats->rejected;
            // y, k1 and t are untouched, so the same step is tried again shorter: err = 32 gives
            // 0.9 * 0.5 = 0.45. The floor of 0.1 limits a single cut.
            h *= std::fmax(0.1, 0.9 * std::pow(err, -0.2));
            last_rejected = true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        s->r[i] = y[i];
        s->v[i] = y[i + 3];
    }
    return IntegrationStatus::ok;
}

// Goes from elements to a state at epoch0, integrates, and reads the elements of the state reached
// at epoch1. *out is left alone unless the status is ok.
IntegrationStatus advance(const Elements &el, double epoch0, double epoch1,
                          const PlanetTable &table, const Masses &masses,
                          const StepControl &control, Elements *out, IntegrationStats *stats) {
    State s = state_from_elements(el, epoch0);
    const IntegrationStatus status = integrate(&s, epoch0, epoch1, table, masses, control, stats);
    if (status == IntegrationStatus::ok) *out = elements_from_state(s, epoch1);
    return status;
}

}  // namespace orbit
}  // namespace tavrolin
