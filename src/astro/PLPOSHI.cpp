// The Earth's heliocentric ecliptic position from its periodic series.
#include "PLPOSHI.h"

#include <cmath>
#include <cstdio>

#include "CONSTANTS.h"
#include "GENERAL.h"

const int TERMCOUNT[3][6] = {
    {64, 34, 20, 7, 2, 0},  // L
    {5, 7, 4, 3, 2, 0},     // B
    {40, 10, 6, 2, 1, 0},   // R
};

namespace {

static_assert(sizeof(TERMREC) == 24, "a term is three doubles");

// The numbers of data/EARTHTRM.DAT, compiled in.
const double EARTHTEXT[] = {
#include "EARTHTRM.inc"
};
static_assert(sizeof(EARTHTEXT) / sizeof(EARTHTEXT[0]) == 3 * EARTHTERMCOUNT,
              "data/EARTHTRM.DAT must hold 621 numbers");

struct BUILTINSET {
    EARTHTERMSET set;
    BUILTINSET() {
        for (int i = 0; i < EARTHTERMCOUNT; i++) {
            set.term[i].A = EARTHTEXT[3 * i] * READFACTOR;
            set.term[i].B = EARTHTEXT[3 * i + 1] * READFACTOR;
            set.term[i].C = EARTHTEXT[3 * i + 2] * READFACTOR;
        }
    }
};

// The set handed over by USEEARTHTERMS, and whether it is the one in use.
EARTHTERMSET GIVEN;
bool GIVENINUSE = false;

}  // namespace

const EARTHTERMSET *BUILTINEARTHTERMS() {
    static const BUILTINSET builtin;
    return &builtin.set;
}

void USEEARTHTERMS(const EARTHTERMSET *terms) {
    GIVENINUSE = terms != nullptr;
    if (GIVENINUSE) GIVEN = *terms;
}

void EARTHSERIES(const EARTHTERMSET *terms, double T, double *pos) {
    const double tau = T / 10.0;  // Julian millennia: the time of the series
    const TERMREC *term = terms->term;
    double coord[3];
    for (int c = 0; c < 3; c++) {
        double sum = 0.0, p = 1.0;
        for (int j = 0; j < 6; j++) {
            double s = 0.0;
            for (int n = TERMCOUNT[c][j]; n > 0; n--, term++)
                s = term->A * std::cos(term->B + term->C * tau) + s;
            sum = sum + s * p;
            p = tau * p;
        }
        coord[c] = sum;
    }
    double L = MODPI2(coord[0]);
    double B = coord[1];
    // From the dynamical ecliptic and equinox of the series to the FK5 frame; the
    // coefficients are arcseconds, and L is not reduced again.
    const double Lp = L - ((0.00031 * tau + 1.397) * tau) * DEGTORAD;
    const double k = std::cos(Lp) + std::sin(Lp);
    L = L + ((std::tan(B) * 0.03916) * k + (-0.09033)) * ARCSECTORAD;
    B = B + ((std::cos(Lp) - std::sin(Lp)) * 0.03916) * ARCSECTORAD;
    pos[0] = L;
    pos[1] = B;
    pos[2] = coord[2];
}

void PLPOSHI(int planet, double T, double *pos) {
    if (planet != 0) std::printf("PlPosHi called with Planet other than Zero.\n");
    EARTHSERIES(GIVENINUSE ? &GIVEN : BUILTINEARTHTERMS(), T, pos);
}
