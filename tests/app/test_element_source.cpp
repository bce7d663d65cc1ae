// The element source: one reading and one wording of the element file for every command. Each
// row is a file, what the source makes of it (status, the message or the notes) and, for a
// selection, what a designation picks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "element_source.h"
#include "runharness.h"

using namespace harness;
using tavrolin::app::ElementRequest;
using tavrolin::app::ElementSource;
using tavrolin::app::read_elements;
using tavrolin::app::Status;

namespace {

// Checks how an element file is read and how a comet is picked from it. Each test writes a small
// file into a scratch folder, or names a missing one, passes its path to read_elements and
// compares the status, the messages and what was kept; the selection test hands the result on to
// select_comet. Messages are compared whole, so a changed wording fails here. The records below
// are complete lines, joined after a heading, and their order decides the line and record numbers
// expected in the messages.
const std::string kGamma = "TST3 Gamma 2026.0801 0.7 1.5 30 60 90 9 4\n";
// The slash is the designation's second character, which is enough for the record to be skipped
// although its numbers are in order.
const std::string kSlash = "C/1995 Slash 2026.0801 0.7 1.5 30 60 90 9 4\n";
// Only the fifth field, q, is wrong, so the refusal must name that field.
const std::string kBad = "TST4 Bad 2026.0801 0.7 x 30 60 90 9 4\n";

struct FileCase {
    const char *label;
    std::string text;
    // Decides what an unusable epoch in the heading does: a note when false, a failure when true.
    bool need_epoch;
    Status status;
    std::string error;               // the failure's message, PATH standing for the path
    std::vector<std::string> notes;  // PATH standing for the path
    // Records left after the skipped ones. One that shares its designation with another still
    // counts, so that row expects 3.
    size_t usable;
};

// The search resumes where the path was put in, so the path must not itself contain PATH, or the
// loop would not end.
std::string with_path(std::string s, const std::string &path) {
    for (size_t at = s.find("PATH"); at != std::string::npos; at = s.find("PATH", at))
        s.replace(at, 4, path);
    return s;
}

TEST(ElementSource, OneWordingForEveryFile) {
    const std::string kEpoch = "Desig Name Perihelion e q i Node Peri H n epoch 2027.0101\n";
    // Lines count from the heading as 1 and records from 1, so here record n stands on line n + 1.
    // The two rows with month 13 differ only in need_epoch: the same sentence is a note in one and
    // the error in the other. A failure can still carry notes, as the row with only a slash record
    // shows. The row with a NUL gives std::string the length 10 (4 + 1 + 5 characters), because
    // the literal would otherwise end at the NUL.
    const FileCase cases[] = {
        {"plain", kHeading + kAlpha + kBeta, false, Status::ok, "", {}, 2},
        {"epoch", kEpoch + kAlpha, true, Status::ok, "", {}, 1},
        {"bad epoch word",
         "Heading epoch 2027.1301\n" + kAlpha,
         false,
         Status::ok,
         "",
         {"PATH, line 1: the heading's epoch 2027.1301 is not a date YYYY.MMDD"},
         1},
        {"bad epoch needed",
         "Heading epoch 2027.1301\n" + kAlpha,
         true,
         Status::failure,
         "PATH, line 1: the heading's epoch 2027.1301 is not a date YYYY.MMDD",
         {},
         0},
        {"epoch out of range",
         "Heading epoch 1200.0101\n" + kAlpha,
         false,
         Status::ok,
         "",
         {"PATH, line 1: the heading's epoch 1200.0101 lies outside 1583-9999"},
         1},
        {"no epoch needed",
         kHeading + kAlpha,
         true,
         Status::failure,
         "PATH does not name its epoch (its heading does not end in 'epoch YYYY.MMDD')",
         {},
         0},
        {"NUL bytes",
         kHeading + std::string("TST1\0Alpha", 10) + "\n",
         false,
         Status::failure,
         "PATH is not a text file (it holds NUL bytes); no comet is read from it",
         {},
         0},
        {"heading only",
         kHeading,
         false,
         Status::failure,
         "PATH holds no comet that can be used",
         {},
         0},
        {"slash only",
         kHeading + kSlash,
         false,
         Status::failure,
         "PATH holds no comet that can be used",
         {"PATH, line 2, record 1 (C/1995): skipped: a designation with '/' as its first or "
          "second character is not computed"},
         0},
        {"slash skipped",
         kHeading + kAlpha + kSlash + kBeta,
         false,
         Status::ok,
         "",
         {"PATH, line 3, record 2 (C/1995): skipped: a designation with '/' as its first or "
          "second character is not computed"},
         2},
        {"refused",
         kHeading + kBad + kAlpha,
         false,
         Status::ok,
         "",
         {"PATH, line 2, record 1 (TST4): field q is not a number; the record is skipped."},
         1},
        {"shared designation",
         kHeading + kAlpha + kBeta + "tst1 Other 2026.0801 0.7 1.5 30 60 90 9 4\n",
         false,
         Status::ok,
         "",
         {"PATH, line 4, record 3 (tst1): the designation is also that of record 1 (line 2)"},
         3},
    };
    for (const FileCase &c : cases) {
        Scratch s(std::map<std::string, std::string>{{"E.DAT", c.text}});
        ElementRequest req;
        req.given = s.dir() + "/E.DAT";
        req.need_epoch = c.need_epoch;
        const ElementSource src = read_elements(req);
        EXPECT_EQ(src.status, c.status) << c.label;
        EXPECT_EQ(src.error, with_path(c.error, req.given)) << c.label;
        std::vector<std::string> notes;
        // Notes are compared as a whole list, so an extra note, a missing one or a different order
        // fails too.
        for (const std::string &n : c.notes) notes.push_back(with_path(n, req.given));
        EXPECT_EQ(src.notes, notes) << c.label;
        EXPECT_EQ(src.usable.size(), c.usable) << c.label;
    }
}

// The epoch is kept only when readable and in the request's range.
TEST(ElementSource, EpochRange) {
    // The first request sets no range and accepts 2300; the second narrows the range and must
    // refuse the same file.
    Scratch s(std::map<std::string, std::string>{{"E.DAT", "H epoch 2300.0101\n" + kAlpha}});
    ElementRequest req;
    req.given = s.dir() + "/E.DAT";
    ElementSource src = read_elements(req);
    // Stops the test here if there is no epoch, since the next check reads the value.
    ASSERT_TRUE(src.epoch_jd.has_value());
    // 2300 January 1.0 (Meeus, Astronomical Algorithms, ch. 7), within the reader's 1e-7 day.
    EXPECT_NEAR(*src.epoch_jd, 2561117.5, 1e-6);
    req.need_epoch = true;
    req.epoch_first_jd = 2378496.5;  // 1800 January 1.0
    // The file's epoch lies 100 years past this, 36524 days: 2524593.5 + 36524 = 2561117.5.
    req.epoch_end_jd = 2524593.5;    // 2200 January 1.0
    // This text is what the message shows as the range, so it has to agree with the two dates
    // above.
    req.epoch_range = "1800-2200";
    src = read_elements(req);
    EXPECT_EQ(src.status, Status::failure);
    EXPECT_EQ(src.error,
              req.given + ", line 1: the heading's epoch 2300.0101 lies outside 1800-2200");
    // A refused epoch must not stay behind for a caller to use.
    EXPECT_FALSE(src.epoch_jd.has_value());
}

// A file that cannot be found names the places it was looked for when it was searched (the
// tests search the current folder and $TAVROLIN_DATA only, tests/testenv.cpp); a path is
// named as given.
TEST(ElementSource, MissingFile) {
    ElementRequest req;
    // A path with a folder is not searched for, so the message lists no places.
    req.given = "/nonexistent/COMET.DAT";
    ElementSource src = read_elements(req);
    EXPECT_EQ(src.status, Status::failure);
    EXPECT_EQ(src.error, "cannot read /nonexistent/COMET.DAT: No such file or directory");
    // A bare name is searched for. The expected text holds only while TAVROLIN_DATA is unset and
    // the current folder has no such file.
    req.given = "NOSUCH.DAT";
    src = read_elements(req);
    EXPECT_EQ(src.status, Status::failure);
    EXPECT_EQ(src.error,
              "cannot read NOSUCH.DAT: No such file or directory (looked for in the current "
              "folder; TAVROLIN_DATA is not set)");
}

// Selection: designation before name, either in any case; each failure worded once.
TEST(ElementSource, Selection) {
    // The records in order: 1 TST1, 2 TST2, 3 C/1995, 4 TST5, 5 and 6 both TST6, 7 the refused
    // TST4. TST5 repeats the name Alpha, and record 5 repeats Beta. Adding or moving a record
    // shifts the numbers in the messages below.
    const std::string text = kHeading + kAlpha + kBeta + kSlash +
                             "TST5 Alpha 2026.0801 0.7 1.5 30 60 90 9 4\n" +
                             "TST6 Beta 2026.0801 0.7 1.5 30 60 90 9 4\n" +
                             "TST6 Twin 2026.0801 0.7 1.5 30 60 90 9 4\n" + kBad;
    Scratch s(std::map<std::string, std::string>{{"E.DAT", text}});
    ElementRequest req;
    req.given = s.dir() + "/E.DAT";
    const ElementSource src = read_elements(req);
    // Without a usable source each selection below would fail for the same reason, so the test
    // ends here with the reader's message.
    ASSERT_EQ(src.status, Status::ok) << src.error;
    const std::string p = req.given;
    struct Case {
        const char *desig;
        Status status;
        std::string desig_found, error;
    };
    // The status tells what has to change: usage when another designation would do, as for a name
    // borne by two comets, and failure when the file is at fault, as for a designation given
    // twice. A name borne by one record is enough even if its designation is shared, so "twin"
    // picks TST6 while "TST6" fails. The message for "gamma" counts one skipped record, the
    // refused one; the slash record is not included.
    const Case cases[] = {
        {"tst1", Status::ok, "TST1", ""},
        {"TST2", Status::ok, "TST2", ""},
        // Not found while a record was refused: the file may be at fault.
        {"gamma", Status::failure, "",
         p + ": no comet \"gamma\" in the element file (neither a designation nor a name); 1 "
             "record was skipped (see above), it may be among them"},
        {"alpha", Status::usage, "",
         p + ": several comets are named \"alpha\": TST1, TST5; give the designation"},
        {"twin", Status::ok, "TST6", ""},
        {"TST6", Status::failure, "",
         p + ": the designation TST6 is that of record 5 (line 6) and of record 6 (line 7); "
             "make the file name each comet once"},
        {"C/1995", Status::usage, "",
         p + ", line 4, record 3 (C/1995): skipped: a designation with '/' as its first or "
             "second character is not computed"},
    };
    for (const Case &c : cases) {
        const tavrolin::app::Selection sel = tavrolin::app::select_comet(src, c.desig);
        EXPECT_EQ(sel.status, c.status) << c.desig;
        EXPECT_EQ(sel.error, c.error) << c.desig;
        // The index is looked up only after a success, as a failed selection has picked no comet.
        if (sel.status == Status::ok) {
            EXPECT_EQ(src.comet(sel.index).el.DESIG, c.desig_found) << c.desig;
        }
    }
}

}  // namespace
