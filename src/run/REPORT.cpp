// The report's banner and its ephemeris section: each comet's title, column headings and
// rows, computed (POSITION.cpp) and then written.
#include <cmath>
#include <cstdio>

#include "FMTBUF.h"
#include "COMETBUFFER.h"
#include "IO.h"
#include "POSSTORE.h"
#include "RUNINTERNAL.h"
#include "TAVROLIN.h"

void FHEADER() {
    std::fputs("\n", OFP);
    std::fputs("\t\t\t      Tavrolin\n", OFP);
    std::fputs("\t\t\t       Vers09\n", OFP);
    std::fputs("\t\t      a comet ephemeris generator\n", OFP);
    std::fputs("\t\t   Copyright (c) 2026 the Tavrolin developers\n", OFP);
    std::fputs("\t\t   Free software under the MIT licence (see LICENSE);\n", OFP);
    std::fputs("\t\t   the shipped data files keep their own licences.\n", OFP);
    std::fputs("\t\t   Report problems on the project's issue tracker.\n\n\n", OFP);
}

void FWRITECOMETTITLE(const char *lead, const char *end) {
    std::fprintf(OFP, "%s%s (%s). ", lead, ORBITEL.NAME, ORBITEL.DESIG);
    std::fputs("  Perihelion: ", OFP);
    FWRITEDATE(OFP, &PERIDATE);
    std::fputs(end, OFP);
}

void FWRITEHEADER2() {
    FWRITECOMETTITLE("\n\n\nEphemeris for Comet: ", "\n\n");
}

void FWRITECOMETHEADER() {
    std::fputs("Date 0h UT     Epoch 2000       Distance(AU)        SA Uran        arcsec pos  ",
               OFP);
    std::fputs("\n", OFP);
    std::fputs("YYYY/MM/DD    R.A.      DEC     Sun    Earth   Mag  2K chrt  Elong  min   angle",
               OFP);
    std::fputs("\n", OFP);
    std::fputs("-------------------------------------------------------------------------------",
               OFP);
    std::fputs("\n", OFP);
}

void FWRITEEPHEMROW() {
    // The row is built in one buffer and written at once. Each PUT is the conversion of the
    // row's printf format in its comment, byte for byte (FMTBUF.h).
    char row[16 * FIXEDMAX];
    char *o = SWRITEDATE(row, &DATE);
    o = PUTTEXT(o, "  ");
    o = SWRITEHMS(o, SGEO.RA, 3);
    o = PUTTEXT(o, "  ");
    o = SWRITEDMS(o, SGEO.DEC, 2);
    o = PUTTEXT(o, "   ");  // "   %5.3f%8.3f%6.1f"
    o = PUTFIXED(o, DISTSUN, 5, 3, 0);
    o = PUTFIXED(o, SGEO.DELTA, 8, 3, 0);
    o = PUTFIXED(o, MAGNITUDE, 6, 1, 0);
    o = PUTTEXT(o, "  ");  // "  %2d"
    o = PUTINT(o, SA2KCHART, 2, false);
    o = PUTTEXT(o, "  ");  // "  %3d"
    o = PUTINT(o, URANCHART, 3, false);
    o = PUTTEXT(o, "  ");  // "  %3.0f\xF8"
    o = PUTFIXED(o, ELONGATION, 3, 0, 0);
    *o++ = '\xF8';
    if (I == 1) {
        *o++ = '\n';
    } else {
        *o++ = ' ';  // " %6.3f  %3.0f\xF8\n"
        o = PUTFIXED(o, FMOTION, 6, 3, 0);
        o = PUTTEXT(o, "  ");
        o = PUTFIXED(o, FPOSANGLE, 3, 0, 0);
        *o++ = '\xF8';
        *o++ = '\n';
    }
    std::fwrite(row, 1, static_cast<size_t>(o - row), OFP);
}

void EPHEMERISCOMET() {
    STARTCOMET();
    KEEPCOMET();
    FWRITEHEADER2();
    FWRITECOMETHEADER();
    // The row counter runs in a wider integer: NOINTERVALS may be 32767.
    for (int row = 1; row <= NOINTERVALS; ++row) {
        if (row > 1 && !ADVANCEDATE()) break;
        I = static_cast<int16_t>(row);
        COMETPOSITION();
        KEEPROW(row);
        // Absurd elements (a q of 1e300 AU, say) can overflow the position chain: a row of
        // "nan" would tell nothing, and no atlas chart holds such a position. The encounter
        // pass stops at the same row.
        const char *what[5];
        int bad = 0;
        if (!std::isfinite(SGEO.RA)) what[bad++] = "R.A.";
        if (!std::isfinite(SGEO.DEC)) what[bad++] = "declination";
        if (!std::isfinite(SGEO.DELTA)) what[bad++] = "distance from the Earth";
        if (!std::isfinite(DISTSUN)) what[bad++] = "distance from the Sun";
        if (!std::isfinite(MAGNITUDE)) what[bad++] = "magnitude";
        if (bad > 0) {
            FILE *const messages = COMETMESSAGES();  // stderr, or the comet's buffer
            std::fprintf(messages, "COMET.DAT (%s): the elements give no finite ", ORBITEL.DESIG);
            for (int k = 0; k < bad; ++k)
                std::fprintf(messages, "%s%s", k == 0 ? "" : k == bad - 1 ? " or " : ", ", what[k]);
            std::fputs(" on ", messages);
            FWRITEDATE(messages, &DATE);
            std::fputs("; the comet's rows stop there.\n", messages);
            LIMITROWS(row - 1);
            break;
        }
        ROWFIGURES();
        FWRITEEPHEMROW();
        if (!OUTPUTOK()) break;
    }
}
