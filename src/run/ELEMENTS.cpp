// The comets of COMET.DAT: the file is read once, by the pure reader of ELEMFILE.h, and both
// passes take the same records from the list kept here.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DATAPATH.h"
#include "ELEMFILE.h"
#include "RUNINTERNAL.h"
#include "TEXTFILE.h"
#include "TAVROLIN.h"

namespace {

// 1 during the ephemeris pass, 2 during the encounter pass: the file's messages are printed
// in the ephemeris pass only.
int ELEMENTPASS = 0;
tavrolin::io::ElementFile ELEMENTS;
size_t NEXTCOMET = 0;        // index in ELEMENTS.comets of the record INPUTDATA gives next
size_t NEXTMESSAGE = 0;      // ephemeris pass: index of the next message to print
std::vector<int> ROWLIMITS;  // per comet: the rows the ephemeris pass could write

// Prints the file's messages that come before comets[upto] (all of them for the size).
void SAYUPTO(size_t upto) {
    if (ELEMENTPASS != 1) return;  // the encounter pass takes the same records again
    while (NEXTMESSAGE < ELEMENTS.messages.size() && ELEMENTS.messages[NEXTMESSAGE].before <= upto)
        std::fputs(ELEMENTS.messages[NEXTMESSAGE++].text.c_str(), stderr);
}

}  // namespace

bool SKIPPEDDESIG(const char *desig) {
    return desig[0] == '/' || (desig[0] != '\0' && desig[1] == '/');
}

bool LOADELEMENTS() {
    ELEMENTS = tavrolin::io::ElementFile{};
    NEXTCOMET = NEXTMESSAGE = 0;
    std::string reason;
    bool notopened = false;
    if (!tavrolin::io::read_element_file(tavrolin::io::find_data_file("COMET.DAT"), "COMET.DAT",
                                         &ELEMENTS, &reason, &notopened)) {
        std::fputs(notopened ? "Cant open COMET.DAT. \n" : "Cant read COMET.DAT. \n", stderr);
        tavrolin::io::say_reason("COMET.DAT", tavrolin::io::data_file_reason("COMET.DAT", reason));
        return false;
    }
    ROWLIMITS.assign(ELEMENTS.comets.size(), INT_MAX);
    const size_t kept = std::min(ELEMENTS.heading.size(), sizeof DUMMY - 1);
    std::memcpy(DUMMY, ELEMENTS.heading.data(), kept);
    DUMMY[kept] = '\0';
    if (ELEMENTS.not_text) {
        ELEMENTPASS = 1;
        SAYUPTO(0);
        return false;
    }
    return true;
}

int USABLECOMETS() {
    int n = 0;
    for (const tavrolin::io::CometRecord &c : ELEMENTS.comets)
        if (!SKIPPEDDESIG(c.el.DESIG)) ++n;
    return n;
}

void STARTPASS(int pass) {
    ELEMENTPASS = pass;
    NEXTCOMET = 0;
}

bool INPUTDATA() {
    SAYUPTO(NEXTCOMET);
    if (NEXTCOMET >= ELEMENTS.comets.size()) return false;
    CURRENTCOMET = NEXTCOMET;
    const tavrolin::io::CometRecord &c = ELEMENTS.comets[NEXTCOMET++];
    ORBITEL = c.el;
    PERIDATE = c.peridate;
    return true;
}

void ENDPASS() {
    SAYUPTO(ELEMENTS.comets.size());
}

thread_local size_t CURRENTCOMET = 0;

size_t KEPTCOMETS() {
    return ELEMENTS.comets.size();
}

void TAKECOMET(size_t k) {
    CURRENTCOMET = k;
    ORBITEL = ELEMENTS.comets[k].el;
    PERIDATE = ELEMENTS.comets[k].peridate;
}

void LIMITROWS(int rows) {
    if (CURRENTCOMET < ROWLIMITS.size()) ROWLIMITS[CURRENTCOMET] = rows;
}

int ROWLIMIT() {
    return CURRENTCOMET < ROWLIMITS.size() ? ROWLIMITS[CURRENTCOMET] : INT_MAX;
}
