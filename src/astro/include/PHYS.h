// Phase, elongation and magnitudes of a body from the sides of its triangle with the Sun and
// the Earth. r: object-Sun, R: Earth-Sun, delta: object-Earth, all AU and positive. All are
// pure.
#pragma once

// Illuminated fraction of the disk, (1 + cos i) / 2 for the phase angle i (Meeus,
// Astronomical Algorithms, 2nd ed. 1998, ch. 41).
//   r, R, delta  object-Sun, Earth-Sun and object-Earth distances, AU
// Returns the fraction, 0 to 1. The cosine is not limited, so a degenerate triangle may give
// a value a rounding unit outside.
double CALCPHASE(double r, double R, double delta);

// Phase angle, the angle Sun-object-Earth, by the law of cosines.
//   r, R, delta  object-Sun, Earth-Sun and object-Earth distances, AU
// Returns radians, 0 to pi. A cosine that rounding pushes just past +-1 (a flat triangle)
// gives 0 or pi rather than NaN.
double CALCPHASEANGLE(double r, double R, double delta);

// Elongation, the angle Sun-Earth-object, by the law of cosines.
//   r, R, delta  object-Sun, Earth-Sun and object-Earth distances, AU
// Returns radians, 0 to pi, held there as in CALCPHASEANGLE.
double CALCELONGATION(double r, double R, double delta);

// Total magnitude of a comet, m = H + 5 log10(delta) + 2.5 n log10(r) (Meeus ch. 33).
// n is the MPC's G; JPL's K1 is 2.5 n.
//   delta  object-Earth distance, AU
//   r      object-Sun distance, AU
//   H      absolute magnitude (at r = delta = 1 AU)
//   n      slope parameter
double COMETMAGNITUDE(double delta, double r, double H, double n);

// Magnitude of an asteroid in the IAU H, G system (Bowell et al. 1989, in Asteroids II,
// University of Arizona Press; Meeus ch. 33):
//   m = H + 5 log10(r delta) - 2.5 log10((1 - G) phi1 + G phi2),
//   phi1 = exp(-3.33 tan(beta/2)^0.63), phi2 = exp(-1.87 tan(beta/2)^1.22).
//   delta  object-Earth distance, AU
//   r      object-Sun distance, AU
//   beta   phase angle, radians, 0 to pi
//   H      absolute magnitude
//   G      slope parameter
double ASTEROIDMAGNITUDE(double delta, double r, double beta, double H, double G);
