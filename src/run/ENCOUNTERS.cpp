// The encounter section: for every comet and date, up to three deep-sky objects of NSOBJS
// that lie within the field of view of the comet.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FMTBUF.h"
#include "GENERAL.h"
#include "IO.h"
#include "POSSTORE.h"
#include "RUNINTERNAL.h"
#include "STRCHRTS.h"
#include "TAVROLIN.h"

void FWRITEOBJHEADER1() {
    FWRITECOMETTITLE("\n\nEncounters with Comet: ", "\n");
}

void FWRITEOBJHEADER2() {
    std::fputs("Date 0h UT     Epoch 2000         SA Uran                   ", OFP);
    std::fputs("\n", OFP);
    std::fputs("YYYY/MM/DD    R.A.      DEC   Mag 2K chrt  OBJECTS ", OFP);
    std::fprintf(OFP, "Within %3.1f\xF8 of Comet.\n", FOV);
    std::fputs("-------------------------------------------------------------------------------",
               OFP);
    std::fputs("\n", OFP);
}

namespace {

// The objects in order of declination, for the encounter pass: table indices and their
// declinations. Set up when the pass begins and used only during it, so a caller that changes
// NSOBJS between its own calls of CALCOPPS is never served a stale order.
int BYDEC[NSCAPACITY];
double DECSORTED[NSCAPACITY];
bool BYDECINUSE = false;

void SORTBYDEC() {
    BYDECINUSE = false;
    const int n = NSCOUNT < 0 ? 0 : (NSCOUNT > NSCAPACITY ? NSCAPACITY : NSCOUNT);
    if (n != NSCOUNT) return;
    for (int k = 0; k < n; ++k) {
        if (std::isnan(NSOBJS[k].DEC)) return;  // no order; the plain search serves
        BYDEC[k] = k;
    }
    std::sort(BYDEC, BYDEC + n, [](int a, int b) {
        return NSOBJS[a].DEC < NSOBJS[b].DEC || (NSOBJS[a].DEC == NSOBJS[b].DEC && a < b);
    });
    for (int k = 0; k < n; ++k) DECSORTED[k] = NSOBJS[BYDEC[k]].DEC;
    BYDECINUSE = true;
}

}  // namespace

int CALCOPPS(DATEREC date, double ra, double dec, double mag, double fov) {
    DECFIELD = fov * DEGTORAD;
    // Near the poles an R.A. difference counts half.
    const double f = std::fabs(dec) > 0.87 ? 0.5 : 1.0;
    // The separation is never below |ddec| but for its rounding, which the margin covers, so an
    // object farther than this in declination is out of the field.
    const double reach = DECFIELD * 1.000001;

    // The objects that can be within the field, in table order. dec - DEC falls as DEC rises,
    // so in declination order those within reach form one run, found by bisection with the
    // very test the plain search makes; the run is then put back into table order.
    int candidates[NSCAPACITY];
    int count = 0;
    if (BYDECINUSE && !std::isnan(dec) && !std::isnan(reach)) {
        const double *begin = DECSORTED, *end = DECSORTED + NSCOUNT;
        const double *lo =
            std::partition_point(begin, end, [&](double d) { return dec - d > reach; });
        const double *hi =
            std::partition_point(lo, end, [&](double d) { return !(dec - d < -reach); });
        for (const double *d = lo; d < hi; ++d) candidates[count++] = BYDEC[d - DECSORTED];
        std::sort(candidates, candidates + count);
    } else {
        for (int k = 0; k < NSCOUNT && k < NSCAPACITY; ++k) candidates[count++] = k;
    }

    // The row is built in one buffer (FMTBUF.h) and written when it is complete; the
    // comet's title goes to the report before it.
    char row[16 * FIXEDMAX];
    char *o = row;
    int written = 0;
    for (int c = 0; written < 3 && c < count; ++c) {
        const int k = candidates[c];
        const double ddec = dec - NSOBJS[k].DEC;
        if (std::fabs(ddec) > reach) continue;
        // Within half a turn MODPI leaves the difference as it is, so there the same bound
        // holds for the R.A. difference without reducing it.
        const double raw = ra - NSOBJS[k].RA;
        if (std::fabs(raw) < 3 && std::fabs(raw) * f > reach) continue;
        // The difference is taken the short way, so an object across 0h is found too.
        const double dra = MODPI(raw) * f;
        const double s = std::sqrt(dra * dra + ddec * ddec);
        if (!(s < DECFIELD)) continue;
        if (FOUNDOBJS == 0 && written == 0) {
            FWRITEOBJHEADER1();
            FWRITEOBJHEADER2();
        }
        if (written == 0) {
            o = SWRITEDATE(o, &date);
            o = PUTTEXT(o, "  ");
            o = SWRITEHMS(o, ra, 3);
            o = PUTTEXT(o, "  ");
            o = SWRITEDMS(o, dec, 2);
            o = PUTFIXED(o, mag, 5, 1, 0);  // "%5.1f"
            *o++ = ' ';                     // " %2d"
            o = PUTINT(o, SKYATLAS2K(ra * RADTOHOURS, dec * RADTODEG), 2, false);
            o = PUTTEXT(o, "  ");  // "  %3d"
            o = PUTINT(o, URANOCHART(ra * RADTOHOURS, dec * RADTODEG), 3, false);
            *o++ = ' ';
        }
        ++written;
        *o++ = ' ';  // " %s(%3.1f)"
        o = PUTTEXT(o, NSOBJS[k].NAME);
        *o++ = '(';
        o = PUTFIXED(o, s * RADTODEG, 3, 1, 0);
        *o++ = ')';
    }
    if (written > 0) {
        *o++ = '\n';
        std::fwrite(row, 1, static_cast<size_t>(o - row), OFP);
    }
    return written;
}

void WRITEENCOUNTERHEADING() {
    std::printf(" .....Calculating encounters with Messier & NGC Objects within %4.1f\xF8\n", FOV);
    std::fflush(stdout);
    std::fputs("\n\n\n", OFP);
    std::fputs("   ====================================================================\n", OFP);
    std::fprintf(OFP, "      Calculating encounters with Messier & NGC Objects within %4.1f\xF8\n",
                 FOV);
    std::fputs("   ====================================================================\n", OFP);
    std::fputs("\n\n", OFP);
}

void PREPAREENCOUNTERS() {
    SORTBYDEC();
}

void ENDENCOUNTERS() {
    BYDECINUSE = false;
}

void ENCOUNTERCOMET() {
    FOUNDOBJS = 0;
    STARTCOMET();
    // The positions are the ephemeris rows' own, kept by the same thread just before. Rows
    // the ephemeris pass refused (values that are not finite) are left out here too.
    const int rows = std::min<int>(NOINTERVALS, ROWLIMIT());
    for (int row = 1; row <= rows; ++row) {
        if (row > 1 && !ADVANCEDATE()) break;
        I = static_cast<int16_t>(row);
        double ra, dec, mag;
        if (!KEPTROW(row, &ra, &dec, &mag)) {
            COMETPOSITION();
            ra = SGEO.RA;
            dec = SGEO.DEC;
            mag = MAGNITUDE;
        }
        const int found = CALCOPPS(DATE, ra, dec, mag, FOV);
        // Only "none yet" matters; the count stops short of the 16-bit limit.
        if (FOUNDOBJS < 32000) FOUNDOBJS = static_cast<int16_t>(FOUNDOBJS + found);
        if (!OUTPUTOK()) break;
    }
}
