// Orbit constants and heliocentric rectangular position of a body.
#include "OBJPOS.h"

#include "CONSTANTS.h"
#include "KEPLER.h"

#include <cmath>

void CALCORBITCON(const ORBITELREC *el, double eps, ORBITCONREC *con) {
    const double sinnode = std::sin(el->NODE), cosnode = std::cos(el->NODE);
    const double sinincl = std::sin(el->INCL), cosincl = std::cos(el->INCL);
    const double sineps = std::sin(eps), coseps = std::cos(eps);
    // Equatorial components of the unit vectors towards the ascending node (F, G, H) and
    // 90 degrees further along the orbit (P, Q, R). A point at argument of latitude u then
    // lies at F cos u + P sin u = a sin(A + u), and likewise for y and z.
    const double F = cosnode;
    const double G = sinnode * coseps;
    const double H = sinnode * sineps;
    const double P = -sinnode * cosincl;
    const double Q = cosnode * cosincl * coseps - sinincl * sineps;
    const double R = cosnode * cosincl * sineps + sinincl * coseps;
    con->A = std::atan2(F, P);
    con->B = std::atan2(G, Q);
    con->C = std::atan2(H, R);
    con->a = std::sqrt(F * F + P * P);
    con->b = std::sqrt(G * G + Q * Q);
    con->c = std::sqrt(H * H + R * R);
}

void POSRECTCO(double t, const ORBITELREC *el, const ORBITCONREC *con, double *pos) {
    const double e = el->ECCENTR;
    double v, r;
    if (e < 1) {
        // Mean motion is radians per day, the time difference Julian centuries.
        const double M = (t - el->PERITIME) * el->DAILYMOTION * DAYSPERCENTURY + el->MEANANOM;
        v = KEPLER(M, e);
        r = (1 - e * e) * el->SEMIAXIS / (1 + e * std::cos(v));
    } else {
        // e == 1 only for elements typed as exactly 1; every other e >= 1 is hyperbolic.
        if (e == 1) {
            v = PARABOLA(t - el->PERITIME, el->PERIDIST);
        } else {
            v = NEARPARABOLA(t - el->PERITIME, el->PERIDIST, e);
        }
        r = el->PERIDIST * (1 + e) / (1 + e * std::cos(v));
    }
    pos[0] = std::sin(con->A + el->ARGPERI + v) * (con->a * r);
    pos[1] = std::sin(con->B + el->ARGPERI + v) * (con->b * r);
    pos[2] = std::sin(con->C + el->ARGPERI + v) * (con->c * r);
}
