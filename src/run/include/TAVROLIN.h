// The classic run: the dialogue, the passes over COMET.DAT, the report COMETOUT.TXT, the
// deep-sky catalogue MESSIER.DAT and the close-encounter search. The state of a run lives in
// the globals below and in the private state listed after them; the computational units
// (src/astro) are called with their addresses.
//
// The files, each with one job; calls run from the entry down, never back up:
//   TAVROLIN.cpp    the globals and MAIN, the entry
//   DIALOGUE.cpp    the console's banner and the four questions
//   CATALOG.cpp     MESSIER.DAT into NSOBJS
//   ENCOUNTERS.cpp  the encounter section: the declination index, the search, its rows
//   REPORT.cpp      the report's banner, the comets' titles, the ephemeris section
//   POSITION.cpp    one row's figures: dates, position chain, elongation, charts, motion
//   ELEMENTS.cpp    COMET.DAT: read once, whole, and handed out record by record to each pass
//   REPORTFILE.cpp  the report file and its state: opened, failed writes, finished or discarded
//   POSSTORE.cpp, SUNCACHE.cpp  the stores of positions and of the Sun (POSSTORE.h, SUNCACHE.h)
//   PASSES.cpp      the two passes, the comets on worker threads, their buffers written in
//                   file order (PASSES.h)
// ENCOUNTERS.cpp calls REPORT.cpp (the comet's title), both call POSITION.cpp, ELEMENTS.cpp,
// REPORTFILE.cpp and the stores; POSITION.cpp calls SUNCACHE.cpp; DIALOGUE.cpp calls
// POSITION.cpp (DATEINREACH). What the files share beyond this header is in RUNINTERNAL.h.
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
// The comets are computed on worker threads (PASSES.h), so the globals come in two kinds:
// - per comet (thread_local): the state of the comet being computed, DATE, ORBITEL, PERIDATE,
//   ORBITCON, JD, T, I, J, RSUN, RHELIO, SGEO, DISTSUN, MAGNITUDE, TMP, ELONGATION,
//   FRAPREV, FDECPREV, FMOTION, FPOSANGLE, SA2KCHART, URANCHART, FOUNDOBJS, DECFIELD, and
//   OFP, which on a worker is the comet's own buffer and on the main thread the report. Each
//   thread has its own copy; the main thread's is the one the dialogue, the writer and
//   single calls of the routines use.
// - shared: the answers and the catalogue, TMPDATE, NOINTERVALS, DJD, INCHAR, FOV, DUMMY,
//   NSOBJS, NSCOUNT. Set by the main thread before the workers start; only read while they run.
extern DATEREC TMPDATE;            // start date as entered
extern thread_local DATEREC DATE;  // date of the current row
extern int16_t NOINTERVALS;        // positions per comet
extern double DJD;                 // days between positions
extern char INCHAR;                // first character of the encounter answer
extern double FOV;                 // field of view for encounters, degrees; 0: no encounter pass
extern thread_local FILE *OFP;     // the report COMETOUT.TXT
extern char DUMMY[80];             // the heading line of COMET.DAT, at most 79 characters
extern thread_local ORBITELREC ORBITEL;    // elements of the current comet
extern thread_local DATEREC PERIDATE;      // perihelion date of the current comet
extern thread_local ORBITCONREC ORBITCON;  // orbit constants of the current comet
extern thread_local double JD;             // Julian date of DATE
extern thread_local double T;          // instant of the current row, Julian centuries from J2000.0
extern thread_local int16_t I;         // row counter, 1 for a comet's first row
extern thread_local int16_t J;         // index of the three-component sums
extern thread_local double RSUN[3];    // geocentric Sun, equator and equinox J2000.0, AU
extern thread_local double RHELIO[3];  // heliocentric comet, same frame, AU
extern thread_local GEOPOSREC
    SGEO;  // geocentric R.A., Dec (radians) and distance (AU) of the comet
extern thread_local double DISTSUN;     // distance of the comet from the Sun, AU
extern thread_local double MAGNITUDE;   // predicted total magnitude
extern thread_local double TMP;         // distance of the Earth from the Sun, AU
extern thread_local double ELONGATION;  // elongation from the Sun, degrees
extern thread_local double FRAPREV;     // R.A. of the previous row, hours
extern thread_local double FDECPREV;    // Dec of the previous row, degrees
extern thread_local double FMOTION;     // apparent motion, arcseconds per minute for 1-day steps
extern thread_local double FPOSANGLE;   // position angle of the motion, degrees, [0, 360)
extern thread_local int SA2KCHART;      // Sky Atlas 2000.0 chart of the current row, 1 to 26
extern thread_local int URANCHART;      // Uranometria 2000.0 chart of the current row, 1 to 473
extern NSOBJREC NSOBJS[NSCAPACITY];     // the deep-sky objects of MESSIER.DAT
extern int16_t NSCOUNT;                 // objects loaded
extern thread_local int16_t FOUNDOBJS;  // objects written so far for the current comet
extern thread_local double DECFIELD;    // field radius, radians

// ---- The run's private state ----
// Kept in the files of the run, out of reach of other code; named here so that the Reads: and
// Writes: lines below can say who touches it.
//   the kept records (ELEMENTS.cpp): COMET.DAT as read once (its records, heading and
//       messages), the pass in progress, the record counters (the next record of the pass, the
//       next message to print, CURRENTCOMET of RUNINTERNAL.h) and each comet's row limit
//   the declination index (ENCOUNTERS.cpp): NSOBJS's indices in order of declination and
//       those declinations, valid during the encounter pass only
//   the position store (POSSTORE.cpp): per thread, the R.A., Dec and magnitude of the rows
//       of the comet it computes, from its ephemeris rows for its encounter rows
//   the Sun store (SUNCACHE.cpp): the Sun of each row number and the instant it is for,
//       filled before the workers start and then only read
//   the row dates (POSITION.cpp): the JD and calendar date of each row, filled with the Sun
//       store; and per thread the rows the current comet has been given
//   the comets' buffers (PASSES.cpp): per slot a comet's ephemeris section, per comet its
//       encounter rows, each with its messages; per thread the streams into them
//   the report's state (REPORTFILE.cpp): the temporary file's name, the file it replaces, the
//       first failed write's errno, the 1 MiB write buffer, OUTPUTFAILED (RUNINTERNAL.h)
//   the date warning (POSITION.cpp): whether ADVANCEDATE has said that the dates left the
//       calendar (read and set by the writer, on the main thread)
// Outside the run, the Earth's terms in use (USEEARTHTERMS, PLPOSHI.h) are set by
// READEARTHTERMS (EARTHTRM.h) and read by every position of the Sun.

// ---- The routines of the run ----

// The whole run.
// Returns the exit status: 0 after a complete run whose report replaced COMETOUT.TXT; 1 when
// the run ended early (the previous COMETOUT.TXT is then left as it was, unless it is no
// regular file and was written directly).
// Reads: standard input (the dialogue), COMET.DAT, MESSIER.DAT when encounters are asked for,
// EARTHTRM.DAT, TAVROLIN_DATA (the data path). Writes: standard output, standard error,
// COMETOUT.TXT; every global and all private state of the run.
//   threads  worker threads for the comets (1: all on the calling thread; 0: one a core); the
//            report, standard output and standard error are the same for every count
int MAIN(unsigned threads = 1);

// The banner on the console.
// Writes: standard output.
void HEADER();
// The banner at the top of the report.
// Writes: OFP.
void FHEADER();

// The next of the kept records of COMET.DAT (LOADELEMENTS, STARTPASS) of the pass in
// progress; false after the last. In the ephemeris pass the file's messages that come before
// the record are printed first.
// Reads: the kept records. Writes: ORBITEL, PERIDATE, the record counters, standard error.
bool INPUTDATA();

// The title of the current comet in the ephemeris section: "Ephemeris for Comet: NAME
// (DESIG).   Perihelion: YYYY.MM.DD" after three line ends, and a blank line.
// Reads: ORBITEL (NAME, DESIG), PERIDATE. Writes: OFP.
void FWRITEHEADER2();
// The three heading lines of the ephemeris rows.
// Writes: OFP.
void FWRITECOMETHEADER();

// Apparent motion from the previous row to this one.
//   ra   this row's R.A., hours
//   dec  this row's declination, degrees
// The R.A. difference is taken the short way across 0h and counts 15 degrees an hour (not
// reduced by cos Dec); FMOTION = 2.5 x the angular step in degrees, which is arcseconds per
// minute for rows one day apart; FPOSANGLE is the position angle, degrees in [0, 360), 90 or
// 270 for a motion in R.A. alone and 0 for none.
// Reads: FRAPREV, FDECPREV. Writes: FMOTION, FPOSANGLE, and FRAPREV, FDECPREV (= ra, dec).
void CALCMOTION(double ra, double dec);

// Reads MESSIER.DAT (found on the data path) into NSOBJS and NSCOUNT, printing its messages.
// False, after "Cant open MESSIER.DAT. " or "Cant read MESSIER.DAT. " and the reason, or after
// saying that it is not a text file, when it cannot be used.
// Reads: MESSIER.DAT, TAVROLIN_DATA. Writes: NSOBJS, NSCOUNT, standard error.
bool LOADNSDATA();

// The encounter section's banner, with its line on standard output.
// Reads: FOV. Writes: standard output, OFP.
void WRITEENCOUNTERHEADING();
// The encounter rows of the current comet: for the dates and rows its ephemeris rows had (the
// same row limit), the rows with objects within FOV degrees (CALCOPPS), the positions those
// of its ephemeris rows, from the position store, computed again only where it lacks them.
// Called right after EPHEMERISCOMET on the same thread (PASSES.h).
// Reads: FOV, TMPDATE, NOINTERVALS, DJD, NSOBJS, NSCOUNT, ORBITEL, PERIDATE, CURRENTCOMET,
// the row limits, the position store, the row dates, the Sun store, the declination index.
// Writes: OFP, ORBITCON, DATE, JD, T, I, J, RSUN, RHELIO, SGEO, DISTSUN, MAGNITUDE,
// FOUNDOBJS, DECFIELD.
void ENCOUNTERCOMET();
// Sets up the declination index of NSOBJS that CALCOPPS searches, before the workers start;
// ENDENCOUNTERS drops it (CALCOPPS then searches the whole table).
// Reads: NSOBJS, NSCOUNT. Writes: the declination index.
void PREPAREENCOUNTERS();
void ENDENCOUNTERS();

// The objects within the field of view of one position, and their row.
//   date  the row's date (written as YYYY.MM.DD)
//   ra    the comet's R.A., radians, 0 to 2 pi
//   dec   the comet's declination, radians
//   mag   the comet's magnitude
//   fov   the field's radius, degrees
// Returns the number of objects written, 0 to 3: the first three in NSOBJS's order whose
// separation from the comet is below fov. The separation is sqrt(dRA^2 + dDec^2) with the R.A.
// difference taken the short way and counted half beyond |dec| = 0.87 rad (about 50 deg).
// Before the comet's first row (FOUNDOBJS == 0) the comet's title and headings are written.
// Reads: NSOBJS, NSCOUNT, FOUNDOBJS, ORBITEL, PERIDATE, FOV (the headings), the declination
// index (during the encounter pass). Writes: DECFIELD (fov in radians), OFP.
int CALCOPPS(DATEREC date, double ra, double dec, double mag, double fov);

// The title of the current comet in the encounter section ("Encounters with Comet: NAME
// (DESIG).   Perihelion: YYYY.MM.DD" after two line ends).
// Reads: ORBITEL, PERIDATE. Writes: OFP.
void FWRITEOBJHEADER1();
// The three heading lines of the encounter rows, naming the field of view.
// Reads: FOV. Writes: OFP.
void FWRITEOBJHEADER2();
