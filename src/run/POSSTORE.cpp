// The store of a comet's ephemeris positions (see POSSTORE.h).
#include "POSSTORE.h"

#include <cstddef>
#include <vector>

#include "TAVROLIN.h"

namespace {

struct KEPTPOS {
    double RA, DEC, MAG;
};

// Row k + 1 of the comet begun last, on this thread.
thread_local std::vector<KEPTPOS> ROWS;

}  // namespace

void POSSTORERESET() {
    ROWS.clear();
    ROWS.shrink_to_fit();
}

void KEEPCOMET() {
    ROWS.clear();
    if (NOINTERVALS > 0) ROWS.reserve(static_cast<size_t>(NOINTERVALS));
}

void KEEPROW(int row) {
    if (row != static_cast<int>(ROWS.size()) + 1) return;  // rows are kept in order only
    ROWS.push_back(KEPTPOS{SGEO.RA, SGEO.DEC, MAGNITUDE});
}

bool KEPTROW(int row, double *ra, double *dec, double *mag) {
    if (row < 1 || row > static_cast<int>(ROWS.size())) return false;
    const KEPTPOS &p = ROWS[static_cast<size_t>(row - 1)];
    *ra = p.RA;
    *dec = p.DEC;
    *mag = p.MAG;
    return true;
}
