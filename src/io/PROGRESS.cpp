/*
 * Shows a running count on one terminal line, rewriting it in place with a carriage return.
 * update() draws, clear() wipes what was drawn so that other output can follow, and finish() wipes
 * it and stops later drawing. When the stream is null or no terminal, nothing is drawn.
 */
#include "PROGRESS.h"

#include <unistd.h>

#include <utility>

namespace tavrolin::io {

ProgressLine::ProgressLine(std::FILE *err, std::string label, size_t total)
    : err_(err),
      label_(std::move(label)),
      total_(total),
      terminal_(err != nullptr && isatty(fileno(err)) == 1),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

void ProgressLine::update(size_t done) {
    if (!terminal_ || finished_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1)) return;
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    shown_ = true;
    std::fprintf(err_, "\r%s: %zu of %zu comets", label_.c_str(), done, total_);
    std::fflush(err_);
}

void ProgressLine::clear() {
    if (!shown_) return;
    // The fixed text around the two counts takes 13 characters, so 40 leaves 27 for their digits.
    shown_ = false;
    // Blank out the line and return to its start, so the next message begins clean.
    std::fprintf(err_, "\r%*s\r", static_cast<int>(label_.size() + 40), "");
    std::fflush(err_);
}

void ProgressLine::finish() {
    clear();
    finished_ = true;
}

}  // namespace tavrolin::io
