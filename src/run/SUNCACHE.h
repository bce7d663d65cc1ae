// The Sun's position for each date of the run, computed once and reused. The Sun depends only
// on the date, and every comet, in both passes, starts at the same date and advances by the
// same step, so the k-th row of every comet has the same T to the last bit.
#pragma once

// Forgets every stored position; called once the Earth's terms are loaded, since the stored
// values rest on them.
// Writes: the Sun store.
void SUNCACHERESET();

// The Sun's geocentric rectangular position, equator and equinox J2000.0, AU, at T (Julian
// centuries from J2000.0), as SUNRECTCO(T, 0, 0.0, rsun) gives it.
//   row   the row number, 1 for a comet's first row; it names the stored entry
//   T     the instant of the row
//   rsun  receives the three components
// The stored position is used only when it was computed for the same T bit for bit;
// otherwise (or for a row outside 1 to 32767) it is computed afresh and stored.
// Reads: the Sun store, the Earth's terms in use (PLPOSHI.h). Writes: the Sun store.
void SUNOFROW(int row, double T, double *rsun);
