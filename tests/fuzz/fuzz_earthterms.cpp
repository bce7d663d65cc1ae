// Fuzz target: EARTHTRM.DAT as READEARTHTERMS reads it, followed by evaluations of the
// Earth's position from whatever terms are then in use.
//
// READEARTHTERMS allocates a term store of 7200 bytes on every call and keeps it for the
// program's life; the run calls it once. Called once per input here, every earlier store would
// stay behind, unreachable, and the fuzzer would soon run out of memory. The target is linked
// with malloc wrapped (-Wl,--wrap=malloc) so that it learns which block the loader took, and
// frees the previous one once the next call has replaced it. The loader itself is unchanged,
// and the leak checker stays on for everything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "EARTHTRM.h"
#include "PLPOSHI.h"
#include "fuzzcommon.h"

namespace {
bool LOADING = false;   // inside READEARTHTERMS
void *STORE = nullptr;  // the block of its last call
const size_t STOREBYTES = 7200;
}  // namespace

extern "C" void *__real_malloc(size_t size);
extern "C" void *__wrap_malloc(size_t size) {
    void *block = __real_malloc(size);
    if (LOADING && size == STOREBYTES) STORE = block;
    return block;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fuzz::InScratch here;
    fuzz::WRITEINPUT("EARTHTRM.DAT", data, size);
    void *previous = STORE;
    STORE = nullptr;
    LOADING = true;
    READEARTHTERMS();
    LOADING = false;
    // The loader has dropped its reference to the previous store before taking a new one.
    std::free(previous);
    // J2000.0, the present and three millennia either way, in Julian centuries.
    for (double T : {0.0, 0.26, -30.0, 30.0}) {
        double pos[3];
        PLPOSHI(0, T, pos);
    }
    return 0;
}
