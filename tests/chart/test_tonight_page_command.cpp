// tavrolin tonight --html: the night's page beside the table, as a user runs it.
#include <gtest/gtest.h>

#include <string>

#include "datarun.h"
#include "runharness.h"

namespace {

using chartrun::Outcome;
using chartrun::Tavrolin;
using harness::COUNT;
using harness::READFILE;
using harness::Scratch;
using harness::SHIPPED;

const char *const kNight = "tonight --site 52.37,4.89 --date 2026-12-23 --max-mag 13";

TEST(TonightPage, PageBesideTheTable) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    const Outcome plain = Tavrolin(s, kNight);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const Outcome r = Tavrolin(s, std::string(kNight) + " --html night.html");
    ASSERT_EQ(r.status, 0) << r.err;
    // The table on standard output is the same with or without the page.
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err, plain.err);
    const std::string page = READFILE(s.dir() + "/night.html");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // The listed comets: 161P and 2P on this night, each with a chart and a light curve.
    EXPECT_NE(plain.out.find("161P Hartley-IRAS"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"l\">161P Hartley-IRAS</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"l\">2P Encke</td>"), std::string::npos);
    EXPECT_EQ(COUNT(page, "<h2>"), 2);
    // Each row's three times carry their instants as sort keys.
    EXPECT_EQ(COUNT(page, " data-key=\"24613"), 6);
    // For each: the night's chart beside the 30-day chart, and the light curve.
    EXPECT_EQ(COUNT(page, "<svg "), 6);
    EXPECT_EQ(COUNT(page, "<div class=\"pair\">"), 2);
    EXPECT_EQ(COUNT(page, "Night of 23 Dec 2026 at 52.37, 4.89: dark"), 2);
    EXPECT_NE(page.find("Comet 161P (Hartley-IRAS) \xC2\xB7 2026-12-23 to 2027-01-22"),
              std::string::npos);
    EXPECT_NE(page.find("<p>Left out: 21 comets: 21 fainter than magnitude 13.0.</p>"),
              std::string::npos);
    // It parses as HTML: libxml2's HTML 4 parser only names the HTML5 and SVG elements.
    const std::string cmd = "cd '" + s.dir() +
                            "' && xmllint --html --noout night.html 2>lint.txt && "
                            "! grep error lint.txt | grep -v 'HTML parser error : Tag .* invalid'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << READFILE(s.dir() + "/lint.txt").substr(0, 2000);
}

// The printable plan: the table on the first page, then a page a listed comet; the target is
// checked before any work like the others.
TEST(TonightPage, PdfPlan) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    const Outcome plain = Tavrolin(s, kNight);
    Outcome r = Tavrolin(s, std::string(kNight) + " --pdf plan.pdf");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plain.out);
    const std::string info = "cd '" + s.dir() + "' && pdfinfo plan.pdf >info.txt";
    ASSERT_EQ(std::system(info.c_str()), 0);
    const std::string text = READFILE(s.dir() + "/info.txt");
    EXPECT_NE(text.find("Pages:           3"), std::string::npos) << text;
    EXPECT_NE(text.find("(A4)"), std::string::npos) << text;
    const std::string words = "cd '" + s.dir() + "' && pdftotext plan.pdf plan.txt";
    ASSERT_EQ(std::system(words.c_str()), 0);
    const std::string plan = READFILE(s.dir() + "/plan.txt");
    for (const char *want : {"Comets tonight from 52.370", "2P Encke", "161P Hartley-IRAS",
                             "Night of 23 Dec 2026", "predicted magnitude"})
        EXPECT_NE(plan.find(want), std::string::npos) << want;
    // Refused before any work: standard output, the element file, the page's own name.
    struct Case {
        const char *args, *err;
    };
    const Case cases[] = {
        {" --pdf -", "tavrolin tonight: --pdf names a file, not standard output\n"},
        {" --pdf COMET.DAT",
         "tavrolin tonight: --pdf must not name the element file (COMET.DAT)\n"},
        {" --html x.pdf --pdf x.pdf",
         "tavrolin tonight: --pdf names the same file as another output (x.pdf)\n"},
    };
    for (const Case &c : cases) {
        r = Tavrolin(s, std::string(kNight) + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_EQ(READFILE(s.dir() + "/COMET.DAT"), SHIPPED("COMET.DAT"));
}

// The pictures reach 30 days past the night: the note on the elements' age (the shipped
// file's epoch is 2027.0101) is given once, for the night when it is far already, else for the
// pictures when they reach far.
TEST(TonightPage, NotesTheElementsAgeOnce) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}, {"E.DAT", SHIPPED("COMET.DAT")}});
    struct Case {
        const char *date, *elements;
        const char *plain_note;  // the start of the table's own note, "" none
        const char *page_note;   // the start of the note with the page
    };
    const Case cases[] = {
        {"2027-05-01", "COMET.DAT", "", ""},
        {"2027-07-01", "E.DAT", "",
         "E.DAT: the elements osculate at 2027.0101 and the dates reach 211 days from it, so "
         "the planets' pull may move the comets by arcminutes; renew them with 'tavrolin "
         "advance --epoch 2027.0716 -o E.DAT E.DAT'"},
        {"2027-08-15", "COMET.DAT",
         "COMET.DAT: the elements osculate at 2027.0101 and the dates reach 227 days from it",
         "COMET.DAT: the elements osculate at 2027.0101 and the dates reach 227 days from it"},
    };
    for (const Case &c : cases) {
        const std::string night = std::string("tonight --site 52.37,4.89 --max-mag 13 --date ") +
                                  c.date + " --elements " + c.elements;
        const Outcome plain = Tavrolin(s, night);
        const Outcome r = Tavrolin(s, night + " --html night.html");
        ASSERT_EQ(plain.status, 0) << c.date << ": " << plain.err;
        ASSERT_EQ(r.status, 0) << c.date << ": " << r.err;
        EXPECT_EQ(plain.err.rfind(c.plain_note, 0), 0u) << c.date << ": " << plain.err;
        EXPECT_EQ(r.err.rfind(c.page_note, 0), 0u) << c.date << ": " << r.err;
        EXPECT_EQ(COUNT(plain.err, "osculate"), *c.plain_note ? 1 : 0) << c.date;
        EXPECT_EQ(COUNT(r.err, "osculate"), *c.page_note ? 1 : 0) << c.date;
        EXPECT_EQ(r.out, plain.out) << c.date;
    }
}

TEST(TonightPage, PageThatCannotBeWritten) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    const Outcome r = Tavrolin(s, std::string(kNight) + " --html /nonexistent/night.html");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tavrolin tonight: --html /nonexistent/night.html: No such file or directory\n");
    // The page must not overwrite the elements it is made from.
    const Outcome over = Tavrolin(s, std::string(kNight) + " --html COMET.DAT");
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(over.err, "tavrolin tonight: --html must not name the element file (COMET.DAT)\n");
    EXPECT_EQ(READFILE(s.dir() + "/COMET.DAT"), SHIPPED("COMET.DAT"));
    // A night with nothing listed still gives a page that says so.
    const Outcome none =
        Tavrolin(s, "tonight --site 52.37,4.89 --date 2026-12-23 --max-mag 3 --html n.html");
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(READFILE(s.dir() + "/n.html").find("<p>No comet in the table.</p>"),
              std::string::npos);
}

}  // namespace
