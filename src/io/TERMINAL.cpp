// Raw key reading for WAITFORKEY on a POSIX terminal.
#include "TERMINAL.h"

#include <cerrno>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Milliseconds within which the next code of a multi-code key is expected.
const int KEYTAILMS = 50;

// poll() for readable input, restarted when a signal interrupts it. Returns > 0 when input is
// waiting, 0 on time-out, < 0 on error or hang-up with nothing left to read.
int WAITINPUT(int fd, int timeoutms) {
    for (;;) {
        struct pollfd p;
        p.fd = fd;
        p.events = POLLIN;
        p.revents = 0;
        const int n = poll(&p, 1, timeoutms);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0 && !(p.revents & POLLIN)) return -1;
        return n;
    }
}

// One read() of up to size bytes, restarted after a signal. Returns the bytes read, 0 at end
// of input, < 0 on error.
long READSOME(int fd, unsigned char *buf, unsigned long size) {
    for (;;) {
        const long n = static_cast<long>(read(fd, buf, size));
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

}  // namespace

bool TERMWAITKEY(int fd) {
    struct termios saved;
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return false;

    struct termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) return false;

    bool gotkey = false;
    unsigned char buf[64];
    if (WAITINPUT(fd, -1) > 0 && READSOME(fd, buf, sizeof buf) > 0) {
        gotkey = true;
        while (WAITINPUT(fd, KEYTAILMS) > 0 && READSOME(fd, buf, sizeof buf) > 0) {
        }
    }

    tcsetattr(fd, TCSANOW, &saved);
    return gotkey;
}
