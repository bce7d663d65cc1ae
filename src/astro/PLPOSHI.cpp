// The Earth's heliocentric ecliptic position from its periodic series (EARTHTRM.DAT).
#include "PLPOSHI.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "GENERAL.h"
#include "DATAPATH.h"
#include "IO.h"

const int TERMCOUNT[3][6] = {
    {64, 34, 20, 7, 2, 0},  // L
    {5, 7, 4, 3, 2, 0},     // B
    {40, 10, 6, 2, 1, 0},   // R
};
int SIZE = 207;

namespace {

constexpr int EARTHTERMS = 207;      // the sum of TERMCOUNT
constexpr size_t STOREBYTES = 7200;  // room for 300 terms
constexpr int STORETERMS = STOREBYTES / sizeof(TERMREC);
static_assert(sizeof(TERMREC) == 24, "a term is three doubles");

// Term stores by planet number; only the Earth's (0) is ever set.
TERMREC *PLTERMS[9] = {};
// The loader's input stream.
FILE *EARTHFILE = nullptr;
// True once the Earth's store holds all its terms as read from the file.
bool EARTHFILLED = false;

// The same terms, compiled in from data/EARTHTRM.DAT, for the runs in which the file could
// not be read. Each number gets the reader's factor, so the Sun comes out bit for bit as it
// does from the file.
const double EARTHTEXT[] = {
#include "EARTHTRM.inc"
};
static_assert(sizeof(EARTHTEXT) / sizeof(EARTHTEXT[0]) == 3 * EARTHTERMS,
              "data/EARTHTRM.DAT must hold 621 numbers");

struct BUILTINTERMS {
    TERMREC term[EARTHTERMS];
    BUILTINTERMS() {
        for (int i = 0; i < EARTHTERMS; i++) {
            term[i].A = EARTHTEXT[3 * i] * READFACTOR;
            term[i].B = EARTHTEXT[3 * i + 1] * READFACTOR;
            term[i].C = EARTHTEXT[3 * i + 2] * READFACTOR;
        }
    }
};

const TERMREC *EARTHTERMSINUSE() {
    if (EARTHFILLED) return PLTERMS[0];
    static const BUILTINTERMS builtin;
    return builtin.term;
}

}  // namespace

void READEARTHTERMS() {
    PLTERMS[0] = nullptr;
    EARTHFILLED = false;
    void *block = std::malloc(STOREBYTES);
    if (block == nullptr) {
        std::printf("Out of memory on planetary terms !\n");
        return;
    }
    // Kept to the end of the program: the store is never freed.
    PLTERMS[0] = static_cast<TERMREC *>(block);
    EARTHFILE = std::fopen(tavrolin::find_data_file("EARTHTRM.DAT").c_str(), "r");
    if (EARTHFILE == nullptr) {
        std::fputs("Cant Open EarthTrm.DAT.\n", stderr);
        return;
    }
    const int wanted = SIZE < STORETERMS ? SIZE : STORETERMS;
    TERMREC *term = PLTERMS[0];
    int numbers = 0;  // numbers read and stored
    int status = 1;   // of the last read: 1 a number, 0 not a number, EOF the end
    bool finite = true;
    for (int i = 0; i < wanted && status == 1 && finite; i++) {
        double *field[3] = {&term[i].A, &term[i].B, &term[i].C};
        for (int k = 0; k < 3 && status == 1 && finite; k++) {
            status = FSCANREAL(EARTHFILE, field[k]);
            if (status == 1) {
                finite = std::isfinite(*field[k]);
                if (finite) numbers++;
            }
        }
    }
    std::fclose(EARTHFILE);
    EARTHFILE = nullptr;
    const int total = 3 * wanted;
    if (status == EOF) {
        std::fprintf(stderr,
                     "EARTHTRM.DAT: only %d of %d numbers could be read; the built-in terms "
                     "are used.\n",
                     numbers, total);
    } else if (status == 0 || !finite) {
        std::fprintf(stderr,
                     "EARTHTRM.DAT: value %d of %d is not a %snumber; the built-in terms are "
                     "used.\n",
                     numbers + 1, total, status == 0 ? "" : "finite ");
    } else {
        EARTHFILLED = wanted == EARTHTERMS;
    }
}

void PLPOSHI(int planet, double T, double *pos) {
    if (planet != 0) std::printf("PlPosHi called with Planet other than Zero.\n");
    const double tau = T / 10.0;  // Julian millennia: the time of the series
    const TERMREC *term = EARTHTERMSINUSE();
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
    // coefficients are arcseconds, and L is not reduced again, so it may end up to 0.09"
    // below zero.
    const double Lp = L - ((0.00031 * tau + 1.397) * tau) * 0.017453292519943295;
    const double k = std::cos(Lp) + std::sin(Lp);
    L = L + ((std::tan(B) * 0.03916) * k + (-0.09033)) * 4.84813681109536e-06;
    B = B + ((std::cos(Lp) - std::sin(Lp)) * 0.03916) * 4.84813681109536e-06;
    pos[0] = L;
    pos[1] = B;
    pos[2] = coord[2];
}
