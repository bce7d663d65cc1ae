// The reader of COMET.DAT: one comet's record of ten white-space separated fields.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CALTOJD.h"
#include "IO.h"
#include "RUNINTERNAL.h"
#include "TAVROLIN.h"

namespace {

const char *const FIELDNAMES[11] = {
    "", "designation", "name", "perihelion date", "e", "q", "i", "node", "peri", "H", "n"};

// Number of the record being read, counted from 1 after the heading line.
long RECORDNO = 0;

// Why a record read in full cannot make an orbit, or null when it can.
const char *ORBITFAULT(const double *v) {
    for (int k = 0; k < 7; ++k)
        if (!std::isfinite(v[k])) return "a value that is not finite";
    if (!(v[1] > 0)) return "q must be above 0";
    if (v[0] < 0) return "e must not be negative";
    return nullptr;
}

void REPORTRECORD(const char *problem, const char *field) {
    if (ELEMENTPASS != 1) return;  // the encounter pass reads the same records again
    if (field != nullptr)
        std::fprintf(stderr, "COMET.DAT, record %ld (%s): field %s %s; the record is skipped.\n",
                     RECORDNO, ORBITEL.DESIG, field, problem);
    else
        std::fprintf(stderr, "COMET.DAT, record %ld (%s): %s; the record is skipped.\n", RECORDNO,
                     ORBITEL.DESIG, problem);
}

enum ReadResult { RECORD_OK, RECORD_BAD, RECORD_END };

// Reads a word into a field of the given size through a wider buffer, so that a word too long
// for the field is noticed; false at the end of the file.
bool READTEXTFIELD(char *field, size_t size, bool *toolong) {
    char word[64];
    if (!FREADWORD(IFP, word, sizeof word)) return false;
    const size_t length = std::strlen(word);
    *toolong = length >= size;
    const size_t kept = *toolong ? size - 1 : length;
    std::memcpy(field, word, kept);
    field[kept] = '\0';
    return true;
}

// A designation or name longer than its field is cut to it; the record is still used.
void REPORTCUT(const char *field, size_t size) {
    if (ELEMENTPASS != 1) return;
    std::fprintf(stderr,
                 "COMET.DAT, record %ld (%s): the %s is longer than %d characters and is cut "
                 "to them.\n",
                 RECORDNO, ORBITEL.DESIG, field, static_cast<int>(size - 1));
}

// Reads the ten fields; on RECORD_BAD the whole record has been consumed and reported.
ReadResult READRECORD() {
    bool longdesig = false, longname = false;
    if (!READTEXTFIELD(ORBITEL.DESIG, sizeof ORBITEL.DESIG, &longdesig)) return RECORD_END;
    ++RECORDNO;
    int badfield = 0;
    bool cut = !READTEXTFIELD(ORBITEL.NAME, sizeof ORBITEL.NAME, &longname);
    int got = cut ? EOF : FSCANDATE(IFP, &PERIDATE);
    if (got == 0) badfield = 3;
    cut = cut || got == EOF;
    // e, q, i, node, peri, H, n in the file's order.
    double v[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 7 && !cut; ++k) {
        got = FSCANREAL(IFP, &v[k]);
        if (got == EOF) cut = true;
        if (got == 0 && badfield == 0) badfield = 4 + k;
    }
    if (cut) {
        REPORTRECORD("is cut short by the end of the file", nullptr);
        return RECORD_END;
    }
    if (badfield != 0) {
        REPORTRECORD("is not a number", FIELDNAMES[badfield]);
        return RECORD_BAD;
    }
    if (const char *fault = ORBITFAULT(v)) {
        REPORTRECORD(fault, nullptr);
        return RECORD_BAD;
    }
    if (longdesig) REPORTCUT("designation", sizeof ORBITEL.DESIG);
    if (longname) REPORTCUT("name", sizeof ORBITEL.NAME);

    ORBITEL.PERITIME = JDTOT(CALENDARTOJD(&PERIDATE));
    ORBITEL.MEANANOM = 0;
    ORBITEL.ECCENTR = v[0];
    ORBITEL.PERIDIST = v[1];
    if (ORBITEL.ECCENTR < 1) {
        ORBITEL.SEMIAXIS = ORBITEL.PERIDIST / (1 - ORBITEL.ECCENTR);
        ORBITEL.DAILYMOTION = GAUSSK / (ORBITEL.SEMIAXIS * std::sqrt(ORBITEL.SEMIAXIS));
    }
    ORBITEL.INCL = v[2] * DEGTORAD;
    ORBITEL.NODE = v[3] * DEGTORAD;
    ORBITEL.ARGPERI = v[4] * DEGTORAD;
    ORBITEL.ABSMAG = v[5];
    ORBITEL.SLOPE = v[6];
    return RECORD_OK;
}

}  // namespace

bool INPUTDATA() {
    for (;;) {
        switch (READRECORD()) {
            case RECORD_OK:
                return true;
            case RECORD_END:
                return false;
            case RECORD_BAD:
                break;  // reported; the run goes on with the next record
        }
    }
}

// Counting starts again for every pass over the file.
void RESETRECORDCOUNT() {
    RECORDNO = 0;
}
