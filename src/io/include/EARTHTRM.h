// The reader of EARTHTRM.DAT, the terms of the Earth's periodic series (see PLPOSHI.h).
#pragma once

#include <cstdio>

#include "PLPOSHI.h"

// Reads one full set of terms from a text stream.
//   f        the stream, at the first number
//   set      written: term by term, A B C in turn, as far as the reading got
//   numbers  written: how many numbers were read and stored (0 to 621)
// Returns 1 when all 621 numbers were read; 0 when a word is not a number and 2 when it is a
// number that is not finite (that word is number *numbers + 1 either way); EOF when the
// stream ends before the 621st.
// Notes:
// 1. The layout is 621 white-space separated reals, 207 terms A B C in the order of
//    EARTHTERMSET; line breaks carry no meaning and anything after the 621st is not read.
// 2. Each number is multiplied by READFACTOR, as every real read (IO.h).
int FREADEARTHTERMS(FILE *f, EARTHTERMSET *set, int *numbers);

// The classic loader: reads EARTHTRM.DAT (found by find_data_file, DATAPATH.h) and hands the set to
// PLPOSHI (USEEARTHTERMS), or hands it the built-in set when the file cannot be used.
// Reads: EARTHTRM.DAT, TAVROLIN_DATA. Writes: standard output and standard error (notes 1 and 2).
// Notes:
// 1. The terms are read into a 7200-byte store that is kept to the end of the program. No
//    memory: "Out of memory on planetary terms !" on standard output. No file: "Cant Open
//    EarthTrm.DAT." on standard error.
// 2. A file that ends before 621 numbers, or holds a word that is not a finite number, is
//    reported in one line on standard error naming EARTHTRM.DAT and the problem. So is a
//    file with anything but white space after its 621st number (a doubled or joined file),
//    and one whose terms put the Sun more than 1" from where the built-in terms put it at
//    any of the dates of earth_terms_agree (a changed digit, a corrupt download).
// 3. In all these cases PLPOSHI evaluates the built-in set, compiled in from
//    data/EARTHTRM.DAT, so the positions are those the shipped file gives.
// 4. The run calls it once, before the first position.
void READEARTHTERMS();

namespace tavrolin::io {

// Whether a set of terms gives the Earth's heliocentric position that the built-in terms
// give, within 1" (the difference of the two position vectors over the distance, so the
// radius vector counts too), at 41 dates from 1800 to 2200 (every ten years, each shifted by
// 37 days more than the one before, so the year's terms are seen at many phases).
//   set           the terms to check
//   worst_arcsec  written: the largest difference found, arcseconds
//   worst_jd      written: its date, Julian date (TT)
// Returns worst_arcsec <= 1. Pure.
bool earth_terms_agree(const EARTHTERMSET *set, double *worst_arcsec, double *worst_jd);

}  // namespace tavrolin::io
