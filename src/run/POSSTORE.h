// Positions of the ephemeris pass kept for the encounter pass. The encounter pass reads the
// same records again and computes the same chain at the same dates, so the right ascension,
// declination and magnitude of each row are the ephemeris pass's own values; keeping them
// saves the second computation. A comet's rows are used only when the record read in the
// encounter pass has the very same elements (compared as bits) as the one kept, so any
// difference between the two readings makes the encounter pass compute afresh.
#pragma once

// Forgets everything kept; the run calls it before the ephemeris pass.
void POSSTORERESET();

// Ephemeris pass: starts keeping the rows of the current comet (ORBITEL).
void KEEPCOMET();
// Ephemeris pass: keeps row number row (1, 2, ... in order) of the current comet from SGEO
// and MAGNITUDE. Rows beyond the store's limit (about a million in all) are not kept.
void KEEPROW(int row);

// Encounter pass: looks up the next comet, in the order of the ephemeris pass, and checks its
// elements against ORBITEL; false when its rows cannot be used.
bool FINDCOMET();
// Encounter pass: the kept right ascension and declination (radians) and magnitude of row
// number row of the comet found last; false when that row was not kept.
bool KEPTROW(int row, double *ra, double *dec, double *mag);
