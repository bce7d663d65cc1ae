// A progress line on standard error for work that takes more than a second: shown only when
// the stream is a terminal, rewritten in place, cleared at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace tavrolin::io {

class ProgressLine {
  public:
    // err    the stream (standard error); nothing is shown unless it is a terminal
    // label  what the line begins with, e.g. "tavrolin advance"
    // total  the number of items, e.g. comets
    ProgressLine(std::FILE *err, std::string label, size_t total);
    ~ProgressLine() { finish(); }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // done items of total are finished. From one second after construction on, the line
    // "LABEL: DONE of TOTAL comets" is rewritten at most five times a second. Call from one
    // thread.
    void update(size_t done);

    // Clears the line if it is shown, so that a message can be written; the next update
    // shows it again.
    void clear();

    // Clears the line if it is shown; later updates show nothing.
    void finish();

  private:
    std::FILE *err_;
    std::string label_;
    size_t total_;
    bool terminal_, shown_ = false, finished_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace tavrolin::io
