// The reader of EARTHTRM.DAT.
#include "EARTHTRM.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DATAPATH.h"
#include "IO.h"

namespace {

constexpr size_t STOREBYTES = 7200;  // room for 300 terms
static_assert(sizeof(EARTHTERMSET) <= STOREBYTES, "the store holds one set");

// The store of the last load, kept to the end of the program.
EARTHTERMSET *STORE = nullptr;

}  // namespace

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
    return status == 1 && !finite ? 2 : status;
}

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
        const int err = errno != 0 ? errno : ENOENT;
        std::fputs("Cant Open EarthTrm.DAT.\n", stderr);
        std::fprintf(stderr, "EARTHTRM.DAT: %s; the built-in terms are used.\n",
                     tavrolin::io::data_file_reason("EARTHTRM.DAT", std::strerror(err)).c_str());
        return;
    }
    int numbers = 0;
    const int status = FREADEARTHTERMS(f, STORE, &numbers);
    std::fclose(f);
    const int total = 3 * EARTHTERMCOUNT;
    if (status == EOF) {
        std::fprintf(stderr,
                     "EARTHTRM.DAT: only %d of %d numbers could be read; the built-in terms "
                     "are used.\n",
                     numbers, total);
    } else if (status != 1) {
        std::fprintf(stderr,
                     "EARTHTRM.DAT: value %d of %d is not a %snumber; the built-in terms are "
                     "used.\n",
                     numbers + 1, total, status == 2 ? "finite " : "");
    } else {
        USEEARTHTERMS(STORE);
    }
}
