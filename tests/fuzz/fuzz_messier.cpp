// Fuzz target: MESSIER.DAT as LOADNSDATA reads it, followed by the encounter test of two
// comet positions against the objects loaded.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "IO.h"
#include "TAVROLIN.h"
#include "fuzzcommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fuzz::InScratch here;
    fuzz::WRITEINPUT("MESSIER.DAT", data, size);
    NSCOUNT = 0;
    LOADNSDATA();
    fuzz::CHECK(NSCOUNT >= 0 && NSCOUNT <= NSCAPACITY);
    for (int k = 0; k < NSCOUNT; ++k) {
        fuzz::CHECK(std::memchr(NSOBJS[k].NAME, '\0', sizeof NSOBJS[k].NAME) != nullptr);
        fuzz::CHECK(std::isfinite(NSOBJS[k].RA) && std::isfinite(NSOBJS[k].DEC));
    }
    // Comet positions as the run gives them (R.A. 0 to 2 pi, Dec within the poles, radians):
    // one at the first object, brought into those ranges, and one near the pole.
    OFP = fuzz::SINK();
    FOV = 10;
    FOUNDOBJS = 0;
    DATEREC date{};
    DECODEDATE(2026.0101 * READFACTOR, &date);
    // fmod is exact: MODPI2 loses every digit of an angle of 1e40 radians ("1e42" minutes).
    const double turns = NSCOUNT > 0 ? std::fmod(NSOBJS[0].RA, TWOPI) : 1.0;
    const double ra = turns < 0 ? turns + TWOPI : turns;
    const double dec = NSCOUNT > 0 ? std::asin(std::sin(NSOBJS[0].DEC)) : 0.5;
    fuzz::CHECK(CALCOPPS(date, ra, dec, 8.0, FOV) <= 3);
    fuzz::CHECK(CALCOPPS(date, 3.0, 1.5, 8.0, FOV) <= 3);
    return 0;
}
