// The records that the units share. Plain values, copied whole and passed by address.
#pragma once

#include <cstdint>

// A calendar date with its time of day.
//   YEAR    astronomical year (year 0 is 1 BC)
//   MONTH   1 to 12
//   DAY     day of the month plus the fraction of the day since 0h (15.25 is the 15th at 6h)
//   HOUR, MINUTE, SECOND   breakdown of DAY's fraction; written only by JDTOCALENDAR
struct DATEREC {
    int16_t YEAR;
    int16_t MONTH;
    double DAY;
    int16_t HOUR;
    int16_t MINUTE;
    double SECOND;
};

// The elements of one comet, referred to the ecliptic and equinox J2000.0.
struct ORBITELREC {
    double PERITIME;     // time of perihelion passage, Julian centuries from J2000.0
    double MEANANOM;     // mean anomaly at PERITIME, radians (always 0)
    double SEMIAXIS;     // semi-major axis a, AU; set only when e < 1
    double PERIDIST;     // perihelion distance q, AU
    double DAILYMOTION;  // mean daily motion n, radians per day; set only when e < 1
    double ECCENTR;      // eccentricity e
    double ARGPERI;      // argument of perihelion, radians
    double NODE;         // longitude of the ascending node, radians
    double INCL;         // inclination, radians
    double ABSMAG;       // absolute magnitude H
    double SLOPE;        // magnitude slope parameter n
    char DESIG[10];      // designation, at most 9 characters
    char NAME[36];       // name, at most 35 characters
};

// Orientation constants of an orbit: a body at true anomaly v and radius r lies at
// x = r*a*sin(A + w + v), y = r*b*sin(B + w + v), z = r*c*sin(C + w + v).
struct ORBITCONREC {
    double A, B, C;  // phase angles, radians, -pi to pi
    double a, b, c;  // amplitude factors, 0 to 1; a*a + b*b + c*c = 2
};

// Geocentric position of a comet; laid out as a spherical triple (longitude, latitude, radius).
struct GEOPOSREC {
    double RA;     // right ascension, radians, 0 <= RA < 2 pi
    double DEC;    // declination, radians, positive north
    double DELTA;  // distance from the Earth's centre, AU
};

// One periodic term A*cos(B + C*tau) of the Earth's series.
struct TERMREC {
    double A;  // amplitude: radians (L, B) or AU (R)
    double B;  // phase, radians
    double C;  // frequency, radians per Julian millennium
};
