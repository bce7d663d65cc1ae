// Binary data files read whole, within a size limit.
#include "binary_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tavrolin::io {

namespace {

// Rounds up to whole MiB: a limit of 1.5 MiB is reported as 2, and one below 1 MiB as 1 instead of
// 0.
std::string too_large(size_t limit) {
    return "it is larger than " + std::to_string((limit + (size_t(1) << 20) - 1) >> 20) + " MiB";
}

}  // namespace

// The checks use fstat() on the open stream, so they describe the very file that is read. *bytes
// is changed only on success.
bool read_binary_file(const std::string &path, size_t limit, std::string *bytes,
                      std::string *reason, bool *open_failed) {
    errno = 0;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (open_failed != nullptr) *open_failed = f == nullptr;
    if (f == nullptr) {
        *reason = std::strerror(errno != 0 ? errno : ENOENT);
        return false;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) != 0) {
        *reason = std::strerror(errno != 0 ? errno : EIO);
        std::fclose(f);
        return false;
    }
    if (S_ISDIR(st.st_mode) || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
        *reason = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file";
        std::fclose(f);
        return false;
    }
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit) {
        *reason = too_large(limit);
        std::fclose(f);
        return false;
    }
    std::string s;
    bool ok = true;
    if (S_ISREG(st.st_mode)) {
        // Straight into place; the loop below takes whatever the file has grown by since.
        s.resize(static_cast<size_t>(st.st_size));
        // Cut to what was really read, in case the file has shrunk since fstat().
        s.resize(std::fread(&s[0], 1, s.size(), f));
    }
    std::vector<char> buffer(size_t(1) << 16);
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        if (n == 0) break;
        // The size check above covers neither a FIFO nor growth during the read, so the total is
        // tested before each append.
        if (s.size() + n > limit) {
            *reason = too_large(limit);
            ok = false;
            break;
        }
        s.append(buffer.data(), n);
    }
    if (ok && std::ferror(f)) {
        *reason = std::strerror(errno != 0 ? errno : EIO);
        ok = false;
    }
    std::fclose(f);
    if (ok) *bytes = std::move(s);
    return ok;
}

}  // namespace tavrolin::io

namespace tavrolin::io {

namespace {

// The eight tables of the slicing-by-8 CRC: table[0] the byte-wise one, table[k] the CRC of
// a byte followed by k zero bytes.
struct CrcTables {
    uint32_t t[8][256];
    CrcTables() : t() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // The reflected CRC-32 polynomial: bits are taken lowest first, hence the right
            // shifts.
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        // Needs t[0] complete, because each step from table k - 1 to table k looks up one more
        // zero byte in it.
        for (uint32_t n = 0; n < 256; ++n)
            for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    }
};

}  // namespace

// crc is the result for the data before this piece, or 0 at the start. The inversion on entry
// undoes the one on return, so passing the CRC of "ab" while adding "cd" gives the CRC of "abcd".
uint32_t crc32(const void *data, size_t size, uint32_t crc) {
    // Built once, on the first call.
    static const CrcTables tables;
    const auto &t = tables.t;
    const auto *p = static_cast<const unsigned char *>(data);
    uint32_t c = ~crc;
    while (size >= 8) {
        // Assembling the words byte by byte gives the same result on any byte order and needs no
        // alignment of data.
        const uint32_t lo = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                 uint32_t(p[3]) << 24);
        const uint32_t hi =
            uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 | uint32_t(p[7]) << 24;
        // The first byte of the block has seven more after it and so uses t[7]; the last has none
        // and uses t[0]. The running CRC enters through lo alone.
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        size -= 8;
    }
    while (size-- > 0) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

}  // namespace tavrolin::io
