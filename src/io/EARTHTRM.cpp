// The reader of EARTHTRM.DAT.
#include "EARTHTRM.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CALTOJD.h"
#include "CONSTANTS.h"
#include "DATAPATH.h"
#include "IO.h"

namespace {

constexpr size_t STOREBYTES = 7200;  // room for 300 terms
// READEARTHTERMS allocates STOREBYTES and uses the block as an EARTHTERMSET, so the set may grow
// up to this size and no further.
static_assert(sizeof(EARTHTERMSET) <= STOREBYTES, "the store holds one set");

// The store of the last load, kept to the end of the program.
EARTHTERMSET *STORE = nullptr;

}  // namespace

namespace tavrolin::io {

// Evaluates the given set and the built-in one at 41 dates and keeps the largest distance between
// the two positions, with its date. Agreement means at most one arcsecond at each date; the
// outputs are filled in either way.
bool earth_terms_agree(const EARTHTERMSET *set, double *worst_arcsec, double *worst_jd) {
    *worst_arcsec = 0;
    *worst_jd = 0;
    // Longitude, latitude and radius become rectangular coordinates, so that a longitude just
    // below a full turn and one just above zero come out close together, and a wrong radius counts
    // as well.
    const auto xyz = [](const double *lbr, double *v) {
        v[0] = lbr[2] * std::cos(lbr[1]) * std::cos(lbr[0]);
        v[1] = lbr[2] * std::cos(lbr[1]) * std::sin(lbr[0]);
        v[2] = lbr[2] * std::sin(lbr[1]);
    };
    for (int k = 0; k <= 40; ++k) {
        // The step is ten years of 365.25 days plus 37 days, so each sample meets the Earth at
        // another point of its orbit. The last, k = 40, lies 147580 days after the first, in 2204.
        const double jd = 2378496.5 + k * (3652.5 + 37);  // from 1800 January 1
        const double T = JDTOT(jd);
        double a[3], b[3], va[3], vb[3];
        EARTHSERIES(set, T, a);
        EARTHSERIES(BUILTINEARTHTERMS(), T, b);
        xyz(a, va);
        xyz(b, vb);
        const double d =
            std::sqrt((va[0] - vb[0]) * (va[0] - vb[0]) + (va[1] - vb[1]) * (va[1] - vb[1]) +
                      (va[2] - vb[2]) * (va[2] - vb[2]));
        // Distance over radius is a small angle in radians: 0.00001 AU at 1 AU is about 2.06
        // arcseconds.
        const double arcsec = d / b[2] / ARCSECTORAD;
        // A NaN (a term that overflows) counts as the worst there is.
        if (!(arcsec <= *worst_arcsec)) {
            *worst_arcsec = std::isnan(arcsec) ? HUGE_VAL : arcsec;
            *worst_jd = jd;
        }
    }
    return *worst_arcsec <= 1;
}

}  // namespace tavrolin::io

// Returns 1 when all terms were read, 0 at something that is not a number, EOF at an early end and
// 2 at a value that is not finite. numbers counts the good values before the stop; after a failure
// the set is partly filled and must not be used. The file stays open, just behind the last value
// read.
int FREADEARTHTERMS(FILE *f, EARTHTERMSET *set, int *numbers) {
    *numbers = 0;
    int status = 1;  // of the last read: 1 a number, 0 not a number, EOF the end
    bool finite = true;
    for (int i = 0; i < EARTHTERMCOUNT && status == 1 && finite; i++) {
        TERMREC &term = set->term[i];
        double *field[3] = {&term.A, &term.B, &term.C};
        for (int k = 0; k < 3 && status == 1 && finite; k++) {
            status = FSCANREAL(f, field[k]);
            if (status == 1) {
                finite = std::isfinite(*field[k]);
                if (finite) ++*numbers;
            }
        }
    }
    // A value that is not finite still reads with status 1, so it needs a code of its own.
    return status == 1 && !finite ? 2 : status;
}

// The built-in terms are put in force first, so each early return or refusal below leaves them in
// use. The loaded set takes over only after a full read, no surplus and agreement with the
// built-in terms.
void READEARTHTERMS() {
    USEEARTHTERMS(nullptr);
    STORE = nullptr;
    void *block = std::malloc(STOREBYTES);
    if (block == nullptr) {
        std::printf("Out of memory on planetary terms !\n");
        return;
    }
    // Kept to the end of the program: the store is never freed.
    STORE = static_cast<EARTHTERMSET *>(block);
    errno = 0;
    FILE *f = std::fopen(tavrolin::io::find_data_file("EARTHTRM.DAT").c_str(), "r");
    if (f == nullptr) {
        // Saved before fputs can change errno. Should fopen leave it at 0, ENOENT stands in, which
        // also lets data_file_reason add the places searched.
        const int err = errno != 0 ? errno : ENOENT;
        std::fputs("Cant Open EarthTrm.DAT.\n", stderr);
        std::fprintf(stderr, "EARTHTRM.DAT: %s; the built-in terms are used.\n",
                     tavrolin::io::data_file_reason("EARTHTRM.DAT", std::strerror(err)).c_str());
        return;
    }
    int numbers = 0;
    const int status = FREADEARTHTERMS(f, STORE, &numbers);
    // Anything but white space after the last term: a doubled or joined file.
    bool surplus = false;
    if (status == 1)
        for (int c; !surplus && (c = std::getc(f)) != EOF;) surplus = !std::isspace(c);
    std::fclose(f);
    double worst = 0, worst_jd = 0;
    const int total = 3 * EARTHTERMCOUNT;
    if (status == EOF) {
        std::fprintf(stderr,
                     "EARTHTRM.DAT: only %d of %d numbers could be read; the built-in terms "
                     "are used.\n",
                     numbers, total);
    } else if (status != 1) {
        // numbers counts the good values, so after 10 of them the message names value 11.
        std::fprintf(stderr,
                     "EARTHTRM.DAT: value %d of %d is not a %snumber; the built-in terms are "
                     "used.\n",
                     numbers + 1, total, status == 2 ? "finite " : "");
    } else if (surplus) {
        std::fprintf(stderr,
                     "EARTHTRM.DAT: more follows its %d numbers (a doubled or joined file); the "
                     "built-in terms are used.\n",
                     total);
    } else if (!tavrolin::io::earth_terms_agree(STORE, &worst, &worst_jd)) {
        // The cap lets the HUGE_VAL that stands for a NaN print as a number. The date is turned
        // into a year: 2378496.5 gives 1800.
        std::fprintf(stderr,
                     "EARTHTRM.DAT: its terms put the Earth %.1f\" from the built-in terms in "
                     "%.0f (a changed or corrupt file); the built-in terms are used.\n",
                     worst > 1e9 ? 1e9 : worst, 2000 + (worst_jd - 2451545.0) / 365.25);
    } else {
        USEEARTHTERMS(STORE);
    }
}
