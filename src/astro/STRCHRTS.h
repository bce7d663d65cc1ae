// Chart numbers of a position in two printed star atlases (equinox 2000).
//   ra   right ascension, hours, 0 <= ra < 24
//   dec  declination, degrees, -90 to 90
#pragma once

// Sky Atlas 2000.0, charts 1 to 26.
int SKYATLAS2K(double ra, double dec);
// Uranometria 2000.0, charts 1 to 473.
int URANOCHART(double ra, double dec);
