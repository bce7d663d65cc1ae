// The run's entry: the globals of the run, and MAIN, which calls the dialogue, loads the
// catalogue, opens the report, loads the Earth's terms and the comets, runs the ephemeris pass
// and the encounter pass on request, and finishes the report.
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
#include "PASSES.h"
#include "EARTHTRM.h"
#include "POSSTORE.h"
#include "RUNINTERNAL.h"
#include "SUNCACHE.h"

DATEREC TMPDATE;
thread_local DATEREC DATE;
int16_t NOINTERVALS;
double DJD;
char INCHAR;
double FOV;
thread_local FILE *OFP;
char DUMMY[80];
thread_local ORBITELREC ORBITEL;
thread_local DATEREC PERIDATE;
thread_local ORBITCONREC ORBITCON;
thread_local double JD;
thread_local double T;
thread_local int16_t I;
thread_local int16_t J;
thread_local double RSUN[3];
thread_local double RHELIO[3];
thread_local GEOPOSREC SGEO;
thread_local double DISTSUN;
thread_local double MAGNITUDE;
thread_local double TMP;
thread_local double ELONGATION;
thread_local double FRAPREV;
thread_local double FDECPREV;
thread_local double FMOTION;
thread_local double FPOSANGLE;
thread_local int SA2KCHART;
thread_local int URANCHART;
NSOBJREC NSOBJS[NSCAPACITY];
int16_t NSCOUNT;
thread_local int16_t FOUNDOBJS;
thread_local double DECFIELD;

namespace {

// Standard input ended before every answer was given: nothing has been written yet.
int ENDOFINPUT() {
    std::fputs("\nStandard input ended before every question was answered; nothing was written.\n",
               stderr);
    return 1;
}

}  // namespace

int MAIN(unsigned threads) {
    GUARDSTANDARDFILES();
    // A console pipe closed early (tavrolin | head) must not end the run: the report is
    // written in full, and what cannot reach the console is lost there only.
    std::signal(SIGPIPE, SIG_IGN);
    HEADER();
    if (!DIALOGUE()) return ENDOFINPUT();
    if (FOV > 0 && !LOADNSDATA()) return 1;

    if (!OPENREPORT()) return 1;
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
    tavrolin::io::note_heading_epoch(stderr, DUMMY, CALENDARTOJD(&TMPDATE), NOINTERVALS, DJD);
    // The ephemeris pass and, on request, the encounter pass, the comets on worker threads.
    RUNPASSES(threads);

    if (!FINISHREPORT()) return 1;
    std::fputs(" .....ephemeris written to file: CometOut.txt\n\n", stdout);
    std::fputs("      Clear Skies.... Happy Comet Observing............vob'95.\n", stdout);
    return 0;
}
