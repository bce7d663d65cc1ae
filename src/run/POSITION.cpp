// The position chain of one row, shared by the ephemeris pass and the encounter pass, so the
// encounter rows show exactly the positions and magnitudes of the ephemeris rows.
#include <cmath>
#include <cstdio>

#include "CALTOJD.h"
#include "HELIOGEO.h"
#include "JDTOCAL.h"
#include "OBJPOS.h"
#include "PHYS.h"
#include "RUNINTERNAL.h"
#include "STRCHRTS.h"
#include "SUNCACHE.h"
#include "TAVROLIN.h"

namespace {
// The Julian dates that the rows can reach: from -4712 January 1.0 (Julian), before which the
// conversion back to a calendar date gives no proper dates, up to but excluding 32768
// January 1.0 (Gregorian), where the year would no longer fit the 16-bit YEAR field.
const double MINJD = -0.5;
const double MAXJD = 13689325.5;
}  // namespace

void STARTCOMET() {
    DATE = TMPDATE;
    JD = CALENDARTOJD(&DATE);
    CALCORBITCON(&ORBITEL, OBLIQUITY2000, &ORBITCON);
}

void COMETPOSITION() {
    T = JDTOT(JD);
    // The Sun of this date, SUNRECTCO(T, 0, 0.0), computed once for all comets and passes.
    SUNOFROW(I, T, RSUN);
    POSRECTCO(T, &ORBITEL, &ORBITCON, RHELIO);
    RECTHELIOTOGEO(RHELIO, RSUN, &SGEO);
    // One light-time step: the comet where it was when the light left it; the Sun unchanged.
    POSRECTCO(T - SGEO.DELTA * LIGHTTIME, &ORBITEL, &ORBITCON, RHELIO);
    RECTHELIOTOGEO(RHELIO, RSUN, &SGEO);
    double sum = 0;
    for (J = 0; J < 3; ++J) sum = sum + RHELIO[J] * RHELIO[J];
    DISTSUN = std::sqrt(sum);
    MAGNITUDE = COMETMAGNITUDE(SGEO.DELTA, DISTSUN, ORBITEL.ABSMAG, ORBITEL.SLOPE);
}

void ROWFIGURES() {
    double sum = 0;
    for (J = 0; J < 3; ++J) sum = sum + RSUN[J] * RSUN[J];
    TMP = std::sqrt(sum);
    ELONGATION = CALCELONGATION(DISTSUN, TMP, SGEO.DELTA) * RADTODEG;
    const double ra_h = SGEO.RA * RADTOHOURS;
    const double dec_d = SGEO.DEC * RADTODEG;
    SA2KCHART = SKYATLAS2K(ra_h, dec_d);
    URANCHART = URANOCHART(ra_h, dec_d);
    if (I == 1) {
        FRAPREV = ra_h;
        FDECPREV = dec_d;
    } else {
        CALCMOTION(ra_h, dec_d);
    }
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

bool DATEINREACH(double jd) {
    return jd >= MINJD && jd < MAXJD;
}

bool ADVANCEDATE() {
    static bool told = false;
    JD = JD + DJD;
    if (!DATEINREACH(JD)) {
        if (!told) {
            std::fputs(
                "The dates leave the years -4712 to 32767 that the calendar reckoning covers; "
                "the rows of each comet stop there.\n",
                stderr);
            told = true;
        }
        return false;
    }
    JDTOCALENDAR(JD, &DATE);
    return true;
}
