// Small numerical routines shared by the astronomy and the value formatting.
// Angles are radians; spherical triples are (longitude, latitude, radius) and rectangular
// vectors (x, y, z), each three doubles passed by address.
#pragma once

// Integer part of x, truncated toward zero with the sign of x (-2.7 gives -2).
double IP(double x);
// The angle reduced to [0, 2 pi) as x - floor(x / 2 pi) * 2 pi.
double MODPI2(double angle);
// The angle reduced to [-pi, pi) as x - floor(x / 2 pi + 0.5) * 2 pi.
double MODPI(double angle);

// Spherical triple to rectangular vector.
void SPHTORECT(const double *sph, double *rect);
// Rectangular vector to spherical triple, longitude in [0, 2 pi).
void RECTTOSPH(const double *rect, double *sph);
// c[0] + c[1] x + ... + c[n] x^n by Horner's scheme.
double EVALPOLY(const double *c, int n, double x);
// sine[k] = sin(k x), cosine[k] = cos(k x) for k = 1..n (element 0 untouched).
void CALCSINCOSTAB(double x, int n, double *sine, double *cosine);
// Three-point interpolation at factor n (-1 at y1, 0 at y2, +1 at y3).
double INTERPOL3(double y1, double y2, double y3, double n);
// The interpolating factor at which the three-point parabola takes the value y.
double INVINTERPOL3(double y1, double y2, double y3, double y);
