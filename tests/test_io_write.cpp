// Writing dates, hours and degrees: the exact strings of the report's formats, the carries
// between fields, and a sweep over the circle that reads every written value back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "IO.h"
#include "erfa.h"

namespace {

// What a stream writer puts on a stream.
std::string Stream(const std::function<void(FILE *)> &write) {
    // open_memstream grows a heap buffer behind the stream and stores its address and length in
    // buf and size. Those two are only sure to be current after a flush or close, so the stream is
    // closed before the string is built.
    char *buf = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buf, &size);
    // The marker matches no expected text, so a failed open shows up as a failed comparison.
    if (f == nullptr) return "<no stream>";
    write(f);
    std::fclose(f);
    std::string s(buf, size);
    // The buffer belongs to the caller once the stream is closed; the string already holds its own
    // copy.
    std::free(buf);
    return s;
}

// What a console writer puts on standard output (file descriptor 1 sent to a file meanwhile).
std::string Console(const std::function<void()> &write) {
    // Text still buffered from earlier output must leave through the real standard output first,
    // or it would land in the capture.
    std::fflush(stdout);
    FILE *tmp = std::tmpfile();
    if (tmp == nullptr) return "<no file>";
    // The duplicate keeps the real standard output open while descriptor 1 points at the temporary
    // file.
    const int saved = dup(1);
    dup2(fileno(tmp), 1);
    write();
    // The writer's text may still sit in the stdio buffer. It has to be flushed before descriptor
    // 1 is restored, or it would go to the real output and be missing from the result.
    std::fflush(stdout);
    dup2(saved, 1);
    // Without this, every call would leave one more descriptor open.
    close(saved);
    std::string s;
    std::rewind(tmp);
    // An int, so that EOF stays distinct from every byte value, including those above 0x7F such as
    // the degree byte.
    int c;
    while ((c = std::getc(tmp)) != EOF) s += static_cast<char>(c);
    std::fclose(tmp);
    return s;
}

// Angles from their sexagesimal parts, by ERFA.
double Hours(char sign, int h, int m, double s) {
    // The result is in radians, as the writers take it: 12 h gives pi.
    double a = 0;
    eraTf2a(sign, h, m, s, &a);
    return a;
}
// The sign is passed apart from the degrees because an int cannot hold minus zero: -0 deg 12' is
// ('-', 0, 12, 0).
double Degrees(char sign, int d, int m, double s) {
    double a = 0;
    eraAf2a(sign, d, m, s, &a);
    return a;
}

// One byte, not a UTF-8 sequence. Keeping it in its own string also ends the hex escape: written
// directly before "28'", the digits 2 and 8 would be read as part of \xF8.
const std::string DEG = "\xF8";

}  // namespace

// Every precision code on the two sample values, 5 h 23 min 26.4 s and -23 deg 27' 36.2".
TEST(IoWrite, PrecisionCodes) {
    // The samples round differently at each precision. The declination is 23.46 deg, shown as 23.5
    // at code 1; its minutes are 27.603, shown as 28 at code 2 and 27.6 at code 3. Code 0 shows
    // 23.
    const double ra = Hours('+', 5, 23, 26.4), dec = Degrees('-', 23, 27, 36.2);
    // The hour texts for stream and console are kept apart because they differ at code 1, where
    // the stream ends in "h" and the console in ":". Degrees read the same on both.
    struct Case {
        int p;
        std::string hours, hoursconsole, degrees;
    };
    const Case cases[] = {
        {0, " 5:", " 5:", "-23" + DEG},
        {1, " 5.4h", " 5.4:", "-23.5" + DEG},
        {2, " 5:23m", " 5:23m", "-23" + DEG + "28'"},
        {3, " 5:23.4", " 5:23.4", "-23" + DEG + "27.6'"},
        {4, " 5:23m26s", " 5:23m26s", "-23" + DEG + "27'36\""},
        {5, " 5:23m26.4s", " 5:23m26.4s", "-23" + DEG + "27'36.2\""},
        {6, " 5:23m26.40s", " 5:23m26.40s", "-23" + DEG + "27'36.20\""},
        {7, " 5:23m26.400s", " 5:23m26.400s", "-23" + DEG + "27'36.200\""},
        // Codes outside the table are taken as the nearest code in it.
        {-4, " 5:", " 5:", "-23" + DEG},
        {12, " 5:23m26.400s", " 5:23m26.400s", "-23" + DEG + "27'36.200\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("p = " + std::to_string(c.p));
        EXPECT_EQ(Stream([&](FILE *f) { FWRITEHMS(f, ra, c.p); }), c.hours);
        EXPECT_EQ(Console([&] { WRITEHMS(ra, c.p); }), c.hoursconsole);
        EXPECT_EQ(Stream([&](FILE *f) { FWRITEDMS(f, dec, c.p); }), c.degrees);
        EXPECT_EQ(Console([&] { WRITEDMS(dec, c.p); }), c.degrees);
    }
}

// The report's columns and the edge cases: carries, the two-digit minute, signs near zero.
TEST(IoWrite, ReportColumnsAndEdges) {
    // The flag hours picks the writer, FWRITEHMS or FWRITEDMS; a is in radians either way.
    struct Case {
        const char *name;
        bool hours;
        double a;
        int p;
        std::string expected;
    };
    // A carry depends on the last place shown. 7 h 59 min 57.6 s is 59.96 min, which rounds to
    // 60.0 at code 3 and must become 8:00.0, while code 5 shows the seconds and needs no carry. A
    // negative angle that rounds to zero keeps its minus, as -0 deg 00.3' does, but a
    // floating-point -0.0 is written as plus.
    const Case cases[] = {
        {"5 h 23.44 min", true, Hours('+', 5, 23, 26.4), 3, " 5:23.4"},
        {"15 h 07.28 min", true, Hours('+', 15, 7, 16.8), 3, "15:07.3"},
        {"0 h 09.96 min", true, Hours('+', 0, 9, 57.6), 3, " 0:10.0"},
        {"0 h 09.94 min", true, Hours('+', 0, 9, 56.4), 3, " 0:09.9"},
        {"7 h 59.96 min", true, Hours('+', 7, 59, 57.6), 3, " 8:00.0"},
        {"23 h 59.97 min, not reduced", true, Hours('+', 23, 59, 58.2), 3, "24:00.0"},
        {"5 h 59.97 min", true, Hours('+', 5, 59, 58.2), 3, " 6:00.0"},
        {"5 h 23 min 59.97 s at p 5", true, Hours('+', 5, 23, 59.97), 5, " 5:24m00.0s"},
        {"7 h 59.96 min at p 5", true, Hours('+', 7, 59, 57.6), 5, " 7:59m57.6s"},
        {"7 h 59 min 59.97 s at p 5", true, Hours('+', 7, 59, 59.97), 5, " 8:00m00.0s"},
        {"7 h 59 min 59.9996 s at p 7", true, Hours('+', 7, 59, 59.9996), 7, " 8:00m00.000s"},
        {"0 h", true, 0.0, 3, " 0:00.0"},
        {"-0.0", true, -0.0, 3, " 0:00.0"},
        {"-1 h 30 min", true, -Hours('+', 1, 30, 0), 3, "- 1:30.0"},
        {"-1 h 30 min at p 5", true, -Hours('+', 1, 30, 0), 5, "- 1:30m00.0s"},
        {"5.23 h at p 1", true, 5.23 * M_PI / 12, 1, " 5.2h"},
        {"5.27 h at p 1", true, 5.27 * M_PI / 12, 1, " 5.3h"},
        {"+23 27.6", false, Degrees('+', 23, 27, 36), 2, "+23" + DEG + "28'"},
        {"+45 59.6", false, Degrees('+', 45, 59, 36), 2, "+46" + DEG + "00'"},
        {"+0 00.2", false, Degrees('+', 0, 0, 12), 2, " +0" + DEG + "00'"},
        {"zero", false, 0.0, 2, " +0" + DEG + "00'"},
        {"-0.0", false, -0.0, 2, " +0" + DEG + "00'"},
        {"-0 12.0", false, Degrees('-', 0, 12, 0), 2, " -0" + DEG + "12'"},
        {"-0 00.3", false, Degrees('-', 0, 0, 18), 2, " -0" + DEG + "00'"},
        {"-5 03.2", false, Degrees('-', 5, 3, 12), 2, " -5" + DEG + "03'"},
        {"-89 59.9", false, Degrees('-', 89, 59, 54), 2, "-90" + DEG + "00'"},
        {"+90", false, Degrees('+', 90, 0, 0), 2, "+90" + DEG + "00'"},
        {"-0 12.0 at p 0", false, Degrees('-', 0, 12, 0), 0, " -0" + DEG},
        {"-0 12.0 at p 3", false, Degrees('-', 0, 12, 0), 3, " -0" + DEG + "12.0'"},
        {"-0 00.02 at p 3", false, Degrees('-', 0, 0, 1.2), 3, " -0" + DEG + "00.0'"},
        {"+12 59.97 at p 3", false, Degrees('+', 12, 59, 58.2), 3, "+13" + DEG + "00.0'"},
        {"-12 59 59.97 at p 5", false, Degrees('-', 12, 59, 59.97), 5, "-13" + DEG + "00'00.0\""},
        {"-0.3 at p 1", false, Degrees('-', 0, 18, 0), 1, "-0.3" + DEG},
        {"+0.04 at p 1", false, Degrees('+', 0, 2, 24), 1, "+0.0" + DEG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string got = Stream([&](FILE *f) {
            if (c.hours)
                FWRITEHMS(f, c.a, c.p);
            else
                FWRITEDMS(f, c.a, c.p);
        });
        EXPECT_EQ(got, c.expected);
    }
}

// The day is cut, not rounded: 31.999 gives 31, so a date never runs into a day the month lacks.
// The hour, minute and second fields do not show in the text. Years are padded to four characters,
// the minus included.
TEST(IoWrite, Dates) {
    struct Case {
        DATEREC date;
        std::string stream, console;
    };
    const Case cases[] = {
        {{1995, 3, 15.0000001, 0, 0, 0.0}, "1995.03.15", "1995/03/15"},
        {{1995, 3, 15.9, 0, 0, 0.0}, "1995.03.15", "1995/03/15"},
        {{1995, 3, 31.999, 0, 0, 0.0}, "1995.03.31", "1995/03/31"},
        {{-44, 3, 15.0000001, 0, 0, 0.0}, " -44.03.15", " -44/03/15"},
        {{2000, 12, 1.5, 23, 59, 59.0}, "2000.12.01", "2000/12/01"},
        {{0, 1, 1.0, 0, 0, 0.0}, "   0.01.01", "   0/01/01"},
        {{1995, 10, 0.0000001, 0, 0, 0.0}, "1995.10.00", "1995/10/00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stream);
        EXPECT_EQ(Stream([&](FILE *f) { FWRITEDATE(f, &c.date); }), c.stream);
        EXPECT_EQ(Console([&] { WRITEDATE(&c.date); }), c.console);
    }
}

// Over the whole day and the whole range of declination, read each written value back: it
// must lie within half a unit of the last place shown, with every field below 60 and no minus
// sign on a value that is not negative (a negative zero would show as one).
TEST(IoWrite, SweepReadsBack) {
    // One output format to sweep; halfunit is the largest rounding error its last place allows, in
    // the unit of the swept value.
    struct Format {
        bool hours;
        int p;
        double halfunit;  // hours or degrees
    };
    // Code 3 shows tenths of a minute, so half a unit is 0.05 min, or 0.05 / 60 h. Code 5 shows
    // tenths of a second, and degrees at code 2 show whole minutes.
    const Format formats[] = {
        {true, 3, 0.05 / 60},
        {true, 5, 0.05 / 3600},
        {false, 2, 0.5 / 60},
        {false, 5, 0.05 / 3600},
    };
    for (const Format &fm : formats) {
        SCOPED_TRACE(std::string(fm.hours ? "hours" : "degrees") + " p = " + std::to_string(fm.p));
        const double lo = fm.hours ? 0.0 : -90.0, hi = fm.hours ? 24.0 : 90.0;
        // The loop below stops at five failures per format, so that one systematic error does not
        // flood the log with many thousands of lines.
        int failures = 0;
        // 0.7 s (or arcsec) steps, incommensurate with every field, pass close to all carries.
        for (double v = lo; v <= hi && failures < 5; v += 0.7 / 3600) {
            const double a = v * (fm.hours ? M_PI / 12 : M_PI / 180);
            const std::string s = Stream([&](FILE *f) {
                if (fm.hours)
                    FWRITEHMS(f, a, fm.p);
                else
                    FWRITEDMS(f, a, fm.p);
            });
            // The sign is taken from the text because scanning "-0" with %d gives plain 0 and
            // loses it.
            const bool minus = s.find('-') != std::string::npos;
            int whole = 0, minutes = 0;
            double last = 0;
            int n;
            // n becomes 1 only if every field of the format was read, so a text of the wrong shape
            // fails the check below. With hours at code 3, last holds the minutes and minutes
            // stays 0.
            if (fm.hours && fm.p == 3)
                n = std::sscanf(s.c_str(), "%d:%lf", &whole, &last) == 2;
            else if (fm.hours)
                n = std::sscanf(s.c_str(), "%d:%dm%lfs", &whole, &minutes, &last) == 3;
            else if (fm.p == 2)
                n = std::sscanf(s.c_str(), "%d\xF8%d'", &whole, &minutes) == 2;
            else
                n = std::sscanf(s.c_str(), "%d\xF8%d'%lf\"", &whole, &minutes, &last) == 3;
            // The fields are added as magnitudes and the sign is applied to the sum. For -23 deg
            // 28' that is -(23 + 28/60) = -23.467; adding the minutes to -23 would give -22.533.
            const int w = std::abs(whole);
            const double shown =
                (minus ? -1 : 1) *
                (fm.hours && fm.p == 3 ? w + last / 60 : w + minutes / 60.0 + last / 3600);
            // A minus must appear exactly when v is negative, even if all digits shown are zero.
            // The 1e-12 treats a rounding residue of the stepping as zero, and the 1e-9 leaves
            // room for floating-point error where v lies on a rounding boundary.
            const bool ok = n && minus == (v < 0 && std::fabs(v) > 1e-12) && minutes < 60 &&
                            last < 60 && std::fabs(shown - v) <= fm.halfunit + 1e-9;
            if (!ok) {
                ++failures;
                ADD_FAILURE() << "value " << v << " written as \"" << s << "\"";
            }
        }
    }
}
