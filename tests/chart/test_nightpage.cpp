// The night's page: one self-contained HTML5 file with the table and each comet's pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ELEMFILE.h"
#include "NIGHTPAGE.h"
#include "SKYDATA.h"

namespace {

using namespace tavrolin;
using namespace tavrolin::io;

// Steps one character past each hit rather than past the whole piece, so overlapping matches count
// too: "aa" is found twice in "aaa".
int Count(const std::string &text, const std::string &piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The shipped comets and sky.
struct Shipped {
    ElementFile file;
    SkyData sky;
    ChartSky chart_sky;
    // The loads use EXPECT, which records a failure and lets the constructor run on. The sky has
    // to be loaded before the chart's view is made from it, and the qualified name is needed
    // because the member chart_sky hides the function of the same name.
    Shipped() {
        const std::string dir = TAVROLIN_DATA_DIR;
        std::string error;
        EXPECT_TRUE(read_element_file(dir + "/COMET.DAT", "COMET.DAT", &file, &error)) << error;
        EXPECT_TRUE(load_sky_data(dir + "/STARS.BIN", dir + "/CONSTELL.DAT", dir + "/DEEPSKY.DAT",
                                  &sky, &error))
            << error;
        chart_sky = tavrolin::chart_sky(sky);
    }
    const ORBITELREC &comet(const std::string &desig) const {
        for (const CometRecord &r : file.comets)
            if (desig == r.el.DESIG) return r.el;
        // Records the failure without stopping the test; the first record is returned so that the
        // caller still gets a valid reference.
        ADD_FAILURE() << desig;
        return file.comets.front().el;
    }
};

TEST(NightPage, SelfContainedHtmlThatParses) {
    const Shipped s;
    PageTable table;
    table.headers = {"Comet", "Mag", "Best"};
    table.rows = {{"24P Schaumasse", "10.2", "04:10"}, {"X <&> \"y\"", "11.0", "23:00"}};
    // 2461101.673611 is 0.173611 d past midnight of 2 March, the 04:10 of the first row.
    table.keys = {{"", "", "2461101.673611"}};  // the second row's time sorts by its text
    std::vector<PageComet> comets;
    const double jd = 2461100.5;  // 2026-03-01
    // The start is 0.3 d after 0h, 07:12 UT, yet the caption checked below names whole dates. The
    // last argument, 0 here and 1 for the next comet, turns up in the clip path ids fc0 and fc1.
    comets.push_back(night_pictures(s.comet("24P"), 0, jd + 0.3, jd + 30, s.chart_sky, false, 0));
    comets.push_back(night_pictures(s.comet("161P"), 0, jd, jd + 30, s.chart_sky, false, 1));
    std::ostringstream out;
    write_night_page(out, "Comets tonight", "from 52.370° N", table, comets, false);
    const std::string page = out.str();

    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
    // Two pictures for each of the two comets.
    EXPECT_EQ(Count(page, "<svg "), 4);
    // An XML declaration may not stand inside an HTML body, so the embedded pictures must come
    // without one.
    EXPECT_EQ(Count(page, "<?xml"), 0);
    // The header row and the two comets' rows.
    EXPECT_EQ(Count(page, "<tr>"), 3);
    EXPECT_NE(page.find("<td>X &lt;&amp;&gt; &quot;y&quot;</td>"), std::string::npos);
    EXPECT_NE(page.find("<td data-key=\"2461101.673611\">04:10</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>23:00</td>"), std::string::npos);
    EXPECT_NE(page.find("<h2>24P (Schaumasse)</h2>"), std::string::npos);
    EXPECT_NE(page.find("Comet 24P (Schaumasse) \xC2\xB7 2026-03-01 to 2026-03-31"),
              std::string::npos);
    // Each chart's clip path has its own id, and nothing is fetched from elsewhere.
    EXPECT_EQ(Count(page, "id=\"fc0-field\""), 1);
    EXPECT_EQ(Count(page, "id=\"fc1-field\""), 1);
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("href="), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
    EXPECT_EQ(page.find("@import"), std::string::npos);
    EXPECT_EQ(page.find("url(http"), std::string::npos);

    const std::string path = std::string(TAVROLIN_BIN_DIR) + "/nightpage-test.html";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint reads it.
    std::ofstream(path) << page;
    EXPECT_EQ(std::system(("xmllint --html --noout '" + path + "' 2>" + path + ".err").c_str()), 0);
    // libxml2's HTML parser knows the elements of HTML 4 only: it names each HTML5 and SVG
    // element it meets ("Tag svg invalid") and nothing else may appear.
    std::ifstream err(path + ".err");
    std::string line;
    int errors = 0, unknown_tags = 0;
    while (std::getline(err, line)) {
        // xmllint also echoes the offending source and a caret line; only the message lines count.
        if (line.find("error") == std::string::npos) continue;
        ++errors;
        // The length test keeps size() - 8 from wrapping round on a short line; " invalid" has 8
        // characters.
        if (line.find("HTML parser error : Tag ") != std::string::npos && line.size() > 8 &&
            line.compare(line.size() - 8, 8, " invalid") == 0)
            ++unknown_tags;
        else
            ADD_FAILURE() << line;
    }
    EXPECT_EQ(errors, unknown_tags);
}

TEST(NightPage, ACometWithoutPositionsIsNamed) {
    const Shipped s;
    ORBITELREC bad = s.comet("24P");
    // Works on a copy, so the shipped record keeps its values. NaN carries through the arithmetic,
    // so no position comes out.
    bad.PERIDIST = bad.ECCENTR = bad.SEMIAXIS = bad.DAILYMOTION = std::nan("");
    const PageComet c = night_pictures(bad, 0, 2461100.5, 2461110.5, s.chart_sky, true, 3);
    EXPECT_EQ(c.heading, "24P (Schaumasse)");
    EXPECT_EQ(c.chart_svg, "");
    std::ostringstream out;
    // The table is empty while the list holds one comet, so both messages must appear on the same
    // page.
    write_night_page(out, "t", "", PageTable{}, {c}, true);
    EXPECT_NE(out.str().find("No chart: the elements give no position"), std::string::npos);
    EXPECT_NE(out.str().find("No comet in the table."), std::string::npos);
    EXPECT_NE(out.str().find("background:#000000"), std::string::npos);
}

}  // namespace
