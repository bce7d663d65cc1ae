// What the fuzz harnesses share: a private scratch folder to work in, since the readers open
// their files by name in the working directory, and a way to write an input there.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The private folder under /tmp in which an input is run, made once per process and removed
// when the process ends. The harnesses' inputs never touch the caller's files.
inline const char *SCRATCHDIR() {
    static char dir[] = "/tmp/tavrolin-fuzz-XXXXXX";
    static bool made = false;
    if (!made) {
        if (mkdtemp(dir) == nullptr) std::abort();
        std::atexit([] { (void)std::system(("rm -rf '" + std::string(dir) + "'").c_str()); });
        made = true;
    }
    return dir;
}

// Makes the private folder the working directory while it lives, and returns to the caller's
// afterwards: libFuzzer names its corpus folders relative to where it was started.
class InScratch {
  public:
    InScratch() : back_(open(".", O_RDONLY | O_DIRECTORY)) {
        if (back_ < 0 || chdir(SCRATCHDIR()) != 0) std::abort();
    }
    ~InScratch() {
        if (fchdir(back_) != 0) std::abort();
        close(back_);
    }
    InScratch(const InScratch &) = delete;
    InScratch &operator=(const InScratch &) = delete;

  private:
    int back_;
};

// Writes the bytes of an input to a file of the working directory.
inline void WRITEINPUT(const char *name, const unsigned char *data, size_t size) {
    FILE *f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

// A stream that swallows the report's text, so the writers run on what the readers gave.
inline FILE *SINK() {
    static FILE *sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) std::abort();
    return sink;
}

// An invariant of the unit under test does not hold: stop as a crash, so the fuzzer keeps
// the input.
inline void CHECK(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace fuzz
