// Chart numbers of a position in two printed star atlases of the equinox 2000: Sky Atlas
// 2000.0 (W. Tirion, Sky Publishing, 1981; 26 charts) and Uranometria 2000.0 (W. Tirion,
// B. Rappaport, G. Lovi, Willmann-Bell, 1987; 473 charts). The bands and chart widths below
// are the atlases' own layouts. Both routines are pure.
#pragma once

// Sky Atlas 2000.0 chart of a position.
//   ra   right ascension for the equinox 2000, hours, 0 <= ra < 24
//   dec  declination, degrees, -90 to 90
// Returns the chart number, 1 to 26.
// Notes:
// 1. Bands by |dec|: equatorial up to 18.5 (charts 10-17, both hemispheres, 3h wide and
//    centred on 2h, 5h, ... 23h), middle up to 52 (4-9 north, 18-23 south, 4h), polar beyond
//    (1-3 north, 24-26 south, 8h). dec = 0 counts as north.
// 2. A declination exactly on a limit (|dec| = 18.5 or 52) goes to the band nearer the
//    equator.
// 3. For the last doubles below 24h, ra / 4 + 4 rounds up to 10; such a position still lies
//    on the band's last chart, so the number is held to it.
int SKYATLAS2K(double ra, double dec);

// Uranometria 2000.0 chart of a position.
//   ra   right ascension for the equinox 2000, hours, 0 <= ra < 24
//   dec  declination, degrees, -90 to 90
// Returns the chart number, 1 to 473.
// Notes:
// 1. Nine bands per hemisphere, limits at |dec| = 84.5, 72.5, 61, 50, 39, 28, 17 and 5.5;
//    north is numbered from the pole (1-214), the equatorial band is shared (215-259),
//    south is numbered from the equator (260-473). dec = 0 counts as north.
// 2. A declination exactly on a limit goes to the band nearer the equator.
// 3. In bands 3 to 9 the first chart is centred on 0h (offset 0.5 chart); in band 2 the
//    charts are centred on 0h10m, 2h10m, ... (offset 5/12 chart). The value that the formula
//    gives just below 24h, one past the band's last chart, wraps to its first chart, which
//    runs across 0h.
// 4. Band 1 has no wrap: its chart 2 ends at 24h, so a value of 3, which rounding gives for
//    the last double below 24h, is held to 2.
int URANOCHART(double ra, double dec);
