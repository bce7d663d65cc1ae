// Motion in an unperturbed two-body orbit: the true anomaly from the time.
#pragma once

// True anomaly of an elliptic orbit, radians in [-pi, pi].
//   M  mean anomaly, radians, any value
//   e  eccentricity, 0 <= e < 1
double KEPLER(double M, double e);
// True anomaly of a parabolic orbit (Barker's equation), radians.
//   dt  time since perihelion, Julian centuries (negative before perihelion)
//   q   perihelion distance, AU, q > 0
double PARABOLA(double dt, double q);
// True anomaly of an orbit with e near 1 and of every hyperbolic orbit, radians.
//   dt  time since perihelion, Julian centuries
//   q   perihelion distance, AU
//   e   eccentricity
double NEARPARABOLA(double dt, double q, double e);
