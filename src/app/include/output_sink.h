// Where a command's output goes: standard output, or a file written whole or not at all. Every
// output of the subcommands goes through here, so that a full disk, a signal or a bad target
// never leaves a cut file in place of an old one and never passes without a word.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "status.h"

namespace tavrolin::app {

// True when the target names standard output: "" or "-".
bool is_standard_output(const std::string &target);

// True when the two names lead to one file: both exist and are the same file (device and
// inode, so a link or another spelling counts), or their paths agree once made absolute with
// the links of the folders that exist followed. Reads: the file system (no file is opened).
bool same_file(const std::string &a, const std::string &b);

// A file a command reads, for check_target.
//   path  the path it is read from
//   what  what it is, for the message, e.g. "the element file"
struct InputFile {
    std::string path;
    std::string what;
};

// Checks an output target before any work is done, so that a command that cannot write its
// output fails at once.
//   target  "" or "-" for standard output, else a path
//   option  the option that named it, for the message, e.g. "-o" or "--html"
//   inputs  the files the command reads: the target may not be one of them, however spelled;
//           for standard output, a regular file on standard output that is one of them
//           ("advance > COMET.DAT", which the shell empties first) is refused
// Returns "" when the target may be written, else a one-line message:
//   "-o must not name the element file (./COMET.DAT)" for an input (the target as given),
//   "-o out: Is a directory" for a folder, "-o out.txt: Permission denied" for a file
//   the user may not write (for root, a regular file without any write permission bit), and
//   "-o a/b.txt: No such file or directory" when the folder does not exist.
// Notes:
// 1. An existing file is checked by its permission bits rather than by access(2) alone, since
//    root may write anything: a file made read-only (chmod a-w) is refused for root too.
// 2. A device or FIFO is accepted as it is (it is written in place).
std::string check_target(const std::string &target, const std::string &option,
                         const std::vector<InputFile> &inputs);

// check_target with the status a command ends with: true when target may be written; else
// false with *status usage when the target names one of the inputs, failure for any other
// refusal (a folder, a file the user may not write, a missing folder, standard output that is
// an input), and the message in *error.
bool target_ok(const std::string &target, const std::string &option,
               const std::vector<InputFile> &inputs, Status *status, std::string *error);

// A stream buffer over a file descriptor that keeps the first failure's errno, so that a
// write that fails is reported with the system's reason. Used by OutputSink.
class FdBuffer : public std::streambuf {
  public:
    FdBuffer() = default;
    FdBuffer(const FdBuffer &) = delete;
    FdBuffer &operator=(const FdBuffer &) = delete;
    ~FdBuffer() override = default;
    void attach(int fd);
    // Writes what is buffered. False once a write has failed.
    bool drain();
    int error() const { return error_; }  // 0 or the errno of the first failure

  protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;

  private:
    bool put(const char *p, size_t n);
    int fd_ = -1;
    int error_ = 0;
    std::vector<char> buffer_;
};

// One output of a command.
//   1. open(): standard output (fd 1); a regular file (or a link to one, whose file is
//      replaced and the link kept): a temporary file beside it with the old file's permissions
//      (a new file: 0666 less the umask), registered for removal on SIGINT, SIGTERM, SIGHUP and
//      SIGQUIT; a device or FIFO: opened in place, without truncation.
//   2. stream() takes the bytes.
//   3. commit(): flushes, syncs a regular file to the disk, closes (every close checked) and
//      renames the temporary file into place. Until then the target holds its old content.
//   Destroyed without commit (an error, an exception): the temporary file is removed and the
//   target is left as it was.
// Messages (the reason of a false return) name the target and the system's reason, e.g.
// "cannot write out.csv: No space left on device". Standard output is named "standard output".
class OutputSink {
  public:
    explicit OutputSink(std::string target);
    OutputSink(const OutputSink &) = delete;
    OutputSink &operator=(const OutputSink &) = delete;
    ~OutputSink();

    bool open(std::string *reason);
    std::ostream &stream() { return stream_; }
    bool commit(std::string *reason);
    // Removes the temporary file; the target is left as it was.
    void abandon();
    // The target's name for messages: the path, or "standard output".
    std::string label() const;

  private:
    std::string target_;
    std::string path_;  // the file written: the target, or the file a link names
    std::string temp_;  // the temporary file, empty when none
    int fd_ = -1;
    bool in_place_ = false;
    bool committed_ = false;
    int slot_ = -1;  // the signal registry's slot of temp_
    FdBuffer buffer_;
    std::ostream stream_{&buffer_};
};

// Writes bytes to target whole or not at all (OutputSink). Returns false with the reason.
bool write_whole(const std::string &target, const std::string &bytes, std::string *reason);

// Adds bytes at the end of target (a log), whole or not at all: a regular file is copied with
// the bytes added into a temporary file that is renamed into place, so the file holds either
// its old content or the old content and all of the bytes; a file that does not exist is
// made; a device or FIFO is written in place; "" or "-" is standard output.
// Returns false with the reason.
bool append_whole(const std::string &target, const std::string &bytes, std::string *reason);

}  // namespace tavrolin::app
