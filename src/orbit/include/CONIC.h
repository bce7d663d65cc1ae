// Two-body orbits about the Sun: osculating elements to a heliocentric state and back, one
// formulation (universal variables with the Stumpff functions) for ellipses, parabolas and
// hyperbolas alike. Frame: ecliptic and equinox J2000.0; AU, days, radians.
#pragma once

#include "CONSTANTS.h"

namespace tavrolin {
namespace orbit {

// The Sun's gravitational parameter k^2 in AU^3/day^2, k the Gaussian constant (the one the
// Minor Planet Center's osculating elements refer to).
constexpr double kGaussK = GAUSSK;
constexpr double kSunMu = kGaussK * kGaussK;

// Osculating heliocentric elements of a massless body.
//   tp    time of perihelion passage, Julian date (TT)
//   q     perihelion distance, AU, > 0
//   e     eccentricity, >= 0 (1 is a parabola)
//   incl  inclination, radians, 0 to pi
//   node  longitude of the ascending node, radians
//   peri  argument of perihelion, radians
struct Elements {
    double tp, q, e, incl, node, peri;
};

// Heliocentric position (AU) and velocity (AU/day), ecliptic J2000.0.
struct State {
    double r[3], v[3];
};

// Stumpff functions c2(z) = (1 - cos sqrt z)/z and c3(z) = (sqrt z - sin sqrt z)/z^1.5, with
// their hyperbolic forms for z < 0 and the limits 1/2 and 1/6 at z = 0.
//   z  any finite value; for |z| < 1 a series is summed, so there is no loss of digits near 0
void stumpff(double z, double *c2, double *c3);

// The state of a body on the orbit `el` at Julian date t.
//   mu  gravitational parameter, AU^3/day^2 (kSunMu for the Sun)
// Notes:
// 1. For an ellipse the time since perihelion is first reduced to within half a period, so
//    t may lie any number of revolutions from tp.
// 2. The universal Kepler equation is solved by Newton's method kept inside a bracket, so it
//    ends for every e; the state is good to a few units of the last digit of the time.
State state_from_elements(const Elements &el, double t, double mu = kSunMu);

// The osculating elements of the state s at Julian date t, in closed form.
//   mu  gravitational parameter, AU^3/day^2
// Returns the elements with the perihelion passage nearest to t (for an ellipse, the one
// within half a period of t; for a parabola or hyperbola, the only one).
// Notes:
// 1. For incl = 0 or pi the node is undefined and set to 0, the argument of perihelion then
//    counting from the x axis; for e = 0 the perihelion is undefined and put at the body.
// 2. Angles node and peri are given in 0 to 2 pi.
// 3. A state whose angular momentum is zero (radial motion) has no conic of this kind;
//    q is then 0 and the other elements are not meaningful.
Elements elements_from_state(const State &s, double t, double mu = kSunMu);

}  // namespace orbit
}  // namespace tavrolin
