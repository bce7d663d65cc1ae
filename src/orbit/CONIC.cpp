// Elements <-> state by universal variables. The perihelion is the origin of the universal
// anomaly chi, which makes the perifocal coordinates simple and free of cancellation:
//   x = q - chi^2 c2,  y = sqrt(p) chi (1 - z c3),  r = q + e chi^2 c2,  z = alpha chi^2,
//   sqrt(mu) (t - tp) = q chi + e chi^3 c3,  alpha = 1/a = (1 - e)/q.
#include "CONIC.h"

#include <cmath>

namespace tavrolin {
namespace orbit {

namespace {

// Unit vectors towards the perihelion (P) and 90 degrees ahead of it in the motion (Q).
void perifocal_axes(const Elements &el, double P[3], double Q[3]) {
    const double cn = std::cos(el.node), sn = std::sin(el.node);
    const double cw = std::cos(el.peri), sw = std::sin(el.peri);
    const double ci = std::cos(el.incl), si = std::sin(el.incl);
    P[0] = cn * cw - sn * sw * ci;
    P[1] = sn * cw + cn * sw * ci;
    P[2] = sw * si;
    Q[0] = -cn * sw - sn * cw * ci;
    Q[1] = -sn * sw + cn * cw * ci;
    Q[2] = cw * si;
}

// atan(sqrt(b))/sqrt(b) for b > 0, atanh(sqrt(-b))/sqrt(-b) for b < 0, both the series
// sum (-b)^k / (2k + 1); for |b| < 0.1.
double atan_ratio(double b) {
    double sum = 0, term = 1;
    for (int k = 0; k < 20; ++k) {
        sum += term / (2 * k + 1);
        term *= -b;
    }
    return sum;
}

void cross(const double a[3], const double b[3], double c[3]) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double norm(const double a[3]) {
    return std::sqrt(dot(a, a));
}

double wrap_2pi(double x) {
    x = std::fmod(x, 2 * PI);
    return x < 0 ? x + 2 * PI : x;
}

}  // namespace

void stumpff(double z, double *c2, double *c3) {
    if (std::fabs(z) < 1) {
        // c2 = sum (-z)^k/(2k+2)!, c3 = sum (-z)^k/(2k+3)!, in nested form from the small end.
        double s2 = 1, s3 = 1;
        for (int k = 12; k >= 1; --k) {
            s2 = 1 - z * s2 / ((2 * k + 1) * (2 * k + 2));
            s3 = 1 - z * s3 / ((2 * k + 2) * (2 * k + 3));
        }
        *c2 = s2 / 2;
        *c3 = s3 / 6;
        return;
    }
    if (z > 0) {
        const double s = std::sqrt(z);
        *c2 = (1 - std::cos(s)) / z;
        *c3 = (s - std::sin(s)) / (z * s);
    } else {
        const double s = std::sqrt(-z);
        *c2 = (std::cosh(s) - 1) / -z;
        *c3 = (std::sinh(s) - s) / (-z * s);
    }
}

State state_from_elements(const Elements &el, double t, double mu) {
    const double q = el.q, e = el.e;
    const double alpha = (1 - e) / q;
    const double smu = std::sqrt(mu);
    double dt = t - el.tp;
    double chimax = HUGE_VAL;  // |chi| bound: half a revolution for an ellipse
    if (alpha > 0) {
        const double period = 2 * PI / (smu * alpha * std::sqrt(alpha));
        dt -= period * std::nearbyint(dt / period);
        chimax = PI / std::sqrt(alpha);
    }
    const double target = smu * std::fabs(dt);  // solved for chi >= 0, the sign put back after

    // Bracket: F(chi) = q chi + e chi^3 c3 - target grows with chi, F(0) <= 0, and
    // F(target/q) >= 0; for e >= 1, c3 >= 1/6 bounds chi by cbrt(6 target / e) as well.
    double lo = 0, hi = std::fmin(target / q, chimax);
    if (e >= 1) hi = std::fmin(hi, std::cbrt(6 * target / e));
    // A first estimate from the mean anomaly of the conic, or from the parabola.
    double chi;
    if (alpha > 0 && e < 0.98) {
        const double sa = std::sqrt(alpha);
        const double M = target * sa * alpha;  // mean anomaly, 0 to pi
        chi = (M + 0.85 * e) / sa;
    } else if (alpha < 0 && e > 1.02) {
        const double sa = std::sqrt(-alpha);
        const double M = target * sa * -alpha;
        chi = std::log(2 * M / e + 1.8) / sa;
    } else {
        // Parabola q chi + chi^3/6 = target, solved exactly (Cardano).
        const double pp = 2 * q, qq = 3 * target;  // chi^3 + 6 q chi - 6 target = 0
        const double disc = std::sqrt(qq * qq + pp * pp * pp);
        chi = std::cbrt(qq + disc) - std::cbrt(disc - qq);
    }
    if (!(chi > lo && chi < hi)) chi = 0.5 * (lo + hi);

    double c2 = 0.5, c3 = 1.0 / 6;
    for (int iter = 0; iter < 200 && hi > lo; ++iter) {
        const double z = alpha * chi * chi;
        stumpff(z, &c2, &c3);
        const double F = q * chi + e * chi * chi * chi * c3 - target;
        const double dF = q + e * chi * chi * c2;  // r, > 0
        if (F == 0) break;
        if (F > 0)
            hi = chi;
        else
            lo = chi;
        double next = chi - F / dF;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const bool done = std::fabs(next - chi) <= 1e-15 * std::fabs(next);
        chi = next;
        if (done) break;
    }
    if (dt < 0) chi = -chi;
    const double z = alpha * chi * chi;
    stumpff(z, &c2, &c3);
    const double p = q * (1 + e);
    const double x = q - chi * chi * c2;
    const double s1 = chi * (1 - z * c3);
    const double y = std::sqrt(p) * s1;
    const double r = q + e * chi * chi * c2;
    const double vx = -smu * s1 / r;
    const double vy = std::sqrt(mu * p) * (1 - z * c2) / r;

    double P[3], Q[3];
    perifocal_axes(el, P, Q);
    State s;
    for (int k = 0; k < 3; ++k) {
        s.r[k] = x * P[k] + y * Q[k];
        s.v[k] = vx * P[k] + vy * Q[k];
    }
    return s;
}

Elements elements_from_state(const State &s, double t, double mu) {
    Elements el{};
    double h[3];
    cross(s.r, s.v, h);
    const double hn = norm(h), r = norm(s.r);
    const double p = hn * hn / mu;
    double vxh[3], ev[3];
    cross(s.v, h, vxh);
    for (int k = 0; k < 3; ++k) ev[k] = vxh[k] / mu - s.r[k] / r;
    const double e = norm(ev);
    el.e = e;
    el.q = p / (1 + e);
    if (!(hn > 0)) return el;

    const double hxy = std::hypot(h[0], h[1]);
    el.incl = std::atan2(hxy, h[2]);
    // Node direction n and the in-plane direction m 90 degrees past it.
    double n[3] = {1, 0, 0};
    if (hxy > 1e-15 * hn) {
        el.node = wrap_2pi(std::atan2(h[0], -h[1]));
        n[0] = std::cos(el.node);
        n[1] = std::sin(el.node);
    }
    double hu[3] = {h[0] / hn, h[1] / hn, h[2] / hn}, m[3];
    cross(hu, n, m);

    // Perihelion direction; for a circle the body itself.
    double P[3];
    const bool circle = !(e > 1e-14);
    for (int k = 0; k < 3; ++k) P[k] = circle ? s.r[k] / r : ev[k] / e;
    el.peri = wrap_2pi(std::atan2(dot(P, m), dot(P, n)));
    if (circle) {
        el.tp = t;
        return el;
    }
    double Q[3];
    cross(hu, P, Q);
    const double nu = std::atan2(dot(s.r, Q), dot(s.r, P));  // true anomaly, -pi to pi

    // Universal anomaly from the perihelion to the body.
    const double q = el.q, alpha = (1 - e) / q;
    const double tau = std::tan(nu / 2);
    const double beta = (1 - e) / (1 + e) * tau * tau;
    double chi;
    if (std::fabs(beta) < 0.1) {
        chi = 2 * std::sqrt(q / (1 + e)) * tau * atan_ratio(beta);
    } else if (alpha > 0) {
        const double E = std::atan2(std::sqrt((1 - e) * (1 + e)) * std::sin(nu), e + std::cos(nu));
        chi = E / std::sqrt(alpha);
    } else {
        const double H =
            std::asinh(std::sqrt((e - 1) * (e + 1)) * std::sin(nu) / (1 + e * std::cos(nu)));
        chi = H / std::sqrt(-alpha);
    }
    double c2, c3;
    stumpff(alpha * chi * chi, &c2, &c3);
    el.tp = t - (q * chi + e * chi * chi * chi * c3) / std::sqrt(mu);
    return el;
}

}  // namespace orbit
}  // namespace tavrolin
