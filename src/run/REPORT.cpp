// The ephemeris section of the report: each comet's title, column headings and rows, and the
// apparent motion between consecutive rows.
#include <cmath>
#include <cstdio>

#include "FMTBUF.h"
#include "IO.h"
#include "PHYS.h"
#include "POSSTORE.h"
#include "RUNINTERNAL.h"
#include "STRCHRTS.h"
#include "TAVROLIN.h"

void FWRITEHEADER2() {
    std::fprintf(OFP, "\n\n\nEphemeris for Comet: %s (%s). ", ORBITEL.NAME, ORBITEL.DESIG);
    std::fputs("  Perihelion: ", OFP);
    FWRITEDATE(OFP, &PERIDATE);
    std::fputs("\n\n", OFP);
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

void WRITEHEADER() {
    std::printf("\n\nEphemeris for Comet: %s (%s). ", ORBITEL.NAME, ORBITEL.DESIG);
    std::fputs("  Perihelion: ", stdout);
    WRITEDATE(&PERIDATE);
    std::fputs("\n\n", stdout);
    std::puts("Date 0h UT    R.A.      Dec     Distance(AU)         SA Uran       arcsec pos  ");
    std::puts("YYYY/MM/DD     Epoch 2000       Sun    Earth    Mag  2K chrt Elong  min   angle");
    std::puts("-------------------------------------------------------------------------------");
}

void CALCMOTION(double ra, double dec) {
    // The R.A. difference is taken the short way across 0h, so a comet passing 0h between
    // two rows shows its real motion and not one of nearly 24 hours.
    double dra_h = ra - FRAPREV;
    dra_h = dra_h - 24.0 * std::floor(dra_h / 24.0 + 0.5);
    const double dra = dra_h * 15;
    const double ddec = dec - FDECPREV;
    // 3600"/degree over 1440 min/day: "/min when the rows are one day apart.
    FMOTION = std::sqrt(dra * dra + ddec * ddec) * 2.5;
    if (ddec == 0) {
        // The quotient has no value here: its limit, or north when the comet stood still.
        FPOSANGLE = dra > 0 ? 90 : dra < 0 ? 270 : 0;
    } else {
        FPOSANGLE = std::atan(dra / ddec) * RADTODEG;
        if (ddec < 0) FPOSANGLE += 180;
        if (FPOSANGLE < 0) FPOSANGLE += 360;
    }
    FRAPREV = ra;
    FDECPREV = dec;
}

void FWRITEEPHEMROW() {
    const double ra_h = SGEO.RA * RADTOHOURS;
    const double dec_d = SGEO.DEC * RADTODEG;
    double sum = 0;
    for (J = 0; J < 3; ++J) sum = sum + RSUN[J] * RSUN[J];
    TMP = std::sqrt(sum);
    ELONGATION = CALCELONGATION(DISTSUN, TMP, SGEO.DELTA) * RADTODEG;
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
    o = PUTINT(o, SKYATLAS2K(ra_h, dec_d), 2, false);
    o = PUTTEXT(o, "  ");  // "  %3d"
    o = PUTINT(o, URANOCHART(ra_h, dec_d), 3, false);
    o = PUTTEXT(o, "  ");  // "  %3.0f\xF8"
    o = PUTFIXED(o, ELONGATION, 3, 0, 0);
    *o++ = '\xF8';
    if (I == 1) {
        FRAPREV = ra_h;
        FDECPREV = dec_d;
        *o++ = '\n';
    } else {
        CALCMOTION(ra_h, dec_d);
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
            std::fprintf(stderr, "COMET.DAT (%s): the elements give no finite ", ORBITEL.DESIG);
            for (int k = 0; k < bad; ++k)
                std::fprintf(stderr, "%s%s", k == 0 ? "" : k == bad - 1 ? " or " : ", ", what[k]);
            std::fputs(" on ", stderr);
            FWRITEDATE(stderr, &DATE);
            std::fputs("; the comet's rows stop there.\n", stderr);
            LIMITROWS(row - 1);
            break;
        }
        FWRITEEPHEMROW();
        if (!OUTPUTOK()) break;
    }
}
