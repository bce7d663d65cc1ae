// Fuzz target: one line of the MPC's comet layout, as import and cometels2dat read it. A line
// the reader takes is written as a COMET.DAT record and read back by the element reader with
// the observer's rules: it must come back as one record with the same designation, name
// word, e, q, H and n (the record carries the line's digits, so the values are the same
// doubles), and the perihelion date the line gives.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "ELEMFILE.h"
#include "IO.h"
#include "MPCLINE.h"
#include "fuzzcommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string line(reinterpret_cast<const char *>(data), size);
    if (line.size() > tavrolin::io::kMpcLineMax) return 0;
    tavrolin::io::MpcComet c;
    std::string why;
    if (!tavrolin::io::parse_mpc_line(line, &c, &why)) {
        fuzz::CHECK(!why.empty() && why.find('\n') == std::string::npos);
        return 0;
    }
    const std::string text = tavrolin::io::comet_dat_heading() + "\n" +
                             tavrolin::io::comet_dat_record(c, c.desig) + "\n";
    const tavrolin::io::ElementFile file =
        tavrolin::io::parse_element_text(text, "COMET.DAT", tavrolin::io::kObserverRules);
    fuzz::CHECK(file.refused == 0);
    fuzz::CHECK(file.comets.size() == 1);
    const ORBITELREC &el = file.comets[0].el;
    fuzz::CHECK(c.desig == el.DESIG);
    const std::string name = c.name.empty() ? c.desig : tavrolin::io::name_word(c.name);
    // The reader converts a name that is not UTF-8 and cuts at a whole character, so the
    // name is compared where it is ASCII.
    bool ascii = true;
    for (char ch : name) ascii = ascii && ch >= 0x20 && ch < 0x7F;
    if (ascii) fuzz::CHECK(name.substr(0, sizeof el.NAME - 1) == el.NAME);
    fuzz::CHECK(el.ECCENTR == c.e * READFACTOR);
    fuzz::CHECK(el.PERIDIST == c.q * READFACTOR);
    fuzz::CHECK(el.ABSMAG == c.h * READFACTOR);
    fuzz::CHECK(el.SLOPE == c.g * READFACTOR);
    const DATEREC &d = file.comets[0].peridate;
    fuzz::CHECK(d.YEAR == c.peridate.YEAR && d.MONTH == c.peridate.MONTH);
    // The date goes through the classic YYYY.MMDDdd real, whose decoding lifts it a little
    // (READFACTOR): 1.2e-7 day for 1986.02226950.
    fuzz::CHECK(std::fabs(d.DAY - c.peridate.DAY) < 1e-6);
    return 0;
}
