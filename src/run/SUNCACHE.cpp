// The per-date store of the Sun's position (see SUNCACHE.h).
#include "SUNCACHE.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "PAR.h"
#include "SUNPOSHI.h"

namespace {

struct SUNENTRY {
    double T;
    double RSUN[3];
    bool SET;
};

constexpr int MAXROWS = 32767;  // the most rows a comet can have (NOINTERVALS is 16-bit)

// Entry row - 1 for each row seen so far. Room for every row is taken once, at the first row,
// so no row allocates.
std::vector<SUNENTRY> SUNS;
bool FROZEN = false;  // filled by SUNPREFILL: only read

}  // namespace

void SUNCACHERESET() {
    SUNS.clear();
    FROZEN = false;
}

void SUNPREFILL(const double *T, size_t rows, unsigned threads) {
    SUNCACHERESET();
    rows = std::min(rows, static_cast<size_t>(MAXROWS));
    if (rows == 0) return;
    SUNS.reserve(MAXROWS);
    SUNS.resize(rows, SUNENTRY{0.0, {0.0, 0.0, 0.0}, false});
    tavrolin::par::parallel_for(rows, threads, [&](size_t k) {
        SUNRECTCO(T[k], 0, 0.0, SUNS[k].RSUN);
        SUNS[k].T = T[k];
        SUNS[k].SET = true;
    });
    FROZEN = true;
}

void SUNOFROW(int row, double T, double *rsun) {
    if (row < 1 || row > MAXROWS) {
        SUNRECTCO(T, 0, 0.0, rsun);
        return;
    }
    const size_t k = static_cast<size_t>(row - 1);
    if (FROZEN) {
        if (k < SUNS.size() && std::memcmp(&SUNS[k].T, &T, sizeof T) == 0) {
            rsun[0] = SUNS[k].RSUN[0];
            rsun[1] = SUNS[k].RSUN[1];
            rsun[2] = SUNS[k].RSUN[2];
        } else {
            SUNRECTCO(T, 0, 0.0, rsun);
        }
        return;
    }
    if (k >= SUNS.size()) {
        // Room for the longest run at once: untouched pages cost no memory.
        if (SUNS.capacity() < MAXROWS) SUNS.reserve(MAXROWS);
        SUNS.resize(k + 1, SUNENTRY{0.0, {0.0, 0.0, 0.0}, false});
    }
    SUNENTRY &e = SUNS[k];
    // Compared as bits, so a stored Sun is used only for the very same instant.
    if (!e.SET || std::memcmp(&e.T, &T, sizeof T) != 0) {
        SUNRECTCO(T, 0, 0.0, e.RSUN);
        e.T = T;
        e.SET = true;
    }
    rsun[0] = e.RSUN[0];
    rsun[1] = e.RSUN[1];
    rsun[2] = e.RSUN[2];
}
