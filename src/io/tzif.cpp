// The system's time zones (see tzif.h).
#include "tzif.h"

#include <cstdlib>

#include "TEXTFILE.h"
#include "numbers.h"

namespace tavrolin::io {

namespace {

constexpr std::size_t kLimit = 256 * 1024;

// Big-endian reads over a bounded buffer; any read past the end sets ok to false.
struct Reader {
    // A reference, not a copy: the bytes must outlive the reader.
    const std::string &b;
    std::size_t at = 0;
    bool ok = true;
    std::uint64_t take(std::size_t n) {
        // at never passes b.size(), so the subtraction cannot wrap, and comparing what remains
        // avoids an overflow in at + n. A failure is lasting: later calls return 0 and leave at
        // where it is.
        if (!ok || b.size() - at < n) {
            ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < n; ++k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
        at += n;
        return v;
    }
    bool skip(std::uint64_t n) {
        if (!ok || b.size() - at < n) return ok = false;
        at += static_cast<std::size_t>(n);
        return true;
    }
};

struct Header {
    char version = 0;
    std::uint32_t isut = 0, isstd = 0, leap = 0, time = 0, type = 0, chars = 0;
};

bool read_header(Reader *r, Header *h) {
    // A header is 44 bytes: the 4 of the magic, 1 version byte, 15 reserved bytes and six counts
    // of 4 bytes.
    if (r->b.size() - r->at < 44 || r->b.compare(r->at, 4, "TZif") != 0) return false;
    h->version = r->b[r->at + 4];
    // Steps over magic, version and reserved bytes. The six reads after it must stay in this
    // order, which is that of the file.
    r->skip(20);
    h->isut = static_cast<std::uint32_t>(r->take(4));
    h->isstd = static_cast<std::uint32_t>(r->take(4));
    h->leap = static_cast<std::uint32_t>(r->take(4));
    h->time = static_cast<std::uint32_t>(r->take(4));
    h->type = static_cast<std::uint32_t>(r->take(4));
    h->chars = static_cast<std::uint32_t>(r->take(4));
    return r->ok;
}

// The data block after a header; size is 4 (version 1 block) or 8 bytes per time.
bool read_block(Reader *r, const Header &h, std::size_t size, TimeZone *z, std::string *error) {
    // The bytes the block must hold: a time and a one-byte type index per transition, 6 per type
    // (offset 4, daylight flag 1, abbreviation index 1), the abbreviation characters, a time and a
    // 4-byte correction per leap second, and one byte per indicator. Two transitions with 8-byte
    // times take 2 * 9 = 18.
    const std::uint64_t need =
        h.time * (size + 1) + h.type * 6ULL + h.chars + h.leap * (size + 4ULL) + h.isstd + h.isut;
    // Runs before the tables are resized, so a count that the file cannot back allocates nothing.
    // The limit of 256 types matches the one-byte indexes in type_of.
    if (h.type == 0 || h.type > 256 || h.chars == 0 || r->b.size() - r->at < need) {
        *error = "its counts do not fit the file";
        return false;
    }
    z->transitions.resize(h.time);
    z->type_of.resize(h.time);
    for (std::uint32_t k = 0; k < h.time; ++k) {
        const std::uint64_t v = r->take(size);
        // take returns the four bytes without a sign; the step through 32 bits restores it, so
        // FFFFFFFF becomes -1 and not 4294967295. Times before 1970 depend on this.
        z->transitions[k] = size == 4 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v))
                                      : static_cast<std::int64_t>(v);
        // Equal neighbours are refused too: the order is strictly increasing.
        if (k > 0 && z->transitions[k] <= z->transitions[k - 1]) {
            *error = "its transitions are not in order";
            return false;
        }
    }
    // A second loop, because the file stores all the times first and then all the type indexes.
    for (std::uint32_t k = 0; k < h.time; ++k) {
        z->type_of[k] = static_cast<std::uint8_t>(r->take(1));
        if (z->type_of[k] >= h.type) {
            *error = "a transition names a type it does not have";
            return false;
        }
    }
    // The abbreviation characters follow the type records, so their indexes wait here until the
    // characters are read.
    std::vector<std::uint8_t> abbr_at(h.type);
    z->types.resize(h.type);
    for (std::uint32_t k = 0; k < h.type; ++k) {
        z->types[k].utoff_s = static_cast<std::int32_t>(static_cast<std::uint32_t>(r->take(4)));
        z->types[k].is_dst = r->take(1) != 0;
        abbr_at[k] = static_cast<std::uint8_t>(r->take(1));
        // The offset bounds are -24:59:59 and +25:59:59 in seconds.
        if (abbr_at[k] >= h.chars || z->types[k].utoff_s < -89999 || z->types[k].utoff_s > 93599) {
            *error = "a local time type is out of range";
            return false;
        }
    }
    const std::string chars = r->b.substr(r->at, h.chars);
    r->skip(h.chars);
    for (std::uint32_t k = 0; k < h.type; ++k) {
        // An abbreviation runs from its index to the next NUL. With the characters "LMT", NUL,
        // "CET", NUL, index 4 finds the NUL at 7 and takes 3 characters, "CET". Without a NUL the
        // rest of the table is taken.
        const std::size_t end = chars.find('\0', abbr_at[k]);
        z->types[k].abbr =
            chars.substr(abbr_at[k], end == std::string::npos ? end : end - abbr_at[k]);
    }
    // Leap seconds and indicators are not kept, but must be passed over so that the reader stands
    // at the second header or the footer.
    r->skip(h.leap * (size + 4ULL) + h.isstd + h.isut);
    return r->ok;
}

}  // namespace

bool plausible_zone_name(const std::string &name) {
    if (name.empty() || name.size() > 255) return false;
    std::size_t start = 0;
    // The test is <= so that a trailing '/' yields one more, empty part and is refused; a leading
    // or doubled '/' fails the same way.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            // A dot may stand within a part; only the whole parts "." and ".." are refused, so a
            // name cannot climb out of the database folder.
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' || c == '.';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

std::string zoneinfo_dir() {
    const char *d = std::getenv("TZDIR");
    return d != nullptr && *d != '\0' ? std::string(d) : std::string("/usr/share/zoneinfo");
}

// Works on a local zone and moves it out at the end, so *zone is unchanged on failure. The caller
// sets zone->name beforehand; it is carried over into the result.
bool parse_tzif(const std::string &bytes, TimeZone *zone, std::string *error) {
    Reader r{bytes};
    Header h;
    if (!read_header(&r, &h)) {
        *error = "not a TZif file";
        return false;
    }
    TimeZone z;
    z.name = zone->name;
    // The 32-bit block is parsed even when a 64-bit one follows: the second header begins where
    // this block ends, and a fault in it refuses the file.
    if (!read_block(&r, h, 4, &z, error)) {
        if (error->empty()) *error = "it ends early";
        return false;
    }
    if (h.version >= '2') {
        Header h2;
        if (!read_header(&r, &h2)) {
            *error = "its second header is missing";
            return false;
        }
        // Starts afresh, so that nothing of the 32-bit block remains in the result.
        z = TimeZone{};
        z.name = zone->name;
        if (!read_block(&r, h2, 8, &z, error)) {
            if (error->empty()) *error = "it ends early";
            return false;
        }
        // The footer: a line end, the rule, a line end.
        if (r.at < bytes.size() && bytes[r.at] == '\n') {
            // The rule lies between two line ends. One without its closing line end, or of 256
            // bytes or more, leaves rule empty and the zone is still accepted.
            const std::size_t end = bytes.find('\n', r.at + 1);
            if (end != std::string::npos && end - r.at - 1 < 256)
                z.rule = bytes.substr(r.at + 1, end - r.at - 1);
        }
    }
    *zone = std::move(z);
    return true;
}

bool read_zone(const std::string &name, TimeZone *zone, std::string *error) {
    const std::string dir = zoneinfo_dir();
    // Tested before the name becomes part of a path. Only here is the name quoted, since an
    // accepted one has no characters that need escaping.
    if (!plausible_zone_name(name)) {
        *error = "unknown time zone " + quoted(name) + " (a name such as Europe/Amsterdam)";
        return false;
    }
    std::string bytes, reason;
    bool open_failed = false;
    if (!read_text_file(dir + "/" + name, kLimit, &bytes, &reason, &open_failed)) {
        *error = open_failed
                     ? "unknown time zone " + name + " (no such zone in " + dir + ")"
                     : "unknown time zone " + name + " (" + dir + "/" + name + ": " + reason + ")";
        return false;
    }
    // Must come before parse_tzif, which takes the name from the zone it is given. If parsing then
    // fails, *zone keeps its old data under the new name.
    zone->name = name;
    std::string why;
    if (!parse_tzif(bytes, zone, &why)) {
        *error = "unknown time zone " + name + " (" + dir + "/" + name + ": " + why + ")";
        return false;
    }
    return true;
}

}  // namespace tavrolin::io
