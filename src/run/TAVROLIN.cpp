// The run: banner, dialogue, start-up, the ephemeris pass over COMET.DAT, the encounter pass
// on request, and shut-down. All state of a run lives in the globals defined here.
#include "TAVROLIN.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "CALDATE.h"
#include "CALTOJD.h"
#include "DATAPATH.h"
#include "EPOCHNOTE.h"
#include "IO.h"
#include "EARTHTRM.h"
#include "POSSTORE.h"
#include "RUNINTERNAL.h"
#include "SUNCACHE.h"

DATEREC TMPDATE;
DATEREC DATE;
int16_t NOINTERVALS;
double DJD;
char INCHAR;
double FOV;
FILE *OFP;
char DUMMY[80];
ORBITELREC ORBITEL;
DATEREC PERIDATE;
ORBITCONREC ORBITCON;
double JD;
double T;
int16_t I;
int16_t J;
double RSUN[3];
double RHELIO[3];
GEOPOSREC SGEO;
double DISTSUN;
double MAGNITUDE;
double TMP;
double ELONGATION;
double FRAPREV;
double FDECPREV;
double FMOTION;
double FPOSANGLE;
NSOBJREC NSOBJS[NSCAPACITY];
int16_t NSCOUNT;
int16_t FOUNDOBJS;
double DECFIELD;

int ELEMENTPASS;
bool OUTPUTFAILED;

void HEADER() {
    std::puts("\n");
    std::puts("\t\t\t        Tavrolin");
    std::puts("\t\t\t         Vers09");
    std::puts("\t\t      a comet ephemeris generator");
    std::puts("\t\t   Copyright (c) 2026 the Tavrolin developers");
    std::puts("\t\t   Free software under the MIT licence (see LICENSE);");
    std::puts("\t\t   the shipped data files keep their own licences.");
    std::puts("\t\t   Report problems on the project's issue tracker.\n");
}

void FHEADER() {
    std::fputs("\n", OFP);
    std::fputs("\t\t\t      Tavrolin\n", OFP);
    std::fputs("\t\t\t       Vers09\n", OFP);
    std::fputs("\t\t      a comet ephemeris generator\n", OFP);
    std::fputs("\t\t   Copyright (c) 2026 the Tavrolin developers\n", OFP);
    std::fputs("\t\t   Free software under the MIT licence (see LICENSE);\n", OFP);
    std::fputs("\t\t   the shipped data files keep their own licences.\n", OFP);
    std::fputs("\t\t   Report problems on the project's issue tracker.\n\n\n", OFP);
}

namespace {

// Standard input ended before every answer was given: nothing has been written yet.
int ENDOFINPUT() {
    std::fputs("\nStandard input ended before every question was answered; nothing was written.\n",
               stderr);
    return 1;
}

}  // namespace

bool DIALOGUE() {
    // A start that is no calendar date at 0h, or that the report's calendar cannot write, is
    // asked for again, as every other bad answer is: the rest of the line is dropped.
    for (;;) {
        if (!READDATEOK("Enter starting date for ephemeris (YYYY.MMDD):", &DATE)) return false;
        if (STARTDATEOK(&DATE)) break;
        FSKIPLINE(stdin);
    }
    TMPDATE = DATE;
    if (!READINTOK("Number of positions : ", &NOINTERVALS)) return false;
    // The reader asks again for a step that is not a finite number of days.
    if (!READREALOK("Number of days between positions : ", &DJD)) return false;
    char word[80];
    if (!READWORDOK("List close encounters with Comet and Bright Deep Sky objects (y/n):", word,
                    sizeof word))
        return false;
    INCHAR = word[0];
    FOV = 0;
    if (INCHAR == 'Y' || INCHAR == 'y') {
        // Accepted: 1 <= FOV < 11 (the prompt's 1-10 leaves room for 10.5).
        do {
            if (!READREALOK("   Enter close encounter field of view in degrees (1-10): ", &FOV))
                return false;
        } while (!(FOV >= 1 && FOV < 11));
    }
    return true;
}

bool STARTDATEOK(const DATEREC *date) {
    // The reader adds 0.0000001 day to the typed day; a fraction beyond that (and the
    // rounding of the year's digits) is a time of day, and the rows are for 0h.
    const double fraction = date->DAY - std::floor(date->DAY);
    return ISCALENDARDATE(date) && fraction < 0.000001 && DATEINREACH(CALENDARTOJD(date));
}

bool OUTPUTOK() {
    if (!OUTPUTFAILED && std::ferror(OFP)) {
        NOTEWRITEERROR();
        OUTPUTFAILED = true;
    }
    return !OUTPUTFAILED;
}

int MAIN() {
    GUARDSTANDARDFILES();
    // A console pipe closed early (tavrolin | head) must not end the run: the report is
    // written in full, and what cannot reach the console is lost there only.
    std::signal(SIGPIPE, SIG_IGN);
    HEADER();
    if (!DIALOGUE()) return ENDOFINPUT();
    if (FOV > 0 && !LOADNSDATA()) return 1;

    if (!OPENREPORT()) return 1;
    OUTPUTFAILED = false;
    // The report is written in large blocks: a big run writes tens of megabytes.
    static char reportbuffer[1 << 20];
    std::setvbuf(OFP, reportbuffer, _IOFBF, sizeof reportbuffer);
    std::fputs("\n .....Calculating comet ephemerids..\n", stdout);
    std::fflush(stdout);
    FHEADER();
    READEARTHTERMS();
    SUNCACHERESET();
    POSSTORERESET();

    if (!LOADELEMENTS()) {
        DISCARDREPORT();
        return 1;
    }
    if (USABLECOMETS() == 0) {
        STARTPASS(1);
        ENDPASS();
        std::fputs("COMET.DAT holds no comet that can be used.\n", stderr);
        DISCARDREPORT();
        return 1;
    }
    // Elements far from their epoch are named once on standard error; the report is untouched.
    tavrolin::note_heading_epoch(stderr, DUMMY, CALENDARTOJD(&TMPDATE), NOINTERVALS, DJD);
    STARTPASS(1);
    while (OUTPUTOK() && INPUTDATA()) {
        if (SKIPPEDDESIG(ORBITEL.DESIG)) continue;
        EPHEMERISCOMET();
    }
    ENDPASS();

    if (FOV > 0 && OUTPUTOK()) CALCCLOSEAPPROACH();

    if (!FINISHREPORT()) return 1;
    std::fputs(" .....ephemeris written to file: CometOut.txt\n\n", stdout);
    std::fputs("      Clear Skies.... Happy Comet Observing............vob'95.\n", stdout);
    return 0;
}
