// The ephemeris run: the dialogue, the passes over COMET.DAT, the report COMETOUT.TXT, the
// deep-sky catalogue MESSIER.DAT and the close-encounter search. All state of a run lives in
// the globals below; the computational units are called with their addresses.
#pragma once

#include <cstdint>
#include <cstdio>

#include "CONSTANTS.h"  // OBLIQUITY2000, LIGHTTIME and the angle conversions
#include "RECORDS.h"

// One deep-sky object of MESSIER.DAT.
struct NSOBJREC {
    char NAME[6];  // at most 5 characters
    double RA;     // right ascension, equinox 2000, radians
    double DEC;    // declination, equinox 2000, radians
};

constexpr int NSCAPACITY = 150;  // room in NSOBJS

// ---- The run's globals ----
extern DATEREC TMPDATE;       // start date as entered
extern DATEREC DATE;          // date of the current row
extern int16_t NOINTERVALS;   // positions per comet
extern double DJD;            // days between positions
extern char INCHAR;           // first character of the encounter answer
extern double FOV;            // field of view for encounters, degrees; 0: no encounter pass
extern FILE *OFP;             // the report COMETOUT.TXT
extern char DUMMY[80];        // the heading line of COMET.DAT, at most 79 characters
extern ORBITELREC ORBITEL;    // elements of the current comet
extern DATEREC PERIDATE;      // perihelion date of the current comet
extern ORBITCONREC ORBITCON;  // orbit constants of the current comet
extern double JD;             // Julian date of DATE
extern double T;              // instant of the current row, Julian centuries from J2000.0
extern int16_t I;             // row counter, 1 for a comet's first row
extern int16_t J;             // index of the three-component sums
extern double RSUN[3];        // geocentric Sun, equator and equinox J2000.0, AU
extern double RHELIO[3];      // heliocentric comet, same frame, AU
extern GEOPOSREC SGEO;        // geocentric R.A., Dec (radians) and distance (AU) of the comet
extern double DISTSUN;        // distance of the comet from the Sun, AU
extern double MAGNITUDE;      // predicted total magnitude
extern double TMP;            // distance of the Earth from the Sun, AU
extern double ELONGATION;     // elongation from the Sun, degrees
extern double FRAPREV;        // R.A. of the previous row, hours
extern double FDECPREV;       // Dec of the previous row, degrees
extern double FMOTION;        // apparent motion, arcseconds per minute for 1-day steps
extern double FPOSANGLE;      // position angle of the motion, degrees, [0, 360)
extern NSOBJREC NSOBJS[NSCAPACITY];
extern int16_t NSCOUNT;    // objects loaded
extern int16_t FOUNDOBJS;  // objects written so far for the current comet
extern double DECFIELD;    // field radius, radians

// ---- The routines of the run ----
// The whole run; returns the exit status: 0 after a complete run whose report replaced
// COMETOUT.TXT, 1 when the run ended early (the previous COMETOUT.TXT is then left as it was,
// unless it is no regular file and was written directly).
int MAIN();
void HEADER();
void FHEADER();
// The next of the records kept from COMET.DAT (LOADELEMENTS, STARTPASS) into ORBITEL and
// PERIDATE; false after the last. In the ephemeris pass the file's messages that come before
// the record are printed first.
bool INPUTDATA();
void FWRITEHEADER2();
void FWRITECOMETHEADER();
void WRITEHEADER();
void CALCMOTION(double ra, double dec);
// Reads MESSIER.DAT (found on the data path) into NSOBJS and NSCOUNT, printing its messages.
// False, after "Cant open MESSIER.DAT. " or "Cant read MESSIER.DAT. " and the reason, or after
// saying that it is not a text file, when it cannot be used.
bool LOADNSDATA();
void CALCCLOSEAPPROACH();
int CALCOPPS(DATEREC date, double ra, double dec, double mag, double fov);
void FWRITEOBJHEADER1();
void FWRITEOBJHEADER2();
