// Reading values: the date and sexagesimal decoders, the stream readers, the console readers
// (each case run in a child process whose standard input is a prepared file) and the
// terminal layer of WAITFORKEY.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "IO.h"
#include "TERMINAL.h"
#include "erfa.h"

namespace {

// A stream holding text, positioned at its start.
FILE *StreamOf(const std::string &text) {
    FILE *f = std::tmpfile();
    if (f == nullptr) return nullptr;
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

std::string ReadFile(const std::string &path) {
    std::string s;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

void WriteFile(const std::string &path, const std::string &text) {
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// What a console reader did: everything written to standard output, the results the body
// logged, and whether the child ended normally (a reader that loops for ever is stopped by
// the alarm and shows here as not exited).
struct ConsoleRun {
    std::string out;
    std::string log;
    bool exited = false;
};

// Runs body in a child whose standard input holds input and whose standard output goes to a
// file; body logs its results to the FILE it is given.
ConsoleRun RunConsole(const std::string &input, const std::function<void(FILE *)> &body) {
    ConsoleRun run;
    char dir[] = "/tmp/tavrolin_io_XXXXXX";
    if (mkdtemp(dir) == nullptr) return run;
    const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out",
                      log = std::string(dir) + "/log";
    WriteFile(in, input);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        if (std::freopen(in.c_str(), "r", stdin) == nullptr) _exit(3);
        if (std::freopen(out.c_str(), "w", stdout) == nullptr) _exit(3);
        FILE *l = std::fopen(log.c_str(), "w");
        if (l == nullptr) _exit(3);
        body(l);
        std::fclose(l);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.out = ReadFile(out);
    run.log = ReadFile(log);
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(log.c_str());
    rmdir(dir);
    return run;
}

}  // namespace

// ---- Dates YYYY.MMDD ----

// Each typed date decodes to the typed digits: DAY lies just above the typed day plus the
// 0.0000001 lift (the factor on reals adds about 1.1e-11 day per unit of the year), so floor
// gives the typed day back. Without the factor 1900.0101 would come out below 1.0000001.
TEST(IoRead, DatesFromStream) {
    struct Case {
        const char *text;
        int year, month;
        double day;  // as typed, before the 0.0000001 lift
    };
    const Case cases[] = {
        {"1995.0315", 1995, 3, 15.0},   {"1995.031550", 1995, 3, 15.5},
        {"-44.0315", -44, 3, 15.0},     {"-0.0315", 0, 3, 15.0},
        {"0.0315", 0, 3, 15.0},         {"1995.1", 1995, 10, 0.0},
        {"1995.0300", 1995, 3, 0.0},    {"1900.0101", 1900, 1, 1.0},
        {"2000.0101", 2000, 1, 1.0},    {"1582.1004", 1582, 10, 4.0},
        {"1582.1015", 1582, 10, 15.0},  {"2024.0229", 2024, 2, 29.0},
        {"1999.1231", 1999, 12, 31.0},  {"2003.0717", 2003, 7, 17.0},
        {"1986.020925", 1986, 2, 9.25}, {"-4712.0101", -4712, 1, 1.0},
        {"9999.1231", 9999, 12, 31.0},  {"1910.0520", 1910, 5, 20.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FILE *f = StreamOf(c.text);
        ASSERT_NE(f, nullptr);
        DATEREC d{};
        d.HOUR = 7;
        d.MINUTE = 8;
        d.SECOND = 9.5;
        EXPECT_EQ(FSCANDATE(f, &d), 1);
        EXPECT_EQ(d.YEAR, c.year);
        EXPECT_EQ(d.MONTH, c.month);
        const double excess = d.DAY - (c.day + 0.0000001);
        EXPECT_GE(excess, 0.0) << "DAY " << d.DAY;
        // The factor moves v by |v| * 1.1e-15 and v itself is off by up to half an ulp;
        // the day carries 1e4 times that.
        EXPECT_LT(excess, 1.5e-11 * std::fabs(c.year) + 1e-9) << "DAY " << d.DAY;
        EXPECT_EQ(std::floor(d.DAY), std::floor(c.day));
        // The time-of-day breakdown is not the reader's to touch.
        EXPECT_EQ(d.HOUR, 7);
        EXPECT_EQ(d.MINUTE, 8);
        EXPECT_EQ(d.SECOND, 9.5);
        std::fclose(f);
    }
}

// The factor itself: 1 + 5 * 2^-52, on every real read.
TEST(IoRead, FactorOnReals) {
    EXPECT_EQ(READFACTOR, 1.0 + 5.0 * std::ldexp(1.0, -52));
    double v = 0;
    ASSERT_TRUE(PARSEREAL("1", &v));
    EXPECT_EQ(v, READFACTOR);
    ASSERT_TRUE(PARSEREAL("-2.5e3", &v));
    EXPECT_EQ(v, -2500.0 * READFACTOR);
}

// ---- hh.mmss and dd.mmss, checked against ERFA's sexagesimal conversions ----

TEST(IoRead, Sexagesimal) {
    struct Case {
        const char *text;
        bool hours;
        char sign;
        int whole, minutes;
        double seconds;  // including the 0.000001 s lift
    };
    const Case cases[] = {
        {"12.3456", true, '+', 12, 34, 56.000001},   {"5.2326", true, '+', 5, 23, 26.000001},
        {"0.0000", true, '+', 0, 0, 0.000001},       {"23.595999", true, '+', 23, 59, 59.990001},
        {"-0.3000", false, '-', 0, 30, 0.000001},    {"-23.2712", false, '-', 23, 27, 12.000001},
        {"23.2712", false, '+', 23, 27, 12.000001},  {"89.5959", false, '+', 89, 59, 59.000001},
        {"-89.5959", false, '-', 89, 59, 59.000001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        double expected = 0;
        const int rc = c.hours ? eraTf2a(c.sign, c.whole, c.minutes, c.seconds, &expected)
                               : eraAf2a(c.sign, c.whole, c.minutes, c.seconds, &expected);
        ASSERT_EQ(rc, 0);
        FILE *f = StreamOf(c.text);
        ASSERT_NE(f, nullptr);
        const double got = c.hours ? FREADHMS(f) : FREADDMS(f);
        EXPECT_NEAR(got, expected, 1e-13);
        std::fclose(f);
    }
}

// ---- Token reading ----

// Several values on one line and over lines, a bad word in the middle (consumed, status 0, the
// next field still read), then the end of the stream.
TEST(IoRead, ScanSequence) {
    enum Kind { REAL, INT, DATE, WORD, SKIP };
    struct Step {
        Kind kind;
        int status;        // 1, 0 or EOF; for WORD 1 = true, 0 = false
        double value;      // REAL: value before the factor; INT: value; DATE: year
        const char *word;  // WORD: expected text
    };
    struct Case {
        const char *name;
        std::string text;
        std::vector<Step> steps;
    };
    const std::string longname(5000, 'N');
    const std::string longline = "heading " + std::string(10000, '=') + " end\n";
    const std::string longdigits(5000, '7');
    const Case cases[] = {
        {"dialogue line",
         "1995.0315 10 5 y\n",
         {{DATE, 1, 1995, nullptr},
          {INT, 1, 10, nullptr},
          {REAL, 1, 5, nullptr},
          {WORD, 1, 0, "y"},
          {WORD, 0, 0, ""},
          {REAL, EOF, 0, nullptr}}},
        {"spread over lines",
         "  1.5\n\n\t-2.25e1\r\n3\r\n",
         {{REAL, 1, 1.5, nullptr},
          {REAL, 1, -22.5, nullptr},
          {INT, 1, 3, nullptr},
          {INT, EOF, 0, nullptr}}},
        {"bad words consumed whole",
         "12 abc 7 1e5x 8 5.0 9 0x 10",
         {{REAL, 1, 12, nullptr},
          {REAL, 0, 0, nullptr},
          {REAL, 1, 7, nullptr},
          {REAL, 0, 0, nullptr},
          {INT, 1, 8, nullptr},
          {INT, 0, 0, nullptr},
          {INT, 1, 9, nullptr},
          {REAL, 0, 0, nullptr},
          {INT, 1, 10, nullptr},
          {INT, EOF, 0, nullptr}}},
        {"int16 range",
         "32767 -32768 32768 -32769 99999 12",
         {{INT, 1, 32767, nullptr},
          {INT, 1, -32768, nullptr},
          {INT, 0, 0, nullptr},
          {INT, 0, 0, nullptr},
          {INT, 0, 0, nullptr},
          {INT, 1, 12, nullptr}}},
        {"long name cut, next field aligned",
         "C/1995 " + longname + " 0.914\n",
         {{WORD, 1, 0, "C/1995"}, {WORD, 1, 0, nullptr}, {REAL, 1, 0.914, nullptr}}},
        {"5000-digit word is no number",
         longdigits + " 4.5",
         {{REAL, 0, 0, nullptr}, {REAL, 1, 4.5, nullptr}, {REAL, EOF, 0, nullptr}}},
        {"very long line skipped",
         longline + "2.5 3\n",
         {{SKIP, 0, 0, nullptr}, {REAL, 1, 2.5, nullptr}, {INT, 1, 3, nullptr}}},
        {"skip after a word at a line end keeps the next line",
         "abc\n5\n6",
         {{WORD, 1, 0, "abc"},
          {SKIP, 0, 0, nullptr},
          {REAL, 1, 5, nullptr},
          {SKIP, 0, 0, nullptr},
          {REAL, 1, 6, nullptr}}},
        {"word with NUL inside",
         std::string("1\0002 3", 5),
         {{REAL, 0, 0, nullptr}, {REAL, 1, 3, nullptr}}},
        {"year outside 16 bits is no date",
         "99999.0101 -40000.0101 nan 2000.0101",
         {{DATE, 0, 0, nullptr},
          {DATE, 0, 0, nullptr},
          {DATE, 0, 0, nullptr},
          {DATE, 1, 2000, nullptr}}},
        {"empty stream", "", {{REAL, EOF, 0, nullptr}, {WORD, 0, 0, ""}}},
        {"only white space", " \n\t\r\n ", {{DATE, EOF, 0, nullptr}, {INT, EOF, 0, nullptr}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FILE *f = StreamOf(c.text);
        ASSERT_NE(f, nullptr);
        int n = 0;
        for (const Step &s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(n++));
            switch (s.kind) {
                case REAL: {
                    double v = -1;
                    EXPECT_EQ(FSCANREAL(f, &v), s.status);
                    if (s.status == 1) {
                        EXPECT_EQ(v, s.value * READFACTOR);
                    }
                    break;
                }
                case INT: {
                    int16_t v = -1;
                    EXPECT_EQ(FSCANINT(f, &v), s.status);
                    if (s.status == 1) {
                        EXPECT_EQ(v, s.value);
                    }
                    break;
                }
                case DATE: {
                    DATEREC d{};
                    EXPECT_EQ(FSCANDATE(f, &d), s.status);
                    if (s.status == 1) {
                        EXPECT_EQ(d.YEAR, s.value);
                    }
                    break;
                }
                case WORD: {
                    char w[36];
                    std::memset(w, 'x', sizeof w);
                    EXPECT_EQ(FREADWORD(f, w, sizeof w), s.status == 1);
                    if (s.word != nullptr) {
                        EXPECT_STREQ(w, s.word);
                    } else {
                        EXPECT_EQ(std::string(w), std::string(35, 'N'));
                    }
                    break;
                }
                case SKIP:
                    FSKIPLINE(f);
                    break;
            }
        }
        std::fclose(f);
    }
}

// The unchecked forms on a word that is not a number and at the end of the stream.
TEST(IoRead, UncheckedForms) {
    FILE *f = StreamOf("abc xyz 2.5 def");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(std::isnan(FREADREAL(f)));
    EXPECT_EQ(FREADINT(f), 0);
    EXPECT_EQ(FREADREAL(f), 2.5 * READFACTOR);
    DATEREC d{1995, 3, 15.5, 1, 2, 3.0};
    FREADDATE(f, &d);  // "def"
    FREADDATE(f, &d);  // end of stream
    EXPECT_EQ(d.YEAR, 1995);
    EXPECT_EQ(d.MONTH, 3);
    EXPECT_EQ(d.DAY, 15.5);
    EXPECT_TRUE(std::isnan(FREADHMS(f)));
    EXPECT_TRUE(std::isnan(FREADDMS(f)));
    EXPECT_EQ(FREADINT(f), 0);
    std::fclose(f);
}

// A word cut to a buffer of one character is empty but still consumed whole; a buffer of
// size 0 is never written.
TEST(IoRead, WordBufferSizes) {
    FILE *f = StreamOf("alpha beta gamma");
    ASSERT_NE(f, nullptr);
    char one[1] = {'x'};
    EXPECT_TRUE(FREADWORD(f, one, sizeof one));
    EXPECT_EQ(one[0], '\0');
    char none[1] = {'x'};
    EXPECT_TRUE(FREADWORD(f, none, 0));
    EXPECT_EQ(none[0], 'x');
    char w[4];
    EXPECT_TRUE(FREADWORD(f, w, sizeof w));
    EXPECT_STREQ(w, "gam");
    EXPECT_FALSE(FREADWORD(f, w, sizeof w));
    EXPECT_STREQ(w, "");
    std::fclose(f);
}

// ---- Console readers ----

TEST(IoConsole, Readers) {
    struct Case {
        const char *name;
        std::string input;
        std::function<void(FILE *)> body;
        std::string out, log;
    };
    const Case cases[] = {
        {"one line answers four prompts", "1995.0315 10 5 y\n",
         [](FILE *l) {
             DATEREC d{};
             int16_t n = 0;
             double step = 0;
             char w[8];
             const bool a = READDATEOK("Date ? ", &d), b = READINTOK("Count ? ", &n),
                        c = READREALOK("Step ? ", &step), e = READWORDOK("Yes ? ", w, sizeof w);
             std::fprintf(l, "%d%d%d%d %d %d %.7f %d %.15g %s", a, b, c, e, d.YEAR, d.MONTH, d.DAY,
                          n, step / READFACTOR, w);
         },
         "Date ? Count ? Step ? Yes ? ", "1111 1995 3 15.0000001 10 5 y"},
        {"bad answer drops its line and asks again", "ten 20\n\n  10 7\n",
         [](FILE *l) {
             int16_t n = 0, m = 0;
             const bool a = READINTOK("N ? ", &n), b = READINTOK("M ? ", &m);
             std::fprintf(l, "%d %d %d %d", a, n, b, m);
         },
         "N ? N ? M ? ", "1 10 1 7"},
        {"count outside 16 bits asked again", "99999\n-40000 5\n12\n",
         [](FILE *l) {
             int16_t n = 0;
             const bool a = READINTOK("N ? ", &n);
             std::fprintf(l, "%d %d", a, n);
         },
         "N ? N ? N ? ", "1 12"},
        {"bad real and non-finite real asked again", "x\nnan\ninf\n-1.5\n",
         [](FILE *l) {
             double v = 0;
             const bool a = READREALOK("Step ? ", &v);
             std::fprintf(l, "%d %.15g", a, v / READFACTOR);
         },
         "Step ? Step ? Step ? Step ? ", "1 -1.5"},
        {"bad date asked again", "1995,0315\n99999.0101\n1995.031550\n",
         [](FILE *l) {
             DATEREC d{};
             const bool a = READDATEOK("Date ? ", &d);
             std::fprintf(l, "%d %d %d %.7f", a, d.YEAR, d.MONTH, d.DAY);
         },
         "Date ? Date ? Date ? ", "1 1995 3 15.5000001"},
        {"end of input gives false at once", "",
         [](FILE *l) {
             int16_t n = 5;
             double v = 5;
             DATEREC d{1, 2, 3.0, 0, 0, 0.0};
             char w[4] = "abc";
             const bool a = READINTOK("N ? ", &n), b = READREALOK("R ? ", &v),
                        c = READDATEOK("D ? ", &d), e = READWORDOK("W ? ", w, sizeof w);
             std::fprintf(l, "%d%d%d%d %d %g %d %d %g [%s]", a, b, c, e, n, v, d.YEAR, d.MONTH,
                          d.DAY, w);
         },
         "N ? R ? D ? W ? ", "0000 5 5 1 2 3 []"},
        {"end of input after a bad answer", "abc",
         [](FILE *l) {
             int16_t n = 5;
             std::fprintf(l, "%d", READINTOK("N ? ", &n));
         },
         "N ? N ? ", "0"},
        {"unchecked forms", "12.3456 -23.2712 7\n",
         [](FILE *l) {
             const double h = READHMS("H ? "), d = READDMS("D ? ");
             const int16_t n = READINT(nullptr);
             const double r = READREAL(nullptr);
             const int16_t m = READINT(nullptr);
             DATEREC dd{1, 2, 3.0, 0, 0, 0.0};
             READDATE("E ? ", &dd);
             std::fprintf(l, "%.12f %.12f %d %d %d %d %d %g", h * 12 / M_PI, d * 180 / M_PI, n,
                          std::isnan(r), m, dd.YEAR, dd.MONTH, dd.DAY);
         },
         "H ? D ? E ? ", "12.582222222500 -23.453333333611 7 1 0 1 2 3"},
        {"CLS", "", [](FILE *) { CLS(); }, std::string(25, '\n'), ""},
        {"WAITFORKEY returns when input is no terminal", "",
         [](FILE *l) {
             WAITFORKEY();
             std::fputs("back", l);
         },
         "Hit random key to continue.....", "back"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ConsoleRun run = RunConsole(c.input, c.body);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.log, c.log);
    }
}

// The prompt is on standard output before the reader waits: with a pipe as standard input and
// nothing written to it yet, the prompt must already have arrived.
TEST(IoConsole, PromptFlushedBeforeReading) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        int16_t n = 0;
        const bool ok = READINTOK("Number of positions ? ", &n);
        std::printf("|%d %d", ok, n);
        std::fflush(stdout);
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    close(in[0]);
    close(out[1]);
    const std::string prompt = "Number of positions ? ";
    std::string got;
    char buf[256];
    while (got.size() < prompt.size()) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, prompt);
    ASSERT_EQ(write(in[1], "42\n", 3), 3);
    close(in[1]);
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(got, prompt + "|1 42");
}

// ---- Terminal layer ----

// On a pseudo-terminal a cursor key (three codes) already waiting is read whole, and the
// terminal's settings are the same afterwards as before.
TEST(IoTerminal, KeyReadAndSettingsRestored) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        GTEST_SKIP() << "no pseudo-terminal available";
    const char *name = ptsname(master);
    ASSERT_NE(name, nullptr);
    const int slave = open(name, O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    struct termios before;
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_EQ(write(master, "\x1b[A", 3), 3);

    EXPECT_TRUE(TERMWAITKEY(slave));

    struct termios after;
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    // Nothing of the key is left for the next reader.
    struct pollfd p = {slave, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0);
    close(slave);
    close(master);
}

// A pipe, a file or /dev/null is no terminal: nothing is waited for.
TEST(IoTerminal, NoTerminalReturnsAtOnce) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(TERMWAITKEY(fds[0]));
    close(fds[0]);
    close(fds[1]);
    const int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    EXPECT_FALSE(TERMWAITKEY(null));
    close(null);
}
