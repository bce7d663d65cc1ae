// The deep-sky catalogue reader: records spread over lines, refused records that cost only
// themselves, ranges, repeated names, comment lines, line ends and encodings, and the values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DSOFILE.h"

using tavrolin::io::DeepSkyFile;
using tavrolin::io::parse_deepsky_text;

namespace {

// Each of these ends in its own line end, so cases can join them freely; used alone in order, line
// number and record number agree.
const std::string M31 = "M31 0 42.7 41 16 3.4\n";
const std::string M42 = "M42 5 35.4 -5 -27 4.0\n";
const std::string M45 = "M45 3 47.0 24 7 1.6\n";

// Flattens the objects, in the order they are held, to one string such as "M31@1#1 M42@4#2". A
// space goes in only once the string is non-empty, so no objects gives "" and nothing trails.
std::string NAMES(const DeepSkyFile &f) {
    std::string s;
    for (const auto &o : f.objects)
        s += std::string(s.empty() ? "" : " ") + o.name + "@" + std::to_string(o.line) + "#" +
             std::to_string(o.record);
    return s;
}

// Joined without a separator: each message is expected to bring its own line end, which is why the
// expected texts finish in "\n".
std::string MESSAGES(const DeepSkyFile &f) {
    std::string s;
    for (const auto &m : f.messages) s += m;
    return s;
}

// Both results are compared as whole strings, so an unexpected extra object or message fails a
// case just as a missing one does.
TEST(DeepSkyFile, RecordsAndRefusals) {
    struct Case {
        const char *what;
        std::string text;
        // The line is the one the record starts on. Refused records use up a number too: after a
        // refused first record, M42 is still "M42@2#2".
        std::string names;  // name@line#record of the objects taken
        std::string messages;
    };
    // Start of the messages that point to a line. Those for a cut name and for NUL bytes carry no
    // line and are written out whole.
    const std::string L = "MESSIER.DAT, line ";
    // In the missing-field case the word "M42" is met as the sixth field of record 1. Reading goes
    // back to the start of that word's line, so M42 still loads as record 2. A repeated name also
    // keeps its number, which makes M45 record 4 there. 1e400 is too large for a double, hence
    // "not a finite number".
    const Case cases[] = {
        {"three records", M31 + M42 + M45, "M31@1#1 M42@2#2 M45@3#3", ""},
        {"a record over three lines", "M31 0\n42.7 41\n16 3.4\n" + M42, "M31@1#1 M42@4#2", ""},
        {"empty", "", "", ""},
        {"no final line end", M31 + "M42 5 35.4 -5 -27 4.0", "M31@1#1 M42@2#2", ""},
        {"name with a blank costs only itself", "M 31 0 42.7 41 16 3.4\n" + M42 + M45,
         "M42@2#2 M45@3#3",
         L + "1, record 1 (M): the R.A. hours 31 is not 0 to 23; the object is not loaded.\n"},
        {"missing field: resume at the failing word's line", "M31 0 42.7 41 16\n" + M42 + M45,
         "M42@2#2 M45@3#3",
         L + "1, record 1 (M31): the sixth field is not a number; the object is not loaded.\n"},
        {"comment lines", "# name h m d dm mag\n" + M31 + "  #M42 5 35.4 -5 -27 4.0\n" + M45,
         "M31@2#1 M45@4#2", ""},
        {"CR line ends", "M31 0 42.7 41 16 3.4\rM42 5 35.4 -5 -27 4.0\r", "M31@1#1 M42@2#2", ""},
        {"CRLF line ends and a byte-order mark", "\xEF\xBB\xBFM31 0 42.7 41 16 3.4\r\n" + M42,
         "M31@1#1 M42@2#2", ""},
        {"hours 24", "X 24 0 0 0 1\n" + M31, "M31@2#2",
         L + "1, record 1 (X): the R.A. hours 24 is not 0 to 23; the object is not loaded.\n"},
        {"hours -1", "X -1 0 0 0 1\n" + M31, "M31@2#2",
         L + "1, record 1 (X): the R.A. hours -1 is not 0 to 23; the object is not loaded.\n"},
        {"minutes 60", "X 1 60 0 0 1\n" + M31, "M31@2#2",
         L + "1, record 1 (X): the R.A. minutes 60 is not 0 or more and below 60; the object "
             "is not loaded.\n"},
        {"minutes 59.99 taken", "X 1 59.99 0 0 1\n", "X@1#1", ""},
        {"minutes inf", "X 1 1e400 0 0 1\n" + M31, "M31@2#2",
         L + "1, record 1 (X): the R.A. minutes is not a finite number; the object is not "
             "loaded.\n"},
        {"degrees 91", "X 1 0 91 0 1\n" + M31, "M31@2#2",
         L + "1, record 1 (X): the Dec degrees 91 is not -90 to 90; the object is not loaded.\n"},
        {"degrees 90 30", "X 1 0 90 30 1\n" + M31, "M31@2#2",
         L + "1, record 1 (X): the Dec minutes 30 puts the declination beyond 90 degrees; the "
             "object is not loaded.\n"},
        {"Dec minutes 60", "X 1 0 10 60 1\n" + M31, "M31@2#2",
         L + "1, record 1 (X): the Dec minutes 60 is not -59 to 59; the object is not "
             "loaded.\n"},
        {"degrees 12.5", "X 1 0 12.5 0 1\n" + M31, "M31@2#2",
         L + "1, record 1 (X): the Dec degrees is not a number; the object is not loaded.\n"},
        {"a repeated name", M31 + M42 + "M31 1 0 0 0 1\n" + M45, "M31@1#1 M42@2#2 M45@4#4",
         L + "3, record 3 (M31): the name is that of record 1; the repeat is not loaded.\n"},
        {"cut short", M31 + "M42 5 35.4", "M31@1#1",
         L + "2, record 2 (M42): cut short by the end of the file; the object is not "
             "loaded.\n"},
        {"a long name is cut", "NGC7000 20 58.8 44 20 4.0\n", "NGC70@1#1",
         "MESSIER.DAT, record 1 (NGC70): the name is longer than 5 characters and is cut to "
         "them.\n"},
        {"NUL bytes", M31 + std::string("\0", 1) + M42, "",
         "MESSIER.DAT is not a text file (it holds NUL bytes); no object is read from it.\n"},
    };
    for (const Case &c : cases) {
        // The limit of 150 objects is far above what any case holds, so the capacity message
        // cannot mix with the expected ones.
        const DeepSkyFile f = parse_deepsky_text(c.text, "MESSIER.DAT", 150);
        EXPECT_EQ(NAMES(f), c.names) << c.what;
        EXPECT_EQ(MESSAGES(f), c.messages) << c.what;
    }
}

// Three good records against a limit of 2: the first two stay, and the surplus gives a single
// message that names neither line nor record.
TEST(DeepSkyFile, CapacityEndsTheReading) {
    const DeepSkyFile f = parse_deepsky_text(M31 + M42 + M45, "MESSIER.DAT", 2);
    EXPECT_EQ(NAMES(f), "M31@1#1 M42@2#2");
    EXPECT_EQ(MESSAGES(f), "MESSIER.DAT holds more than 2 objects; only the first 2 are used.\n");
}

// Positions against the hand conversion of the catalogue values, in degrees.
TEST(DeepSkyFile, Positions) {
    struct Case {
        const char *line;
        // Expected values in degrees: an hour is 15 degrees and a minute of time a quarter, so 5 h
        // 35.4 m is 75 + 8.85 = 83.85.
        double ra_deg, dec_deg;
    };
    // A minus on either the degrees or the minutes makes the whole declination negative: "-5 27"
    // and "-5 -27" both mean -5.45. For "-0 30" the sign has to survive a zero, which an integer
    // cannot hold.
    const Case cases[] = {
        {"M31 0 42.7 41 16 3.4", 42.7 / 4, 41 + 16 / 60.0},
        {"M42 5 35.4 -5 -27 4.0", 5 * 15 + 35.4 / 4, -(5 + 27 / 60.0)},
        {"A 5 35.4 -5 27 4.0", 5 * 15 + 35.4 / 4, -(5 + 27 / 60.0)},
        {"B 0 0 -0 30 1", 0, -0.5},
        {"C 0 0 -0 -30 1", 0, -0.5},
        {"D 0 0 0 -30 1", 0, -0.5},
        {"E 23 59.9 90 0 1", 23 * 15 + 59.9 / 4, 90},
        {"F 12 0 -90 0 1", 180, -90},
    };
    // The parsed positions are in radians, so the expected degrees are converted before comparing.
    const double deg = M_PI / 180;
    for (const Case &c : cases) {
        const DeepSkyFile f = parse_deepsky_text(c.line, "MESSIER.DAT", 150);
        // Must stop here on a refused line, since objects[0] below would then read past the end of
        // an empty list.
        ASSERT_EQ(f.objects.size(), 1u) << c.line << MESSAGES(f);
        EXPECT_NEAR(f.objects[0].ra, c.ra_deg * deg, 1e-13) << c.line;
        EXPECT_NEAR(f.objects[0].dec, c.dec_deg * deg, 1e-13) << c.line;
    }
}

}  // namespace
