/*
 * Checks whether an output target may be written, then writes it so that a regular file is
 * replaced in one step or left as it was. check_target and target_ok refuse a target before
 * anything is opened. OutputSink::open then picks a descriptor, stream text reaches it through
 * FdBuffer, and commit syncs, closes and renames a temporary file over the target. Standard
 * output, devices and FIFOs are written in place, so bytes that have reached them cannot be taken
 * back. A sink destroyed without a successful commit removes its temporary file, and a small
 * registry lets a signal handler do the same.
 */
#include "output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace tavrolin::app {

namespace {

// ---- the temporary files to remove when a signal ends the program ----

constexpr int kSlots = 16;
constexpr size_t kPathMax = 4096;
// A slot's path is written before its flag is set, and the handler reads only set slots.
char temp_paths[kSlots][kPathMax];
// Static storage starts these flags as false, so the handler finds no path to remove before the
// first registration.
std::atomic<bool> temp_used[kSlots];
std::mutex registry_lock;
bool handlers_installed = false;
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Takes no lock, because the interrupted thread may itself hold registry_lock and the handler
// would then wait for ever. The atomic flags alone tell it which paths are complete.
void remove_temps_and_die(int sig) {
    for (int k = 0; k < kSlots; ++k)
        if (temp_used[k].load()) unlink(temp_paths[k]);
    // With the default action back, raising the signal again ends the program by that signal, so
    // the parent process sees the true cause. The signal is blocked while its handler runs, so it
    // takes effect on return.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Returns the slot that unregister_temp later needs, or -1 when the path is too long or the slots
// are full. A caller can go on with -1: the file is then just not removed by the signal handler.
int register_temp(const std::string &path) {
    // The terminating zero needs a place too, so the longest path that fits has 4095 characters.
    if (path.size() >= kPathMax) return -1;
    const std::lock_guard<std::mutex> hold(registry_lock);
    if (!handlers_installed) {
        for (int sig : kSignals) {
            struct sigaction now {};
            struct sigaction before {};
            // A null new action only queries the current one, which the check for ignored signals
            // needs before anything is replaced.
            sigaction(sig, nullptr, &before);
            // A signal the caller ignores (nohup) stays ignored.
            if (before.sa_handler == SIG_IGN) continue;
            now.sa_handler = remove_temps_and_die;
            sigemptyset(&now.sa_mask);
            sigaction(sig, &now, nullptr);
        }
        handlers_installed = true;
    }
    for (int k = 0; k < kSlots; ++k)
        if (!temp_used[k].load()) {
            std::memcpy(temp_paths[k], path.c_str(), path.size() + 1);
            // Set last: once the flag is true, a signal may read the path at once.
            temp_used[k].store(true);
            return k;
        }
    return -1;
}

void unregister_temp(int slot) {
    if (slot < 0) return;
    const std::lock_guard<std::mutex> hold(registry_lock);
    temp_used[slot].store(false);
}

std::string why(int err) {
    // An error number of 0 would read as success in a failure message, so it is reported as an I/O
    // error.
    return std::strerror(err != 0 ? err : EIO);
}

// The file a link names (the link itself when it cannot be resolved), else path.
std::string link_target(const std::string &path) {
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it and hide that path is a link.
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // With a null second argument realpath allocates the result, which must be released with
        // free.
        if (char *real = realpath(path.c_str(), nullptr)) {
            std::string out = real;
            std::free(real);
            return out;
        }
    }
    return path;
}

// True when the user may not write the existing file st: its permission bits (for root, who
// passes access(2), any write bit at all).
bool write_denied(const std::string &path, const struct stat &st) {
    // Example for root: mode 0444 gives 0444 & 0222 = 0 and is denied, mode 0644 leaves 0200 and
    // is allowed.
    if (geteuid() == 0) return (st.st_mode & 0222) == 0;
    return access(path.c_str(), W_OK) != 0;
}

}  // namespace

bool is_standard_output(const std::string &target) {
    return target.empty() || target == "-";
}

bool same_file(const std::string &a, const std::string &b) {
    namespace fs = std::filesystem;
    std::error_code ea, eb;
    // When both files exist the file system decides, so two hard links, or a link and its target,
    // count as one file.
    if (fs::exists(a, ea) && fs::exists(b, eb)) {
        std::error_code e;
        const bool same = fs::equivalent(a, b, e);
        if (!e) return same;
    }
    ea.clear(), eb.clear();
    // At least one file is missing or could not be compared, so paths are compared instead.
    // weakly_canonical resolves the part that exists and keeps the rest, so "out.csv" and
    // "./out.csv" match before either is created.
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    if (ea || eb) return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return pa.lexically_normal() == pb.lexically_normal();
}

// Returns an empty string when the target may be used, else the message for the user. It opens and
// creates nothing, so a later open can still fail.
std::string check_target(const std::string &target, const std::string &option,
                         const std::vector<InputFile> &inputs) {
    if (is_standard_output(target)) {
        struct stat out {};
        // A terminal or pipe cannot be one of the input files; only a redirection to a regular
        // file needs the comparison.
        if (fstat(1, &out) != 0 || !S_ISREG(out.st_mode)) return "";
        for (const InputFile &in : inputs) {
            struct stat st {};
            // Standard output has no path to compare, so device and inode numbers identify the
            // file behind it.
            if (stat(in.path.c_str(), &st) == 0 && st.st_dev == out.st_dev &&
                st.st_ino == out.st_ino) {
                // ">> FILE" leaves the file as it was and adds to its end; "> FILE" empties it.
                const int flags = fcntl(1, F_GETFL);
                if (flags != -1 && (flags & O_APPEND) != 0)
                    return "standard output is " + in.path +
                           " itself, opened to add to it (>>): the output would follow the "
                           "text it is made from; write the output with " +
                           option + " FILE";
                return "standard output is " + in.path +
                       " itself, which the shell has emptied before it could be read; write "
                       "the output with " +
                       option + " FILE";
            }
        }
        return "";
    }
    for (const InputFile &in : inputs)
        if (same_file(target, in.path))
            return option + " must not name " + in.what + " (" + target + ")";
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return option + " " + target + ": " + why(EISDIR);
        // Needed because OutputSink::open replaces a regular file by renaming, which asks for
        // permission on the folder and not on the file. Without this check a read-only file would
        // be replaced.
        if (write_denied(target, st)) return option + " " + target + ": " + why(EACCES);
        return "";
    }
    // A new file: its folder must exist and take a new file.
    std::filesystem::path folder = std::filesystem::path(link_target(target)).parent_path();
    // A bare name such as "out.csv" has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    struct stat dir {};
    if (stat(folder.c_str(), &dir) != 0) return option + " " + target + ": " + why(errno);
    if (!S_ISDIR(dir.st_mode)) return option + " " + target + ": " + why(ENOTDIR);
    // Creating a name in a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0) return option + " " + target + ": " + why(errno);
    return "";
}

// Leaves *status and *error untouched on success. Naming an input file is a usage error; other
// refusals, including standard output redirected to an input, are failures.
bool target_ok(const std::string &target, const std::string &option,
               const std::vector<InputFile> &inputs, Status *status, std::string *error) {
    const std::string why = check_target(target, option, inputs);
    if (why.empty()) return true;
    bool input = false;
    for (const InputFile &in : inputs)
        if (!is_standard_output(target) && same_file(target, in.path)) input = true;
    *status = input ? Status::usage : Status::failure;
    *error = why;
    return false;
}

// ---- FdBuffer ----

void FdBuffer::attach(int fd) {
    fd_ = fd;
    error_ = 0;
    // The buffer holds 65536 bytes. It must be sized before setp, since the stream's write
    // pointers point into it.
    buffer_.assign(size_t(1) << 16, '\0');
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Loops because write may take fewer bytes than asked: of 100 bytes, a first call that takes 60
// leaves 40 for the next. The first error is kept in error_ and makes later calls fail at once.
bool FdBuffer::put(const char *p, size_t n) {
    if (error_ != 0) return false;
    while (n > 0) {
        const ssize_t w = write(fd_, p, n);
        if (w < 0 && errno == EINTR) continue;
        // A result of 0 has no errno and would repeat without end, so it counts as an I/O error.
        if (w <= 0) {
            error_ = w < 0 ? errno : EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool FdBuffer::drain() {
    const size_t n = static_cast<size_t>(pptr() - pbase());
    // The pointers are reset before the write, so bytes whose write failed are dropped and not
    // sent again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (n > 0 && !put(buffer_.data(), n)) return false;
    return error_ == 0;
}

// Called when the buffer is full. After draining there is room, so the character can be stored
// directly; with eof as the argument it is just a flush.
FdBuffer::int_type FdBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FdBuffer::sync() {
    return drain() ? 0 : -1;
}

std::streamsize FdBuffer::xsputn(const char *s, std::streamsize n) {
    const auto room = static_cast<std::streamsize>(epptr() - pptr());
    if (n <= room) {
        std::memcpy(pptr(), s, static_cast<size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    // Text that does not fit goes straight to the descriptor, after the buffered bytes so that the
    // order holds.
    if (!drain() || !put(s, static_cast<size_t>(n))) return 0;
    return n;
}

// ---- OutputSink ----

OutputSink::OutputSink(std::string target) : target_(std::move(target)) {}

OutputSink::~OutputSink() {
    if (!committed_) abandon();
}

std::string OutputSink::label() const {
    return is_standard_output(target_) ? std::string("standard output") : target_;
}

bool OutputSink::open(std::string *reason) {
    if (is_standard_output(target_)) {
        // Text still held by stdio must go out first, as the sink writes to descriptor 1 directly
        // and would overtake it.
        std::fflush(stdout);
        fd_ = 1;
        in_place_ = true;
        buffer_.attach(fd_);
        return true;
    }
    struct stat st {};
    if (stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            *reason = "cannot write " + target_ + ": " + why(EISDIR);
            return false;
        }
        // A device or a FIFO: nothing can be renamed over it.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) {
            *reason = "cannot open " + target_ + ": " + why(errno);
            return false;
        }
        in_place_ = true;
        buffer_.attach(fd_);
        return true;
    }
    // Following the link makes the later rename replace the file it names and keeps the link.
    path_ = link_target(target_);
    // The temporary file sits beside the target so that both are on one file system, which rename
    // requires. mkstemp replaces the six X characters in this string.
    std::string temp = path_ + ".tmp-XXXXXX";
    fd_ = mkstemp(temp.data());
    if (fd_ < 0) {
        *reason = "cannot create a temporary file beside " + path_ + ": " + why(errno);
        return false;
    }
    temp_ = temp;
    slot_ = register_temp(temp_);
    // mkstemp creates a private file, so the mode is set by hand: that of the file being replaced,
    // or for a new file what the umask allows, such as 0666 & ~022 = 0644.
    mode_t mode = 0;
    struct stat old {};
    if (stat(path_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so it is put back at once.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd_, mode) != 0) {
        *reason = "cannot set the permissions of " + path_ + ": " + why(errno);
        abandon();
        return false;
    }
    buffer_.attach(fd_);
    return true;
}

// Can be called again without harm, because it resets the descriptor, slot and temporary name.
// Descriptor 1 is left open, as the sink does not own standard output.
void OutputSink::abandon() {
    if (fd_ > 1) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    unregister_temp(slot_);
    slot_ = -1;
    temp_.clear();
}

bool OutputSink::commit(std::string *reason) {
    const std::string name = label();
    if (fd_ < 0) {
        *reason = "cannot write " + name + ": it was not opened";
        return false;
    }
    stream_.flush();
    // drain also reports an error from an earlier write, even when nothing is left in the buffer.
    if (!buffer_.drain() || !stream_) {
        *reason = "cannot write " + name + ": " + why(buffer_.error());
        abandon();
        return false;
    }
    if (in_place_) {
        const int fd = fd_;
        fd_ = -1;
        if (fd != 1 && close(fd) != 0) {
            *reason = "cannot write " + name + ": " + why(errno);
            return false;
        }
        committed_ = true;
        return true;
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file. EINVAL means the descriptor does not support syncing and is let pass.
    if (fsync(fd_) != 0 && errno != EINVAL) {
        *reason = "cannot write " + name + ": " + why(errno);
        abandon();
        return false;
    }
    const int fd = fd_;
    // Cleared before close, so that abandon does not close the same number again.
    fd_ = -1;
    if (close(fd) != 0) {
        *reason = "cannot write " + name + ": " + why(errno);
        abandon();
        return false;
    }
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
        *reason = "cannot put the new file in place of " + path_ + ": " + why(errno);
        abandon();
        return false;
    }
    // The temporary name is gone after the rename, so neither the handler nor the destructor
    // should look for it.
    unregister_temp(slot_);
    slot_ = -1;
    temp_.clear();
    committed_ = true;
    return true;
}

bool write_whole(const std::string &target, const std::string &bytes, std::string *reason) {
    OutputSink sink(target);
    if (!sink.open(reason)) return false;
    sink.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return sink.commit(reason);
}

// Reads the old contents and writes them back with the new bytes after them, so a failed append
// leaves a regular file as it was. The whole old file is held in memory.
bool append_whole(const std::string &target, const std::string &bytes, std::string *reason) {
    std::string old;
    struct stat st {};
    if (!is_standard_output(target) && stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            *reason = "cannot read " + target + ": " + why(errno);
            return false;
        }
        char block[1 << 16];
        for (;;) {
            const ssize_t n = read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                *reason = "cannot read " + target + ": " + why(errno);
                close(fd);
                return false;
            }
            if (n == 0) break;
            old.append(block, static_cast<size_t>(n));
        }
        close(fd);
    }
    OutputSink sink(target);
    if (!sink.open(reason)) return false;
    sink.stream().write(old.data(), static_cast<std::streamsize>(old.size()));
    sink.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return sink.commit(reason);
}

}  // namespace tavrolin::app
