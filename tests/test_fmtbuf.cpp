// The buffer formatter against the C library's printf: the same bytes for the conversions
// the report uses, at the rounding ties, the signs of zero, the field edges and the values
// that go to the library's own path; a sweep over magnitudes checks every precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "FMTBUF.h"

namespace {

// Builds the expected text. The format grows from "%" by one character per flag, so both flags
// give "%+0*.*f", seven characters and the terminator, well within the 16 bytes.
std::string Printf(double v, int width, int prec, int flags) {
    char fmt[16] = "%";
    if (flags & FMT_PLUS) std::strcat(fmt, "+");
    if (flags & FMT_ZERO) std::strcat(fmt, "0");
    std::strcat(fmt, "*.*f");
    // The longest text in the table is the most negative double with three decimals: a sign, 309
    // digits, the point and 3 decimals, 314 characters.
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, width, prec, v);
    return buf;
}

// The length comes from the end pointer that PUTFIXED returns, so the comparison with Printf also
// catches a wrong end and needs no terminator in the buffer.
std::string Fixed(double v, int width, int prec, int flags) {
    char buf[FIXEDMAX + 8];
    char *end = PUTFIXED(buf, v, width, prec, flags);
    return std::string(buf, end);
}

// One call to compare; what is only printed when the row fails.
struct FixedCase {
    double v;
    int width, prec, flags;
    const char *what;
};

const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Ties depend on the binary value, not on the decimal as written: 0.125 is stored exactly, so two
// decimals give the even 0.12 and 0.375 gives 0.38, while 1.005 is stored slightly low and gives
// 1.00.
const FixedCase kFixed[] = {
    {0.5, 3, 0, 0, "exact half rounds to even, down"},
    {1.5, 3, 0, 0, "exact half rounds to even, up"},
    {2.5, 3, 0, 0, "exact half 2.5"},
    {0.125, 5, 2, 0, "exact half in the decimals, down"},
    {0.375, 5, 2, 0, "exact half in the decimals, up"},
    {0.15, 4, 1, 0, "0.15 lies below its decimal"},
    {0.25, 4, 1, 0, "0.25 exact tie"},
    {1.005, 5, 2, 0, "1.005 lies below its decimal"},
    {2.675, 5, 2, 0, "2.675 lies below its decimal"},
    {1.0005, 6, 3, 0, "1.0005 lies above its decimal"},
    {359.6, 3, 0, 0, "position angle 359.6 shows as 360"},
    {359.5, 3, 0, 0, "359.5 exact tie to even"},
    {999.9996, 8, 3, 0, "carry into a new digit"},
    {9.96, 4, 1, 0, "carry to 10.0 widens the field"},
    {-0.0, 5, 1, 0, "negative zero keeps its sign"},
    {-0.04, 5, 1, 0, "negative value rounding to zero"},
    {-0.0, 3, 0, FMT_PLUS, "negative zero with '+'"},
    {0.0, 3, 0, FMT_PLUS, "positive zero with '+'"},
    {44.0, 3, 0, FMT_PLUS, "declination degrees"},
    {-7.0, 3, 0, FMT_PLUS, "negative degrees"},
    {5.0, 2, 0, FMT_ZERO, "zero padding"},
    {-5.25, 7, 2, FMT_ZERO, "zero padding after the sign"},
    {3.0, 4, 1, FMT_ZERO | FMT_PLUS, "both flags"},
    {-0.8, 6, 1, 0, "magnitude"},
    {123456.789, 5, 3, 0, "wider than its field"},
    {4503599627370495.0, 0, 0, 0, "just below 2^52, whole"},
    {4503599627370496.0, 0, 0, 0, "2^52 goes to the library"},
    {450359962737.0495, 0, 4, 0, "just below 2^52 / 10^4 scaled"},
    {1e300, 8, 3, 0, "huge value"},
    {-1.7976931348623157e308, 8, 3, 0, "most negative double"},
    {4.9e-324, 8, 3, 0, "smallest subnormal"},
    {-4.9e-324, 8, 3, 0, "negative smallest subnormal"},
    {INF, 8, 3, 0, "infinity"},
    {-INF, 6, 1, 0, "negative infinity"},
    {NaN, 5, 3, 0, "NaN"},
    {-NaN, 5, 3, 0, "negative NaN"},
    {NaN, 3, 0, FMT_PLUS | FMT_ZERO, "NaN with flags"},
    {0.0005, 6, 3, 0, "half of the last place, binary above"},
    {0.00049999999999999999, 6, 3, 0, "just below half of the last place"},
    {0.123456789, 12, 9, 0, "nine decimals"},
};

TEST(FmtBuf, FixedCasesMatchPrintf) {
    for (const FixedCase &c : kFixed)
        EXPECT_EQ(Fixed(c.v, c.width, c.prec, c.flags), Printf(c.v, c.width, c.prec, c.flags))
            << c.what << ": " << c.v;
}

// Values spread over twenty-four decades, with exact halves and their neighbours, for every
// precision, width and flag combination the formatter takes.
TEST(FmtBuf, SweepMatchesPrintf) {
    // The seed must not be zero, since xorshift would then yield zero for ever.
    uint64_t state = 88172645463325252ULL;  // xorshift64: a fixed, repeatable sequence
    // Stops after ten mismatches, so that a broken formatter does not flood the log.
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 10; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const int prec = static_cast<int>(state % 10);
        const int width = static_cast<int>((state >> 8) % 12);
        // Reaches all four flag combinations as long as the two flags are the bits 1 and 2.
        const int flags = static_cast<int>((state >> 16) % 4);
        const double unit = (state >> 20) % 1000000 / 1000000.0;
        // Decades run from -12 to 11, and unit stays below 1, so magnitudes stay below 1e11 before
        // the tie step.
        const int decade = static_cast<int>((state >> 40) % 24) - 12;
        double v = unit * std::pow(10.0, decade);
        // Every fourth value: an exact half of the last place shown, or a neighbour of it.
        if (i % 4 == 0) v = (std::floor(v * std::pow(10.0, prec)) + 0.5) / std::pow(10.0, prec);
        // Of these ties, i = 0, 16, ... move one double up and i = 8, 24, ... one down, while i =
        // 4, 12, ... stay. With prec 2, 0.1234 first becomes 12.5 / 100 = 0.125. The sign is
        // applied afterwards, so up and down refer to the magnitude.
        if (i % 8 == 0) v = std::nextafter(v, (i % 16 == 0) ? INF : 0.0);
        if (state & (1ULL << 63)) v = -v;
        const std::string want = Printf(v, width, prec, flags);
        const std::string got = Fixed(v, width, prec, flags);
        if (got != want) {
            ++mismatches;
            ADD_FAILURE() << "%" << width << "." << prec << "f flags " << flags << " of " << v
                          << ": got '" << got << "', printf '" << want << "'";
        }
    }
}

struct IntCase {
    long v;
    int width;
    bool zero;
};

// Width is a minimum: 123456 in width 3 keeps all its digits. Zero padding goes after the sign, so
// -5 in width 4 gives -005. The smallest long has no positive counterpart, so plain negation would
// overflow.
const IntCase kInt[] = {
    {4, 2, false},      {45, 3, false},
    {2026, 4, false},   {7, 2, true},
    {-5, 4, false},     {-5, 4, true},
    {0, 2, true},       {123456, 3, false},
    {-32768, 4, false}, {std::numeric_limits<long>::min(), 0, false},
};

TEST(FmtBuf, IntegersMatchPrintf) {
    for (const IntCase &c : kInt) {
        // PUTINT's result is used as the end of the text, and the test writes the terminator there
        // itself before comparing.
        char want[64], got[64];
        std::snprintf(want, sizeof want, c.zero ? "%0*ld" : "%*ld", c.width, c.v);
        *PUTINT(got, c.v, c.width, c.zero) = '\0';
        EXPECT_STREQ(got, want) << c.v << " width " << c.width;
    }
}

}  // namespace
