// Text files as the data readers take them: read whole, then cut into lines.
#include "TEXTFILE.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavrolin::io {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

}  // namespace

std::vector<TextLine> split_lines(const std::string &text) {
    std::vector<TextLine> lines;
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    long number = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        lines.push_back({text.substr(at, end - at), ++number});
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> words_of(const std::string &line) {
    std::vector<std::string> words;
    size_t at = 0;
    for (;;) {
        while (at < line.size() && is_blank(line[at])) ++at;
        if (at >= line.size()) break;
        size_t end = at;
        while (end < line.size() && !is_blank(line[end])) ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// from is an index into lines, not a line number. A line is dropped only when its first word
// begins with '#'; a '#' further on stays an ordinary word.
std::vector<TextWord> split_words(const std::vector<TextLine> &lines, size_t from) {
    std::vector<TextWord> words;
    for (size_t k = from; k < lines.size(); ++k) {
        std::vector<std::string> w = words_of(lines[k].text);
        if (!w.empty() && w[0][0] == '#') continue;
        for (std::string &word : w) words.push_back({std::move(word), lines[k].number});
    }
    return words;
}

bool read_text_file(const std::string &path, size_t limit, std::string *text, std::string *reason,
                    bool *open_failed) {
    // Cleared so that a failure that sets no errno falls back to ENOENT instead of reporting a
    // stale error.
    errno = 0;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (open_failed != nullptr) *open_failed = f == nullptr;
    if (f == nullptr) {
        *reason = std::strerror(errno != 0 ? errno : ENOENT);
        return false;
    }
    std::string s;
    std::vector<char> buffer(1 << 16);
    char *block = buffer.data();
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(block, 1, buffer.size(), f);
        if (n == 0) break;
        if (s.size() + n > limit) {
            *reason = "it is larger than " + std::to_string(limit >> 20) + " MiB";
            ok = false;
            break;
        }
        s.append(block, n);
        // A NUL byte ends the reading early but still counts as success, with the NUL kept in
        // *text. Callers that want text only must search for it themselves.
        if (std::memchr(block, '\0', n) != nullptr) break;
    }
    // fread() gives 0 both at the end and on an error; ferror() tells them apart. *text is set
    // only on success.
    if (ok && std::ferror(f)) {
        *reason = std::strerror(errno != 0 ? errno : EIO);
        ok = false;
    }
    std::fclose(f);
    if (ok) *text = std::move(s);
    return ok;
}

size_t resume_after_refusal(const std::vector<TextWord> &words, size_t start, size_t failed) {
    const long first = words[start].line;
    const long failline = words[start + failed].line;
    const long resume = failline > first ? failline : first + 1;
    size_t at = start;
    while (at < words.size() && words[at].line < resume) ++at;
    return at;
}

void say_reason(const char *file, const std::string &reason) {
    std::fprintf(stderr, "%s: %s.\n", file, reason.c_str());
}

}  // namespace tavrolin::io
