// Precession of equatorial coordinates (FK5 and FK4) and the FK4 equinox correction, by the
// rotation through the angles zeta, z, theta (Meeus, Astronomical Algorithms, 2nd ed. 1998,
// ch. 21). Epochs are Julian centuries from J2000.0; angles are radians. All are pure.
#pragma once

// Precession in the FK5 system with the IAU 1976 angles (Lieske et al. 1977, Astron.
// Astrophys. 58, 1), polynomials in T0 and T1 - T0 with coefficients in arcseconds.
//   T0   starting epoch, Julian centuries from J2000.0
//   T1   final epoch, Julian centuries from J2000.0
//   ra   right ascension, radians; read for T0, replaced by that for T1, in [0, 2 pi] (a
//        value a rounding unit below 0 becomes 2 pi)
//   dec  declination, radians; read for T0, replaced by that for T1
// Note: the declination is taken from its sine, also near the poles (there, to about 1e-8
// rad).
void PRECESSFK5(double T0, double T1, double *ra, double *dec);

// Precession in the FK4 system with Newcomb's angles, in tropical centuries from B1900.0.
//   T0, T1, ra, dec  as for PRECESSFK5; the epochs are Julian centuries from J2000.0 also here
//                    and are converted inside (B1900.0 is JD 2415020.3135, -0.9999914168377778
//                    Julian centuries from J2000.0; a tropical century is 36524.2199 days)
void PRECESSFK4(double T0, double T1, double *ra, double *dec);

// Correction of the FK4 equinox relative to FK5, E = 0.0775 + 0.085 T seconds of time
// (Fricke 1982, Astron. Astrophys. 107, L13).
//   T  epoch, Julian centuries from J2000.0
// Returns radians, to be added to an FK4 right ascension.
double EQUINOXCORRECTION(double T);
