// Number formatting into a character buffer, byte for byte what the C library's printf
// conversions give, without its multi-precision path; and buffer twins of the report's date,
// hour and degree writers. A report row is built with these in one buffer and written with a
// single fwrite.
#pragma once

#include "RECORDS.h"

// Flags of PUTFIXED, as in a printf conversion.
constexpr int FMT_PLUS = 1;  // '+': a sign on non-negative values too
constexpr int FMT_ZERO = 2;  // '0': pad with zeros after the sign instead of blanks before it

// Most bytes one PUTFIXED call writes for prec <= 9 and width <= 16 (the digits of the largest
// double, a sign, a point and the decimals).
constexpr int FIXEDMAX = 330;

// Writes v as printf's "%[+][0]<width>.<prec>f" would, at p, without a terminating NUL.
//   p      room for FIXEDMAX bytes
//   v      any double: negative zero and values that round to zero keep their '-', NaN and
//          the infinities are written as printf writes them
//   width  0 to 16; prec 0 to 9; flags FMT_PLUS and FMT_ZERO
// Returns the end of what was written.
// The value is rounded to prec decimals exactly, half to even, from its binary value: the
// product v * 10^prec is split into its double and the exact rounding error (fma), which
// decides the cases that lie within an ulp of a half. Values of 2^52 / 10^prec or more, and
// NaN and the infinities, go to snprintf.
char *PUTFIXED(char *p, double v, int width, int prec, int flags);

// Writes the integer v as "%<width>d" (zeropad false) or "%0<width>d"; width 0 to 16.
// Returns the end of what was written (at most 17 bytes beyond width).
char *PUTINT(char *p, long v, int width, bool zeropad);

// Copies the NUL-terminated text s to p, without the NUL; returns the end.
char *PUTTEXT(char *p, const char *s);

// The report's writers into a buffer: the same bytes as FWRITEDATE, FWRITEHMS and FWRITEDMS
// (IO.h) write to a stream, at p, without a NUL; each returns the end. p needs room for
// 2 * FIXEDMAX bytes (the date, and codes 0 to 7 of the angles, write at most that).
char *SWRITEDATE(char *p, const DATEREC *date);
char *SWRITEHMS(char *p, double a, int prec);
char *SWRITEDMS(char *p, double a, int prec);
