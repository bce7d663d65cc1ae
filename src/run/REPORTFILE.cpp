// The report file: written under a temporary name in the report's folder and renamed over
// COMETOUT.TXT only when complete, so a run that fails leaves the previous report as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "COMETBUFFER.h"
#include "RUNINTERNAL.h"
#include "TEXTFILE.h"
#include "TAVROLIN.h"

namespace {

const char *const REPORTNAME = "COMETOUT.TXT";

// The temporary file while it exists (empty otherwise), in a fixed buffer so that the signal
// handler can remove it.
char TEMPNAME[PATH_MAX + 16];
std::string TARGET;  // what the temporary file is renamed to
int WRITEERRNO = 0;  // the reason of the first failed write

// The report is written in large blocks: a big run writes tens of megabytes.
char REPORTBUFFER[1 << 20];

// The report is open in OFP: written in REPORTBUFFER's blocks, with no failure yet.
bool OPENED() {
    OUTPUTFAILED = false;
    std::setvbuf(OFP, REPORTBUFFER, _IOFBF, sizeof REPORTBUFFER);
    return true;
}

void SAYCANTOPEN(int err) {
    std::fputs("Cant open COMETOUT.TXT \n", stderr);
    tavrolin::io::say_reason(REPORTNAME, std::strerror(err));
}

// An interrupted run takes its temporary file with it.
extern "C" void ONSIGNAL(int sig) {
    if (TEMPNAME[0] != '\0') unlink(TEMPNAME);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void WATCHSIGNALS(bool on) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, on ? ONSIGNAL : SIG_DFL);
}

void REMOVETEMP() {
    if (TEMPNAME[0] == '\0') return;
    WATCHSIGNALS(false);
    unlink(TEMPNAME);
    TEMPNAME[0] = '\0';
}

}  // namespace

bool OUTPUTFAILED = false;

bool OUTPUTOK() {
    if (COMETCHECKPOINT()) return true;  // a worker's buffer: checked when it is written
    if (!OUTPUTFAILED && std::ferror(OFP)) {
        NOTEWRITEERROR();
        OUTPUTFAILED = true;
    }
    return !OUTPUTFAILED;
}

void GUARDSTANDARDFILES() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is fd itself: those below it are open by now.
        const int got = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got >= 0 && got != fd) {
            dup2(got, fd);
            close(got);
        }
    }
}

bool OPENREPORT() {
    WRITEERRNO = 0;
    TEMPNAME[0] = '\0';
    TARGET = REPORTNAME;
    struct stat st;
    mode_t mode = 0;
    if (stat(REPORTNAME, &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            // A device, a pipe or a link to one: written directly, as it cannot be replaced.
            OFP = std::fopen(REPORTNAME, "w");
            if (OFP == nullptr) {
                SAYCANTOPEN(errno);
                return false;
            }
            return OPENED();
        }
        mode = st.st_mode & 07777;
        // A link to a report elsewhere: the report it points to is replaced, not the link.
        struct stat lst;
        if (lstat(REPORTNAME, &lst) == 0 && S_ISLNK(lst.st_mode)) {
            char *real = realpath(REPORTNAME, nullptr);
            if (real == nullptr) {
                SAYCANTOPEN(errno);
                return false;
            }
            TARGET = real;
            std::free(real);
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (TARGET.size() + 8 > PATH_MAX) {
        SAYCANTOPEN(ENAMETOOLONG);
        return false;
    }
    std::snprintf(TEMPNAME, sizeof TEMPNAME, "%s.XXXXXX", TARGET.c_str());
    WATCHSIGNALS(true);
    const int fd = mkstemp(TEMPNAME);
    if (fd < 0) {
        const int err = errno;
        TEMPNAME[0] = '\0';
        WATCHSIGNALS(false);
        SAYCANTOPEN(err);
        return false;
    }
    fchmod(fd, mode);
    OFP = fdopen(fd, "w");
    if (OFP == nullptr) {
        const int err = errno;
        close(fd);
        REMOVETEMP();
        SAYCANTOPEN(err);
        return false;
    }
    return OPENED();
}

void NOTEWRITEERROR() {
    if (WRITEERRNO == 0) WRITEERRNO = errno != 0 ? errno : EIO;
}

bool FINISHREPORT() {
    errno = 0;
    if (std::fflush(OFP) != 0) NOTEWRITEERROR();
    const bool written = OUTPUTOK() && WRITEERRNO == 0;
    errno = 0;
    if (std::fclose(OFP) != 0) NOTEWRITEERROR();
    OFP = nullptr;
    if (written && WRITEERRNO == 0 && TEMPNAME[0] != '\0' &&
        std::rename(TEMPNAME, TARGET.c_str()) != 0)
        NOTEWRITEERROR();
    if (WRITEERRNO != 0 || !written) {
        REMOVETEMP();
        std::fputs("Cant write COMETOUT.TXT \n", stderr);
        tavrolin::io::say_reason(REPORTNAME, std::strerror(WRITEERRNO != 0 ? WRITEERRNO : EIO));
        return false;
    }
    TEMPNAME[0] = '\0';
    WATCHSIGNALS(false);
    return true;
}

void DISCARDREPORT() {
    if (OFP != nullptr) std::fclose(OFP);
    OFP = nullptr;
    REMOVETEMP();
}
