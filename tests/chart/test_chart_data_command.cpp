// The program with corrupt chart data files: a star file that is a device, cut, doubled,
// flipped in one byte or out of range with a right checksum, and the constellation, deep-sky,
// boundary and Milky Way files empty, cut or doubled. Each is refused with status 1 and one line
// that names the file and the fault, and no chart is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_file.h"
#include "datarun.h"
#include "runharness.h"

namespace {

using chartrun::Outcome;
using chartrun::Tavrolin;
using harness::Scratch;
using harness::SHIPPED;

// Reads four bytes from offset at, lowest first, so bytes 10 27 00 00 (hex) give 10000. Each goes
// through unsigned char because a plain char may be signed: 0x80 would widen to 0xFFFFFF80 and
// spoil the higher bytes. There is no bounds check, so at + 3 must lie inside b.
uint32_t u32(const std::string &b, size_t at) {
    return uint32_t(static_cast<unsigned char>(b[at])) |
           uint32_t(static_cast<unsigned char>(b[at + 1])) << 8 |
           uint32_t(static_cast<unsigned char>(b[at + 2])) << 16 |
           uint32_t(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The star file with its first record's magnitude set to thousandths and the checksum made
// right again, so that only the range check can refuse it.
std::string with_first_magnitude(std::string b, int thousandths) {
    // The records follow a 32-byte heading and two tables of 4-byte entries, whose lengths the
    // heading holds at offsets 12 and 16.
    const size_t records = 32 + 4 * size_t(u32(b, 12)) + 4 * size_t(u32(b, 16));
    // The magnitude is a signed 16-bit number, so thousandths must stay within -32768 to 32767.
    // -32100 becomes 33436, or 0x829C, stored as 9C then 82.
    const auto m = static_cast<uint16_t>(static_cast<int16_t>(thousandths));
    b[records + 6] = static_cast<char>(m & 0xFF);
    b[records + 7] = static_cast<char>(m >> 8);
    // The checksum covers everything except its own four bytes at 28 to 31: the first 28 bytes,
    // then the rest from 32 with the running value passed on. It must be taken after the magnitude
    // is changed, or the checksum test would refuse the file first.
    uint32_t crc = tavrolin::io::crc32(b.data(), 28);
    crc = tavrolin::io::crc32(b.data() + 32, b.size() - 32, crc);
    for (int k = 0; k < 4; ++k) b[28 + size_t(k)] = static_cast<char>(crc >> (8 * k));
    return b;
}

// Keeps the text up to and including its nth newline: "a\nb\nc\n" with n = 2 finds newlines at 1
// and 3 and returns the first 4 characters. The text must hold at least n newlines; with fewer, at
// ends as npos, at + 1 wraps to 0 and the result is empty.
std::string first_lines(const std::string &text, size_t n) {
    size_t at = 0;
    for (size_t k = 0; k < n && at != std::string::npos; ++k) at = text.find('\n', at + 1);
    return text.substr(0, at + 1);
}

TEST(ChartData, CorruptFilesAreRefused) {
    const std::string stars = SHIPPED("STARS.BIN");
    const std::string constell = SHIPPED("CONSTELL.DAT");
    const std::string deepsky = SHIPPED("DEEPSKY.DAT");
    const std::string boundaries = SHIPPED("CONSTBRD.DAT");
    const std::string milky_way = SHIPPED("MILKYWAY.DAT");
    std::string flipped = stars;
    // One bit changes and the length stays the same, so the size checks still pass and the
    // checksum has to catch it.
    flipped[441051] = static_cast<char>(flipped[441051] ^ 0x80);
    struct Case {
        const char *what;
        // Empty when the shell command makes the file instead.
        const char *file;
        std::string bytes;  // written into the current folder, where the program looks first
        const char *shell;  // or made by this command there
        std::string err;
    };
    const std::string pre = "tavrolin chart: ";
    // The expected messages carry counts and line numbers of the shipped data, so new data files
    // need new numbers here. The star counts agree with each other: 581563 records of 9 bytes make
    // 5234067, and twice 5287599 is 10575198. /dev/zero never ends, so those two cases also show
    // that the program stops without reading to an end of file.
    const std::vector<Case> cases = {
        {"star file a link to /dev/zero", "", "", "ln -s /dev/zero STARS.BIN",
         pre + "STARS.BIN: it is not a plain file\n"},
        {"one flipped byte", "STARS.BIN", flipped, "",
         pre + "STARS.BIN: the checksum does not match the file's bytes: the file is corrupt\n"},
        {"star file cut in its index", "STARS.BIN", stars.substr(0, 1000), "",
         pre + "STARS.BIN: the heading counts 581563 stars (5234067 bytes of records) but the "
               "file holds 0 bytes of records: it is cut short\n"},
        {"star file cut in its records", "STARS.BIN", stars.substr(0, 100000), "",
         pre + "STARS.BIN: the heading counts 581563 stars (5234067 bytes of records) but the "
               "file holds 58360 bytes of records: it is cut short\n"},
        {"star file doubled", "STARS.BIN", stars + stars, "",
         pre + "STARS.BIN: the file holds 10575198 bytes, 5287599 more than its heading counts "
               "(5287599): doubled, or joined to something else\n"},
        {"a magnitude of -32.1", "STARS.BIN", with_first_magnitude(stars, -32100), "",
         pre + "STARS.BIN: star 1: the magnitude -32.100 is outside -2 to 10.5\n"},
        {"empty constellations", "CONSTELL.DAT", "", "", pre + "CONSTELL.DAT: the file is empty\n"},
        {"cut constellations", "CONSTELL.DAT", first_lines(constell, 100), "",
         pre + "CONSTELL.DAT: the file ends without its end mark (END and the number of "
               "records): it is cut short\n"},
        {"doubled constellations", "CONSTELL.DAT", constell + constell, "",
         pre + "CONSTELL.DAT: line 244: a record after the end mark (the file is doubled?)\n"},
        {"empty deep-sky objects", "DEEPSKY.DAT", "", "", pre + "DEEPSKY.DAT: the file is empty\n"},
        {"cut deep-sky objects", "DEEPSKY.DAT", first_lines(deepsky, 500), "",
         pre + "DEEPSKY.DAT: the file ends without its end mark (END and the number of "
               "records): it is cut short\n"},
        {"doubled deep-sky objects", "DEEPSKY.DAT", deepsky + deepsky, "",
         pre + "DEEPSKY.DAT: line 1137: a record after the end mark (the file is doubled?)\n"},
        {"empty boundaries", "CONSTBRD.DAT", "", "", pre + "CONSTBRD.DAT: the file is empty\n"},
        {"cut boundaries", "CONSTBRD.DAT", first_lines(boundaries, 50), "",
         pre + "CONSTBRD.DAT: the file ends without its end mark (END and the number of "
               "records): it is cut short\n"},
        {"doubled boundaries", "CONSTBRD.DAT", boundaries + boundaries, "",
         pre + "CONSTBRD.DAT: line 263: a record after the end mark (the file is doubled?)\n"},
        {"empty Milky Way", "MILKYWAY.DAT", "", "", pre + "MILKYWAY.DAT: the file is empty\n"},
        {"cut Milky Way", "MILKYWAY.DAT", first_lines(milky_way, 50), "",
         pre + "MILKYWAY.DAT: the file ends without its end mark (END and the number of "
               "records): it is cut short\n"},
        {"doubled Milky Way", "MILKYWAY.DAT", milky_way + milky_way, "",
         pre + "MILKYWAY.DAT: line 263: a record after the end mark (the file is doubled?)\n"},
        {"Milky Way a link to /dev/zero", "", "", "ln -s /dev/zero MILKYWAY.DAT",
         pre + "MILKYWAY.DAT: the file holds a NUL byte: it is not a text file\n"},
    };
    for (const Case &c : cases) {
        // A new Scratch for each case, so that one case's corrupt file is not carried into the
        // next. COMET.DAT is the shipped one, leaving the chart data as the only thing to refuse.
        Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
        // The test is on the name, not on the bytes: the empty-file cases have no bytes but must
        // still be written.
        if (*c.file != '\0') harness::WRITEFILE(s.dir() + "/" + c.file, c.bytes);
        if (*c.shell != '\0') {
            // If the link cannot be made the case would prove nothing, so the whole test stops
            // here.
            ASSERT_EQ(std::system(("cd '" + s.dir() + "' && " + c.shell).c_str()), 0) << c.what;
        }
        const Outcome r = Tavrolin(s, "chart 2P -o c.svg");
        EXPECT_EQ(r.status, 1) << c.what;
        // The whole error text is compared, so an extra line fails as well as a wrong one.
        EXPECT_EQ(r.err, c.err) << c.what;
        // test -e exits with 0 when the file exists, so a nonzero status means that no chart was
        // left behind.
        EXPECT_NE(std::system(("test -e '" + s.dir() + "/c.svg'").c_str()), 0) << c.what;
    }
}

}  // namespace
