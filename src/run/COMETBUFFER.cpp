// A comet's part of the report computed into buffers (see COMETBUFFER.h).
#include "COMETBUFFER.h"

#include <stdio_ext.h>

#include <new>

#include "TAVROLIN.h"

namespace {

// The thread's two streams into the section it is computing: OFP's and the messages'.
struct SINKS {
    SECTION *section = nullptr;  // null: the thread computes no comet into buffers
    bool *once = nullptr;        // set while a once-only message is written
    FILE *report = nullptr;
    FILE *messages = nullptr;
    SINKS() = default;
    SINKS(const SINKS &) = delete;
    SINKS &operator=(const SINKS &) = delete;
    ~SINKS() {
        section = nullptr;  // what a section left in the buffer (after an exception) is dropped
        if (report != nullptr) std::fclose(report);
        if (messages != nullptr) std::fclose(messages);
    }
};
thread_local SINKS SINK;

ssize_t REPORTWRITE(void *, const char *buf, size_t size) {
    if (SINK.section != nullptr) SINK.section->text.append(buf, size);
    return static_cast<ssize_t>(size);
}

ssize_t MESSAGEWRITE(void *, const char *buf, size_t size) {
    if (SINK.section == nullptr) return static_cast<ssize_t>(size);
    SECTION &s = *SINK.section;
    // The pieces of one message (and messages with no check between them) form one note.
    if (s.notes.empty() || s.notes.back().checked != s.checked || s.notes.back().once != SINK.once)
        s.notes.push_back(COMETNOTE{s.checked, SINK.once, std::string()});
    s.notes.back().text.append(buf, size);
    return static_cast<ssize_t>(size);
}

// The report's stream is buffered (a check then counts the bytes still in its buffer,
// __fpending); the messages' stream is not, so a message lands in its note at once.
FILE *OPENSINK(ssize_t (*write)(void *, const char *, size_t), bool buffered) {
    cookie_io_functions_t io{nullptr, write, nullptr, nullptr};
    FILE *f = fopencookie(nullptr, "w", io);
    if (f == nullptr) throw std::bad_alloc();
    if (buffered)
        std::setvbuf(f, nullptr, _IOFBF, size_t(1) << 16);
    else
        std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

}  // namespace

void BEGINSECTION(SECTION *s) {
    if (SINK.report == nullptr) SINK.report = OPENSINK(REPORTWRITE, true);
    if (SINK.messages == nullptr) SINK.messages = OPENSINK(MESSAGEWRITE, false);
    ENDSECTION();  // what the previous section has still in the buffer goes to it
    s->text.clear();
    s->notes.clear();
    s->checked = NOCHECK;
    SINK.section = s;
    OFP = SINK.report;
}

void ENDSECTION() {
    if (SINK.section != nullptr) std::fflush(SINK.report);
    SINK.section = nullptr;
}

bool COMETCHECKPOINT() {
    if (SINK.section == nullptr) return false;
    SINK.section->checked = SINK.section->text.size() + __fpending(SINK.report);
    return true;
}

FILE *COMETMESSAGES() {
    return SINK.section != nullptr ? SINK.messages : stderr;
}

void SAYONCE(const char *text, bool *told) {
    if (SINK.section != nullptr) {
        SINK.once = told;
        std::fputs(text, SINK.messages);
        SINK.once = nullptr;
    } else if (!*told) {
        std::fputs(text, stderr);
        *told = true;
    }
}

bool WRITESECTION(const SECTION &s, bool (*check)()) {
    size_t at = 0;
    for (const COMETNOTE &n : s.notes) {
        if (n.checked != NOCHECK) {
            std::fwrite(s.text.data() + at, 1, n.checked - at, OFP);
            at = n.checked;
            if (!check()) return false;
        }
        if (n.once != nullptr) {
            if (*n.once) continue;
            *n.once = true;
        }
        std::fputs(n.text.c_str(), stderr);
    }
    std::fwrite(s.text.data() + at, 1, s.text.size() - at, OFP);
    return true;
}
