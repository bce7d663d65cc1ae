// Motion in an unperturbed two-body orbit: the true anomaly from the time.
#include "KEPLER.h"

#include "CONSTANTS.h"
#include "GENERAL.h"

#include <cmath>

namespace {

// Safety cap for KEPLER and PARABOLA. Valid arguments converge in well under twenty
// steps (PARABOLA needs about 35 only for W near 1e10); the cap only matters for NaN or
// absurd arguments, which would otherwise never meet the tolerance.
const int MAXSTEPS = 100;

// Count limits of the near-parabolic series and of its Newton corrections.
const int MAXTERMS = 50;
const int MAXCORRECTIONS = 50;

// True anomaly (radians) of a hyperbolic orbit, e > 1, from the exact equation
// e sinh H - H = M, M the hyperbolic mean anomaly in radians.
// The root of this increasing function lies between asinh(|M|/e) and
// asinh(|M|/(e - 1)); Newton starts at the lower bound and a step that would leave the
// bracket is replaced by bisection, so every start converges.
double HYPERBOLICANOMALY(double M, double e) {
    const double m = std::fabs(M);
    double lo = std::asinh(m / e);
    double hi = std::asinh(m / (e - 1));
    double H = lo;
    for (int step = 0; step < MAXSTEPS; ++step) {
        const double f = e * std::sinh(H) - H - m;
        if (f < 0) {
            lo = H;
        } else {
            hi = H;
        }
        double next = H - f / (e * std::cosh(H) - 1);
        if (!(next >= lo && next <= hi)) next = 0.5 * (lo + hi);
        const bool done = std::fabs(next - H) <= 1e-13 * (1 + H);
        H = next;
        if (done) break;
    }
    // tan(v/2) = sqrt((e + 1)/(e - 1)) tanh(H/2); tanh stays below 1, so v stays inside
    // the asymptotes.
    const double v = 2 * std::atan(std::sqrt((e + 1) / (e - 1)) * std::tanh(H / 2));
    return M < 0 ? -v : v;
}

}  // namespace

double KEPLER(double M, double e) {
    M = MODPI(M);
    double E = M;
    if (e > 0.97 && std::fabs(M) < 0.6) {
        // Mikkola's cubic start: near perihelion of a near-parabolic ellipse E = M is so
        // far from the root that plain Newton would wander for many steps.
        const double alpha = (1 - e) / (4 * e + 0.5);
        const double beta = M / (8 * e + 1);
        const double w = std::sqrt(beta * beta + alpha * alpha * alpha);
        const double z = beta >= 0 ? std::pow(beta + w, 0.3333333333333333)
                                   : -std::pow(w - beta, 0.3333333333333333);
        double s = z - alpha / z;
        s = s * (1 - 0.078 * s * s * s * s / (1 + e));
        E = M + e * s * (3 - 4 * s * s);
    }
    for (int step = 0; step < MAXSTEPS; ++step) {
        const double dE = (M + e * std::sin(E) - E) / (1 - e * std::cos(E));
        E = E + dE;
        if (std::fabs(dE) <= 1e-06) break;
    }
    return 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
}

double PARABOLA(double dt, double q) {
    const double d = DAYSPERCENTURY * dt;
    // 3k/sqrt(2) for k = 0.01720209895.
    const double W = 0.03649116245 * d / (q * std::sqrt(q));
    // s = tan(v/2) solves s^3 + 3s = W; W/3 lies beyond the root, where the cubic is
    // convex, so Newton descends to it without overshooting.
    double s = W / 3;
    // Beyond this the cube of W / 3 overflows; the cube root of W lies beyond the root too.
    if (std::fabs(W) > 1e100) s = std::cbrt(W);
    for (int step = 0; step < MAXSTEPS; ++step) {
        const double ds = (W - s * (s * s + 3)) / (3 * s * s + 3);
        s = s + ds;
        if (std::fabs(ds) <= 1e-06) break;
    }
    return 2 * std::atan(s);
}

double NEARPARABOLA(double dt, double q, double e) {
    const double v0 = PARABOLA(dt, q);
    double s = std::tan(v0 / 2);
    const double g = (1 - e) / (1 + e);
    const double d = DAYSPERCENTURY * dt;
    const double Q = GAUSSK * std::sqrt((1 + e) / q) / (2 * q) * d;

    // The series in g s^2 converges only while |g| s^2 < 1 and needs few terms only well
    // inside that; a summation or a Newton sequence that ends on its count limit marks a
    // value that does not solve the equation.
    bool seriesTruncated = false;
    bool newtonUnfinished = true;
    int corrections = 1;
    while (true) {
        double S = Q, D = 0, u = -s * s;
        int j = 1;
        while (true) {
            const double c = j - (j + 1) * g;
            S = S + c * u * s / (2 * j + 1);
            D = D + c * u;
            u = -u * g * s * s;
            j = j + 1;
            if (j >= MAXTERMS || std::fabs(u) <= 1e-08) break;
        }
        seriesTruncated = !(std::fabs(u) <= 1e-08);
        const double delta = (S - s) / (D - 1);
        s = s - delta;
        corrections = corrections + 1;
        if (std::fabs(delta) <= 1e-05) newtonUnfinished = false;
        if (corrections >= MAXCORRECTIONS || !newtonUnfinished) break;
    }

    // For strongly hyperbolic orbits away from perihelion the series cannot reach the
    // anomaly; the count-limited value may even lie beyond the asymptote, with a negative
    // radius vector. Solve the hyperbolic equation itself instead, with the mean anomaly
    // k sqrt((e - 1)^3 / q^3) d of the semi-axis q/(e - 1).
    if ((seriesTruncated || newtonUnfinished) && e > 1) {
        const double M = GAUSSK * std::sqrt((e - 1) * (e - 1) * (e - 1) / (q * q * q)) * d;
        return HYPERBOLICANOMALY(M, e);
    }
    return 2 * std::atan(s);
}
