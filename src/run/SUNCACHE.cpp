// The per-date store of the Sun's position (see SUNCACHE.h).
#include "SUNCACHE.h"

#include <cstring>
#include <vector>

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

}  // namespace

void SUNCACHERESET() {
    SUNS.clear();
}

void SUNOFROW(int row, double T, double *rsun) {
    if (row < 1 || row > MAXROWS) {
        SUNRECTCO(T, 0, 0.0, rsun);
        return;
    }
    const size_t k = static_cast<size_t>(row - 1);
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
