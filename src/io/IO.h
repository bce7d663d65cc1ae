// Value input and output: console prompts, reading values from text streams, and writing
// dates and sexagesimal values. Every real that enters the program passes through here and
// is multiplied by 1.000000000000001, so that digits decoded by floor come out as typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "RECORDS.h"

// The factor on every real read: the double 5 units in the last place above 1.
constexpr double READFACTOR = 1.000000000000001;

// ---- Decoders shared by both families ----
// Date YYYY.MMDDdd...: sets YEAR, MONTH, DAY (HOUR, MINUTE, SECOND untouched).
void DECODEDATE(double v, DATEREC *date);
// hh.mmss to radians (no sign handling).
double DECODEHMS(double v);
// dd.mmss to radians; a leading minus applies to the whole angle.
double DECODEDMS(double v);
// One word as a number. PARSEREAL applies READFACTOR. False when the whole word is not a
// number (or, for PARSEINT, lies outside the 16-bit range).
bool PARSEREAL(const char *word, double *value);
bool PARSEINT(const char *word, int16_t *value);

// ---- Stream readers ----
// Checked forms: 1 when a number was read; 0 when the next word is not a number (that word
// is consumed, so the caller stays aligned on the fields); EOF when the stream has ended.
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
// The next white-space delimited word, cut to size - 1 characters and terminated; the whole
// word is consumed. False (and word empty) when the stream has ended.
bool FREADWORD(FILE *f, char *word, size_t size);
// Skips the rest of the current line, whatever its length.
void FSKIPLINE(FILE *f);

// ---- Console readers ----
// Each writes its prompt (when not null) to standard output without a line end, flushes, and
// reads one value from standard input. An answer that is not a value of the kind asked for
// discards the rest of that input line and shows the same prompt again. The ...OK forms
// return false when standard input has ended before a value was read.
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
void CLS();
// "Hit random key to continue....." then waits for one key press (no echo, no line end
// needed) and swallows the rest of a multi-code key.
void WAITFORKEY();

// ---- Writers ----
// Date as YYYY.MM.DD (stream) or YYYY/MM/DD (console); the day is truncated.
void FWRITEDATE(FILE *f, const DATEREC *date);
void WRITEDATE(const DATEREC *date);
// Angle a (radians) as hours and minutes (and seconds) at precision code p (0 to 7).
void FWRITEHMS(FILE *f, double a, int p);
void WRITEHMS(double a, int p);
// Angle a (radians) as signed degrees and arcminutes (and arcseconds) at precision code p.
void FWRITEDMS(FILE *f, double a, int p);
void WRITEDMS(double a, int p);
