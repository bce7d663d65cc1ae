// The constants that more than one unit uses, each written as the double the program has
// always used (not recomputed from its definition), so every result stays bit for bit.
#pragma once

// ---- Angles ----
constexpr double PI = 3.141592653589793;
constexpr double TWOPI = 6.283185307179586;           // one turn, 2 pi
constexpr double ARCSECTORAD = 4.84813681109536e-06;  // pi / 648000
constexpr double DEGTORAD = 0.017453292519943295;     // pi / 180
constexpr double HOURSTORAD = 0.2617993877991494;     // pi / 12
constexpr double RADTODEG = 57.29577951308232;        // 180 / pi
constexpr double RADTOHOURS = 3.819718634205488;      // 12 / pi

// ---- Time ----
constexpr double J2000 = 2451545.0;         // Julian date of J2000.0 (2000 January 1.5)
constexpr double DAYSPERCENTURY = 36525.0;  // days per Julian century
// Light time for 1 AU in Julian centuries (499.004784 s / 86400 s / 36525).
constexpr double LIGHTTIME = 1.5812507323750856e-07;

// ---- The Sun's attraction ----
// Gaussian gravitational constant k: the mean daily motion, in radians per day, of a body
// of negligible mass at 1 AU mean distance.
constexpr double GAUSSK = 0.01720209895;

// ---- Obliquity of the ecliptic ----
// There are two, on purpose. The comets' orbit constants use the classic run's mean
// obliquity of J2000.0, 23.43929111 deg (84381.448", IAU 1976). The Sun's coordinates use the
// fixed rotation that goes with the Earth's series, whose cosine and sine belong to the
// obliquity 23 deg 26' 21.4091" (84381.4091", the FK5 tie of the series' dynamical ecliptic);
// only the coefficients exist, written as they always were. The two differ by 0.039".
constexpr double OBLIQUITY2000 = 0.40909280420293637;  // radians
constexpr double SUNCOSOBLIQUITY = 0.917482137087;     // cos 84381.4091"
constexpr double SUNSINOBLIQUITY = 0.397776982902;     // sin 84381.4091"

// ---- Reading ----
// The factor on every real that the program reads: the double 5 units in the last place
// above 1, so that digits decoded by floor come out as typed. The built-in copy of the
// Earth's terms carries it too, to agree with the terms read from the file.
constexpr double READFACTOR = 1.000000000000001;
