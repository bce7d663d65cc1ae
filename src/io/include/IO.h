// Value input and output: console prompts, reading values from text streams, and writing
// dates and sexagesimal values. Every real that enters the program passes through here and
// is multiplied by 1.000000000000001, so that digits decoded by floor come out as typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "CONSTANTS.h"  // READFACTOR
#include "RECORDS.h"

// ---- Decoders shared by both families ----
// A date typed as one real YYYY.MMDDdd... to the fields of a DATEREC.
//   v     the real as read (READFACTOR already applied)
//   date  YEAR = IP(v); MONTH = the first two decimals of |v - YEAR|; DAY = the next two
//         plus the further decimals as the fraction of the day, plus 0.0000001 day.
//         HOUR, MINUTE and SECOND are left as they were.
// Notes:
// 1. Month and day come from |v - YEAR|, so -44.0315 is year -44, March 15.
// 2. The 0.0000001 day keeps a whole-day date above its 0h, so dates reached from it by
//    whole-day steps are not printed (truncated) as the day before.
// 3. Nothing is validated: 1995.1 is October 0, 1995.0300 is March 0.
void DECODEDATE(double v, DATEREC *date);
// True when a real can stand as a date: finite, with a whole part (the year) that fits YEAR's
// 16 bits. Every date the program reads is checked so before DECODEDATE.
bool DATEFITS(double v);
// hh.mmss (hours, minutes, seconds and their decimals packed in one real) to radians.
// The value is taken as a non-negative number of hours: there is no sign handling.
double DECODEHMS(double v);
// dd.mmss to radians; a leading minus applies to the whole angle (-0.3000 is -30').
double DECODEDMS(double v);
// One word as a number: the whole word must convert (strtod, strtol in base 10), with
// nothing left over and no leading white space. PARSEREAL multiplies the value by
// READFACTOR; it accepts what formatted input accepts, "inf" and "nan" included. PARSEINT
// also rejects values outside -32768..32767. On false *value is untouched.
bool PARSEREAL(const char *word, double *value);
bool PARSEINT(const char *word, int16_t *value);

// ---- Stream readers ----
// Values are white-space delimited words; a value may stand anywhere on any line. The
// white-space character that ends a word is left pending.
// Checked forms: 1 when a number was read; 0 when the next word is not a number (that word
// is consumed whole, so the caller stays aligned on the fields); EOF when the stream has
// ended before a word. A word longer than 511 characters is not a number. FSCANDATE also
// gives 0 for a value that is not finite or whose year lies outside the 16-bit range.
int FSCANINT(FILE *f, int16_t *value);
int FSCANREAL(FILE *f, double *value);
int FSCANDATE(FILE *f, DATEREC *date);
// Unchecked forms: a failed read gives 0 (FREADINT) or NaN (FREADREAL, FREADHMS, FREADDMS);
// FREADDATE then leaves the record unchanged.
int16_t FREADINT(FILE *f);
double FREADREAL(FILE *f);
void FREADDATE(FILE *f, DATEREC *date);
double FREADHMS(FILE *f);
double FREADDMS(FILE *f);
// The next white-space delimited word, cut to size - 1 characters and terminated (nothing is
// stored when size is 0); the whole word is consumed, whatever its length. False (and word
// empty) when the stream has ended.
bool FREADWORD(FILE *f, char *word, size_t size);
// Skips the rest of the current line, whatever its length, and its line end.
void FSKIPLINE(FILE *f);

// ---- Console readers ----
// Each writes its prompt (when not null) to standard output without a line end, flushes, and
// reads one word from standard input, as the stream readers do, so one line may answer
// several prompts. An answer that is not a value of the kind asked for (not a number, an
// integer outside 16 bits, a real or date that is not finite, a year outside 16 bits)
// discards the rest of that input line and shows the same prompt again. The ...OK forms
// return false as soon as standard input has ended before a value was read.
// Reads: standard input. Writes: standard output (the prompts).
bool READINTOK(const char *prompt, int16_t *value);
bool READREALOK(const char *prompt, double *value);
bool READDATEOK(const char *prompt, DATEREC *date);
bool READWORDOK(const char *prompt, char *word, size_t size);
// Unchecked forms: at the end of input they give 0, NaN, or leave the date unchanged.
int16_t READINT(const char *prompt);
double READREAL(const char *prompt);
void READDATE(const char *prompt, DATEREC *date);
double READHMS(const char *prompt);
double READDMS(const char *prompt);
// 25 line ends on standard output.
// Writes: standard output.
void CLS();
// "Hit random key to continue....." then waits for one key press (no echo, no line end
// needed) and swallows the rest of a multi-code key; the terminal's settings are restored.
// When standard input is not a terminal (a pipe, a file) it returns at once.
// Reads: the terminal on standard input (TERMWAITKEY, TERMINAL.h). Writes: standard output.
void WAITFORKEY();

// ---- Writers ----
// None writes a line end or a separating space; degree marks are the byte 0xF8.

// The F... forms write to the stream f, the others to standard output.

// Date as YYYY.MM.DD (stream, "%4d.%02d.%02.0f") or YYYY/MM/DD (console, standard output).
// The day is truncated, never rounded (a DAY of 31.999 is the 31st); HOUR, MINUTE and
// SECOND are not used. Year -44 is " -44".
void FWRITEDATE(FILE *f, const DATEREC *date);
void WRITEDATE(const DATEREC *date);
// Angle as hours, minutes and seconds.
//   a  angle, radians; not reduced, so 23 h 59.97 min at p = 3 is "24:00.0"; a negative
//      angle is written with a leading "-" before the hours field ("- 1:30.0")
//   p  precision code: 0 " 5:", 1 " 5.4h" (console " 5.4:"), 2 " 5:23m", 3 " 5:23.4",
//      4 " 5:23m26s", 5 to 7 " 5:23m26.4s" with 1 to 3 decimals of the second; a code
//      outside 0..7 is taken as the nearest of them
// The half unit of the last place is added once at the top, so carries reach every field
// (7 h 59.96 min at p = 3 is " 8:00.0"); no field is written as a negative zero.
void FWRITEHMS(FILE *f, double a, int p);
void WRITEHMS(double a, int p);
// Angle as signed degrees, arcminutes and arcseconds, in the same scheme as the hours.
//   a  angle, radians
//   p  precision code: 0 "-23\xF8", 1 "-23.5\xF8", 2 "-23\xF828'", 3 "-23\xF827.6'",
//      4 "-23\xF827'36\"", 5 to 7 with 1 to 3 decimals of the arcsecond; outside 0..7 as
//      the nearest code
// A value between -1 and 0 degrees keeps its sign in the literal " -0\xF8" (" -0\xF812'");
// zero and small positive values are " +0\xF800'".
void FWRITEDMS(FILE *f, double a, int p);
void WRITEDMS(double a, int p);
