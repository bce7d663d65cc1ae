// Fuzz target: COMET.DAT as the run reads it. The input is the whole file; every record the
// reader accepts goes through the position chain and the report writers for three rows, and
// the text goes to /dev/null.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "IO.h"
#include "RUNINTERNAL.h"
#include "TAVROLIN.h"
#include "fuzzcommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fuzz::InScratch here;
    fuzz::WRITEINPUT("COMET.DAT", data, size);
    OFP = fuzz::SINK();
    OUTPUTFAILED = false;
    DECODEDATE(2026.0101 * READFACTOR, &TMPDATE);
    NOINTERVALS = 3;
    DJD = 10;
    if (!LOADELEMENTS()) return 0;
    STARTPASS(1);
    while (INPUTDATA()) {
        // What INPUTDATA lets through must be able to make an orbit.
        fuzz::CHECK(ORBITEL.PERIDIST > 0 && ORBITEL.ECCENTR >= 0);
        fuzz::CHECK(std::strlen(ORBITEL.DESIG) < sizeof ORBITEL.DESIG);
        fuzz::CHECK(std::strlen(ORBITEL.NAME) < sizeof ORBITEL.NAME);
        if (SKIPPEDDESIG(ORBITEL.DESIG)) continue;
        EPHEMERISCOMET();
    }
    ENDPASS();
    return 0;
}
