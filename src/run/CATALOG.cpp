// The deep-sky catalogue MESSIER.DAT, read whole by the pure reader of DSOFILE.h into NSOBJS.
#include <cstdio>
#include <cstring>
#include <string>

#include "DATAPATH.h"
#include "DSOFILE.h"
#include "RUNINTERNAL.h"
#include "TAVROLIN.h"
#include "TEXTFILE.h"

// Loads the deep-sky objects of MESSIER.DAT into the global table NSOBJS, with NSCOUNT as its
// length. The text is read and parsed whole before the table is touched, so a file that cannot be
// read or is not text gives false and leaves the earlier contents in place.
static_assert(sizeof(NSOBJREC{}.NAME) > tavrolin::io::kDsoNameMax, "NSOBJREC holds a whole name");

namespace {
const size_t FILELIMIT = size_t(16) << 20;  // 16 MiB: far beyond any list of 150 objects
}  // namespace

bool LOADNSDATA() {
    std::string text, reason;
    bool notopened = false;
    if (!tavrolin::io::read_text_file(tavrolin::io::find_data_file("MESSIER.DAT"), FILELIMIT, &text,
                                      &reason, &notopened)) {
        std::fputs(notopened ? "Cant open MESSIER.DAT. \n" : "Cant read MESSIER.DAT. \n", stderr);
        tavrolin::io::say_reason("MESSIER.DAT",
                                 tavrolin::io::data_file_reason("MESSIER.DAT", reason));
        return false;
    }
    const tavrolin::io::DeepSkyFile file =
        tavrolin::io::parse_deepsky_text(text, "MESSIER.DAT", NSCAPACITY);
    // Printed before the not_text test, so a refused file's messages are shown too.
    for (const std::string &message : file.messages) std::fputs(message.c_str(), stderr);
    if (file.not_text) return false;
    NSCOUNT = 0;
    for (const tavrolin::io::DeepSkyObject &o : file.objects) {
        NSOBJREC &obj = NSOBJS[NSCOUNT];
        // The extra byte is the terminating zero, for which the assertion above keeps room.
        std::memcpy(obj.NAME, o.name.c_str(), o.name.size() + 1);
        obj.RA = o.ra;
        obj.DEC = o.dec;
        NSCOUNT = static_cast<int16_t>(NSCOUNT + 1);
    }
    return true;
}
