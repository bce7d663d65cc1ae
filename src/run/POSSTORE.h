// Positions of a comet's ephemeris rows kept for its encounter rows. A comet's encounter rows
// are computed right after its ephemeris rows, on the same thread (PASSES.h), so the right
// ascension, declination and magnitude of each encounter row are the ephemeris row's own
// values, bit for bit, without a second computation. The store belongs to the calling thread
// (thread_local) and holds one comet, the one KEEPCOMET began last; it has no limit.
#pragma once

// Forgets the calling thread's kept rows and frees their room.
// Writes: the position store.
void POSSTORERESET();

// Starts keeping the rows of the current comet, forgetting the previous comet's; room for
// NOINTERVALS rows is taken at once.
// Reads: NOINTERVALS. Writes: the position store.
void KEEPCOMET();
// Keeps row number row (1, 2, ... in order) of the current comet from SGEO and MAGNITUDE; a
// row out of that order is not kept.
// Reads: SGEO (RA, DEC), MAGNITUDE. Writes: the position store.
void KEEPROW(int row);

// The kept right ascension and declination (radians) and magnitude of row number row of the
// comet begun last; false (and nothing written) when that row was not kept.
// Reads: the position store.
bool KEPTROW(int row, double *ra, double *dec, double *mag);
