/*
 * Replaces a file's whole content with a string. For a plain or new file the text goes to a
 * temporary file in the same directory, which gets its permissions, is synced and closed, and is
 * then renamed over the target; a failure before that leaves the old content as it was. Other
 * existing targets are written directly, except a directory, which is refused.
 */
#include "WHOLEFILE.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tavrolin {

namespace {

// Writes text straight into something that is not a plain file (a device, a FIFO): there is
// nothing to rename over it.
bool write_in_place(const std::string &path, const std::string &text, std::string *reason) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) {
        *reason = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    const char *p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write() that returns 0 sets no errno, so EIO stands for it.
            const int err = n < 0 ? errno : EIO;
            close(fd);
            *reason = "cannot write " + path + ": " + std::strerror(err);
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (close(fd) != 0) {
        *reason = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool write_file_whole(const std::string &given, const std::string &text, std::string *reason) {
    struct stat st;
    if (stat(given.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            *reason = "cannot write " + given + ": " + std::strerror(EISDIR);
            return false;
        }
        return write_in_place(given, text, reason);
    }
    // A link to a plain file: the file it names is replaced and the link stays.
    std::string path = given;
    if (lstat(given.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = realpath(given.c_str(), nullptr)) {
            path = real;
            // realpath() with a null buffer allocates its result, which must be freed here.
            std::free(real);
        }
    }
    std::vector<char> temp(path.begin(), path.end());
    static const char kSuffix[] = ".tmp-XXXXXX";
    // sizeof counts the closing NUL, which mkstemp() needs. "a.txt" becomes "a.txt.tmp-" plus six
    // characters that mkstemp() fills in.
    temp.insert(temp.end(), kSuffix, kSuffix + sizeof kSuffix);
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        *reason = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const char *what) {
        // Saved first, since close() and unlink() may overwrite errno.
        const int err = errno;
        close(fd);
        unlink(temp.data());
        *reason = std::string(what) + " " + path + ": " + std::strerror(err);
        return false;
    };
    struct stat old;
    mode_t mode;
    // mkstemp() creates the file for its owner only. An existing target passes on its permission
    // bits; a new one gets the usual default, 0644 under a umask of 022.
    if (stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is put back at once.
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
    // EINVAL means that the file does not support syncing, which is no write error.
    if (fsync(fd) != 0 && errno != EINVAL) return fail("cannot write");
    // close() can still report a failed write. fail() is not used from here on because it would
    // close fd a second time.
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
