// Positions of the ephemeris pass kept for the encounter pass. The encounter pass reads the
// same records again and computes the same chain at the same dates, so the right ascension,
// declination and magnitude of each row are the ephemeris pass's own values; keeping them
// saves the second computation. A comet's rows are used only when the record read in the
// encounter pass has the very same elements (compared as bits) as the one kept, so any
// difference between the two readings makes the encounter pass compute afresh.
#pragma once

// Forgets everything kept; the run calls it before the ephemeris pass.
// Writes: the position store.
void POSSTORERESET();

// Ephemeris pass: starts keeping the rows of the current comet (ORBITEL).
// Reads: ORBITEL (its numeric fields, as bits). Writes: the position store.
void KEEPCOMET();
// Ephemeris pass: keeps row number row (1, 2, ... in order) of the current comet from SGEO
// and MAGNITUDE. Rows beyond the store's limit (about a million in all) are not kept, nor a
// row out of order.
// Reads: SGEO (RA, DEC), MAGNITUDE. Writes: the position store.
void KEEPROW(int row);

// Encounter pass: looks up the next comet, in the order of the ephemeris pass, and checks its
// elements against ORBITEL; false when its rows cannot be used. The numeric fields are
// compared as bits (so -0 is not 0); the designation and the name do not count, as the
// position chain does not read them.
// Reads: ORBITEL, the position store. Writes: the position store (the next comet, the one
// found).
bool FINDCOMET();
// Encounter pass: the kept right ascension and declination (radians) and magnitude of row
// number row of the comet found last; false (and nothing written) when that row was not kept
// or the last FINDCOMET found nothing.
// Reads: the position store.
bool KEPTROW(int row, double *ra, double *dec, double *mag);
