// The Sun's position for each date of the run, computed once and reused. The Sun depends only
// on the date, and every comet, in both passes, starts at the same date and advances by the
// same step, so the k-th row of every comet has the same T to the last bit.
#pragma once

#include <cstddef>

// Forgets every stored position; called once the Earth's terms are loaded, since the stored
// values rest on them.
// Writes: the Sun store.
void SUNCACHERESET();

// Fills the store before the workers start: the Sun of row k + 1 at T[k], for k < rows,
// computed on the given threads (par::parallel_for). Until the next call the store is then
// only read, so SUNOFROW may be called on several threads at once: a row asked for at
// another instant is computed and not stored. rows 0 ends this (the store is forgotten).
void SUNPREFILL(const double *T, size_t rows, unsigned threads);

// The Sun's geocentric rectangular position, equator and equinox J2000.0, AU, at T (Julian
// centuries from J2000.0), as SUNRECTCO(T, 0, 0.0, rsun) gives it.
//   row   the row number, 1 for a comet's first row; it names the stored entry
//   T     the instant of the row
//   rsun  receives the three components
// The stored position is used only when it was computed for the same T bit for bit;
// otherwise (or for a row outside 1 to 32767) it is computed afresh and stored.
// Reads: the Sun store, the Earth's terms in use (PLPOSHI.h). Writes: the Sun store.
void SUNOFROW(int row, double T, double *rsun);
