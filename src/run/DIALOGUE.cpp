// The dialogue on the console: the banner and the four questions of a run.
#include <cmath>
#include <cstdio>

#include "CALDATE.h"
#include "CALTOJD.h"
#include "IO.h"
#include "RUNINTERNAL.h"
#include "TAVROLIN.h"

void HEADER() {
    std::puts("\n");
    std::puts("\t\t\t        Tavrolin");
    std::puts("\t\t\t         Vers09");
    std::puts("\t\t      a comet ephemeris generator");
    std::puts("\t\t   Copyright (c) 2026 the Tavrolin developers");
    std::puts("\t\t   Free software under the MIT licence (see LICENSE);");
    std::puts("\t\t   the shipped data files keep their own licences.");
    std::puts("\t\t   Report problems on the project's issue tracker.\n");
}

bool DIALOGUE() {
    // A start that is no calendar date at 0h, or that the report's calendar cannot write, is
    // asked for again, as every other bad answer is: the rest of the line is dropped.
    for (;;) {
        if (!READDATEOK("Enter starting date for ephemeris (YYYY.MMDD):", &DATE)) return false;
        if (STARTDATEOK(&DATE)) break;
        FSKIPLINE(stdin);
    }
    TMPDATE = DATE;
    if (!READINTOK("Number of positions : ", &NOINTERVALS)) return false;
    // The reader asks again for a step that is not a finite number of days.
    if (!READREALOK("Number of days between positions : ", &DJD)) return false;
    char word[80];
    if (!READWORDOK("List close encounters with Comet and Bright Deep Sky objects (y/n):", word,
                    sizeof word))
        return false;
    INCHAR = word[0];
    FOV = 0;
    if (INCHAR == 'Y' || INCHAR == 'y') {
        // Accepted: 1 <= FOV < 11 (the prompt's 1-10 leaves room for 10.5).
        do {
            if (!READREALOK("   Enter close encounter field of view in degrees (1-10): ", &FOV))
                return false;
        } while (!(FOV >= 1 && FOV < 11));
    }
    return true;
}

bool STARTDATEOK(const DATEREC *date) {
    // The reader adds 0.0000001 day to the typed day; a fraction beyond that (and the
    // rounding of the year's digits) is a time of day, and the rows are for 0h.
    const double fraction = date->DAY - std::floor(date->DAY);
    return ISCALENDARDATE(date) && fraction < 0.000001 && DATEINREACH(CALENDARTOJD(date));
}
