// The passes over the comets on worker threads (see PASSES.h).
#include "PASSES.h"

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
    // A few comets ahead per thread keep the workers busy while the writer waits for a long
    // one; memory stays bounded by the slots.
    const size_t slots = threads <= 1 ? 1 : 4 * static_cast<size_t>(threads);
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
