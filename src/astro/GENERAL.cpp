// Integer part, angle reduction, coordinate conversion, polynomials and interpolation.
#include "GENERAL.h"

#include <cmath>

#include "CONSTANTS.h"

double IP(double x) {
    double whole;
    std::modf(x, &whole);
    return whole;
}

double MODPI2(double angle) {
    // Rounding down, not toward zero, lifts negative angles: -pi/2 gives the quotient -0.25, floor
    // -1, and so 3 pi/2.
    double r = angle - std::floor(angle / TWOPI) * TWOPI;
    // The quotient's rounding can carry the result a rounding unit out of the turn.
    if (r < 0) r += TWOPI;
    // An angle such as -1e-20 floors to -1 and the sum rounds to a full turn, which this brings
    // back to 0.
    if (r >= TWOPI) r -= TWOPI;
    return r;
}

double MODPI(double angle) {
    return angle - std::floor(angle / TWOPI + 0.5) * TWOPI;
}

void SPHTORECT(const double *sph, double *rect) {
    const double lon = sph[0], lat = sph[1], r = sph[2];
    rect[0] = std::cos(lon) * r * std::cos(lat);
    rect[1] = std::sin(lon) * r * std::cos(lat);
    rect[2] = std::sin(lat) * r;
}

void RECTTOSPH(const double *rect, double *sph) {
    // Copied out before sph is written, so both pointers may name the same array.
    const double x = rect[0], y = rect[1], z = rect[2];
    const double lon = MODPI2(std::atan2(y, x));
    const double r = std::sqrt((x * x + y * y) + z * z);
    // The null vector has no direction: give latitude 0 rather than NaN.
    const double lat = r > 0 ? std::asin(z / r) : 0.0;
    sph[0] = lon;
    sph[1] = lat;
    sph[2] = r;
}

double EVALPOLY(const double *c, int n, double x) {
    double sum = c[n];
    for (int k = n - 1; k >= 0; --k) sum = c[k] + sum * x;
    return sum;
}

void CALCSINCOSTAB(double x, int n, double *sine, double *cosine) {
    const double s = std::sin(x), c = std::cos(x);
    sine[1] = s;
    cosine[1] = c;
    // The angle-addition formulas build each multiple from the one before; both arrays need n + 1
    // elements.
    for (int k = 2; k <= n; ++k) {
        sine[k] = sine[k - 1] * c + cosine[k - 1] * s;
        cosine[k] = cosine[k - 1] * c - sine[k - 1] * s;
    }
}

double INTERPOL3(double y1, double y2, double y3, double n) {
    const double a = y2 - y1;
    const double b = y3 - y2;
    const double c = b - a;
    return ((a + b) + n * c) * n / 2 + y2;
}

double INVINTERPOL3(double y1, double y2, double y3, double y) {
    const double u = y - y2;
    const double d = y3 - y1;
    const double e = 2 * (((y3 - y2) - y2) + y1);
    // With h as half the factor, the parabola reads u = h (d + h e), solved by repeated
    // substitution. For 1, 4, 9 and y = 6.25, u = 2.25, d = 8 and e = 4: h goes 0.28125, 0.2466
    // and on toward 0.25, a factor of 0.5.
    double h = u / d;
    double hnew = u / (h * e + d);
    for (int refinements = 1; std::fabs(h - hnew) > 1e-8 && refinements < 6; ++refinements) {
        h = hnew;
        hnew = u / (h * e + d);
    }
    return 2 * hnew;
}
