// The deep-sky catalogue MESSIER.DAT: records of six white-space separated fields
// (name, R.A. hours and minutes, Dec degrees and minutes, a further number).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DATAPATH.h"
#include "IO.h"
#include "TAVROLIN.h"

namespace {

// Reads the declination's degrees as a word, so that "-0" keeps its sign. 1 for a number,
// 0 for a word that is not one, EOF at the end of the file.
int FSCANDEGREES(FILE *f, int16_t *deg, bool *south) {
    char word[40];
    if (!FREADWORD(f, word, sizeof word)) return EOF;
    // A word that filled the buffer may have been cut: it is no degrees field.
    if (std::strlen(word) >= sizeof word - 1 || !PARSEINT(word, deg)) return 0;
    *south = word[0] == '-';
    return 1;
}

void REPORTOBJECT(long record, const char *name, const char *problem) {
    std::fprintf(stderr, "MESSIER.DAT, record %ld (%s): %s; the object is not loaded.\n", record,
                 name, problem);
}

}  // namespace

void LOADNSDATA() {
    FILE *f = std::fopen(tavrolin::find_data_file("MESSIER.DAT").c_str(), "r");
    if (f == nullptr) {
        std::fputs("Cant open MESSIER.DAT. \n", stderr);
        return;
    }
    NSCOUNT = 0;
    for (long record = 1;; ++record) {
        NSOBJREC obj;
        char name[64];
        if (!FREADWORD(f, name, sizeof name)) break;
        const size_t kept = std::min(std::strlen(name), sizeof obj.NAME - 1);
        std::memcpy(obj.NAME, name, kept);
        obj.NAME[kept] = '\0';
        if (NSCOUNT == NSCAPACITY) {
            std::fprintf(stderr,
                         "MESSIER.DAT holds more than %d objects; only the first %d are "
                         "used.\n",
                         NSCAPACITY, NSCAPACITY);
            break;
        }
        int16_t h = 0, deg = 0, dm = 0;
        double m = 0, extra = 0;
        bool south = false;
        const int got[5] = {FSCANINT(f, &h), FSCANREAL(f, &m), FSCANDEGREES(f, &deg, &south),
                            FSCANINT(f, &dm), FSCANREAL(f, &extra)};
        static const char *const fields[5] = {"R.A. hours", "R.A. minutes", "Dec degrees",
                                              "Dec minutes", "sixth field"};
        int bad = -1;
        bool cut = false;
        for (int k = 0; k < 5; ++k) {
            if (got[k] == EOF) cut = true;
            if (got[k] == 0 && bad < 0) bad = k;
        }
        if (cut) {
            REPORTOBJECT(record, obj.NAME, "cut short by the end of the file");
            break;
        }
        // An overflowing real ("1e400") or "inf" reads as a number but no position can use it.
        const char *what = "a number";
        if (bad < 0 && !std::isfinite(m)) bad = 1;
        if (bad < 0 && !std::isfinite(extra)) bad = 4;
        if (bad >= 0 && got[bad] == 1) what = "a finite number";
        if (bad >= 0) {
            char problem[64];
            std::snprintf(problem, sizeof problem, "the %s is not %s", fields[bad], what);
            REPORTOBJECT(record, obj.NAME, problem);
            continue;
        }
        if (std::strlen(name) >= sizeof obj.NAME)
            std::fprintf(stderr,
                         "MESSIER.DAT, record %ld (%s): the name is longer than %d characters "
                         "and is cut to them.\n",
                         record, obj.NAME, static_cast<int>(sizeof obj.NAME - 1));
        obj.RA = (h + m / 60) * HOURSTORAD;
        // A southern degrees field carries its minutes south too, whatever their own sign,
        // so "-5 30" and "-5 -30" are both -5.5 degrees and "-0 30" is -0.5 degrees.
        const double minutes = south ? -std::fabs(static_cast<double>(dm)) : dm;
        obj.DEC = (deg + minutes / 60) * DEGTORAD;
        NSOBJS[NSCOUNT] = obj;
        NSCOUNT = static_cast<int16_t>(NSCOUNT + 1);
    }
    std::fclose(f);
}
