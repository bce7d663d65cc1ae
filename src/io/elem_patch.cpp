// One comet's H and n replaced in an element file's text.
#include "elem_patch.h"

#include <vector>

namespace tavrolin::io {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool line_end(char c) {
    return c == '\n' || c == '\r';
}

// The byte at which a line begins (lines counted from 1, as split_lines counts them), or
// npos.
size_t line_start(const std::string &text, long line) {
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (long k = 1; k < line; ++k) {
        while (at < text.size() && !line_end(text[at])) ++at;
        if (at >= text.size()) return std::string::npos;
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        ++at;
    }
    return at < text.size() ? at : std::string::npos;
}

struct Word {
    size_t begin, end;  // byte offsets; the blanks before it start at lead
    size_t lead;
};

}  // namespace

bool replace_magnitude_law(const std::string &text, long line, const std::string &h,
                           const std::string &n, std::string *out, std::string *reason) {
    size_t at = line < 1 ? std::string::npos : line_start(text, line);
    if (at == std::string::npos) {
        *reason = "the element file has no line " + std::to_string(line);
        return false;
    }
    // The record's ten words from its first line on, skipping comment lines after it.
    std::vector<Word> words;
    bool line_begin = true;
    while (words.size() < 10 && at < text.size()) {
        const size_t lead = at;
        while (at < text.size() && blank(text[at])) ++at;
        if (at >= text.size()) break;
        if (line_end(text[at])) {
            ++at;
            line_begin = true;
            continue;
        }
        if (line_begin && !words.empty() && text[at] == '#') {
            while (at < text.size() && !line_end(text[at])) ++at;
            continue;
        }
        line_begin = false;
        const size_t begin = at;
        while (at < text.size() && !blank(text[at]) && !line_end(text[at])) ++at;
        // The blanks before a word count only when they are on its own line.
        size_t first_blank = begin;
        while (first_blank > lead && blank(text[first_blank - 1])) --first_blank;
        words.push_back({begin, at, first_blank});
    }
    if (words.size() < 10) {
        *reason = "the record of line " + std::to_string(line) + " has fewer than ten fields";
        return false;
    }
    std::string s = text;
    // The later word first, so the earlier one's offsets stay valid.
    const struct {
        const Word &w;
        const std::string &value;
    } edits[] = {{words[9], n}, {words[8], h}};
    for (const auto &e : edits) {
        const size_t room = e.w.end - e.w.lead;
        if (e.value.size() + 1 <= room && e.w.lead < e.w.begin) {
            s.replace(e.w.lead, room, std::string(room - e.value.size(), ' ') + e.value);
        } else {
            s.replace(e.w.begin, e.w.end - e.w.begin, e.value);
        }
    }
    *out = s;
    return true;
}

}  // namespace tavrolin::io
