// What the files of the run share among themselves, beyond the run's globals.
#pragma once

// 1 during the ephemeris pass, 2 during the encounter pass: bad records are reported once.
extern int ELEMENTPASS;
// Set once a write to the report has failed; the passes then stop early.
extern bool OUTPUTFAILED;

// The four questions; false when standard input ended before the last answer.
bool DIALOGUE();
// Set once a read of COMET.DAT has failed: the report then lacks comets.
extern bool INPUTFAILED;

// Opens COMET.DAT into IFP and skips its heading line; false (after the message) on failure.
bool OPENELEMENTS();
// Closes COMET.DAT, saying so when a read of it failed.
void CLOSEELEMENTS();
// Record numbers in messages count from 1 again (each pass opens the file anew).
void RESETRECORDCOUNT();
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
