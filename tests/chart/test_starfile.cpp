// The star file (STARS.BIN): its layout on small hand-made files, every refusal of a file
// that is cut, doubled, corrupt or out of range, and the shipped file's fields against the
// stars the raw catalogues give (tests/fixtures/starfields.txt, made from kstars-data and
// stellarium-data by tools/make_starfields.py without the star file or its index).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PROJECTION.h"
#include "SKYDATA.h"
#include "binary_file.h"

namespace {

using tavrolin::chart::FieldStar;
using tavrolin::chart::StarCatalogue;
using tavrolin::chart::stars_in_box;
using tavrolin::chart::stars_in_circle;

// Tests the binary star catalogue from its bytes up to its queries. Tiny assembles a small file in
// memory, three() fills it with three stars, and the decoding and refusal tests start from there,
// changing either the finished bytes or the fields before the checksum is made. The later tests
// load the shipped file once through shipped() and compare its circle and box queries with known
// stars, with a fixture and with each other. Places are 24-bit fractions: FULL stands for a whole
// turn of R.A., or for the 180 degrees of declination counted from the south pole.
const uint32_t FULL = 1u << 24;

// Writes the lowest byte first whatever the machine's own order, so 3 becomes 03 00 00 00.
void put32(std::string *s, uint32_t v) {
    for (int k = 0; k < 4; ++k) *s += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// One record as the layout gives it.
struct Rec {
    // Only the low three bytes are written, so both must stay below FULL. FULL / 4 is 90 degrees
    // as ra, but as dec it is -90 + 45 = -45.
    uint32_t ra, dec;
    int mag;  // thousandths
    unsigned bv;
};

// A star file of two bands: the south one of one cell, the north one of two cells (R.A.
// 0-180 and 180-360). The CRC is computed unless crc_fix is false.
struct Tiny {
    // A star's index runs through the cells in turn and starts from 0. Labels refer to stars by
    // that index, while the refusal messages count stars, cells and labels from 1.
    std::vector<std::vector<Rec>> cells = {{}, {}, {}};
    std::vector<std::pair<uint32_t, std::string>> labels;
    std::vector<uint32_t> band_cells = {1, 2};
    std::vector<uint32_t> firsts;  // taken from cells when empty
    // Lays out a 32-byte heading, the number of cells in each band, the first record of each cell,
    // 9-byte records and the label table. For three() that is 32 + 8 + 12 + 27 + 7 = 86 bytes, and
    // the positions used in the refusal test rest on these sums.
    std::string bytes(bool crc_fix = true) const {
        std::string body;
        for (uint32_t n : band_cells) put32(&body, n);
        uint32_t at = 0, n = 0;
        std::vector<uint32_t> f = firsts;
        for (const auto &c : cells) {
            // Each cell begins where the one before it ended: three cells of one star give 0, 1,
            // 2, and an empty cell has the same start as the next.
            if (firsts.empty()) f.push_back(at);
            at += static_cast<uint32_t>(c.size());
        }
        n = at;
        for (uint32_t v : f) put32(&body, v);
        for (const auto &c : cells)
            for (const Rec &r : c) {
                for (int k = 0; k < 3; ++k) body += static_cast<char>((r.ra >> (8 * k)) & 0xFF);
                for (int k = 0; k < 3; ++k) body += static_cast<char>((r.dec >> (8 * k)) & 0xFF);
                // The two casts give the two's complement bits: -1460 becomes 64076, or 0xFA4C,
                // written as 4C FA.
                const auto m = static_cast<uint16_t>(static_cast<int16_t>(r.mag));
                body += static_cast<char>(m & 0xFF);
                body += static_cast<char>(m >> 8);
                body += static_cast<char>(r.bv);
            }
        std::string table;
        for (const auto &l : labels) {
            put32(&table, l.first);
            table += static_cast<char>(l.second.size());
            table += l.second;
        }
        body += table;
        std::string head = "TVSTARS2";
        put32(&head, n);
        put32(&head, static_cast<uint32_t>(band_cells.size()));
        put32(&head, static_cast<uint32_t>(cells.size()));
        put32(&head, static_cast<uint32_t>(labels.size()));
        put32(&head, static_cast<uint32_t>(table.size()));
        // The checksum covers the heading's first 28 bytes, 8 letters and five counts of 4 bytes,
        // and then the body. The inner call's result starts the outer one, so the bytes are taken
        // in file order with the checksum's own four left out.
        const uint32_t crc = crc_fix ? tavrolin::io::crc32(body.data(), body.size(),
                                                           tavrolin::io::crc32(head.data(), 28))
                                     : 0;
        put32(&head, crc);
        return head + body;
    }
};

// Three stars: 6h -45 deg V 8.990 (no colour); 0h +22.5 V -1.460 B-V 0.0 "α";
// 18h about +90 V 5.000 B-V 3.5.
Tiny three() {
    Tiny t;
    t.cells[0] = {{FULL / 4, FULL / 4, 8990, 255}};
    t.cells[1] = {{0, FULL / 2 + FULL / 8, -1460, 25}};
    // FULL - 1 is the largest declination that 24 bits hold, one step short of the pole.
    t.cells[2] = {{FULL / 2 + FULL / 4, FULL - 1, 5000, 200}};
    t.labels = {{1, "\xCE\xB1"}};
    return t;
}

TEST(Crc32, CheckValues) {
    // The catalogue of CRC parameters' check value for CRC-32/ISO-HDLC, and zlib's values.
    const std::string nine = "123456789";
    EXPECT_EQ(tavrolin::io::crc32(nine.data(), nine.size()), 0xCBF43926u);
    EXPECT_EQ(tavrolin::io::crc32("", 0), 0u);
    EXPECT_EQ(tavrolin::io::crc32("a", 1), 0xE8B7BE43u);
    // Continued in pieces of every length gives the same.
    const std::string text = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(tavrolin::io::crc32(text.data(), text.size()), 0x414FA339u);
    // The cuts at 0 and at the full length leave one piece empty. They pass only if an empty piece
    // keeps the running value unchanged and 0 is the value to start from.
    for (size_t cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(tavrolin::io::crc32(text.data() + cut, text.size() - cut,
                                      tavrolin::io::crc32(text.data(), cut)),
                  0x414FA339u)
            << cut;
}

TEST(StarFile, DecodesItsLayout) {
    StarCatalogue cat;
    std::string error;
    ASSERT_TRUE(cat.decode(three().bytes(), &error)) << error;
    EXPECT_EQ(cat.size(), 3u);
    EXPECT_DOUBLE_EQ(cat.faint_limit(), 8.99);
    // A radius of 180 covers the sky and a limit of 99 lets these magnitudes in. The stars come
    // back brightest first and not in file order, so the first record, V 8.990, is all[2].
    const std::vector<FieldStar> all = stars_in_circle(cat, 0, 0, 180, 99);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_DOUBLE_EQ(all[0].mag, -1.46);
    EXPECT_DOUBLE_EQ(all[0].ra_deg, 0);
    EXPECT_DOUBLE_EQ(all[0].dec_deg, 22.5);
    EXPECT_TRUE(all[0].has_bv);
    EXPECT_DOUBLE_EQ(all[0].bv, 0);
    EXPECT_EQ(all[0].label, "\xCE\xB1");
    EXPECT_DOUBLE_EQ(all[1].mag, 5);
    EXPECT_DOUBLE_EQ(all[1].ra_deg, 270);
    // One step of declination is 180 / FULL, about 0.00001 degrees; the tolerance is that step and
    // one per cent more.
    EXPECT_NEAR(all[1].dec_deg, 90, 180.0 / FULL * 1.01);
    EXPECT_DOUBLE_EQ(all[1].bv, 3.5);
    EXPECT_EQ(all[1].label, "");
    EXPECT_DOUBLE_EQ(all[2].ra_deg, 90);
    EXPECT_DOUBLE_EQ(all[2].dec_deg, -45);
    EXPECT_FALSE(all[2].has_bv);
    // The magnitude limit takes a star at it and leaves one just fainter.
    EXPECT_EQ(stars_in_circle(cat, 0, 0, 180, 8.99).size(), 3u);
    EXPECT_EQ(stars_in_circle(cat, 0, 0, 180, 8.989).size(), 2u);
    EXPECT_EQ(stars_in_circle(cat, 0, 0, 180, -2.5).size(), 0u);
}

TEST(StarFile, RefusesWhatItCannotUse) {
    const std::string good = three().bytes();
    struct Case {
        const char *what;
        std::string bytes;
        const char *message;
    };
    // The cuts follow from the 86 bytes of the good file. Taking off 10 removes the 7 bytes of
    // labels and 3 of the 27 bytes of records, which leaves 24; taking off 2 ends inside the
    // label.
    std::vector<Case> cases = {
        {"empty", "", "not a star file (no TVSTARS2 heading)"},
        {"other bytes", std::string(64, '\0'), "not a star file"},
        {"the older layout", "TVSTARS1" + good.substr(8), "older layout (TVSTARS1)"},
        {"heading only", good.substr(0, 32),
         "the heading counts 3 stars (27 bytes of records) but the file holds 0 bytes of "
         "records: it is cut short"},
        {"cut in the records", good.substr(0, good.size() - 10),
         "the heading counts 3 stars (27 bytes of records) but the file holds 24 bytes of "
         "records: it is cut short"},
        {"cut in the labels", good.substr(0, good.size() - 2),
         "the file ends within its label table (5 of 7 bytes)"},
        {"doubled", good + good, "more than its heading counts"},
        {"one byte more", good + "x", "1 more than its heading counts"},
    };
    // One flipped bit anywhere is refused: by the checksum, or by a count the size belies.
    for (size_t at : {size_t(9), size_t(30), size_t(33), size_t(50), size_t(60), good.size() - 1}) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x80);
        // No message is given, because the place decides which check fails first: byte 9 is in the
        // star count, 30 in the checksum itself, 33 and 50 in the cell tables and 60 in a record.
        cases.push_back({"flipped byte", b, ""});
    }
    {
        std::string b = good;
        // This is the low byte of the third star's magnitude. The flip turns 5000 (0x1388) into
        // 5002 (0x138A), still a valid magnitude, so only the checksum can notice it.
        b[good.size() - 10] = static_cast<char>(b[good.size() - 10] ^ 0x02);
        cases.push_back({"flipped bit in a record", b, "the checksum does not match"});
    }
    // Values out of range, in a file whose checksum is right.
    auto with = [](auto change) {
        // The change comes before bytes() computes the checksum, so the checksum fits and the
        // checks of the values themselves must refuse the file.
        Tiny t = three();
        change(&t);
        return t.bytes();
    };
    cases.push_back({"magnitude -32.1", with([](Tiny *t) { t->cells[0][0].mag = -32100; }),
                     "star 1: the magnitude -32.100 is outside -2 to 10.5"});
    cases.push_back({"magnitude 10.6", with([](Tiny *t) { t->cells[2][0].mag = 10600; }),
                     "star 3: the magnitude 10.600 is outside"});
    cases.push_back({"out of its cell's R.A.",
                     with([](Tiny *t) { t->cells[1][0].ra = FULL / 2 + 5; }),
                     "star 2: its place is outside its cell"});
    // FULL / 2 is the equator itself, which belongs to the northern band.
    cases.push_back({"out of its band", with([](Tiny *t) { t->cells[0][0].dec = FULL / 2; }),
                     "star 1: its place is outside its cell"});
    cases.push_back({"brighter after fainter", with([](Tiny *t) {
                         t->cells[0].push_back({FULL / 4, FULL / 4, 1000, 255});
                         // The added star makes the labelled one the third, so its label moves to
                         // index 2 and the order of magnitudes stays the only thing wrong.
                         t->labels[0].first = 2;
                     }),
                     "star 2: it is brighter than the star before it"});
    cases.push_back({"colour code 201", with([](Tiny *t) { t->cells[2][0].bv = 201; }),
                     "star 3: its colour code 201 is above 200"});
    cases.push_back({"label of no star", with([](Tiny *t) { t->labels[0].first = 3; }),
                     "label 1 is not a star's index"});
    cases.push_back({"labels not ascending", with([](Tiny *t) {
                         t->labels = {{1, "a"}, {1, "b"}};
                     }),
                     "label 2 is not a star's index"});
    cases.push_back({"label not UTF-8", with([](Tiny *t) { t->labels[0].second = "\xFF"; }),
                     "label 1 is not UTF-8 text"});
    cases.push_back({"label with a line end", with([](Tiny *t) { t->labels[0].second = "a\n"; }),
                     "label 1 is not UTF-8 text"});
    cases.push_back({"cells out of order", with([](Tiny *t) {
                         t->firsts = {0, 2, 1};
                     }),
                     "cell 3 begins at record 1"});
    cases.push_back({"first cell not at 0", with([](Tiny *t) {
                         t->firsts = {1, 1, 2};
                     }),
                     "cell 1 begins at record 1"});
    // 0 and 3 still add up to the heading's 3 cells, so the empty band has to be noticed by
    // itself.
    cases.push_back({"a band without cells", with([](Tiny *t) {
                         t->band_cells = {0, 3};
                     }),
                     "band 1 has 0 cells"});
    cases.push_back({"cells the bands do not hold", with([](Tiny *t) {
                         t->band_cells = {1, 1};
                     }),
                     "the bands hold 2 cells, the heading counts 3"});
    {
        std::string b = good;
        // Bytes 8 to 11 are the star count. The checksum no longer fits either, so the expected
        // message shows that the counts are judged before it.
        for (int k = 8; k < 12; ++k) b[static_cast<size_t>(k)] = '\xFF';
        cases.push_back({"a huge count", b, "the heading's counts are out of range"});
    }
    for (const Case &c : cases) {
        StarCatalogue cat;
        std::string error;
        EXPECT_FALSE(cat.decode(c.bytes, &error)) << c.what;
        // The flipped bytes expect an empty text, which is found in any string, so for them this
        // is the check that a reason is given.
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Looks for a decimal point after the word holds. Without that word the inner find gives
        // npos, the outer one finds nothing from there and the check passes.
        EXPECT_EQ(error.find('.', error.find("holds")), std::string::npos)
            << c.what << ": a count is whole: " << error;
        EXPECT_EQ(cat.size(), 0u) << c.what;
        EXPECT_TRUE(stars_in_circle(cat, 0, 0, 180, 99).empty()) << c.what;
    }
}

TEST(StarFile, RefusesDevicesAndFoldersAtOnce) {
    struct Case {
        const char *path, *message;
    };
    // Reading /dev/zero would never come to an end, so the kind of file has to be settled before
    // its contents are read.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: it is not a plain file"},
        {"/dev/urandom", "/dev/urandom: it is not a plain file"},
        {"/", "/: it is a folder"},
        {"/nonexistent/STARS.BIN", "/nonexistent/STARS.BIN: No such file or directory"},
    };
    for (const Case &c : cases) {
        StarCatalogue cat;
        std::string error;
        EXPECT_FALSE(cat.load(c.path, &error)) << c.path;
        EXPECT_EQ(error, c.message);
    }
    // A file larger than the limit is refused by its size, before it is read.
    char name[] = "/tmp/tavrolin-starfile-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(3) << 20), 0);
    close(fd);
    std::string bytes, reason;
    EXPECT_FALSE(tavrolin::io::read_binary_file(name, size_t(2) << 20, &bytes, &reason));
    EXPECT_EQ(reason, "it is larger than 2 MiB");
    // The limit is inclusive: a file of exactly 3 MiB is accepted with a limit of 3 MiB.
    EXPECT_TRUE(tavrolin::io::read_binary_file(name, size_t(3) << 20, &bytes, &reason));
    EXPECT_EQ(bytes.size(), size_t(3) << 20);
    std::remove(name);
}

// Loads the file on the first call and keeps it for the rest of the run; a local static is set up
// once even if threads arrive together. A failed load is reported in whichever test calls first.
const StarCatalogue &shipped() {
    static const StarCatalogue cat = [] {
        StarCatalogue c;
        std::string error;
        EXPECT_TRUE(c.load(std::string(TAVROLIN_DATA_DIR) + "/STARS.BIN", &error)) << error;
        return c;
    }();
    return cat;
}

// Bright stars where SIMBAD puts them (Hipparcos, carried to 2000.0; 61 Cyg A moves 5" a
// year), with kstars-data's V, B-V and their Bayer or Flamsteed labels.
TEST(StarFile, ShippedBrightStars) {
    struct Known {
        const char *name;
        double ra, dec, mag, bv;
        const char *label;
    };
    const Known known[] = {
        {"Sirius", 101.28716, -16.71612, -1.44, 0.01, "\xCE\xB1"},
        {"Vega", 279.23473, 38.78369, 0.03, 0.00, "\xCE\xB1"},
        {"Polaris", 37.95456, 89.26411, 1.97, 0.64, "\xCE\xB1"},
        {"61 Cyg A", 316.72475, 38.74942, 5.20, 1.07, ""},  // no label in kstars-data
        {"51 And", 24.49815, 48.62823, 3.59, 1.27, "51"},
        {"Acrux", 186.64957, -63.09909, 0.77, -0.24, "\xCE\xB1\xC2\xB2"},
        {"Mizar", 200.98142, 54.92535, 2.23, 0.06, "\xCE\xB6"},
    };
    const StarCatalogue &cat = shipped();
    EXPECT_DOUBLE_EQ(cat.faint_limit(), 10.475);
    for (const Known &k : known) {
        // The radius is one arcsecond. Exactly one star must lie in it, so a displaced star fails
        // and so does a second entry close by.
        const std::vector<FieldStar> near = stars_in_circle(cat, k.ra, k.dec, 1.0 / 3600, 99);
        ASSERT_EQ(near.size(), 1u) << k.name;
        // V is stored in thousandths, so rounding accounts for 0.0005 of this tolerance. For B-V,
        // codes 25 and 200 stand for 0.0 and 3.5, which makes a step 0.02 and its half 0.01.
        EXPECT_NEAR(near[0].mag, k.mag, 0.0006) << k.name;
        EXPECT_NEAR(near[0].bv, k.bv, 0.011) << k.name;
        EXPECT_EQ(near[0].label, k.label) << k.name;
    }
}

// One field of the fixture and the stars the raw catalogues give for it.
struct FixtureField {
    std::string kind;
    // A circle has R.A., declination and radius; a box has its two limits of R.A. and then its two
    // of declination, in the order the queries take them.
    std::vector<double> args;
    double limit = 0;
    struct S {
        double ra, dec, mag;
        bool doubt;
    };
    std::vector<S> stars;
};

// F opens a field, S adds a star to the field opened last and E gives the number of its stars;
// other lines are skipped. An S or E line needs an F line before it, since out.back() requires an
// element.
std::vector<FixtureField> fixture_fields() {
    std::ifstream in(std::string(TAVROLIN_TEST_DIR) + "/fixtures/starfields.txt");
    std::vector<FixtureField> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string tag;
        w >> tag;
        if (tag == "F") {
            FixtureField f;
            w >> f.kind;
            double x;
            std::vector<double> v;
            while (w >> x) v.push_back(x);
            // The count of numbers depends on the kind, so all are read first and the last is then
            // taken off as the magnitude limit.
            f.limit = v.back();
            v.pop_back();
            f.args = v;
            out.push_back(f);
        } else if (tag == "S") {
            FixtureField::S s{};
            std::string mark;
            w >> s.ra >> s.dec >> s.mag >> mark;
            s.doubt = mark == "?";
            out.back().stars.push_back(s);
        } else if (tag == "E") {
            size_t n = 0;
            w >> n;
            EXPECT_EQ(n, out.back().stars.size());
        }
    }
    return out;
}

TEST(StarFile, FieldsHoldEveryCatalogueStarAndNoOther) {
    const std::vector<FixtureField> fields = fixture_fields();
    ASSERT_EQ(fields.size(), 8u);
    double worst_sep = 0, worst_mag = 0;
    for (const FixtureField &f : fields) {
        const std::vector<FieldStar> got =
            f.kind == "circle"
                ? stars_in_circle(shipped(), f.args[0], f.args[1], f.args[2], f.limit)
                : stars_in_box(shipped(), f.args[0], f.args[1], f.args[2], f.args[3], f.limit);
        const std::string where = f.kind + " at " + std::to_string(f.args[0]) + " " +
                                  std::to_string(f.args[1]) + " to " + std::to_string(f.limit);
        // Each returned star is a star of the catalogues (nearest within 0.2"), each star of
        // the catalogues that is clearly inside is returned, once.
        std::vector<int> used(f.stars.size(), 0);
        for (const FieldStar &s : got) {
            size_t best = f.stars.size();
            double best_sep = 1e9;
            for (size_t k = 0; k < f.stars.size(); ++k) {
                // Comparing magnitudes first keeps a close neighbour of another brightness from
                // being taken for the star.
                if (std::fabs(f.stars[k].mag - s.mag) > 0.0006) continue;
                const double sep =
                    tavrolin::separation_deg(f.stars[k].ra, f.stars[k].dec, s.ra_deg, s.dec_deg) *
                    3600;
                if (sep < best_sep) best_sep = sep, best = k;
            }
            // If no star had this magnitude, best is still one past the end and must not be used
            // as an index, so the assertion is fatal.
            ASSERT_LT(best, f.stars.size()) << where << ": not in the catalogues: " << s.ra_deg
                                            << " " << s.dec_deg << " " << s.mag;
            EXPECT_LT(best_sep, 0.2) << where;
            worst_sep = std::max(worst_sep, best_sep);
            worst_mag = std::max(worst_mag, std::fabs(f.stars[best].mag - s.mag));
            ++used[best];
        }
        size_t certain = 0;
        for (size_t k = 0; k < f.stars.size(); ++k) {
            // A doubtful star may be returned or left out, but it too may appear only once.
            EXPECT_LE(used[k], 1) << where << ": returned twice";
            if (!f.stars[k].doubt) {
                ++certain;
                EXPECT_EQ(used[k], 1) << where << ": missing " << f.stars[k].ra << " "
                                      << f.stars[k].dec << " " << f.stars[k].mag;
            }
        }
        EXPECT_GE(got.size(), certain) << where;
        // Brightest first.
        for (size_t k = 1; k < got.size(); ++k) EXPECT_LE(got[k - 1].mag, got[k].mag) << where;
    }
    std::printf("worst separation %.4f\", worst magnitude %.4f\n", worst_sep, worst_mag);
}

// In the last check the second half begins 1e-7 past 180, so that a star at exactly 180 is not
// counted twice, and it stops short of 360, which is the same direction as 0. Stored R.A. moves in
// steps of 360 / 2^24, about 0.00002 degrees, so no star can lie inside those gaps.
TEST(StarFile, QueriesAtTheirEdges) {
    const StarCatalogue &cat = shipped();
    const double nan = std::nan("");
    struct Case {
        const char *what;
        size_t count;  // expected, or SIZE_MAX for "every star"
        std::vector<FieldStar> got;
    };
    const size_t all = cat.size();
    // Invalid numbers and reversed declinations give no stars, but equal ends of R.A. mean the
    // full circle: 77 to 77 returns the whole catalogue, as 0 to 360 does.
    const Case cases[] = {
        {"NaN centre", 0, stars_in_circle(cat, nan, 0, 1, 99)},
        {"NaN radius", 0, stars_in_circle(cat, 0, 0, nan, 99)},
        {"NaN limit", 0, stars_in_circle(cat, 0, 0, 1, nan)},
        {"Dec beyond the pole", 0, stars_in_circle(cat, 0, 91, 1, 99)},
        {"negative radius", 0, stars_in_circle(cat, 0, 0, -1, 99)},
        {"the whole sky", all, stars_in_circle(cat, 12, -7, 180, 99)},
        {"the whole circle of R.A.", all, stars_in_box(cat, 0, 360, -90, 90, 99)},
        {"R.A. from equal to", all, stars_in_box(cat, 77, 77, -90, 90, 99)},
        {"a box upside down", 0, stars_in_box(cat, 0, 10, 10, 0, 99)},
        {"NaN box", 0, stars_in_box(cat, nan, 10, 0, 10, 99)},
        {"brighter than any", 0, stars_in_circle(cat, 0, 0, 180, -3)},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got.size(), c.count) << c.what;
    // R.A. taken modulo 360 gives the same field.
    EXPECT_EQ(stars_in_circle(cat, 10, 5, 2, 10.5).size(),
              stars_in_circle(cat, 370, 5, 2, 10.5).size());
    EXPECT_EQ(stars_in_circle(cat, 10, 5, 2, 10.5).size(),
              stars_in_circle(cat, -350, 5, 2, 10.5).size());
    // The two halves of a circle of R.A. hold every star of the band once.
    EXPECT_EQ(stars_in_box(cat, 0, 180, 10, 20, 10.5).size() +
                  stars_in_box(cat, 180.0000001, 359.9999999, 10, 20, 10.5).size(),
              stars_in_box(cat, 0, 360, 10, 20, 10.5).size());
}

// Threads querying one catalogue at once get what one thread gets (make tsan runs it too).
TEST(StarFile, QueriedFromSeveralThreads) {
    // Called before the threads start, so the file is already loaded and they only query it.
    const StarCatalogue &cat = shipped();
    const std::vector<FieldStar> one = stars_in_circle(cat, 255.6, -39.7, 3, 10.5);
    // Each thread writes only its own element and the vector keeps its size while they run, so the
    // writes need no lock.
    std::vector<size_t> counts(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < counts.size(); ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 20; ++k)
                counts[t] = stars_in_circle(cat, 255.6, -39.7, 3, 10.5).size();
        });
    // The counts may be read only after every thread has been joined, when none can still write.
    for (std::thread &t : threads) t.join();
    for (size_t c : counts) EXPECT_EQ(c, one.size());
}

}  // namespace
