// One observation written as an ICQ 80-column line (the layout of icq.h), each field checked
// against its columns. Pure.
#pragma once

#include <string>

#include "icq.h"

namespace tavrolin::io {

// The method letters of column 27 that a line may carry: the visual total magnitudes S
// (in-out, Sidgwick), B (out-out, VBM), M (modified-out, Morris), I (in-focus), E
// (extrafocal-extinction, Beyer), and C (unfiltered CCD), V (V filter), R (R filter).
constexpr const char *kIcqMethods = "SBMIECVR";
// The instrument letters of column 41: A camera lens, B binoculars, C Cassegrain, D
// Dall-Kirkham, E naked eye, H Houghton, J Maksutov-Newtonian, L reflector, M Maksutov, R
// refractor, S Schmidt camera, T Schmidt-Cassegrain, W Wright camera.
constexpr const char *kIcqInstruments = "ABCDEHJLMRSTW";

// The line of an observation, without line end, 80 columns (or fewer when the right-hand
// fields are empty: trailing blanks are dropped).
//   r       the observation: comet (the element file's designation, mapped by
//           icq_designation), year, month, day (with its fraction, written with two
//           decimals), and the fields that are set (has_ flags, non-zero characters, non-empty
//           texts); cols, spelled, line, jd_utc and free are not read
//   line    set when true is returned
//   why     when false is returned: the first field that does not fit, in one sentence, e.g.
//           "the magnitude 9.65 has more than one decimal (columns 29-32 hold mm.m)"
// Checked: the designation has an ICQ form; the date is a calendar date of 1583-9999 (the
// day rounded to 0.01); the magnitude -9.9 to 99.9 with at most one decimal; the method and
// instrument among the letters above; the comparison source one or two upper-case letters or
// digits; the aperture 0 to 999.9 cm with one decimal; the focal ratio 1 to 99; the
// magnification 1 to 9999; the coma 0 to 99.99' with at most two decimals, its qualifier
// '&', '<' or '>'; the degree of condensation 0 to 9, optionally "S" before or "/" after
// (right-justified in 55-57); the tail 0 to 99.99 (degrees, or arcminutes with tail_arcmin) in four
// columns; the position angle 0 to 360; the observer code 1 to 5 upper-case letters or digits; a
// note one printable character.
bool format_icq_line(const IcqRecord &r, std::string *line, std::string *why);

}  // namespace tavrolin::io
