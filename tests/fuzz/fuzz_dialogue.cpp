// Fuzz target: the four questions of the run, answered by the input as if piped to standard
// input. A small MESSIER.DAT stands in the working directory for the answers that ask for
// encounters; the prompts go to /dev/null.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "RUNINTERNAL.h"
#include "TAVROLIN.h"
#include "fuzzcommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fuzz::InScratch here;
    static bool ready = false;
    if (!ready) {
        static const unsigned char messier[] = "M31 0 42.7 41 16 3.4\nM42 5 35.4 -5 -27 4.0\n";
        fuzz::WRITEINPUT("MESSIER.DAT", messier, sizeof messier - 1);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) __builtin_trap();
        ready = true;
    }
    fuzz::WRITEINPUT("answers.txt", data, size);
    if (std::freopen("answers.txt", "r", stdin) == nullptr) __builtin_trap();
    NSCOUNT = 0;
    FOV = -1;
    if (DIALOGUE()) {
        if (FOV > 0) fuzz::CHECK(LOADNSDATA());
        // A complete dialogue leaves answers the run can use.
        fuzz::CHECK(std::isfinite(DJD));
        const bool encounters = INCHAR == 'y' || INCHAR == 'Y';
        fuzz::CHECK(encounters ? FOV >= 1 && FOV < 11 : FOV == 0);
        fuzz::CHECK(encounters ? NSCOUNT == 2 : NSCOUNT == 0);
        fuzz::CHECK(TMPDATE.YEAR == DATE.YEAR && TMPDATE.MONTH == DATE.MONTH);
        fuzz::CHECK(STARTDATEOK(&TMPDATE));
    }
    return 0;
}
