// What the files of the run share among themselves, beyond the run's globals (TAVROLIN.h, which
// also names the private state that the Reads: and Writes: lines below refer to).
#pragma once

#include <cstddef>
#include <string>

#include "RECORDS.h"

// ---- DIALOGUE.cpp ----

// The four questions: start date, number of positions, days between positions, encounters
// (and then their field of view). Each is asked again until its answer can be used: a start
// date that STARTDATEOK refuses, a step that is not a finite number, a field of view outside
// 1 to below 11 degrees. False when standard input ended before the last answer. The catalogue
// is not loaded here (MAIN calls LOADNSDATA when FOV > 0).
// Reads: standard input. Writes: standard output (the prompts), DATE, TMPDATE, NOINTERVALS,
// DJD, INCHAR, FOV (0 when no encounters are asked for).
bool DIALOGUE();
// True for a start date the dialogue takes: a calendar date (CALDATE.h) at 0h (a DAY whose
// fraction is only the reader's 0.0000001) whose Julian date the report can write. Pure.
bool STARTDATEOK(const DATEREC *date);

// ---- ELEMENTS.cpp ----

// True for a designation that the run skips in both passes: '/' as its first or second
// character (C/1995 written without the rest). Pure.
bool SKIPPEDDESIG(const char *desig);
// Reads COMET.DAT (found on the data path) once, whole, and keeps its records for both
// passes. False after the messages ("Cant open COMET.DAT. " or "Cant read COMET.DAT. " and
// the reason, or that it is not a text file) when no record can be taken from it.
// Reads: COMET.DAT, TAVROLIN_DATA. Writes: the kept records, the record counters, the row
// limits, DUMMY (the heading, cut to 79 characters), standard error.
bool LOADELEMENTS();
// The kept records that the passes do not skip (SKIPPEDDESIG).
// Reads: the kept records.
int USABLECOMETS();
// Starts a pass over the kept records: pass 1 the ephemeris pass, 2 the encounter pass.
// Writes: the pass in progress, the record counters.
void STARTPASS(int pass);
// Ends a pass; the ephemeris pass prints the file's messages not printed yet.
// Reads: the kept records, the pass in progress. Writes: the record counters, standard error.
void ENDPASS();
// Index among the kept records of the one INPUTDATA or TAKECOMET gave last (per thread).
extern thread_local size_t CURRENTCOMET;
// The number of kept records (skipped designations included).
// Reads: the kept records.
size_t KEPTCOMETS();
// Kept record k (0 <= k < KEPTCOMETS()) into the calling thread's ORBITEL, PERIDATE and
// CURRENTCOMET; prints nothing, so workers may call it at once for different comets.
// Reads: the kept records. Writes: ORBITEL, PERIDATE, CURRENTCOMET.
void TAKECOMET(size_t k);
// The ephemeris pass could write only the given number of rows of the current comet (the
// rest had values that are not finite); the encounter pass stops there too. Only the entry of
// CURRENTCOMET is written, so workers on different comets may call it at once.
// Reads: CURRENTCOMET. Writes: the row limits.
void LIMITROWS(int rows);
// The rows of the current comet that may be used (INT_MAX when not limited).
// Reads: CURRENTCOMET, the row limits.
int ROWLIMIT();

// ---- REPORTFILE.cpp ----

// Set once a write to the report has failed; the passes then stop early. Cleared when the
// report is opened.
extern bool OUTPUTFAILED;
// False once a write to the report has failed; the first failure's errno is kept as the
// reason (NOTEWRITEERROR). While the calling thread computes a comet into its buffers it
// returns true and notes the point instead: the writer makes the check there (COMETBUFFER.h).
// Reads: OFP (its error flag), OUTPUTFAILED. Writes: OUTPUTFAILED, the report's state.
bool OUTPUTOK();
// Standard input, output or error closed when the program starts get /dev/null, so that no
// file opened later (the report) can take their descriptors.
// Reads and writes: file descriptors 0 to 2.
void GUARDSTANDARDFILES();
// Opens the report into OFP: a temporary file beside COMETOUT.TXT (beside the file it links
// to, for a link to a regular file), with the old report's permissions or those a new file
// gets; COMETOUT.TXT itself when it exists and is no regular file (a device, a pipe). The
// stream writes in blocks of 1 MiB. False, after "Cant open COMETOUT.TXT " and the reason, when
// it cannot be opened.
// Reads: COMETOUT.TXT (its kind, mode and link), the umask. Writes: OFP, OUTPUTFAILED, the
// report's state, the handlers of SIGINT, SIGTERM, SIGHUP and SIGQUIT (which remove the
// temporary file), the temporary file, standard error.
bool OPENREPORT();
// Notes errno as the reason of a failed write to the report (the first one counts).
// Reads: errno. Writes: the report's state.
void NOTEWRITEERROR();
// Flushes and closes OFP and renames the temporary file over COMETOUT.TXT. False, after
// "Cant write COMETOUT.TXT " and the reason, when a write failed; the temporary file is then
// removed and the old report stays.
// Reads: OFP, OUTPUTFAILED, the report's state. Writes: OFP (closed, then null),
// COMETOUT.TXT, the report's state, the signal handlers, standard error.
bool FINISHREPORT();
// Closes OFP and removes the temporary file: the run failed, the old report stays.
// Writes: OFP (closed, then null), the report's state, the signal handlers.
void DISCARDREPORT();

// ---- REPORT.cpp ----

// The title line of the current comet in a section of the report: lead, then "NAME (DESIG). ",
// "  Perihelion: " and the perihelion date as YYYY.MM.DD, then end.
// Reads: ORBITEL (NAME, DESIG), PERIDATE. Writes: OFP.
void FWRITECOMETTITLE(const char *lead, const char *end);
// The current comet in the ephemeris section: its title, headings and rows from TMPDATE, a
// row every DJD days, NOINTERVALS rows or until the dates leave the calendar. A row whose R.A.,
// declination, distances or magnitude are not finite ends the comet's rows, with one line on
// standard error naming them; the row limit keeps the encounter pass to the same rows.
// Reads: ORBITEL, PERIDATE, TMPDATE, NOINTERVALS, DJD, the Sun store. Writes: DATE, JD, T, I,
// J, ORBITCON, RSUN, RHELIO, SGEO, DISTSUN, MAGNITUDE, TMP, ELONGATION, SA2KCHART, URANCHART,
// FRAPREV, FDECPREV, FMOTION, FPOSANGLE, the position store, the row limits, the Sun store,
// OFP, standard error.
void EPHEMERISCOMET();
// Writes the current row: date, R.A. (h:mm.m), declination (degrees and minutes), distances
// from the Sun and the Earth, magnitude, the two atlas charts, the elongation, and on rows
// after the first the motion and its position angle; one line.
// Reads: DATE, SGEO, DISTSUN, MAGNITUDE, SA2KCHART, URANCHART, ELONGATION, I, FMOTION,
// FPOSANGLE. Writes: OFP.
void FWRITEEPHEMROW();

// ---- POSITION.cpp ----

// Starts the current comet's dates at TMPDATE and computes its orbit constants for the
// obliquity OBLIQUITY2000.
// Reads: TMPDATE, ORBITEL. Writes: DATE, JD, ORBITCON, the current comet's rows given.
void STARTCOMET();
// The dates of the rows (and the Sun of each, SUNPREFILL) computed once for every comet from
// TMPDATE, NOINTERVALS and DJD, on the given threads, before the workers start; STARTCOMET
// and ADVANCEDATE then take them from this table, bit for bit the values they would compute.
// ENDDATES forgets the table (and the Sun store), and both compute again.
// Reads: TMPDATE, NOINTERVALS, DJD. Writes: the row dates, the Sun store.
void PREPAREDATES(unsigned threads);
void ENDDATES();
// The position of the current row at JD: the Sun (from the Sun store), the comet's
// heliocentric position, then the comet once more at the time the light left it (one
// light-time step, the Sun unchanged), its distance from the Sun and its magnitude.
// Reads: JD, I, ORBITEL, ORBITCON, the Sun store. Writes: T, RSUN, RHELIO, SGEO, J, DISTSUN,
// MAGNITUDE, the Sun store (only when it was not filled before the workers, SUNCACHE.h).
void COMETPOSITION();
// The figures of an ephemeris row beyond its position: the Earth-Sun distance, the elongation
// (degrees), the atlas charts, and the motion since the previous row (CALCMOTION; a first row,
// I == 1, only sets the previous row's place).
// Reads: RSUN, DISTSUN, SGEO, I, FRAPREV, FDECPREV. Writes: J, TMP, ELONGATION, SA2KCHART,
// URANCHART, FRAPREV, FDECPREV, FMOTION and FPOSANGLE.
void ROWFIGURES();
// The next row's date: JD advances by DJD (taken from the row dates when they are there).
// False, after a message (once a run, SAYONCE of COMETBUFFER.h), when it leaves the calendar
// the report can write.
// Reads: JD, DJD, the row dates, the date warning. Writes: JD, DATE, the current comet's rows
// given, the date warning (through SAYONCE), standard error or the comet's buffer.
bool ADVANCEDATE();
// True for a Julian date whose calendar date the report can write (-4712 January 1.0 to
// 32767 December 31). Pure.
bool DATEINREACH(double jd);
