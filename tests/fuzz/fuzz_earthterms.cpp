// Fuzz target: EARTHTRM.DAT as READEARTHTERMS reads it, followed by evaluations of the
// Earth's position from whatever terms are then in use.
//
// READEARTHTERMS allocates a term store on every call and keeps it for the program's life (the
// run calls it once). Called once per input here, each earlier store becomes unreachable; the
// allocation is therefore kept out of the leak checker, so that leaks elsewhere still count.
#include <cstdint>

#include "PLPOSHI.h"
#include "fuzzcommon.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVROLIN_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVROLIN_LSAN 1
#endif
#endif
#ifdef TAVROLIN_LSAN
#include <sanitizer/lsan_interface.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fuzz::InScratch here;
    fuzz::WRITEINPUT("EARTHTRM.DAT", data, size);
#ifdef TAVROLIN_LSAN
    __lsan_disable();
#endif
    READEARTHTERMS();
#ifdef TAVROLIN_LSAN
    __lsan_enable();
#endif
    // J2000.0, the present and three millennia out, in Julian centuries.
    for (double T : {0.0, 0.26, -30.0, 30.0}) {
        double pos[3];
        PLPOSHI(0, T, pos);
    }
    return 0;
}
