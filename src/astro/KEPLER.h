// Motion in an unperturbed two-body orbit about the Sun: the true anomaly from the time. All
// are pure.
#pragma once

// True anomaly of an elliptic orbit, by Newton's method on Kepler's equation
// E - e sin E = M (Meeus, Astronomical Algorithms, 2nd ed. 1998, ch. 30).
//   M  mean anomaly, radians, any finite value
//   e  eccentricity, 0 <= e < 1
// Returns the true anomaly, radians, -pi to pi.
// Notes:
// 1. M is first reduced to [-pi, pi) (MODPI). Newton's iteration stops once a correction is
//    1e-6 rad or less; being quadratic, it has then left an error far below that.
// 2. Near perihelion of a near-parabolic ellipse (e > 0.97, |M| < 0.6) the iteration starts
//    from Mikkola's cubic approximation (S. Mikkola 1987, Celest. Mech. 40, 329), from which
//    it converges in a few steps; elsewhere from E = M.
// 3. At most 100 steps: only NaN or absurd arguments reach the cap. NaN, an infinite M or
//    e > 1 give NaN. An M of many turns keeps only the digits the double holds of its
//    fraction of a turn (about 1e-9 rad at a million turns).
double KEPLER(double M, double e);

// True anomaly of a parabolic orbit, from Barker's equation s^3 + 3 s = W with s = tan(v/2)
// and W = 3 k d / sqrt(2 q^3), k the Gaussian constant and d the days since perihelion
// (Meeus ch. 34).
//   dt  time since perihelion, Julian centuries (negative before perihelion)
//   q   perihelion distance, AU, q > 0
// Returns the true anomaly, radians, -pi to pi.
// Notes:
// 1. Newton's iteration starts at s = W / 3 (at the cube root of W once |W| > 1e100, where
//    the cube of W / 3 would overflow), beyond the root where the cubic is convex, so it
//    descends to the root without overshooting; it stops on a correction of 1e-6 or less,
//    at most after 100 steps (about 35 for |W| near 1e10). However far from perihelion, the
//    anomaly tends to +-pi as it should.
// 2. NaN, an infinite dt and q <= 0 give NaN.
double PARABOLA(double dt, double q);

// True anomaly of an orbit with e near 1, and of every hyperbolic orbit.
//   dt  time since perihelion, Julian centuries (negative before perihelion)
//   q   perihelion distance, AU, q > 0
//   e   eccentricity, e > 0 (meant for e near 1 and for e > 1)
// Returns the true anomaly, radians, -pi to pi; for e > 1 inside the asymptotes.
// Notes:
// 1. The anomaly comes from the series in g s^2, g = (1 - e)/(1 + e), of Landgraf's method
//    (Meeus ch. 35), started at the parabolic anomaly and corrected by Newton's method
//    until a correction is 1e-5 or less (at most 49 corrections, 49 terms each).
// 2. The series converges only while |g| s^2 < 1. When a summation or the corrections end
//    on their count limit for a hyperbolic orbit, the exact equation e sinh H - H = M is
//    solved instead (Newton's method kept inside a bracket by bisection, so that every start
//    converges), with M = k sqrt((e - 1)^3 / q^3) d. For an ellipse the series' value is
//    returned as it stands.
// 3. Far from perihelion a hyperbola's anomaly tends to +-acos(-1/e), its asymptote. NaN
//    arguments give NaN.
double NEARPARABOLA(double dt, double q, double e);
