#include "WHOLEFILE.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tavrolin {

bool write_file_whole(const std::string &path, const std::string &text, std::string *reason) {
    std::vector<char> temp(path.begin(), path.end());
    static const char kSuffix[] = ".tmp-XXXXXX";
    temp.insert(temp.end(), kSuffix, kSuffix + sizeof kSuffix);
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        *reason = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const char *what) {
        const int err = errno;
        close(fd);
        unlink(temp.data());
        *reason = std::string(what) + " " + path + ": " + std::strerror(err);
        return false;
    };
    struct stat old;
    mode_t mode;
    if (stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) return fail("cannot set the permissions of");
    const char *p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 && errno != EINVAL) return fail("cannot write");
    if (close(fd) != 0) {
        const int err = errno;
        unlink(temp.data());
        *reason = "cannot write " + path + ": " + std::strerror(err);
        return false;
    }
    if (std::rename(temp.data(), path.c_str()) != 0) {
        const int err = errno;
        unlink(temp.data());
        *reason = "cannot put the new file in place of " + path + ": " + std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace tavrolin
