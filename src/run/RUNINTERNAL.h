// What the files of the run share among themselves, beyond the run's globals.
#pragma once

#include <cstddef>
#include <string>

#include "RECORDS.h"

// 1 during the ephemeris pass, 2 during the encounter pass: the element file's messages are
// printed in the ephemeris pass only.
extern int ELEMENTPASS;
// Set once a write to the report has failed; the passes then stop early.
extern bool OUTPUTFAILED;

// The four questions; false when standard input ended before the last answer. The catalogue
// is not loaded here (MAIN calls LOADNSDATA when FOV > 0).
bool DIALOGUE();

// True for a designation that the run skips in both passes: '/' as its first or second
// character (C/1995 written without the rest).
bool SKIPPEDDESIG(const char *desig);
// "FILE: reason." on standard error, the line that follows a "Cant open" or "Cant write".
void REPORTREASON(const char *file, const std::string &reason);

// Reads COMET.DAT (found on the data path) once, whole, and keeps its records for both
// passes. False after the messages ("Cant open COMET.DAT. " or "Cant read COMET.DAT. " and
// the reason, or that it is not a text file) when no record can be taken from it.
bool LOADELEMENTS();
// The kept records that the passes do not skip (SKIPPEDDESIG).
int USABLECOMETS();
// Starts a pass over the kept records: pass 1 the ephemeris pass, 2 the encounter pass.
void STARTPASS(int pass);
// Ends a pass; the ephemeris pass prints the file's messages not printed yet.
void ENDPASS();
// Index among the kept records of the one INPUTDATA gave last.
extern size_t CURRENTCOMET;
// The ephemeris pass could write only the given number of rows of the current comet (the
// rest had values that are not finite); the encounter pass stops there too.
void LIMITROWS(int rows);
// The rows of the current comet that may be used (INT_MAX when not limited).
int ROWLIMIT();

// False once a write to the report has failed.
bool OUTPUTOK();
// Title, headings and rows of the current comet (ORBITEL, PERIDATE).
void EPHEMERISCOMET();
// Steps h to j: writes the current row (DATE, SGEO, DISTSUN, MAGNITUDE, RSUN, I) to OFP.
void FWRITEEPHEMROW();
// Starts the current comet's dates at TMPDATE and computes its orbit constants.
void STARTCOMET();
// Steps a to g of a row: Sun, comet with light time, distances and magnitude at JD.
void COMETPOSITION();
// The next row's date: JD advances by DJD. False, after a message, when it leaves the
// calendar the report can write.
bool ADVANCEDATE();
// True for a Julian date whose calendar date the report can write (-4712 January 1.0 to
// 32767 December 31).
bool DATEINREACH(double jd);
// True for a start date the dialogue takes: a calendar date (CALDATE.h) at 0h (a DAY whose
// fraction is only the reader's 0.0000001) whose Julian date the report can write.
bool STARTDATEOK(const DATEREC *date);

// Standard input, output or error closed when the program starts get /dev/null, so that no
// file opened later (the report) can take their descriptors.
void GUARDSTANDARDFILES();
// Opens the report into OFP: a temporary file beside COMETOUT.TXT (beside the file it links
// to, for a link to a regular file), with the old report's permissions or those a new file
// gets; COMETOUT.TXT itself when it exists and is no regular file (a device, a pipe). False,
// after "Cant open COMETOUT.TXT " and the reason, when it cannot be opened.
bool OPENREPORT();
// Notes errno as the reason of a failed write to the report (the first one counts).
void NOTEWRITEERROR();
// Flushes and closes OFP and renames the temporary file over COMETOUT.TXT. False, after
// "Cant write COMETOUT.TXT " and the reason, when a write failed; the temporary file is then
// removed and the old report stays.
bool FINISHREPORT();
// Closes OFP and removes the temporary file: the run failed, the old report stays.
void DISCARDREPORT();
