// A comet's part of the report computed into buffers. The routines of one comet write as if
// to the report and to standard error (OFP, COMETMESSAGES) and check the report as they go
// (OUTPUTOK); while a thread computes a comet into a SECTION, those writes land in it, with
// the point of each check, and WRITESECTION later gives the report and standard error what the
// serial run would have given them. Calls nothing else of the run.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// A message of a comet, with the point of the report at which the serial run made its last
// check before it.
struct COMETNOTE {
    size_t checked;  // bytes of the section's text at that check; NOCHECK: none in the section
    bool *once;      // the flag of a once-only message (SAYONCE), else null
    std::string text;
};
constexpr size_t NOCHECK = static_cast<size_t>(-1);

// One comet's part of a section of the report (its ephemeris section, or its encounter rows):
// the report's bytes and the messages among them.
struct SECTION {
    std::string text;
    std::vector<COMETNOTE> notes;
    size_t checked = NOCHECK;  // bytes of text at the last check
};

// From here on the calling thread's OFP and messages go to s (emptied first); ENDSECTION ends
// it (OFP is left to the caller to restore).
// Writes: OFP, s, the thread's streams.
void BEGINSECTION(SECTION *s);
void ENDSECTION();

// When the calling thread is computing a comet into a SECTION: notes the point where the
// serial run checks the report for a failed write (its OUTPUTOK) and returns true. False
// otherwise.
bool COMETCHECKPOINT();
// Where a message about the current comet goes: the SECTION while one is being computed, else
// stderr.
FILE *COMETMESSAGES();
// A message said once per run, by the first comet (in file order) that gives it. *told is
// the message's flag; it is read and set only where the message reaches standard error (by
// WRITESECTION on the main thread, or here when no SECTION is being computed).
void SAYONCE(const char *text, bool *told);

// Writes a computed section: its text to OFP and its messages to standard error, calling
// check() where the serial run checked the report; when a check fails the rest is dropped and
// false returned. Main thread.
//   check  OUTPUTOK of the report
// Reads: s. Writes: OFP, standard error, the once-only messages' flags.
bool WRITESECTION(const SECTION &s, bool (*check)());
