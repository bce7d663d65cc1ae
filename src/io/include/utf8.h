// UTF-8 for the observer's outputs (JSON, SVG, HTML, CSV and text all write UTF-8), and the one
// rule for names whose bytes are not UTF-8: element files of old programs are often written
// in a Windows or DOS code page, so such a name is read as Windows-1252 (Latin-1 with the
// printable characters of 0x80-0x9F) and converted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrolin::io {

// The length in bytes (2 to 4) of the valid UTF-8 sequence that begins at s[at], or 0 when
// the bytes there are no such sequence (an ASCII byte, a stray continuation byte, a cut or
// overlong sequence, a surrogate, a code point beyond U+10FFFF). at < s.size().
size_t utf8_sequence_length(std::string_view s, size_t at);

// True when every byte of s belongs to a valid UTF-8 character (ASCII included).
bool is_valid_utf8(std::string_view s);

// Bytes read as Windows-1252, written as UTF-8: ASCII is kept, 0xA0-0xFF become U+00A0 to
// U+00FF as in Latin-1, 0x80-0x9F the characters Windows-1252 gives them (0x80 the euro sign
// U+20AC, 0x93 U+201C ...), and the five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) U+FFFD.
std::string cp1252_to_utf8(std::string_view s);

// A name as the observer's outputs take it.
//   raw        the bytes as read
//   max_bytes  the most bytes the result may hold (e.g. 9 for a designation), >= 3
// Returns the text: raw when it is valid UTF-8, else cp1252_to_utf8(raw); in either case every
// control character (U+0000-U+001F, U+007F, U+0080-U+009F) replaced by U+FFFD, and the result
// cut at the last whole character that fits in max_bytes.
struct Utf8Name {
    std::string text;
    bool converted = false;  // raw was not valid UTF-8 and was read as Windows-1252
    bool controls = false;   // control characters were replaced
    bool cut = false;        // the converted text was longer than max_bytes
};
Utf8Name utf8_name(std::string_view raw, size_t max_bytes);

}  // namespace tavrolin::io
