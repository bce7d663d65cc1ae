// The run: banner, dialogue, start-up, the ephemeris pass over COMET.DAT, the encounter pass
// on request, and shut-down. All state of a run lives in the globals defined here.
#include "TAVROLIN.h"

#include <cstdio>
#include <cstring>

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
FILE *IFP;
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
bool INPUTFAILED;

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
    // A start outside the calendar the report can write is asked for again.
    do {
        if (!READDATEOK("Enter starting date for ephemeris (YYYY.MMDD):", &DATE)) return false;
    } while (!DATEINREACH(CALENDARTOJD(&DATE)));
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
        LOADNSDATA();
    }
    return true;
}

bool OPENELEMENTS() {
    IFP = std::fopen(tavrolin::find_data_file("COMET.DAT").c_str(), "r");
    if (IFP == nullptr) {
        std::fputs("Cant open COMET.DAT. \n", stderr);
        return false;
    }
    RESETRECORDCOUNT();
    // The heading line is skipped whole: a long heading must not become the first record. Its
    // first 79 characters are kept in DUMMY; the line end is looked for in what was read, not
    // in the terminated copy, so a NUL byte in the heading does not end it early.
    size_t kept = 0;
    int c;
    while ((c = std::getc(IFP)) != EOF && c != '\n')
        if (kept < sizeof DUMMY - 1) DUMMY[kept++] = static_cast<char>(c);
    DUMMY[kept] = '\0';
    return true;
}

void CLOSEELEMENTS() {
    // A read that failed (COMET.DAT a folder, an I/O error) would otherwise pass for the end
    // of the file and leave comets out without a word.
    if (std::ferror(IFP)) {
        std::fputs("Cant read COMET.DAT. \n", stderr);
        INPUTFAILED = true;
    }
    std::fclose(IFP);
}

bool OUTPUTOK() {
    if (!OUTPUTFAILED && std::ferror(OFP)) OUTPUTFAILED = true;
    return !OUTPUTFAILED;
}

int MAIN() {
    HEADER();
    if (!DIALOGUE()) return ENDOFINPUT();

    OFP = std::fopen("COMETOUT.TXT", "w");
    if (OFP == nullptr) {
        std::fputs("Cant open COMETOUT.TXT \n", stderr);
        return 1;
    }
    // The report is written in large blocks: a big run writes tens of megabytes.
    static char reportbuffer[1 << 20];
    std::setvbuf(OFP, reportbuffer, _IOFBF, sizeof reportbuffer);
    std::fputs("\n .....Calculating comet ephemerids..\n", stdout);
    std::fflush(stdout);
    FHEADER();
    READEARTHTERMS();
    SUNCACHERESET();
    POSSTORERESET();

    ELEMENTPASS = 1;
    if (!OPENELEMENTS()) {
        std::fclose(OFP);
        return 1;
    }
    // Elements far from their epoch are named once on standard error; the report is untouched.
    tavrolin::note_heading_epoch(stderr, DUMMY, CALENDARTOJD(&TMPDATE), NOINTERVALS, DJD);
    while (OUTPUTOK() && INPUTDATA()) {
        if (ORBITEL.DESIG[0] == '/' || ORBITEL.DESIG[1] == '/') continue;
        EPHEMERISCOMET();
    }
    CLOSEELEMENTS();

    if (FOV > 0 && OUTPUTOK()) CALCCLOSEAPPROACH();

    // A failed write shows at the latest when the report is flushed and closed.
    const bool flushed = std::fflush(OFP) == 0;
    const bool written = OUTPUTOK() && flushed;
    const bool closed = std::fclose(OFP) == 0;
    if (!(written && closed)) {
        std::fputs("Cant write COMETOUT.TXT \n", stderr);
        return 1;
    }
    if (INPUTFAILED) return 1;
    std::fputs(" .....ephemeris written to file: CometOut.txt\n\n", stdout);
    std::fputs("      Clear Skies.... Happy Comet Observing............vob'95.\n", stdout);
    return 0;
}
