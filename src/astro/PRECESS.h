// Precession of equatorial coordinates (FK5 and FK4) and the equinox correction.
// Epochs are Julian centuries from J2000.0; angles are radians.
#pragma once

void PRECESSFK5(double T0, double T1, double *ra, double *dec);
void PRECESSFK4(double T0, double T1, double *ra, double *dec);
// FK4 equinox relative to FK5 at epoch T, radians.
double EQUINOXCORRECTION(double T);
