// Binary data files read whole, within a size limit.
#include "binary_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tavrolin::io {

namespace {

std::string too_large(size_t limit) {
    return "it is larger than " + std::to_string((limit + (size_t(1) << 20) - 1) >> 20) + " MiB";
}

}  // namespace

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
    if (S_ISREG(st.st_mode)) s.reserve(static_cast<size_t>(st.st_size));
    std::vector<char> buffer(size_t(1) << 16);
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        if (n == 0) break;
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
