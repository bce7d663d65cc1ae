// tavrolin chart as a user runs it: the SVGs are well-formed and render, the caption's atlas
// charts are the classic report's for the same dates, the comet is chosen by designation or
// name, and every failure says why with the right status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ELEMFILE.h"
#include "TRACK.h"
#include "datarun.h"
#include "runharness.h"

namespace {

using chartrun::Outcome;
using chartrun::Tavrolin;
using harness::READFILE;
using harness::Scratch;
using harness::SHIPPED;

// The caption of a chart as one text: its lines joined, the indent of a continued line
// dropped.
std::string Caption(const std::string &svg) {
    std::string text;
    const std::string mark = "xml:space=\"preserve\" class=\"caption\">";
    for (size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
        const size_t b = at + mark.size();
        std::string line = svg.substr(b, svg.find("</text>", b) - b);
        if (line.rfind("    ", 0) == 0) {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            text += " " + line.substr(line.find_first_not_of(' '));
        } else {
            text += (text.empty() ? "" : "\n") + line;
        }
    }
    return text;
}

// The exit status of a shell command run in the folder.
int Shell(const Scratch &s, const std::string &cmd) {
    const int rc = std::system(("cd '" + s.dir() + "' && " + cmd).c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(ChartCommand, WellFormedSvgThatRenders) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    Outcome r = Tavrolin(s, "chart 24P --from 2026-12-10 --light-curve lc.svg -o chart.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Shell(s, "xmllint --noout chart.svg lc.svg"), 0);
    EXPECT_EQ(Shell(s, "rsvg-convert chart.svg -o chart.png && rsvg-convert lc.svg -o lc.png"), 0);
    // To standard output, and dark: the same drawing in the other palette.
    r = Tavrolin(s, "chart schaumasse --from 2026.0301 --to 2026.0305 --dark");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(r.out.find("Comet 24P (Schaumasse) \xC2\xB7 2026-03-01 to 2026-03-05"),
              std::string::npos);
    harness::WRITEFILE(s.dir() + "/dark.svg", r.out);
    EXPECT_EQ(Shell(s, "xmllint --noout dark.svg && rsvg-convert dark.svg -o dark.png"), 0);
}

// The atlas charts of the caption are those of the classic report's rows for the same dates,
// and the track's positions are the report's.
TEST(ChartCommand, CaptionChartsAreTheReportsCharts) {
    struct Case {
        const char *desig, *name, *from, *answer;
        int days;
    };
    const Case cases[] = {
        {"24P", "Schaumasse", "2026-03-01", "2026.0301", 30},
        {"12P", "Pons-Brooks", "2024-01-01", "2024.0101", 150},
        {"C2021S3", "PANSTARRS", "2024-01-15", "2024.0115", 90},
    };
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.desig);
        const harness::RunResult classic =
            s.RUN(std::string(c.answer) + "\n" + std::to_string(c.days + 1) + "\n1\nn\n");
        ASSERT_EQ(classic.status, 0) << classic.err;
        const std::string head =
            std::string("Ephemeris for Comet: ") + c.name + " (" + c.desig + ").";
        const size_t at = classic.report.find(head);
        ASSERT_NE(at, std::string::npos);
        std::vector<int> sa, uran;
        std::vector<std::string> rows;
        std::istringstream in(classic.report.substr(at));
        std::string line;
        while (std::getline(in, line) && rows.size() < static_cast<size_t>(c.days) + 1)
            if (line.size() > 10 && line[4] == '.' && line[7] == '.') rows.push_back(line);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.days) + 1);
        for (const std::string &row : rows) {
            std::istringstream f(row);
            std::string date, ra, dec, sun, earth, mag;
            int a = 0, u = 0;
            f >> date >> ra >> dec >> sun >> earth >> mag >> a >> u;
            if (std::find(sa.begin(), sa.end(), a) == sa.end()) sa.push_back(a);
            if (std::find(uran.begin(), uran.end(), u) == uran.end()) uran.push_back(u);
        }
        auto join = [](const std::vector<int> &v) {
            std::string t;
            for (int x : v) t += (t.empty() ? "" : ", ") + std::to_string(x);
            return t;
        };
        const std::string expected =
            "Sky Atlas 2000.0 chart" + std::string(sa.size() > 1 ? "s " : " ") + join(sa) +
            " \xC2\xB7 Uranometria 2000.0 chart" + (uran.size() > 1 ? "s " : " ") + join(uran);
        double jd0 = 0;
        {
            tavrolin::io::ElementFile file =
                tavrolin::io::parse_element_text(SHIPPED("COMET.DAT"), "COMET.DAT");
            const ORBITELREC *el = nullptr;
            for (const auto &rec : file.comets)
                if (std::string(rec.el.DESIG) == c.desig) el = &rec.el;
            ASSERT_NE(el, nullptr);
            // The first row's date, from the report's own calendar reckoning.
            const std::string d = rows[0].substr(0, 10);
            const int y = std::stoi(d.substr(0, 4)), m = std::stoi(d.substr(5, 2)),
                      day = std::stoi(d.substr(8, 2));
            const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
            jd0 = day + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045 - 0.5;
            // Each row's R.A., Dec, r, delta and magnitude as the track computes them, to the
            // report's digits.
            for (size_t k = 0; k < rows.size(); ++k) {
                const tavrolin::TrackPoint p = tavrolin::comet_at(*el, jd0 + k);
                std::istringstream f(rows[k]);
                std::string date, ra, dec;
                double sun = 0, earth = 0, mag = 0;
                f >> date >> ra >> dec >> sun >> earth >> mag;
                const size_t colon = ra.find(':');  // " 0:14.9" before 10h
                const double ra_min =
                    std::stoi(ra.substr(0, colon)) * 60 + std::stod(ra.substr(colon + 1));
                double diff = p.ra_deg / 15 * 60 - ra_min;
                diff -= 1440 * std::round(diff / 1440);
                EXPECT_LE(std::fabs(diff), 0.0501) << rows[k];
                EXPECT_LE(std::fabs(p.r - sun), 0.0005001) << rows[k];
                EXPECT_LE(std::fabs(p.delta - earth), 0.0005001) << rows[k];
                EXPECT_LE(std::fabs(p.mag - mag), 0.05001) << rows[k];
            }
        }
        const Outcome chart = Tavrolin(s, std::string("chart ") + c.desig + " --from " + c.from +
                                              " --to " + tavrolin::iso_date(jd0 + c.days));
        ASSERT_EQ(chart.status, 0) << chart.err;
        EXPECT_NE(Caption(chart.out).find(expected), std::string::npos) << expected;
    }
}

TEST(ChartCommand, ChoosesTheComet) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    struct Case {
        const char *args;
        int status;
        const char *out, *err;
    };
    const Case cases[] = {
        {"chart 24p --from 2026-12-01 --to 2026-12-02", 0, "Comet 24P (Schaumasse)", ""},
        {"chart SCHAUMASSE --from 2026-12-01 --to 2026-12-02", 0, "Comet 24P (Schaumasse)", ""},
        {"chart c2021s3 --from 2027-03-01 --to 2027-03-02", 0, "Comet C2021S3 (PANSTARRS)", ""},
        {"chart PanStarrs --from 2024-03-01", 2, "",
         "tavrolin chart: COMET.DAT: several comets are named \"PanStarrs\": C2021S3, C2017K2, "
         "C2022N2; "
         "give the designation\n"},
        {"chart 999P --from 2024-03-01", 2, "",
         "tavrolin chart: COMET.DAT: no comet \"999P\" in the element file (neither a designation "
         "nor a "
         "name)\n"},
    };
    for (const Case &c : cases) {
        const Outcome r = Tavrolin(s, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        if (*c.out) {
            EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args;
        } else {
            EXPECT_EQ(r.out, "") << c.args;
        }
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

// Dates far from the elements' epoch (the shipped file's is 2027.0101) are noted once on
// standard error, with the command that renews the file asked for; the chart is still drawn.
TEST(ChartCommand, NotesElementsFarFromTheirEpoch) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")},
               {"OLD.DAT", SHIPPED("COMET.DAT")},
               {"NOEPOCH.DAT", harness::kHeading + harness::kAlpha}});
    const std::string note =
        "the elements osculate at 2027.0101 and the dates reach 212 days from it, so the "
        "planets' pull may move the comets by arcminutes; renew them with 'tavrolin advance "
        "--epoch 2027.0701 -o ";
    struct Case {
        const char *args;
        std::string err;  // the whole of standard error
    };
    const Case cases[] = {
        {"chart 24P --from 2026-06-20 --to 2027-07-15", ""},  // 195 days each side
        {"chart 24P --from 2027-06-01 --to 2027-08-01",
         "COMET.DAT: " + note +
             "COMET.DAT' (or import fresh MPC elements with 'tavrolin import "
             "--epoch 2027.0701 -o COMET.DAT CometEls.txt').\n"},
        {"chart 24P --from 2027-06-01 --to 2027-08-01 --light-curve lc.svg --elements OLD.DAT",
         "OLD.DAT: " + note +
             "OLD.DAT OLD.DAT' (or import fresh MPC elements with 'tavrolin "
             "import --epoch 2027.0701 -o OLD.DAT CometEls.txt').\n"},
        {"chart alpha --from 2035-01-01 --elements NOEPOCH.DAT", ""},  // no epoch known
    };
    for (const Case &c : cases) {
        const Outcome r = Tavrolin(s, c.args);
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_NE(r.out.find("</svg>"), std::string::npos) << c.args;
    }
}

// A chart over two years: the dates say their year where it changes, in the labels along the
// track (also where the track comes back into the field, after months outside it), in the
// caption and on the light curve. 12P passed perihelion on 2024 Apr 20.
TEST(ChartCommand, DatesOverYearsNameTheirYear) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    const Outcome r =
        Tavrolin(s, "chart 12P --from 2023-06-01 --to 2024-12-31 --light-curve lc.svg -o c.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = READFILE(s.dir() + "/c.svg");
    std::string labels;
    const std::string mark = "class=\"tick-label\">";
    for (size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
        const size_t b = at + mark.size();
        labels += (labels.empty() ? "" : "|") + svg.substr(b, svg.find('<', b) - b);
    }
    // March to August 2024 lie outside the field; no label of theirs is written.
    EXPECT_EQ(labels, "1 Jun 2023|1 Aug|1 Nov|1 Jan 2024|1 Feb|1 Mar|1 Sep 2024|1 Oct|1 Nov|1 Dec");
    const std::string caption = Caption(svg);
    EXPECT_NE(caption.find("NGC 6888 0.4\xC2\xB0 on 12 Jan 2024, IC 4996 0.4\xC2\xB0 on 13 Jan,"),
              std::string::npos)
        << caption;
    EXPECT_NE(caption.find("NGC 5139 0.1\xC2\xB0 on 23 Sep,"), std::string::npos) << caption;
    EXPECT_NE(READFILE(s.dir() + "/lc.svg").find(">perihelion 20 Apr 2024<"), std::string::npos);
    // Within one year the caption's dates stay short.
    const Outcome one = Tavrolin(s, "chart 12P --from 2024-01-01 --to 2024-02-15");
    EXPECT_NE(Caption(one.out).find(" on 12 Jan,"), std::string::npos) << Caption(one.out);
}

// A record of the element file that cannot be read is named on standard error; the chart of
// the comet asked for is still drawn.
TEST(ChartCommand, NamesTheRecordsItSkips) {
    Scratch s({{"C.DAT", harness::kHeading + "BAD1 Bad 2026.0230 0.5 1.0 10 50 30 8 4\n" +
                             harness::kAlpha}});
    const Outcome r = Tavrolin(s, "chart alpha --elements ./C.DAT --from 2026-03-01");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "./C.DAT, line 2, record 1 (BAD1): the perihelion date 2026.0230 is not a calendar "
              "date; the record is skipped.\n");
    EXPECT_NE(r.out.find("Comet TST1 (Alpha)"), std::string::npos);
}

// --step takes ephem's grammar: hourly marks, 24 ticks a day; --pages cuts the track into
// consecutive charts of one document, each with its own dates.
TEST(ChartCommand, HourlyStepsAndPages) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    Outcome r =
        Tavrolin(s, "chart 24P --from 2026-12-01 --to 2026-12-03 --step 1h --field 1 -o h.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = READFILE(s.dir() + "/h.svg");
    size_t ticks = 0;
    for (size_t at = svg.find("class=\"tick\""); at != std::string::npos;
         at = svg.find("class=\"tick\"", at + 1))
        ++ticks;
    EXPECT_EQ(ticks, 49u);
    EXPECT_NE(Caption(svg).find("a mark an hour"), std::string::npos) << Caption(svg);
    EXPECT_NE(svg.find("h</text>"), std::string::npos);  // hour labels
    EXPECT_EQ(Shell(s, "xmllint --noout h.svg"), 0);

    r = Tavrolin(s, "chart 24P --from 2026-12-01 --to 2026-12-31 --field 8 --pages 3 -o p.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pages = READFILE(s.dir() + "/p.svg");
    EXPECT_EQ(Shell(s, "xmllint --noout p.svg && rsvg-convert p.svg -o p.png"), 0);
    const std::string cap = Caption(pages);
    for (const char *span :
         {"2026-12-01 to 2026-12-11", "2026-12-11 to 2026-12-21", "2026-12-21 to 2026-12-31"})
        EXPECT_NE(cap.find(span), std::string::npos) << cap;
    size_t fields = 0;
    for (size_t at = cap.find("Field 8.0"); at != std::string::npos;
         at = cap.find("Field 8.0", at + 1))
        ++fields;
    EXPECT_EQ(fields, 3u);
}

// -o and --light-curve choose the format by the extension: PNG and PDF drawn in the program,
// a PDF page a chart on A4 or letter paper.
TEST(ChartCommand, PngAndPdfByExtension) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    Outcome r = Tavrolin(s, "chart 24P --from 2026-12-01 -o c.png --light-curve lc.pdf");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = READFILE(s.dir() + "/c.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The size in the IHDR chunk, big-endian: the 800-unit page at 1.5 pixels a unit.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1200u);
    EXPECT_GT(be32(20), 1200u);
    EXPECT_EQ(Shell(s, "pdfinfo lc.pdf | grep -q '^Pages: *1$'"), 0);
    r = Tavrolin(s, "chart 24P --from 2026-12-01 --to 2026-12-31 --pages 3 -o p.pdf");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Shell(s, "pdfinfo p.pdf | grep -q '^Pages: *3$'"), 0);
    // (Compared from the start: a sanitizer build adds its report of the font library after.)
    EXPECT_EQ(r.err.find("tavrolin chart:"), std::string::npos) << r.err;
    // More pages than the marks allow: as many as they do, and a note that says why.
    r = Tavrolin(s, "chart 24P --from 2026-12-23 --to 2026-12-30 --pages 20 -o f.pdf");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Shell(s, "pdfinfo f.pdf | grep -q '^Pages: *7$'"), 0);
    EXPECT_EQ(r.err.rfind("tavrolin chart: 7 pages, not 20: a page spans two marks or more, and "
                          "the dates give 8 marks (a shorter --step gives more)\n",
                          0),
              0u)
        << r.err;
    EXPECT_EQ(Shell(s, "pdfinfo p.pdf | grep -q 'Page size: *595.276 x 841.89 pts (A4)'"), 0);
    r = Tavrolin(s, "chart 24P --from 2026-12-01 --paper letter -o l.pdf");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Shell(s, "pdfinfo l.pdf | grep -q 'Page size: *612 x 792 pts (letter)'"), 0);
    // The caption is on the page, as text.
    EXPECT_EQ(Shell(s, "pdftotext l.pdf - | grep -q 'Comet 24P (Schaumasse)'"), 0);
    r = Tavrolin(s, "chart 24P --paper a5 -o x.pdf");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tavrolin chart: --paper: \"a5\" is neither a4 nor letter\n");
    EXPECT_EQ(Shell(s, "test -e x.pdf"), 1);
}

// The chart of one night: a mark every whole hour of the dark time the caption names, a
// 5-degree field, the best time ringed when the comet is up.
TEST(ChartCommand, NightChart) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    struct Case {
        const char *args;
        bool up;
    };
    const Case cases[] = {
        {"chart 2P --night 2027-01-15 --site 52.37,4.89 -o n.svg", true},
        {"chart 24P --night 2026-12-24 --site 52.37,4.89 -o n.svg", false},
    };
    for (const Case &c : cases) {
        const Outcome r = Tavrolin(s, c.args);
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        const std::string svg = READFILE(s.dir() + "/n.svg");
        const std::string cap = Caption(svg);
        int h0, m0, h1, m1;
        const size_t at = cap.find("dark (Sun below -12\xC2\xB0) ");
        ASSERT_NE(at, std::string::npos) << cap;
        ASSERT_EQ(std::sscanf(cap.c_str() + at + 22, "%d:%d to %d:%d UT", &h0, &m0, &h1, &m1), 4)
            << cap.substr(at);
        // Whole hours from the first after the dark time's start to the last before its end.
        const int first = h0 + (m0 > 0 ? 1 : 0);
        const int last = h1 < first ? h1 + 24 : h1;
        size_t ticks = 0;
        for (size_t k = svg.find("class=\"tick\""); k != std::string::npos;
             k = svg.find("class=\"tick\"", k + 1))
            ++ticks;
        // A comet too slow for hourly ticks to stand apart gets the motion arrow, its ends
        // named with their hours.
        if (svg.find("class=\"arrow\"") == std::string::npos) {
            EXPECT_EQ(ticks, static_cast<size_t>(last - first + 1)) << cap;
        } else {
            EXPECT_NE(svg.find(std::to_string(first % 24) + "h</text>"), std::string::npos);
        }
        EXPECT_NE(cap.find("Field 5.0"), std::string::npos);
        EXPECT_EQ(svg.find("class=\"best\"") != std::string::npos, c.up) << cap;
        EXPECT_EQ(cap.find("best ") != std::string::npos, c.up) << cap;
        EXPECT_EQ(Shell(s, "xmllint --noout n.svg"), 0);
    }
}

// The night chart's stretch drawn apart meets the comet's up window, which is tonight's:
// "up ... to 21:23" and "not observable from 21:23" (a set), or "to 22:31" and "up from 22:31"
// (a rise), with no minutes between them.
TEST(ChartCommand, NightChartNotObservableMeetsTheUpWindow) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    struct Case {
        const char *desig, *night;
        bool sets;  // the stretch follows the window (else it comes before it)
    };
    const Case cases[] = {
        {"2P", "2026-12-23", true},
        {"2P", "2027-01-15", true},
        {"240P", "2027-01-15", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.desig) + " " + c.night);
        const std::string site = " --site 52.37,4.89";
        Outcome r = Tavrolin(
            s, std::string("chart ") + c.desig + " --night " + c.night + site + " -o n.svg");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string cap = Caption(READFILE(s.dir() + "/n.svg"));
        const size_t at = cap.find("dashed) from ");
        ASSERT_NE(at, std::string::npos) << cap;
        const std::string from = cap.substr(at + 13, 5), to = cap.substr(at + 22, 5);
        r = Tavrolin(
            s, std::string("tonight --date ") + c.night + site + " --max-mag 40 --format csv");
        ASSERT_EQ(r.status, 0) << r.err;
        const size_t row = r.out.find("\n" + std::string(c.desig) + ",");
        ASSERT_NE(row, std::string::npos) << r.out;
        // up_from_utc and up_to_utc, the 7th and 8th fields: "2027-01-15T22:31Z".
        std::vector<std::string> f;
        std::stringstream line(r.out.substr(row + 1, r.out.find('\n', row + 1) - row - 1));
        for (std::string v; std::getline(line, v, ',');) f.push_back(v);
        ASSERT_GT(f.size(), 8u);
        const std::string up_from = f[6].substr(11, 5), up_to = f[7].substr(11, 5);
        EXPECT_EQ(c.sets ? from : to, c.sets ? up_to : up_from) << cap;
        EXPECT_NE(cap.find(" or more " + up_from + " to " + up_to + " UT"), std::string::npos)
            << cap;
    }
}

TEST(ChartCommand, FailuresSayWhy) {
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    struct Case {
        const char *args;
        int status;
        const char *err;
    };
    const Case cases[] = {
        {"chart 24P --from 2026-03-10 --to 2026-03-01", 2,
         "tavrolin chart: --to is before --from\n"},
        {"chart 24P --from 2026-02-30", 2, "tavrolin chart: --from: "},
        {"chart 24P --from 2026-03-01 --to 2026-03-02 --light-curve lc.svg --step 5 -o x.svg", 2,
         "tavrolin chart: --light-curve needs two dates or more"},
        {"chart 24P --from 2026-01-01 --to 2036-01-01 --step 0.5", 2,
         "tavrolin chart: the dates and --step give more than 5000 marks"},
        {"chart 24P --step 0", 2, "tavrolin chart: --step"},
        // Numbers are decimal and finite: nan, hex and blanks are refused, not drawn.
        {"chart 2P --from 2026-12-23 --to 2027-01-10 --step nan -o x.svg", 2,
         "tavrolin chart: --step: "},
        {"chart 24P --step 0x10", 2, "tavrolin chart: --step: "},
        {"chart 24P --step 1y", 2, "tavrolin chart: --step: "},
        {"chart 24P --star-limit nan", 2, "tavrolin chart: --star-limit: "},
        {"chart 24P --star-limit 11", 2, "tavrolin chart: --star-limit: "},
        {"chart 24P --field nan", 2, "tavrolin chart: --field: "},
        {"chart 24P --field 0x10", 2, "tavrolin chart: --field: \"0x10\" is not a decimal number"},
        {"chart 24P --pages 0", 2, "tavrolin chart: --pages: "},
        {"chart 24P --pages 2.5", 2, "tavrolin chart: --pages: "},
        {"chart 24P --field 400", 2, "tavrolin chart: --field"},
        // Dates stop at the year 9999, as for ephem and tonight.
        {"chart 2P --from 9999-12-20 -o x.svg", 2,
         "tavrolin chart: the marks would run past the year 9999\n"},
        {"chart 2P --night 9999-12-31 --site 52.37,4.89 -o x.svg", 2,
         "tavrolin chart: --night 9999-12-31: the night would run past the year 9999\n"},
        // The night chart makes its own span and marks: options that would change them are
        // refused rather than dropped.
        {"chart 2P --night 2026-12-23 --site 52.37,4.89 --from 2026-12-01 -o x.svg", 2,
         "tavrolin chart: --night cannot be combined with --from, --to, --step or --pages"},
        {"chart 2P --night 2026-12-23 --site 52.37,4.89 --to 2027-02-01 -o x.svg", 2,
         "tavrolin chart: --night cannot be combined with"},
        {"chart 2P --night 2026-12-23 --site 52.37,4.89 --step 1d -o x.svg", 2,
         "tavrolin chart: --night cannot be combined with"},
        {"chart 2P --night 2026-12-23 --site 52.37,4.89 --pages 2 -o x.pdf", 2,
         "tavrolin chart: --night cannot be combined with"},
        {"chart 24P -o /nonexistent/chart.svg", 1,
         "tavrolin chart: -o /nonexistent/chart.svg: No such file or directory\n"},
        {"chart 24P --elements nothere.dat", 1, "tavrolin chart: cannot read nothere.dat: "},
        {"chart", 2, "tavrolin chart: DESIG is required"},
        // The light curve would overwrite the chart: the same name, spelled two ways, or a
        // link to it.
        {"chart 24P --from 2026-03-01 -o x.svg --light-curve x.svg", 2,
         "tavrolin chart: -o and --light-curve name the same file (x.svg)\n"},
        {"chart 24P --from 2026-03-01 -o ./sub/../x.svg --light-curve \"$PWD/x.svg\"", 2,
         "tavrolin chart: -o and --light-curve name the same file (./sub/../x.svg)\n"},
        {"chart 24P --from 2026-03-01 -o kept.svg --light-curve link.svg", 2,
         "tavrolin chart: -o and --light-curve name the same file (kept.svg)\n"},
        // An empty value names nothing (it is not the option left out).
        {"chart 24P -o ''", 2, "tavrolin chart: --output: the value is empty"},
        {"chart 24P --light-curve '' -o x.svg", 2,
         "tavrolin chart: --light-curve: the value is empty"},
        {"chart 24P --from '' -o x.svg", 2, "tavrolin chart: --from: the value is empty"},
        {"chart 24P --to '' -o x.svg", 2, "tavrolin chart: --to: the value is empty"},
        {"chart 24P --elements '' -o x.svg", 2, "tavrolin chart: --elements: the value is empty"},
        // Neither picture may be written over the elements it is drawn from.
        {"chart 24P -o COMET.DAT", 2,
         "tavrolin chart: -o must not name the element file (COMET.DAT)\n"},
        {"chart 24P -o x.svg --light-curve ./COMET.DAT", 2,
         "tavrolin chart: --light-curve must not name the element file (./COMET.DAT)\n"},
    };
    ASSERT_EQ(Shell(s, "mkdir sub && echo kept >kept.svg && ln -s kept.svg link.svg"), 0);
    for (const Case &c : cases) {
        const Outcome r = Tavrolin(s, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
    EXPECT_EQ(Shell(s, "test -e x.svg"), 1);  // refused before anything was written
    EXPECT_EQ(READFILE(s.dir() + "/kept.svg"), "kept\n");
    EXPECT_EQ(READFILE(s.dir() + "/COMET.DAT"), SHIPPED("COMET.DAT"));
    // Standard output that cannot take the chart.
    const std::string cmd = "TAVROLIN_DATA='" + std::string(TAVROLIN_DATA_DIR) + "' " +
                            TAVROLIN_EXE + " chart 24P >/dev/full 2>full.txt";
    EXPECT_EQ(Shell(s, cmd), 1);
    EXPECT_EQ(READFILE(s.dir() + "/full.txt"),
              "tavrolin chart: cannot write standard output: No space left on device\n");
    // A star file in the current folder that is not one is named, and nothing is written.
    harness::WRITEFILE(s.dir() + "/STARS.BIN", "TVSTARS1\x05");
    const Outcome r = Tavrolin(s, "chart 24P -o c.svg");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tavrolin chart: STARS.BIN: a star file of an older layout (TVSTARS1); this "
              "program reads TVSTARS2\n");
    EXPECT_EQ(Shell(s, "test -e c.svg"), 1);
    // No star file anywhere: the message says where it was looked for (the tests look in the
    // current folder and $TAVROLIN_DATA only, see tests/testenv.cpp).
    Scratch bare({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    const std::string none = "cd '" + bare.dir() + "' && TAVROLIN_DATA= " + TAVROLIN_EXE +
                             " chart 24P -o c.svg 2>none.txt";
    EXPECT_EQ(Shell(bare, none), 1);
    EXPECT_EQ(READFILE(bare.dir() + "/none.txt"),
              "tavrolin chart: STARS.BIN: No such file or directory (looked for in the current "
              "folder; TAVROLIN_DATA is not set)\n");
}

}  // namespace
