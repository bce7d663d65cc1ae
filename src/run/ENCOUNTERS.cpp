// The encounter section: for every comet and date, up to three deep-sky objects of NSOBJS
// that lie within the field of view of the comet.
#include <cmath>
#include <cstdio>

#include "GENERAL.h"
#include "IO.h"
#include "POSSTORE.h"
#include "RUNINTERNAL.h"
#include "STRCHRTS.h"
#include "TAVROLIN.h"

namespace {
const double RADTOHOURS = 3.819718634205488;
const double RADTODEG = 57.29577951308232;
const double DEGTORAD = 0.017453292519943295;
}  // namespace

void FWRITEOBJHEADER1() {
    std::fprintf(OFP, "\n\nEncounters with Comet: %s (%s). ", ORBITEL.NAME, ORBITEL.DESIG);
    std::fputs("  Perihelion: ", OFP);
    FWRITEDATE(OFP, &PERIDATE);
    std::fputs("\n", OFP);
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

int CALCOPPS(DATEREC date, double ra, double dec, double mag, double fov) {
    DECFIELD = fov * DEGTORAD;
    // Near the poles an R.A. difference counts half.
    const double f = std::fabs(dec) > 0.87 ? 0.5 : 1.0;
    int written = 0;
    for (int k = 0; written < 3 && k < NSCOUNT; ++k) {
        const double ddec = dec - NSOBJS[k].DEC;
        // s is never below |ddec| but for its rounding, which the margin covers, so an object
        // this far in declination is out of the field: most objects end here, before the
        // R.A. difference is worked out.
        if (std::fabs(ddec) > DECFIELD * 1.000001) continue;
        // The difference is taken the short way, so an object across 0h is found too.
        const double dra = MODPI(ra - NSOBJS[k].RA) * f;
        const double s = std::sqrt(dra * dra + ddec * ddec);
        if (!(s < DECFIELD)) continue;
        if (FOUNDOBJS == 0 && written == 0) {
            FWRITEOBJHEADER1();
            FWRITEOBJHEADER2();
        }
        if (written == 0) {
            FWRITEDATE(OFP, &date);
            std::fputs("  ", OFP);
            FWRITEHMS(OFP, ra, 3);
            std::fputs("  ", OFP);
            FWRITEDMS(OFP, dec, 2);
            std::fprintf(OFP, "%5.1f", mag);
            std::fprintf(OFP, " %2d", SKYATLAS2K(ra * RADTOHOURS, dec * RADTODEG));
            std::fprintf(OFP, "  %3d", URANOCHART(ra * RADTOHOURS, dec * RADTODEG));
            std::fputs(" ", OFP);
        }
        ++written;
        std::fprintf(OFP, " %s(%3.1f)", NSOBJS[k].NAME, s * RADTODEG);
    }
    if (written > 0) std::fputs("\n", OFP);
    return written;
}

void CALCCLOSEAPPROACH() {
    std::printf(" .....Calculating encounters with Messier & NGC Objects within %4.1f\xF8\n", FOV);
    std::fflush(stdout);
    std::fputs("\n\n\n", OFP);
    std::fputs("   ====================================================================\n", OFP);
    std::fprintf(OFP, "      Calculating encounters with Messier & NGC Objects within %4.1f\xF8\n",
                 FOV);
    std::fputs("   ====================================================================\n", OFP);
    std::fputs("\n\n", OFP);

    ELEMENTPASS = 2;
    if (!OPENELEMENTS()) return;
    while (OUTPUTOK() && INPUTDATA()) {
        FOUNDOBJS = 0;
        if (ORBITEL.DESIG[0] == '/' || ORBITEL.DESIG[1] == '/') continue;
        STARTCOMET();
        // The ephemeris pass computed these rows already from the same elements; they are
        // computed again only when they were not kept.
        FINDCOMET();
        for (int row = 1; row <= NOINTERVALS; ++row) {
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
    std::fclose(IFP);
}
