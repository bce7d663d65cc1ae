// The readers of typed numbers, the quoting of typed text and the UTF-8 rule for names.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cfloat>
#include <cstdint>
#include <cmath>
#include <string>

#include "numbers.h"
#include "utf8.h"

namespace io = tavrolin::io;

using io::plain_number;
using io::read_real;
using io::read_real_above;
using io::read_real_from;
using io::read_whole;

namespace {

// The reader's two results are checked apart: value counts only for an accepted text and error
// only for a refused one. The unused column holds a filler, 0 or an empty string, which is not
// compared.
struct RealCase {
    const char *text;
    bool ok;
    double value;       // when ok
    const char *error;  // when not ok
};

TEST(Numbers, ReadReal) {
    // The limits themselves are accepted, and a step past them is refused: DBL_MIN passes while
    // 1e-308 does not. Zero is judged by the digits and not by the result. Both 0e-400 and -1e-400
    // would come out as zero in a double, but only the first was written as zero, so the second is
    // refused rather than silently changed.
    const RealCase cases[] = {
        {"1", true, 1, ""},
        {"-0.5", true, -0.5, ""},
        {"+2.", true, 2, ""},
        {".25", true, 0.25, ""},
        {"1e3", true, 1000, ""},
        {"1E-3", true, 0.001, ""},
        {"-0", true, 0, ""},
        {"0e-400", true, 0, ""},
        {"2.2250738585072014e-308", true, DBL_MIN, ""},
        {"1.7976931348623157e308", true, DBL_MAX, ""},
        {"", false, 0, "the value is empty"},
        {"nan", false, 0, "\"nan\" is not a finite number"},
        {"-INF", false, 0, "\"-INF\" is not a finite number"},
        {"Infinity", false, 0, "\"Infinity\" is not a finite number"},
        {"0x10", false, 0, "\"0x10\" is not a decimal number"},
        {"-0X1p3", false, 0, "\"-0X1p3\" is not a decimal number"},
        {"abc", false, 0, "\"abc\" is not a number"},
        {" 1", false, 0, "\" 1\" is not a number"},
        {"1 ", false, 0, "\"1 \" is not a number"},
        {"1\n", false, 0, "\"1\\n\" is not a number"},
        {"1,5", false, 0, "\"1,5\" is not a number"},
        {".", false, 0, "\".\" is not a number"},
        {"1e", false, 0, "\"1e\" is not a number"},
        {"e5", false, 0, "\"e5\" is not a number"},
        {"--1", false, 0, "\"--1\" is not a number"},
        {"1e999", false, 0, "\"1e999\" is beyond the largest number (1.7976931348623157e+308)"},
        {"-1e309", false, 0, "\"-1e309\" is beyond the largest number (1.7976931348623157e+308)"},
        {"1e-308", false, 0,
         "\"1e-308\" is below the normal range (2.2250738585072014e-308); write 0 or a larger "
         "value"},
        {"-1e-400", false, 0,
         "\"-1e-400\" is below the normal range (2.2250738585072014e-308); write 0 or a larger "
         "value"},
    };
    for (const RealCase &c : cases) {
        // No accepted case expects -99, so a reader that returns true without storing a value
        // fails the comparison below.
        double v = -99;
        std::string error;
        const bool ok = read_real(c.text, &v, &error);
        EXPECT_EQ(ok, c.ok) << io::quoted(c.text) << ": " << error;
        if (ok && c.ok) {
            // The comparison is exact, with no tolerance, so the reader must return the double
            // nearest to the text, as the compiler does for the literal in the table.
            EXPECT_EQ(v, c.value) << c.text;
            // Since -0.0 == 0.0 holds, the comparison above passes for either sign, and only
            // signbit tells the two apart.
            EXPECT_FALSE(c.value == 0 && std::signbit(v)) << c.text;  // -0 is read as 0
        }
        if (!ok && !c.ok) {
            EXPECT_EQ(error, c.error) << io::quoted(c.text);
        }
    }
}

// The lower limit can belong to the range or not, and the messages differ with it. An inclusive
// range gives one message for both ends, "is outside lo to hi". An open one names the end that was
// missed, "is not above lo" or "is above hi".
struct RangeCase {
    const char *text;
    double lo, hi;
    bool above;         // lo < v (read_real_above), else lo <= v
    const char *error;  // empty: accepted
};

TEST(Numbers, Ranges) {
    // Values on the limits show which ends belong to the range: -5, 90 and 0.01 are accepted where
    // the range is inclusive, while 0 is refused where it must be exceeded. The nan row expects
    // read_real's own message. A NaN compares false with both limits, so a plain test for v < lo
    // or v > hi would let it through.
    const RangeCase cases[] = {
        {"-5", -5, 90, false, ""},
        {"90", -5, 90, false, ""},
        {"91", -5, 90, false, "91 is outside -5 to 90"},
        {"-5.0001", -5, 90, false, "-5.0001 is outside -5 to 90"},
        {"0.01", 0.01, 3660, false, ""},
        {"0.009", 0.01, 3660, false, "0.009 is outside 0.01 to 3660"},
        {"1e-6", 0, 1e100, true, ""},
        {"0", 0, 1e100, true, "0 is not above 0"},
        {"-1", 0, 1e100, true, "-1 is not above 0"},
        {"5000", 0, 3660, true, "5000 is above 3660"},
        {"nan", 0, 3660, true, "\"nan\" is not a finite number"},
    };
    for (const RangeCase &c : cases) {
        double v = 0;
        std::string error;
        const bool ok = c.above ? read_real_above(c.text, c.lo, c.hi, &v, &error)
                                : read_real_from(c.text, c.lo, c.hi, &v, &error);
        EXPECT_EQ(ok, c.error[0] == '\0') << c.text << ": " << error;
        if (!ok) {
            EXPECT_EQ(error, c.error) << c.text;
        }
    }
}

TEST(Numbers, Whole) {
    // A refused number that was read as a whole number is shown bare, as 0 and 1025 are; any other
    // text is shown in quotes. The twenty nines fall in the second group because they exceed the
    // largest long long, 9223372036854775807. A sign, a decimal point or a hex prefix is refused
    // even where the value would fit, as with +4, 4.0 and 0x10, which is 16.
    const struct {
        const char *text;
        long long value;    // when accepted
        const char *error;  // empty: accepted
    } cases[] = {
        {"1", 1, ""},
        {"1024", 1024, ""},
        {"0", 0, "0 is not a whole number from 1 to 1024"},
        {"1025", 0, "1025 is not a whole number from 1 to 1024"},
        {"99999999999999999999", 0,
         "\"99999999999999999999\" is not a whole number from 1 to 1024"},
        {"+4", 0, "\"+4\" is not a whole number from 1 to 1024"},
        {"4.0", 0, "\"4.0\" is not a whole number from 1 to 1024"},
        {"", 0, "\"\" is not a whole number from 1 to 1024"},
        {"0x10", 0, "\"0x10\" is not a whole number from 1 to 1024"},
    };
    for (const auto &c : cases) {
        long long v = 0;
        std::string error;
        const bool ok = read_whole(c.text, 1, 1024, &v, &error);
        EXPECT_EQ(ok, c.error[0] == '\0') << c.text << ": " << error;
        if (ok) {
            EXPECT_EQ(v, c.value);
        }
        if (!ok) {
            EXPECT_EQ(error, c.error);
        }
    }
}

// A number written by plain_number reads back to itself, over values of every size.
TEST(Numbers, PlainNumberReadsBack) {
    // Thirds and M_PI have no short decimal form, so they show whether enough digits are written.
    // The small values stop at DBL_MIN, because read_real refuses anything nearer to zero except
    // zero itself. The last entry is simply 1e-307, a little above that limit.
    const double values[] = {0.01,
                             3660,
                             1e-6,
                             0.1,
                             1.0 / 3,
                             2.0 / 3,
                             M_PI,
                             DBL_MIN,
                             DBL_MAX,
                             -1e-300,
                             123456789.123456789,
                             5e-324 * 0 + 1e-307};
    for (double v : values) {
        const std::string s = plain_number(v);
        double back = 0;
        std::string error;
        // A refused text ends the test here, since back would still hold its starting 0 and the
        // comparison would say nothing about the digits.
        ASSERT_TRUE(read_real(s, &back, &error)) << s << ": " << error;
        EXPECT_EQ(back, v) << s;
    }
    // Reading back would also succeed for a spelling such as 0.0100, so these lines fix the text
    // itself: no padding zeros, no decimal point on a whole number, and an exponent of two digits.
    EXPECT_EQ(plain_number(0.01), "0.01");
    EXPECT_EQ(plain_number(3660), "3660");
    EXPECT_EQ(plain_number(1e-6), "1e-06");
}

TEST(Numbers, Quoted) {
    // Both columns are std::string because one text contains a zero byte, where a plain C string
    // would end. A quote and a backslash each gain a backslash, so the shown form cannot be
    // mistaken for another text. The last row shows that 200 characters are kept, with the dots
    // inside the closing quote.
    const struct {
        std::string text, shown;
    } cases[] = {
        {"2026-12-23", "\"2026-12-23\""},
        {"2026-12-23\nX", "\"2026-12-23\\nX\""},
        {std::string("a\0b", 3), "\"a\\0b\""},
        {"\t\r\v\f\x1b\x7f", "\"\\t\\r\\v\\f\\x1B\\x7F\""},
        {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
        {"C/2020 F\xC3\xA9", "\"C/2020 F\xC3\xA9\""},  // UTF-8 kept
        {"F\xE9", "\"F\\xE9\""},                       // a Latin-1 byte shown as its code
        {"\xE2\x82", "\"\\xE2\\x82\""},                // a cut sequence
        {std::string(250, 'x'), "\"" + std::string(200, 'x') + "...\""},
    };
    for (const auto &c : cases) EXPECT_EQ(io::quoted(c.text), c.shown);
}

// Every byte from 0x80 on, converted, against glibc's own WINDOWS-1252 table; the five bytes
// it leaves undefined become U+FFFD.
TEST(Utf8, Cp1252AgainstIconv) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    // iconv_open reports failure as the value -1 cast to iconv_t, not as a null pointer, and such
    // a descriptor must not reach the calls below.
    ASSERT_NE(reinterpret_cast<intptr_t>(cd), -1);
    int undefined = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        // iconv moves these pointers and lowers both counts as it works, so each byte needs a
        // fresh set.
        char *pin = in, *pout = out;
        size_t nin = 1, nout = sizeof out;
        std::string expect;
        if (iconv(cd, &pin, &nin, &pout, &nout) == static_cast<size_t>(-1)) {
            expect = "\xEF\xBF\xBD";
            ++undefined;
        } else {
            // What iconv took from nout is the length of the result. Byte 0xE9 becomes C3 A9,
            // which lowers nout from 8 to 6 and leaves two bytes to compare.
            expect.assign(out, sizeof out - nout);
        }
        // A call without buffers puts the descriptor back in its initial state, so a refused byte
        // cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(io::cp1252_to_utf8(std::string(1, static_cast<char>(b))), expect) << "byte " << b;
    }
    iconv_close(cd);
    // Without this count, a table that refused every byte would only ask for U+FFFD throughout,
    // and the loop could not notice.
    EXPECT_EQ(undefined, 5);
}

TEST(Utf8, Validity) {
    // The right number of continuation bytes is not enough, for the decoded value counts too. ED
    // A0 80 would give U+D800 and F4 90 80 80 would give U+110000, and both are refused.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xE9", false},
        {"\xC0\xAF", false},          // overlong '/'
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xE2\x82", false},          // cut
        {"\x80", false},              // stray continuation byte
        {"\xFF", false},
    };
    for (const auto &c : cases) EXPECT_EQ(io::is_valid_utf8(c.text), c.valid) << io::quoted(c.text);
}

TEST(Utf8, Names) {
    // The limit max counts bytes of the UTF-8 result, not of the raw name. The raw text 12345678
    // E9 is 9 bytes long, but its last letter takes two after conversion, 10 in all, so that
    // letter is dropped whole and 8 bytes remain. Five such letters make 10 bytes, of which four
    // letters, 8 bytes, fit. A text that is already valid UTF-8 is not converted again.
    const struct {
        std::string raw;
        size_t max;
        std::string text;
        bool converted, controls, cut;
    } cases[] = {
        {"Halley", 35, "Halley", false, false, false},
        {"Fran\xC3\xA7ois", 35, "Fran\xC3\xA7ois", false, false, false},
        {"Fran\xE7ois", 35, "Fran\xC3\xA7ois", true, false, false},
        {"C/20\xFF", 9, "C/20\xC3\xBF", true, false, false},
        {"A\x01Z", 35, "A\xEF\xBF\xBDZ", false, true, false},
        {"A\xC2\x85Z", 35, "A\xEF\xBF\xBDZ", false, true, false},  // U+0085, a C1 control
        {"12345678\xE9", 9, "12345678", true, false, true},        // no half character
        {"\xE9\xE9\xE9\xE9\xE9", 9, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true, false, true},
    };
    for (const auto &c : cases) {
        const io::Utf8Name n = io::utf8_name(c.raw, c.max);
        EXPECT_EQ(n.text, c.text) << io::quoted(c.raw);
        EXPECT_EQ(n.converted, c.converted) << io::quoted(c.raw);
        EXPECT_EQ(n.controls, c.controls) << io::quoted(c.raw);
        EXPECT_EQ(n.cut, c.cut) << io::quoted(c.raw);
        EXPECT_TRUE(io::is_valid_utf8(n.text));
    }
}

}  // namespace
