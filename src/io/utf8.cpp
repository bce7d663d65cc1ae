// UTF-8 checks and the conversion of names from Windows-1252.
#include "utf8.h"

#include <cstdint>

namespace tavrolin::io {

namespace {

// Windows-1252's characters for 0x80-0x9F; 0xFFFD where it defines none.
constexpr uint16_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Appends cp as one to three bytes, which is enough because the values in kHigh and the bytes
// 0xA0-0xFF all lie below 0x10000. 0x20AC becomes E2 82 AC.
void Put(uint32_t cp, std::string *out) {
    if (cp < 0x80) {
        *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

// Gives the length of the multibyte character that starts at at, or 0 when it is malformed. An
// ASCII byte gives 0 too, so both callers deal with those first; at must lie inside s.
size_t utf8_sequence_length(std::string_view s, size_t at) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = b(at);
    size_t n = 0;
    uint32_t cp = 0, min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // at is below s.size(), so the subtraction cannot wrap.
    if (s.size() - at < n) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(at + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(at + k) & 0x3F);
    }
    // The min test refuses overlong forms: E0 80 80 decodes to 0, under 0x800. Surrogates and
    // values past U+10FFFF, such as F4 90 80 80, are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool is_valid_utf8(std::string_view s) {
    for (size_t k = 0; k < s.size();) {
        if (static_cast<unsigned char>(s[k]) < 0x80) {
            ++k;
            continue;
        }
        const size_t n = utf8_sequence_length(s, k);
        if (n == 0) return false;
        k += n;
    }
    return true;
}

std::string cp1252_to_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            Put(kHigh[c - 0x80], &out);
        else
            Put(c, &out);
    }
    return out;
}

Utf8Name utf8_name(std::string_view raw, size_t max_bytes) {
    Utf8Name name;
    // One malformed sequence anywhere makes the whole name be read as Windows-1252.
    name.converted = !is_valid_utf8(raw);
    const std::string text = name.converted ? cp1252_to_utf8(raw) : std::string(raw);
    // Character by character: controls replaced, and the cut at a whole character.
    std::string out;
    for (size_t k = 0; k < text.size();) {
        const auto c = static_cast<unsigned char>(text[k]);
        // text is valid UTF-8 on either path, so n is at least 1 and the loop moves on.
        size_t n = c < 0x80 ? 1 : utf8_sequence_length(text, k);
        std::string piece = text.substr(k, n);
        // U+0080 to U+009F are encoded C2 80 to C2 9F; C2 A0, the no-break space, is kept.
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[k + 1]) < 0xA0;
        if (c < 0x20 || c == 0x7F || c1) {
            piece = kReplacement;
            name.controls = true;
        }
        // Measured after replacement, since a one-byte control grows to three. With max_bytes 4,
        // "ab" and a 0x01 give 2 + 3 > 4, so the text is "ab" with both cut and controls set.
        if (out.size() + piece.size() > max_bytes) {
            name.cut = true;
            break;
        }
        out += piece;
        k += n;
    }
    name.text = out;
    return name;
}

}  // namespace tavrolin::io
