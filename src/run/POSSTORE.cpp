// The store of the ephemeris pass's positions (see POSSTORE.h).
#include "POSSTORE.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "TAVROLIN.h"

namespace {

// The numeric fields of an element record, the only ones the position chain reads (the
// designation and name do not enter, and padding bytes must not be compared).
constexpr size_t ELEMENTBYTES = offsetof(ORBITELREC, DESIG);

struct KEPTPOS {
    double RA, DEC, MAG;
};

struct KEPTCOMET {
    unsigned char ELEMENTS[ELEMENTBYTES];
    size_t FIRST;  // index of its first row in ROWS
    int COUNT;     // rows kept
};

// At most this many rows in all (24 bytes each): a year of daily rows for 2800 comets.
constexpr size_t MAXKEPT = size_t(1) << 20;

std::vector<KEPTCOMET> COMETS;
std::vector<KEPTPOS> ROWS;
bool FULL = false;       // the limit was reached: later comets keep nothing
size_t NEXT = 0;         // encounter pass: index of the next comet to look up
const KEPTCOMET *FOUND;  // encounter pass: the comet found last, or null

}  // namespace

void POSSTORERESET() {
    COMETS.clear();
    ROWS.clear();
    FULL = false;
    NEXT = 0;
    FOUND = nullptr;
}

void KEEPCOMET() {
    KEPTCOMET c;
    std::memcpy(c.ELEMENTS, &ORBITEL, ELEMENTBYTES);
    c.FIRST = ROWS.size();
    c.COUNT = 0;
    COMETS.push_back(c);
}

void KEEPROW(int row) {
    if (COMETS.empty() || FULL) return;
    KEPTCOMET &c = COMETS.back();
    if (row != c.COUNT + 1) return;  // rows are kept in order only
    if (ROWS.size() >= MAXKEPT) {
        FULL = true;
        return;
    }
    ROWS.push_back(KEPTPOS{SGEO.RA, SGEO.DEC, MAGNITUDE});
    ++c.COUNT;
}

bool FINDCOMET() {
    FOUND = nullptr;
    if (NEXT >= COMETS.size()) return false;
    const KEPTCOMET &c = COMETS[NEXT++];
    if (std::memcmp(c.ELEMENTS, &ORBITEL, ELEMENTBYTES) != 0) return false;
    FOUND = &c;
    return true;
}

bool KEPTROW(int row, double *ra, double *dec, double *mag) {
    if (FOUND == nullptr || row < 1 || row > FOUND->COUNT) return false;
    const KEPTPOS &p = ROWS[FOUND->FIRST + static_cast<size_t>(row - 1)];
    *ra = p.RA;
    *dec = p.DEC;
    *mag = p.MAG;
    return true;
}
