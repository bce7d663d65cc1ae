// The output sink: a file written whole or not at all, devices and FIFOs in place, links kept,
// targets checked before any work, a log added to whole, the temporary file removed when a
// signal ends the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "output_sink.h"
#include "runharness.h"

using namespace harness;
using tavrolin::app::append_whole;
using tavrolin::app::check_target;
using tavrolin::app::OutputSink;

namespace {

bool write_file_whole(const std::string &path, const std::string &text, std::string *reason) {
    return tavrolin::app::write_whole(path, text, reason);
}

// The number of temporary files left in a folder.
int temps_in(const std::string &dir) {
    int n = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
}

TEST(WholeFile, WrittenWholeOrNotAtAll) {
    Scratch s({});
    const std::string path = s.dir() + "/COMET.DAT";
    std::string reason;
    ASSERT_TRUE(write_file_whole(path, "first\n", &reason)) << reason;
    EXPECT_EQ(READFILE(path), "first\n");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(write_file_whole(path, "second\n", &reason)) << reason;
    EXPECT_EQ(READFILE(path), "second\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A folder that does not exist, and a folder in the file's place: nothing is written and
    // no temporary file stays behind.
    EXPECT_FALSE(write_file_whole(s.dir() + "/none/COMET.DAT", "x", &reason));
    EXPECT_NE(reason.find("none/COMET.DAT"), std::string::npos) << reason;
    mkdir((s.dir() + "/dir").c_str(), 0755);
    EXPECT_FALSE(write_file_whole(s.dir() + "/dir", "x", &reason));
    EXPECT_NE(reason.find("dir"), std::string::npos) << reason;
    EXPECT_EQ(temps_in(s.dir()), 0);
    EXPECT_EQ(READFILE(path), "second\n");
}

// What is not a plain file is written in place, never replaced by one: a link's file is
// replaced and the link stays; devices are made in the scratch folder (the null and the full
// device), so a fault here cannot harm the machine's own /dev.
TEST(WholeFile, LinksAndDevicesKeepWhatTheyAre) {
    Scratch s({});
    WRITEFILE(s.dir() + "/target", "old\n");
    const std::string link = s.dir() + "/link";
    ASSERT_EQ(symlink("target", link.c_str()), 0);
    std::string reason;
    ASSERT_TRUE(write_file_whole(link, "new\n", &reason)) << reason;
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(READFILE(s.dir() + "/target"), "new\n");

    const std::string null = s.dir() + "/null", full = s.dir() + "/full";
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "devices cannot be made here (not root)";
    EXPECT_TRUE(write_file_whole(null, "x\n", &reason)) << reason;
    ASSERT_EQ(stat(null.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_FALSE(write_file_whole(full, "x\n", &reason));
    EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    ASSERT_EQ(stat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    const std::string fifo = s.dir() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    std::string got;
    std::thread reader([&] { got = READFILE(fifo); });
    EXPECT_TRUE(write_file_whole(fifo, "through\n", &reason)) << reason;
    reader.join();
    EXPECT_EQ(got, "through\n");
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The checks made before any work: each row a target and the start of the message (empty:
// accepted). A read-only file is refused by its permission bits, so the row holds for root,
// who may write it, too.
TEST(OutputSink, TargetsCheckedBeforeWork) {
    Scratch s({{"COMET.DAT", "heading\n"}, {"old.txt", "old\n"}, {"ro.txt", "keep\n"}});
    const std::string &d = s.dir();
    ASSERT_EQ(chmod((d + "/ro.txt").c_str(), 0444), 0);
    mkdir((d + "/folder").c_str(), 0755);
    ASSERT_EQ(symlink("COMET.DAT", (d + "/link").c_str()), 0);
    const std::vector<tavrolin::app::InputFile> inputs = {{d + "/COMET.DAT", "the element file"}};
    struct Case {
        std::string target, message;
    };
    const Case cases[] = {
        {"-", ""},
        {"", ""},
        {d + "/new.txt", ""},
        {d + "/old.txt", ""},
        {"/dev/null", ""},
        {d + "/COMET.DAT", "-o must not name the element file (" + d + "/COMET.DAT)"},
        {d + "/folder/../COMET.DAT",
         "-o must not name the element file (" + d + "/folder/../COMET.DAT)"},
        {d + "/link", "-o must not name the element file (" + d + "/link)"},
        {d + "/ro.txt", "-o " + d + "/ro.txt: Permission denied"},
        {d + "/folder", "-o " + d + "/folder: Is a directory"},
        {d + "/none/x.txt", "-o " + d + "/none/x.txt: No such file or directory"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check_target(c.target, "-o", inputs), c.message) << c.target;
    EXPECT_EQ(READFILE(d + "/ro.txt"), "keep\n");
}

// A full device gives the system's reason; a closed sink without commit leaves the old file.
TEST(OutputSink, FailuresLeaveTheOldFile) {
    Scratch s(std::map<std::string, std::string>{{"old.txt", "old\n"}});
    const std::string path = s.dir() + "/old.txt";
    std::string reason;
    EXPECT_FALSE(write_file_whole("/dev/full", "x\n", &reason));
    EXPECT_EQ(reason, "cannot write /dev/full: No space left on device");
    {
        OutputSink sink(path);
        ASSERT_TRUE(sink.open(&reason)) << reason;
        sink.stream() << "half of the new";
        EXPECT_EQ(temps_in(s.dir()), 1);
    }  // no commit: an exception or an error on the way
    EXPECT_EQ(READFILE(path), "old\n");
    EXPECT_EQ(temps_in(s.dir()), 0);
    // Large outputs pass through the stream's buffer whole.
    std::string big(300000, 'a');
    for (size_t k = 0; k < big.size(); k += 1000) big[k] = '\n';
    OutputSink sink(path);
    ASSERT_TRUE(sink.open(&reason)) << reason;
    sink.stream() << big.substr(0, 10) << big.substr(10);
    ASSERT_TRUE(sink.commit(&reason)) << reason;
    EXPECT_EQ(READFILE(path), big);
}

// A log: added to whole, made when missing, its permissions kept; a full device refuses it
// with the system's reason.
TEST(OutputSink, AppendAddsWholeOrNothing) {
    Scratch s({});
    const std::string path = s.dir() + "/obs.log";
    std::string reason;
    ASSERT_TRUE(append_whole(path, "one\n", &reason)) << reason;
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(append_whole(path, "two\n", &reason)) << reason;
    EXPECT_EQ(READFILE(path), "one\ntwo\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_FALSE(append_whole("/dev/full", "x\n", &reason));
    EXPECT_EQ(reason, "cannot write /dev/full: No space left on device");
    EXPECT_FALSE(append_whole(s.dir() + "/none/obs.log", "x\n", &reason));
    EXPECT_EQ(temps_in(s.dir()), 0);
}

// A signal while the temporary file is open removes it, ends the program by the signal, and
// leaves the old file.
TEST(OutputSink, SignalRemovesTheTemporaryFile) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        Scratch s(std::map<std::string, std::string>{{"old.txt", "old\n"}});
        const std::string path = s.dir() + "/old.txt";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OutputSink sink(path);
            std::string reason;
            if (!sink.open(&reason)) _exit(3);
            sink.stream() << "new";
            sink.stream().flush();
            std::raise(sig);
            _exit(4);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << sig;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), sig);
        }
        EXPECT_EQ(temps_in(s.dir()), 0) << sig;
        EXPECT_EQ(READFILE(path), "old\n");
    }
}

}  // namespace
