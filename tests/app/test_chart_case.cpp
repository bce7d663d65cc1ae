// The chart's pictures for a night page and plan: the night chart, the 30-day chart and the
// light curve of one comet, and the plan's pages drawn into a PDF.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ELEMFILE.h"
#include "SKYDATA.h"
#include "chart_case.h"
#include "night_plan.h"
#include "render.h"

namespace {

using namespace tavrolin;

struct Shipped {
    io::ElementFile file;
    SkyData sky;
    Shipped() {
        const std::string d = TAVROLIN_DATA_DIR;
        std::string error;
        EXPECT_TRUE(io::read_element_file(d + "/COMET.DAT", "COMET.DAT", &file, &error)) << error;
        const SkyFiles f{d + "/STARS.BIN", d + "/CONSTELL.DAT", d + "/DEEPSKY.DAT",
                         d + "/CONSTBRD.DAT", d + "/MILKYWAY.DAT"};
        EXPECT_TRUE(load_sky_data(f, &sky, &error)) << error;
    }
    const ORBITELREC &comet(const std::string &desig) const {
        for (const io::CometRecord &r : file.comets)
            if (desig == r.el.DESIG) return r.el;
        return file.comets.at(0).el;
    }
};

size_t Count(const std::string &text, const std::regex &re) {
    return static_cast<size_t>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST(NightPictures, NightChartMonthChartAndLightCurve) {
    static const Shipped s;
    app::NightWatch watch;
    watch.lat_deg = 52.37, watch.lon_deg = 4.89;
    const double jan15 = 2461420.5;  // 2027-01-15: 2P is up in the evening
    const PageComet c = app::night_page_pictures(s.comet("2P"), std::nullopt, watch, jan15,
                                                 chart_sky(s.sky), false, 3);
    EXPECT_EQ(c.heading, "2P (Encke)");
    ASSERT_FALSE(c.night_svg.empty());
    EXPECT_NE(c.night_svg.find("class=\"best\""), std::string::npos);
    EXPECT_NE(c.night_svg.find("Night of 15 Jan 2027 at 52.37, 4.89"), std::string::npos);
    EXPECT_NE(c.night_svg.find("id=\"nc3-field\""), std::string::npos);
    EXPECT_EQ(c.night_svg.rfind("<svg", 0), 0u);  // inline: no XML declaration
    ASSERT_FALSE(c.chart_svg.empty());
    EXPECT_NE(c.chart_svg.find("id=\"fc3-field\""), std::string::npos);
    EXPECT_NE(c.chart_svg.find("2027-01-15 to 2027-02-14"), std::string::npos);
    EXPECT_NE(c.light_curve_svg.find("this night"), std::string::npos);

    // The plan: the table's page and the comet's page, two A4 pages of a PDF.
    PageTable table;
    table.headers = {"Comet", "Mag"};
    table.left = {true, false};
    table.rows = {{"2P Encke", "8.7"}};
    std::vector<std::string> pages = {plan_table_page("Comets tonight", "a\nb", table, false),
                                      plan_comet_page(c, false)};
    std::string pdf, error;
    ASSERT_TRUE(svgs_to_pdf(pages, paper_a4(), &pdf, &error)) << error;
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(Count(pdf, std::regex("/Type /Page[^s]")), 2u);
}

// A long title and a table wider than the page are set smaller, within the page.
TEST(NightPlan, TablePageFitsThePage) {
    PageTable table;
    table.headers = {"Comet", "Mag",  "Best", "Alt", "Az",  "Up from", "to",   "Elong",
                     "Side",  "Moon", "MAlt", "Sep", "Con", "SA",      "Uran", "Age d"};
    table.rows.push_back(std::vector<std::string>(table.headers.size(), "C2022N2 PANSTARRS"));
    const std::string svg = plan_table_page(std::string(200, 'T'), "", table, false);
    const std::regex size("font-size=\"([0-9.]+)\"[^>]*class=\"td\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, size));
    EXPECT_GE(std::stod(m[1]), 4.5);
    EXPECT_LE(std::stod(m[1]), 7.0);
    std::string png, error;
    EXPECT_TRUE(svg_to_png(svg, 1, &png, &error)) << error;
}

}  // namespace
