// The ICQ observation reader and the designations of the layout's columns 1-11.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ELEMFILE.h"
#include "icq.h"
#include "icq_desig.h"
#include "icq_write.h"

using tavrolin::io::designation_from_icq;
using tavrolin::io::DesigTable;
using tavrolin::io::icq_designation;
using tavrolin::io::IcqFile;
using tavrolin::io::IcqRecord;
using tavrolin::io::parse_icq_text;

namespace {

// Reads the whole file as bytes. Binary mode matters because the reader is tested on a BOM and on
// CR and CRLF line ends, which must reach it unchanged. A path that does not open gives an empty
// string, not an error, so callers rely on their count checks to notice it.
std::string slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The table of the layout's description: the same comets in COMET.DAT and in columns 1-11.
struct DesigCase {
    const char *desig, *cols;
};
const DesigCase kDesigs[] = {
    {"2P", "  2        "},        {"12P", " 12        "},       {"73P-B", " 73       b"},
    {"73P-BU", " 73      bu"},    {"C1995O1", "   1995O1  "},   {"C2020F3", "   2020F3  "},
    {"332P-B", "332       b"},    {"C2019Y4-B", "   2019Y4 b"}, {"P2019LD2", "  P2019LD2 "},
    {"P1998VS24", "  P1998VS24"}, {"P2003T12", "  P2003T12 "},  {"P99XN120", "  P99XN120 "},
    {"P2010WK", "  P2010WK  "},   {"2I", "  2I       "},        {"D1993F2-A", "  D1993F2 a"},
};

// The way back starts from the table's text, not from the columns just produced, so each direction
// is checked against the table by itself and two matching errors cannot cancel out.
TEST(IcqDesignation, MapsTheLayoutsTableBothWays) {
    for (const DesigCase &c : kDesigs) {
        std::string cols, back;
        std::string want = c.cols;
        // Each entry already has 11 characters, so nothing changes here. Write new entries out in
        // full: resize would fill a short one with NUL bytes, not blanks.
        want.resize(11);
        ASSERT_TRUE(icq_designation(c.desig, &cols)) << c.desig;
        EXPECT_EQ(cols, want) << c.desig;
        ASSERT_TRUE(designation_from_icq(want, &back)) << c.desig;
        EXPECT_EQ(back, c.desig);
    }
}

// Reading accepts more than writing produces: C1995O1 is read with or without its C in column 3,
// and fragment b may also be B. Forms that differ only in this way give one spelling.
TEST(IcqDesignation, ArchiveFormsAndRefusals) {
    struct Case {
        const char *cols, *spelled;  // "" when refused
    };
    const Case cases[] = {
        {"  P2019L2  ", "P2019L2"},  // the archives' shortened form (DesigTable maps it)
        {"  C1995O1  ", "C1995O1"},  // 'C' written in column 3
        {" 73       B", "73P-B"},    // an upper-case fragment
        {"  2", "2P"},               // a short line
        {"           ", ""},
        {" 2         ", ""},  // not right-justified
        {"0 2        ", ""},
        {"  Q1995O1  ", ""},  // no such orbit type
        {"   1995o1  ", ""},
        {" 73   x   b", ""},
        {"   ABCD    ", ""},
        {"  2  b     ", ""},
    };
    for (const Case &c : cases) {
        std::string got;
        const bool ok = designation_from_icq(c.cols, &got);
        // An empty expected spelling stands for a refusal, so the return value is checked for each
        // row and the text only where the form was accepted.
        EXPECT_EQ(ok, *c.spelled != 0) << '"' << c.cols << '"';
        if (ok) {
            EXPECT_EQ(got, c.spelled) << '"' << c.cols << '"';
        }
    }
    std::string cols;
    // Designations that cannot be put into the columns: four digits where the number has three
    // columns, a fragment in lower case or of three letters, ten characters where columns 3-11
    // hold nine, the empty string, and a letter alone.
    for (const char *bad : {"C14UN27_2", "1000P", "73P-b", "73P-BUX", "P2019LD2X9", "", "P", "X"})
        EXPECT_FALSE(icq_designation(bad, &cols)) << bad;
}

// Every designation of the shipped element file and of the MPC's list: a form of its own
// that reads back to it, and no two comets sharing a form.
TEST(IcqDesignation, EveryShippedAndMpcDesignationRoundTrips) {
    std::vector<std::string> desigs;
    tavrolin::io::ElementFile ef =
        tavrolin::io::parse_element_text(slurp(TAVROLIN_DATA_DIR "/COMET.DAT"), "COMET.DAT");
    for (const auto &c : ef.comets) desigs.push_back(c.el.DESIG);
    const size_t shipped = desigs.size();
    std::istringstream mpc(slurp(TAVROLIN_TEST_DIR "/fixtures/icq/mpc_designations.txt"));
    // The designation is the text before the first tab. On a line without a tab, find gives npos
    // and substr takes the whole line.
    for (std::string line; std::getline(mpc, line);)
        desigs.push_back(line.substr(0, line.find('\t')));
    // Without these two checks an empty or truncated list would let the loops below pass with
    // little or nothing tested.
    ASSERT_GT(shipped, 20U);
    ASSERT_GT(desigs.size(), shipped + 900);
    std::map<std::string, std::string> seen;
    for (const std::string &d : desigs) {
        std::string cols, back;
        ASSERT_TRUE(icq_designation(d, &cols)) << d;
        ASSERT_EQ(cols.size(), 11U);
        ASSERT_TRUE(designation_from_icq(cols, &back)) << d << " '" << cols << "'";
        EXPECT_EQ(back, d);
        // emplace keeps the first entry, so on a repeat it->second is the comet that already holds
        // these columns. The same designation may occur in both lists and passes; only a different
        // comet with the same columns fails.
        const auto [it, fresh] = seen.emplace(cols, d);
        EXPECT_TRUE(fresh || it->second == d)
            << d << " and " << it->second << " share '" << cols << "'";
    }
    const DesigTable table(desigs);
    // With all the comets in one table, a shortened form of one may equal another's full name;
    // each full designation must still find itself.
    for (const std::string &d : desigs) EXPECT_EQ(table.find(d), d);
}

TEST(IcqDesignation, TableTakesTheArchivesFormOnlyWhenItIsUnambiguous) {
    // The archives' form drops the second letter after the year: P2019LD2 becomes P2019L2.
    // P2020AB3 and P2020AC3 both shorten to P2020A3, so that finds nothing. C2021KX5 shortens to
    // C2021K5, which is also a comet's full designation, and the full one is chosen.
    const DesigTable table({"P2019LD2", "P2020AB3", "P2020AC3", "C2021K5", "C2021KX5"});
    EXPECT_EQ(table.find("P2019L2"), "P2019LD2");
    EXPECT_EQ(table.find("P2020A3"), "");         // two comets would share it
    EXPECT_EQ(table.find("C2021K5"), "C2021K5");  // a comet's own form wins
    EXPECT_EQ(table.find("C2022A1"), "");
}

// The hand-made file: every field and qualifier, a BOM, CRLF, LF and CR line ends, guide
// lines, a comment, a blank line, UTF-8 after column 80, and refused lines.
TEST(IcqReader, ReadsEveryFieldOfTheHandMadeFile) {
    // Each comet named in the rows below must be in this table, since a record's comet stays empty
    // when the table has no match. 73P-B and 73P-BU are both here, so a fragment cut to one letter
    // would show as the wrong comet.
    const DesigTable table({"2P", "12P", "73P-B", "73P-BU", "C1995O1", "P2019LD2", "C2020F3"});
    const IcqFile f =
        parse_icq_text(slurp(TAVROLIN_TEST_DIR "/fixtures/icq/sample.icq"), "sample.icq", &table);
    ASSERT_FALSE(f.not_text);
    // One row for each record expected. A qualifier of 0 means the reader found none. Numbers
    // whose real value may be 0 use -1 for absence instead: the row for C1995O1 has an aperture of
    // 0.0 that counts as present.
    struct Want {
        long line;
        const char *comet;
        int year, month;
        double day;
        int decimals;
        char note, method, mag_q;
        bool has_mag;
        double mag;
        bool uncertain;
        const char *ref;
        double aperture;  // -1: none
        char type;
        int focal, power;  // 0: none
        char coma_q;
        double coma;  // -1: none
        const char *dc;
        double dc_value;
        char tail_q;
        double tail_deg;  // -1: none
        bool arcmin;
        int pa;  // -1: none
        const char *pub, *observer, *free;
    };
    const Want want[] = {
        {4,   "2P", 2026, 12,  23.81, 2,   0, 'S', 0,   true,  9.6, false,    "TK",    20.0,
         'L', 5,    40,   '&', 3.5,   "5", 5, '>', 0.4, false, 290, "ICQ XX", "XXX01", ""},
        {5,   "12P", 2024, 3, 5.78, 2,    0, 'B', 0,         true, 5.7, true, "AA",    10.0,
         'B', 0,     25,   0, 8,    "S8", 8, 0,   25.0 / 60, true, 75,  "",   "KAC02", ""},
        {6,   "73P-B", 2006, 5,   12.100, 3,    'x', 'M', '[', true,  12.3, false, "HS",  40.6,
         'L', 4,       150,  '<', 1.25,   "3/", 3.5, 0,   -1,  false, -1,   "",    "BOR", ""},
        {7,   "73P-BU", 2006, 5, 13.05, 2,  0, 'I', '<', true,  11.0, false, "TT",  5.0,
         'R', 15,       30,   0, -1,    "", 0, 0,   -1,  false, -1,   "",    "BOR", ""},
        {8,     "C1995O1", 1997,  3,
         29.80, 2,         0,     'E',
         '>',   true,      -0.5,  false,
         "S",   0.0,       'E',   0,
         0,     0,         25,    "7",
         7,     0,         20,    false,
         340,   "ICQ 96",  "GRE", "  Anna Gr\xC3\xBCn, Z\xC3\xBCrich; \xC3\xBCnder dark sky"},
        // CCD line with letters in the magnification field: the field is left empty.
        {9,   "P2019LD2", 2019, 7, 1.95, 2,  0, 'C', 0,  true,  14.0, false, "GA",  35.0,
         'T', 11,         0,    0, -1,   "", 0, 0,   -1, false, -1,   "",    "XYZ", ""},
        // Coma and tail only: kept without magnitude; '-' is no method.
        {10, "C2020F3", 2020, 7, 20.90, 2,   0, 0, 0,  false, 0,  false, "",      -1,
         0,  0,         0,    0, 6,     "6", 6, 0, 10, false, 30, "",    "ABC01", ""},
        {11, "C2020F3", 2020, 7, 20.95, 2,  0, 'S', 0,  true,  2.9, false, "Y",     -1,
         0,  0,         0,    0, -1,    "", 0, 0,   -1, false, -1,  "",    "ABC01", ""},
        {17,  "2P", 2026, 12, 24.80, 2,  0, 'S', 0,  true,  9.4, false, "TK",    20.0,
         'L', 5,    40,   0,  -1,    "", 0, 0,   -1, false, -1,  "",    "XXX01", ""},
    };
    // This must stop the test on a mismatch, because the loop indexes f.records by the position in
    // want.
    ASSERT_EQ(f.records.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k) {
        const Want &w = want[k];
        const IcqRecord &r = f.records[k];
        SCOPED_TRACE("line " + std::to_string(w.line));
        EXPECT_EQ(r.line, w.line);
        EXPECT_EQ(r.comet, w.comet);
        EXPECT_EQ(r.year, w.year);
        EXPECT_EQ(r.month, w.month);
        EXPECT_DOUBLE_EQ(r.day, w.day);
        EXPECT_EQ(r.day_decimals, w.decimals);
        EXPECT_EQ(r.note, w.note);
        EXPECT_EQ(r.method, w.method);
        EXPECT_EQ(r.mag_qualifier, w.mag_q);
        EXPECT_EQ(r.has_mag, w.has_mag);
        if (w.has_mag) {
            EXPECT_DOUBLE_EQ(r.mag, w.mag);
        }
        EXPECT_EQ(r.usable_mag(), w.has_mag && w.mag_q == 0);
        EXPECT_EQ(r.uncertain, w.uncertain);
        EXPECT_EQ(r.ref, w.ref);
        EXPECT_EQ(r.has_aperture, w.aperture >= 0);
        if (w.aperture >= 0) {
            EXPECT_DOUBLE_EQ(r.aperture_cm, w.aperture);
        }
        EXPECT_EQ(r.instrument, w.type);
        // An absent value is turned into 0 to match the table, so the flag and the number are
        // checked in one comparison.
        EXPECT_EQ(r.has_focal ? r.focal_ratio : 0, w.focal);
        EXPECT_EQ(r.has_power ? r.power : 0, w.power);
        EXPECT_EQ(r.coma_qualifier, w.coma_q);
        EXPECT_EQ(r.has_coma, w.coma >= 0);
        if (w.coma >= 0) {
            EXPECT_DOUBLE_EQ(r.coma_arcmin, w.coma);
        }
        EXPECT_EQ(r.dc, w.dc);
        EXPECT_EQ(r.has_dc, *w.dc != 0);
        if (*w.dc) {
            EXPECT_DOUBLE_EQ(r.dc_value, w.dc_value);
        }
        EXPECT_EQ(r.tail_qualifier, w.tail_q);
        EXPECT_EQ(r.has_tail, w.tail_deg >= 0);
        if (w.tail_deg >= 0) {
            EXPECT_DOUBLE_EQ(r.tail_deg, w.tail_deg);
        }
        EXPECT_EQ(r.tail_arcmin, w.arcmin);
        // -1 stands for no angle, which keeps a true position angle of 0 distinct from a missing
        // one. The cast drops any fraction.
        EXPECT_EQ(r.has_pa ? static_cast<int>(r.pa_deg) : -1, w.pa);
        EXPECT_EQ(r.publication, w.pub);
        EXPECT_EQ(r.observer, w.observer);
        EXPECT_EQ(r.free, w.free);
    }
    // 2026 December 23 0h is JD 2461397.5 (Python's datetime: 9,853 days after 2000 January 1).
    EXPECT_NEAR(f.records[0].jd_utc, 2461397.5 + 0.81, 1e-9);

    // The refused lines, by number, in order; the count is the reader's.
    const long refused[] = {12, 13, 14, 18, 19};
    // Each refused line adds one to the count and exactly one message. Both checks stop the test,
    // since messages are read by index below.
    ASSERT_EQ(f.refused, std::size(refused));
    ASSERT_EQ(f.messages.size(), std::size(refused));
    for (size_t k = 0; k < std::size(refused); ++k) {
        const std::string head = "sample.icq, line " + std::to_string(refused[k]) + ": ";
        EXPECT_EQ(f.messages[k].compare(0, head.size(), head), 0) << f.messages[k];
        EXPECT_NE(f.messages[k].find("the line is skipped.\n"), std::string::npos);
    }
    EXPECT_NE(f.messages[0].find("no calendar date"), std::string::npos) << f.messages[0];
    EXPECT_NE(f.messages[1].find("magnitude \"3.x\""), std::string::npos) << f.messages[1];
    EXPECT_NE(f.messages[2].find("no comet designation"), std::string::npos) << f.messages[2];
}

TEST(IcqReader, NulBytesAndUnknownComets) {
    const std::string line = "  2        2026 12 23.81  S  9.6 TK 20.0L 5  40";
    // The length 3 is needed: without it the string would end at the NUL and hold only "x". The
    // first line is a good observation, yet it gives no record, because one NUL anywhere rejects
    // the whole text.
    const IcqFile nul = parse_icq_text(line + "\n" + std::string("x\0y", 3), "obs.icq", nullptr);
    EXPECT_TRUE(nul.not_text);
    EXPECT_TRUE(nul.records.empty());
    ASSERT_EQ(nul.messages.size(), 1U);
    EXPECT_NE(nul.messages[0].find("obs.icq is not a text file"), std::string::npos);

    // A comet of another element file: read, spelled, matched to nothing.
    const DesigTable table({"12P"});
    // The text has no line end, so this also shows that a last line without one is read. An
    // unmatched comet is not a refusal: spelled keeps what the columns say and comet stays empty.
    const IcqFile other = parse_icq_text(line, "obs.icq", &table);
    ASSERT_EQ(other.records.size(), 1U);
    EXPECT_EQ(other.refused, 0U);
    EXPECT_EQ(other.records[0].spelled, "2P");
    EXPECT_EQ(other.records[0].comet, "");
}

}  // namespace

namespace {

using tavrolin::io::format_icq_line;

// Observations as log writes them: every field, and lines with few.
std::vector<IcqRecord> sample_records() {
    // The records have no comet; callers must set it before writing. The first one must stay valid
    // in all its fields, since FieldsAreCheckedAgainstTheLayout spoils one at a time.
    std::vector<IcqRecord> out;
    IcqRecord a;
    a.year = 2026, a.month = 12, a.day = 23.82;
    a.method = 'S', a.has_mag = true, a.mag = 9.6, a.ref = "TK";
    a.has_aperture = true, a.aperture_cm = 20, a.instrument = 'L';
    a.has_focal = true, a.focal_ratio = 5, a.has_power = true, a.power = 40;
    a.has_coma = true, a.coma_arcmin = 3.5, a.coma_qualifier = '&';
    a.has_dc = true, a.dc = "5", a.dc_value = 5;
    // tail is the number as written and tail_deg the same length in degrees. Here both are 0.4; in
    // the next record, given in arcminutes, 25 becomes 25/60, about 0.417.
    a.has_tail = true, a.tail = 0.4, a.tail_deg = 0.4, a.tail_qualifier = '>';
    a.has_pa = true, a.pa_deg = 290;
    a.uncertain = true, a.observer = "XXX01";
    out.push_back(a);
    IcqRecord b;  // a limit, binoculars, no focal ratio, S8, a tail in arcminutes
    b.year = 1997, b.month = 3, b.day = 1.05;
    b.method = 'B', b.mag_qualifier = '[', b.has_mag = true, b.mag = -0.5, b.ref = "AA";
    b.has_aperture = true, b.aperture_cm = 5, b.instrument = 'B', b.has_power = true, b.power = 7;
    b.has_coma = true, b.coma_arcmin = 12.25, b.has_dc = true, b.dc = "S8", b.dc_value = 8;
    b.has_tail = true, b.tail = 25, b.tail_arcmin = true, b.tail_deg = 25.0 / 60;
    b.note = 'x', b.observer = "BOR";
    out.push_back(b);
    IcqRecord c;  // coma and tail only, no magnitude
    // A leap day at its last hundredth, where rounding up would give February 30. The position
    // angle of 0 below is a real value and must come back with has_pa set.
    c.year = 2024, c.month = 2, c.day = 29.99;
    c.has_coma = true, c.coma_arcmin = 6, c.coma_qualifier = '<', c.has_dc = true, c.dc = "3/",
    c.dc_value = 3.5, c.has_pa = true, c.pa_deg = 0, c.observer = "K";
    out.push_back(c);
    return out;
}

// w is the record written and r the one read back. Fields that w leaves unset are compared too, so
// an empty column must come back as the default of IcqRecord. Numbers pass through decimal text,
// hence the small tolerance.
void expect_same(const IcqRecord &w, const IcqRecord &r) {
    EXPECT_EQ(r.comet, w.comet);
    EXPECT_EQ(r.year, w.year);
    EXPECT_EQ(r.month, w.month);
    EXPECT_NEAR(r.day, w.day, 1e-12);
    EXPECT_EQ(r.note, w.note);
    EXPECT_EQ(r.method, w.method);
    EXPECT_EQ(r.mag_qualifier, w.mag_qualifier);
    EXPECT_EQ(r.has_mag, w.has_mag);
    EXPECT_NEAR(r.mag, w.mag, 1e-12);
    EXPECT_EQ(r.uncertain, w.uncertain);
    EXPECT_EQ(r.ref, w.ref);
    EXPECT_EQ(r.has_aperture, w.has_aperture);
    EXPECT_NEAR(r.aperture_cm, w.aperture_cm, 1e-12);
    EXPECT_EQ(r.instrument, w.instrument);
    EXPECT_EQ(r.has_focal, w.has_focal);
    EXPECT_EQ(r.focal_ratio, w.focal_ratio);
    EXPECT_EQ(r.has_power, w.has_power);
    EXPECT_EQ(r.power, w.power);
    EXPECT_EQ(r.coma_qualifier, w.coma_qualifier);
    EXPECT_EQ(r.has_coma, w.has_coma);
    EXPECT_NEAR(r.coma_arcmin, w.coma_arcmin, 1e-12);
    EXPECT_EQ(r.dc, w.dc);
    EXPECT_NEAR(r.dc_value, w.dc_value, 1e-12);
    EXPECT_EQ(r.tail_qualifier, w.tail_qualifier);
    EXPECT_EQ(r.has_tail, w.has_tail);
    EXPECT_NEAR(r.tail_deg, w.tail_deg, 1e-12);
    EXPECT_EQ(r.tail_arcmin, w.tail_arcmin);
    EXPECT_EQ(r.has_pa, w.has_pa);
    EXPECT_NEAR(r.pa_deg, w.pa_deg, 1e-12);
    EXPECT_EQ(r.observer, w.observer);
}

// What the writer writes, the reader reads back to the same values, for every designation of
// the shipped element file and of the MPC's list.
TEST(IcqWriter, RoundTripsEveryDesignation) {
    std::vector<std::string> desigs;
    const tavrolin::io::ElementFile ef =
        tavrolin::io::parse_element_text(slurp(TAVROLIN_DATA_DIR "/COMET.DAT"), "COMET.DAT");
    for (const auto &c : ef.comets) desigs.push_back(c.el.DESIG);
    std::istringstream mpc(slurp(TAVROLIN_TEST_DIR "/fixtures/icq/mpc_designations.txt"));
    for (std::string line; std::getline(mpc, line);)
        desigs.push_back(line.substr(0, line.find('\t')));
    const DesigTable table(desigs);
    size_t lines = 0;
    for (const std::string &d : desigs) {
        // Each record is a copy, so setting its comet does not touch the samples.
        for (IcqRecord w : sample_records()) {
            w.comet = d;
            std::string line, why;
            ASSERT_TRUE(format_icq_line(w, &line, &why)) << d << ": " << why;
            // The line comes without its line end and must stay within 80 columns, since what
            // follows column 80 is read as free text.
            ASSERT_LE(line.size(), 80U);
            const IcqFile f = parse_icq_text(line + "\n", "log", &table);
            ASSERT_EQ(f.records.size(), 1U) << line << (f.messages.empty() ? "" : f.messages[0]);
            SCOPED_TRACE(line);
            expect_same(w, f.records[0]);
            ++lines;
        }
    }
    // Each designation gives three lines, so this needs at least 967 designations (2901 lines) and
    // fails if a list was not read.
    EXPECT_GT(lines, 2900U);
}

TEST(IcqWriter, FieldsAreCheckedAgainstTheLayout) {
    // Each edit spoils an otherwise valid record, and says is a piece of the message that must
    // name the reason. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Case {
        const char *what;
        void (*edit)(IcqRecord *);
        const char *says;
    };
    // Several values lie just past what their field takes: -10 after -9.9, a focal ratio of 100 in
    // two digits, a magnification of 10000 in four, an angle of 361. Loosening a limit by one step
    // therefore shows up here.
    const Case cases[] = {
        {"no ICQ form", [](IcqRecord *r) { r->comet = "C14UN27_2"; }, "no form in columns 1-11"},
        {"February 30", [](IcqRecord *r) { r->month = 2, r->day = 30.1; }, "no calendar date"},
        {"year 1500", [](IcqRecord *r) { r->year = 1500; }, "no calendar date"},
        {"two decimals", [](IcqRecord *r) { r->mag = 9.65; }, "more than one decimal"},
        {"too bright", [](IcqRecord *r) { r->mag = -10; }, "outside -9.9 to 99.9"},
        {"method", [](IcqRecord *r) { r->method = 'Q'; }, "the method Q is none of"},
        {"instrument", [](IcqRecord *r) { r->instrument = 'Z'; }, "the instrument Z"},
        {"source", [](IcqRecord *r) { r->ref = "tk"; }, "comparison-star source"},
        {"aperture", [](IcqRecord *r) { r->aperture_cm = 1000; }, "aperture"},
        {"focal", [](IcqRecord *r) { r->focal_ratio = 100; }, "focal ratio 100"},
        {"power", [](IcqRecord *r) { r->power = 10000; }, "magnification 10000"},
        {"coma", [](IcqRecord *r) { r->coma_arcmin = 3.555; }, "the coma"},
        {"dc", [](IcqRecord *r) { r->dc = "10"; }, "condensation"},
        {"tail", [](IcqRecord *r) { r->tail = 100; }, "the tail"},
        {"pa", [](IcqRecord *r) { r->pa_deg = 361; }, "position angle"},
        {"observer long", [](IcqRecord *r) { r->observer = "ABCDEF"; }, "1 to 5"},
        {"observer case", [](IcqRecord *r) { r->observer = "abc"; }, "upper-case"},
    };
    for (const Case &c : cases) {
        IcqRecord r = sample_records()[0];
        // The comet is set before the edit: the first row replaces it, and without one the other
        // rows could be refused for the missing designation instead of their own fault.
        r.comet = "2P";
        c.edit(&r);
        std::string line, why;
        EXPECT_FALSE(format_icq_line(r, &line, &why)) << c.what << ": " << line;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    }
    // The layout's own example, column for column.
    IcqRecord r = sample_records()[0];
    r.comet = "2P";
    // The sample is marked uncertain, but the expected line shows the magnitude without a mark.
    r.uncertain = false;
    std::string line, why;
    ASSERT_TRUE(format_icq_line(r, &line, &why)) << why;
    // The blanks count: the line is exactly 80 characters, with the method in column 27, the
    // aperture in 37-40 and the observer in 76-80. The blanks before XXX01 include the publication
    // field, which is empty here.
    EXPECT_EQ(line,
              "  2        2026 12 23.82  S  9.6 TK 20.0L 5  40 &  3.5  5 > 0.4 290        XXX01");
}

}  // namespace
