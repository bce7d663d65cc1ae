// Integer part, angle reduction, coordinate conversion, polynomials and interpolation.
#include "GENERAL.h"

#include <cmath>

#include "CONSTANTS.h"

// Integer part of a real.
//   x  any value
// Returns x truncated toward zero, with the sign of x (-2.7 gives -2, -0.5 gives -0).
double IP(double x) {
    double whole;
    std::modf(x, &whole);
    return whole;
}

// Angle reduced to one turn.
//   angle  radians, any value
// Returns angle - floor(angle / 2 pi) * 2 pi, in [0, 2 pi]. A negative angle smaller
// in magnitude than the rounding unit of 2 pi (about 4e-16) gives 2 pi itself. For an
// angle of many turns lying a rounding unit below a whole turn, the quotient rounds
// up and the result lies that rounding unit below 0 (the double just below 17 turns
// gives -1.4e-14).
double MODPI2(double angle) {
    return angle - std::floor(angle / TWOPI) * TWOPI;
}

// Angle reduced to a half turn either side of zero.
//   angle  radians, any value
// Returns angle - floor(angle / 2 pi + 0.5) * 2 pi, in [-pi, pi): +pi gives -pi.
double MODPI(double angle) {
    return angle - std::floor(angle / TWOPI + 0.5) * TWOPI;
}

// Spherical triple to rectangular vector.
//   sph   longitude (radians), latitude (radians), radius
//   rect  x, y, z in the unit of the radius; x to longitude 0, z to the pole
void SPHTORECT(const double *sph, double *rect) {
    const double lon = sph[0], lat = sph[1], r = sph[2];
    rect[0] = std::cos(lon) * r * std::cos(lat);
    rect[1] = std::sin(lon) * r * std::cos(lat);
    rect[2] = std::sin(lat) * r;
}

// Rectangular vector to spherical triple.
//   rect  x, y, z
//   sph   longitude in [0, 2 pi) (a tiny negative angle may round to 2 pi),
//         latitude in [-pi/2, pi/2], radius
// Note: the null vector gives longitude 0, latitude 0, radius 0.
void RECTTOSPH(const double *rect, double *sph) {
    const double x = rect[0], y = rect[1], z = rect[2];
    double lon = std::atan2(y, x);
    if (lon < 0) lon += TWOPI;
    const double r = std::sqrt((x * x + y * y) + z * z);
    // The null vector has no direction: give latitude 0 rather than NaN.
    const double lat = r > 0 ? std::asin(z / r) : 0.0;
    sph[0] = lon;
    sph[1] = lat;
    sph[2] = r;
}

// Polynomial c[0] + c[1] x + ... + c[n] x^n by Horner's scheme.
//   c  coefficients c[0..n], constant term first
//   n  degree, n >= 0
//   x  argument
double EVALPOLY(const double *c, int n, double x) {
    double sum = c[n];
    for (int k = n - 1; k >= 0; --k) sum = c[k] + sum * x;
    return sum;
}

// Sines and cosines of the multiples of an angle.
//   x       radians
//   n       highest multiple; element 1 is written even when n < 1
//   sine    sine[k] = sin(k x) for k = 1..n; element 0 is not touched
//   cosine  cosine[k] = cos(k x) for k = 1..n
// Note: sin and cos are called once; the multiples come from the addition
// theorems, each pair from the pair k - 1.
void CALCSINCOSTAB(double x, int n, double *sine, double *cosine) {
    const double s = std::sin(x), c = std::cos(x);
    sine[1] = s;
    cosine[1] = c;
    for (int k = 2; k <= n; ++k) {
        sine[k] = sine[k - 1] * c + cosine[k - 1] * s;
        cosine[k] = cosine[k - 1] * c - sine[k - 1] * s;
    }
}

// Three-point interpolation in equally spaced tabular values.
//   y1, y2, y3  values at the arguments -1, 0 and +1 tabular intervals
//   n           interpolating factor, tabular intervals from the central argument
// Returns the parabola through the three values at n; y2 exactly at n = 0.
double INTERPOL3(double y1, double y2, double y3, double n) {
    const double a = y2 - y1;
    const double b = y3 - y2;
    const double c = b - a;
    return ((a + b) + n * c) * n / 2 + y2;
}

// Interpolating factor at which the three-point parabola of INTERPOL3 takes a value.
//   y1, y2, y3  values at -1, 0, +1 tabular intervals; y3 != y1
//   y           the wanted value
// Returns the factor n, tabular intervals from the central argument.
// Note: the half factor is refined from u / d at least once and at most six times,
// until two estimates differ by 1e-8 or less; the sixth is returned in any case.
double INVINTERPOL3(double y1, double y2, double y3, double y) {
    const double u = y - y2;
    const double d = y3 - y1;
    const double e = 2 * (((y3 - y2) - y2) + y1);
    double h = u / d;
    double hnew = u / (h * e + d);
    for (int refinements = 1; std::fabs(h - hnew) > 1e-8 && refinements < 6; ++refinements) {
        h = hnew;
        hnew = u / (h * e + d);
    }
    return 2 * hnew;
}
