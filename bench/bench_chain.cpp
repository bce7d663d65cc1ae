// Micro-benchmarks of one ephemeris row: the Sun, the comet's position with its light-time
// repetition and the geocentric conversion, for three kinds of orbit, and the formatting of
// one report row. The comets are read by the run's own reader from lines of data/COMET.DAT,
// and the dates are the 365 daily dates of 2026 that the big run of bigrun.sh uses.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "CALTOJD.h"
#include "ELEMFILE.h"
#include "HELIOGEO.h"
#include "IO.h"
#include "OBJPOS.h"
#include "EARTHTRM.h"
#include "PLPOSHI.h"
#include "RUNINTERNAL.h"
#include "SUNPOSHI.h"
#include "TAVROLIN.h"

namespace {

const int DATES = 365;
const double START_JD = 2461041.5;  // 2026 January 1, 0h

// Records copied from data/COMET.DAT, one per branch of the position routine.
const char *const COMETS[] = {
    // elliptic, e = 0.848
    "2P        Encke                    2023.10219963  0.847971  0.337456   11.4366 334.2307 "
    "187.0986  11.5  6.0\n",
    // just above parabolic, e = 1.000037: the near-parabolic series
    "C2021T4   Lemmon                   2023.07314961  1.000037  1.482001  160.7581 257.8021 "
    "329.7779   7.5  4.0\n",
    // strongly hyperbolic, e = 3.357
    "2I        Borisov                  2019.12085549  3.356636  2.006548   44.0527  308.148 "
    "209.1251  11.0  4.0\n",
};

// Reads COMETS[kind] into ORBITEL with the run's reader and sets up the comet's first date.
void LOADCOMET(int kind) {
    // A line without a heading before it is read as the first record.
    const tavrolin::io::ElementFile file = tavrolin::io::parse_element_text(COMETS[kind], "bench");
    if (file.comets.empty()) std::abort();
    ORBITEL = file.comets[0].el;
    PERIDATE = file.comets[0].peridate;
    DECODEDATE(2026.0101 * READFACTOR, &TMPDATE);
    NOINTERVALS = DATES;
    DJD = 1;
    STARTCOMET();
}

struct EarthTerms {
    EarthTerms() {
        // The loader reads EARTHTRM.DAT from the working folder: the shipped file.
        static bool loaded = false;
        if (!loaded) {
            if (chdir(TAVROLIN_DATA_DIR) != 0) std::abort();
            READEARTHTERMS();
            loaded = true;
        }
    }
};

// The Sun alone: one series evaluation and the rotation to the equator.
void BM_Sun(benchmark::State &state) {
    EarthTerms terms;
    double rsun[3];
    int k = 0;
    for (auto _ : state) {
        SUNRECTCO(JDTOT(START_JD + k), 0, 0.0, rsun);
        benchmark::DoNotOptimize(rsun);
        k = k + 1 == DATES ? 0 : k + 1;
    }
}
BENCHMARK(BM_Sun);

// The full chain of one row computed from scratch: Sun, comet, light time, comet again.
void BM_ChainUncached(benchmark::State &state) {
    EarthTerms terms;
    LOADCOMET(static_cast<int>(state.range(0)));
    double rsun[3], rhelio[3];
    GEOPOSREC geo;
    int k = 0;
    for (auto _ : state) {
        const double t = JDTOT(START_JD + k);
        SUNRECTCO(t, 0, 0.0, rsun);
        POSRECTCO(t, &ORBITEL, &ORBITCON, rhelio);
        RECTHELIOTOGEO(rhelio, rsun, &geo);
        POSRECTCO(t - geo.DELTA * LIGHTTIME, &ORBITEL, &ORBITCON, rhelio);
        RECTHELIOTOGEO(rhelio, rsun, &geo);
        benchmark::DoNotOptimize(geo);
        k = k + 1 == DATES ? 0 : k + 1;
    }
}
BENCHMARK(BM_ChainUncached)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2);

// The chain as the run computes it (steps a to g of a row, COMETPOSITION), cycling through a
// comet's 365 dates as both passes do.
void BM_ChainRun(benchmark::State &state) {
    EarthTerms terms;
    LOADCOMET(static_cast<int>(state.range(0)));
    int row = 1;
    for (auto _ : state) {
        I = static_cast<int16_t>(row);
        COMETPOSITION();
        benchmark::DoNotOptimize(SGEO);
        if (row == DATES) {
            STARTCOMET();
            row = 1;
        } else {
            ADVANCEDATE();
            ++row;
        }
    }
}
BENCHMARK(BM_ChainRun)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2);

// One ephemeris row (a later row, with the motion columns) written to a FILE* on /dev/null.
void BM_FormatRow(benchmark::State &state) {
    EarthTerms terms;
    LOADCOMET(0);
    FILE *sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) std::abort();
    OFP = sink;
    I = 1;
    COMETPOSITION();
    ROWFIGURES();
    FWRITEEPHEMROW();
    ADVANCEDATE();
    I = 2;
    COMETPOSITION();
    const double raprev = FRAPREV, decprev = FDECPREV;
    for (auto _ : state) {
        FRAPREV = raprev;
        FDECPREV = decprev;
        ROWFIGURES();
        FWRITEEPHEMROW();
    }
    std::fclose(sink);
    OFP = nullptr;
}
BENCHMARK(BM_FormatRow);

}  // namespace

BENCHMARK_MAIN();
