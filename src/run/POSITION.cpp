// The position chain of one row, shared by the ephemeris pass and the encounter pass, so the
// encounter rows show exactly the positions and magnitudes of the ephemeris rows.
#include <cmath>
#include <cstdio>
#include <vector>

#include "CALTOJD.h"
#include "HELIOGEO.h"
#include "JDTOCAL.h"
#include "OBJPOS.h"
#include "COMETBUFFER.h"
#include "PHYS.h"
#include "RUNINTERNAL.h"
#include "STRCHRTS.h"
#include "SUNCACHE.h"
#include "TAVROLIN.h"
#include "row_place.h"

namespace {
// The Julian dates that the rows can reach: from -4712 January 1.0 (Julian), before which the
// conversion back to a calendar date gives no proper dates, up to but excluding 32768
// January 1.0 (Gregorian), where the year would no longer fit the 16-bit YEAR field.
const double MINJD = -0.5;
const double MAXJD = 13689325.5;

// The dates of the rows, entry k for row k + 1, as STARTCOMET and ADVANCEDATE compute them
// (the same sums, so the same bits): filled by PREPAREDATES before the workers start, then
// only read. DATESREADY is false when there is no table.
struct ROWDATE {
    double JD;
    DATEREC DATE;
};
std::vector<ROWDATE> ROWDATES;
bool DATESREADY = false;

// Rows the current comet has been given so far (per thread).
thread_local size_t DATEROW = 0;

}  // namespace

void PREPAREDATES(unsigned threads) {
    ROWDATES.clear();
    ROWDATES.reserve(NOINTERVALS > 0 ? static_cast<size_t>(NOINTERVALS) : 1);
    ROWDATE d{CALENDARTOJD(&TMPDATE), TMPDATE};
    ROWDATES.push_back(d);
    for (int row = 2; row <= NOINTERVALS; ++row) {
        d.JD = d.JD + DJD;
        if (!DATEINREACH(d.JD)) break;
        JDTOCALENDAR(d.JD, &d.DATE);
        ROWDATES.push_back(d);
    }
    std::vector<double> instants(ROWDATES.size());
    for (size_t k = 0; k < ROWDATES.size(); ++k) instants[k] = JDTOT(ROWDATES[k].JD);
    SUNPREFILL(instants.data(), instants.size(), threads);
    DATESREADY = true;
}

void ENDDATES() {
    DATESREADY = false;
    ROWDATES.clear();
    SUNPREFILL(nullptr, 0, 1);
}

void STARTCOMET() {
    DATE = TMPDATE;
    JD = CALENDARTOJD(&DATE);
    DATEROW = 1;
    CALCORBITCON(&ORBITEL, OBLIQUITY2000, &ORBITCON);
}

void COMETPOSITION() {
    T = JDTOT(JD);
    // The Sun of this date, SUNRECTCO(T, 0, 0.0), computed once for all comets and passes.
    SUNOFROW(I, T, RSUN);
    // The comet where it was when the light left it (one light-time step), its distances and
    // magnitude: the chain every layer shares.
    tavrolin::astro::RowPlace place;
    tavrolin::astro::row_place(T, &ORBITEL, &ORBITCON, RSUN, &place);
    for (J = 0; J < 3; ++J) RHELIO[J] = place.helio[J];
    SGEO = place.geo;
    DISTSUN = place.r;
    MAGNITUDE = place.mag;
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
    if (DATESREADY && DATEROW < ROWDATES.size()) {
        JD = ROWDATES[DATEROW].JD;
        DATE = ROWDATES[DATEROW].DATE;
        ++DATEROW;
        return true;
    }
    JD = JD + DJD;
    if (!DATEINREACH(JD)) {
        SAYONCE(
            "The dates leave the years -4712 to 32767 that the calendar reckoning covers; the "
            "rows of each comet stop there.\n",
            &told);
        return false;
    }
    JDTOCALENDAR(JD, &DATE);
    ++DATEROW;
    return true;
}
