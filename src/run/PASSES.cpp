// The passes over the comets on worker threads (see PASSES.h).
#include "PASSES.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "COMETBUFFER.h"
#include "PAR.h"
#include "POSSTORE.h"
#include "RUNINTERNAL.h"
#include "TAVROLIN.h"

namespace {

// One comet's results, in a slot of the ordered run.
struct COMETWORK {
    bool skipped = false;
    SECTION ephemeris;
};

}  // namespace

void RUNPASSES(unsigned threads) {
    threads = tavrolin::par::resolve_threads(threads);
    const size_t n = KEPTCOMETS();
    // What the workers share is set up before they start and only read while they run.
    PREPAREDATES(threads);
    if (FOV > 0) PREPAREENCOUNTERS();
    std::vector<SECTION> encounters(FOV > 0 ? n : 0);
    // The writer takes the comets in file order, so while it waits for a slow one (a
    // hyperbolic orbit costs some 30 times an elliptic one a row) the others must have room to
    // go on: slots for about 64 MiB of rows (some 80 bytes each), at least 4 a thread.
    const size_t rows = NOINTERVALS > 0 ? static_cast<size_t>(NOINTERVALS) : 1;
    const size_t room = (size_t(64) << 20) / (rows * 80);
    const size_t slots =
        threads <= 1 ? 1 : std::max(4 * static_cast<size_t>(threads), std::min(n, room));
    std::vector<COMETWORK> work(slots);

    auto compute = [&](size_t k, size_t slot) {
        COMETWORK &w = work[slot];
        FILE *const report = OFP;
        TAKECOMET(k);
        w.skipped = SKIPPEDDESIG(ORBITEL.DESIG);
        if (!w.skipped) {
            BEGINSECTION(&w.ephemeris);
            EPHEMERISCOMET();
            if (FOV > 0) {
                BEGINSECTION(&encounters[k]);
                ENCOUNTERCOMET();
            }
            ENDSECTION();
        }
        OFP = report;
    };
    // The serial pass's loop, while (OUTPUTOK() && INPUTDATA()) { skip or write the comet },
    // with the comet's work done ahead.
    auto write = [&](size_t, size_t slot) {
        INPUTDATA();  // the file's messages before this comet
        if (!work[slot].skipped && !WRITESECTION(work[slot].ephemeris, OUTPUTOK)) return false;
        return OUTPUTOK();
    };

    STARTPASS(1);
    if (OUTPUTOK()) tavrolin::par::ordered_run(n, threads, slots, compute, write);
    work.clear();
    ENDPASS();

    if (FOV > 0 && OUTPUTOK()) {
        WRITEENCOUNTERHEADING();
        STARTPASS(2);
        while (OUTPUTOK() && INPUTDATA()) {
            if (SKIPPEDDESIG(ORBITEL.DESIG)) continue;
            if (!WRITESECTION(encounters[CURRENTCOMET], OUTPUTOK)) break;
        }
        ENDPASS();
    }
    ENDENCOUNTERS();
    ENDDATES();
}
