// The date labels along a track and the centre of a track.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "FINDERCHART.h"
#include "PROJECTION.h"
#include "TRACK.h"

namespace {

using tavrolin::LabelRule;
using tavrolin::TickLabel;

// 0h of a calendar date, from ERFA.
double Jd(int y, int m, int d) {
    // ERFA gives the date in two parts, a fixed zero point and the Modified Julian Date, and their
    // sum is the Julian Date at 0h, which ends in .5. A date ERFA refuses fails the test here, but
    // the helper still returns, as it has to give a value.
    double djm0, djm;
    EXPECT_EQ(eraCal2jd(y, m, d, &djm0, &djm), 0);
    return djm0 + djm;
}

// Each mark is computed from the start rather than from the one before, so rounding does not build
// up. The last lies at jd0 + (n - 1) * step: 41 daily marks from 1 March end on 10 April.
std::vector<double> Marks(double jd0, int n, double step) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(jd0 + k * step);
    return v;
}

// Joins the labels with a bar so that a whole list compares as one string; a missing, extra or
// shifted label then shows up in a single failure message.
std::string Texts(const std::vector<TickLabel> &labels) {
    std::string s;
    for (const TickLabel &t : labels) s += (s.empty() ? "" : "|") + t.text;
    return s;
}

struct LabelCase {
    const char *what;
    std::vector<double> marks;
    LabelRule rule;
    const char *texts;
};

TEST(Track, TickLabels) {
    // The labels follow from the marks there are. Monthly takes the first mark that falls in each
    // month: 5-day steps from 1 Jan 2024 hit 31 Jan, then 5 Feb, so February is labelled on the
    // 5th. With marks 2.5 days apart (1, 3.5, 6, 8.5, 11 June) those that fall at noon get no
    // label. The month appears when it changes, and the year on the first label and in a new year.
    const LabelCase cases[] = {
        {"daily over the new year", Marks(Jd(2026, 12, 29), 6, 1), LabelRule::every_mark,
         "29 Dec 2026|30|31|1 Jan 2027|2|3"},
        {"weekly, the month named where it changes", Marks(Jd(2026, 3, 1), 41, 1),
         LabelRule::weekly, "1 Mar 2026|8|15|22|29|5 Apr"},
        {"monthly on a 5-day step", Marks(Jd(2024, 1, 1), 37, 5), LabelRule::monthly,
         "1 Jan 2024|5 Feb|1 Mar|5 Apr|5 May|4 Jun"},
        {"monthly into a new year", Marks(Jd(2026, 11, 1), 13, 10), LabelRule::monthly,
         "1 Nov 2026|1 Dec|10 Jan 2027|9 Feb|1 Mar"},
        {"quarterly", Marks(Jd(2026, 1, 15), 25, 15), LabelRule::quarterly,
         "15 Jan 2026|15 Apr|14 Jul|12 Oct|10 Jan 2027"},
        {"one mark", Marks(Jd(2027, 5, 4), 1, 1), LabelRule::weekly, "4 May 2027"},
        {"six-hourly marks labelled daily", Marks(Jd(2023, 1, 30), 13, 0.25), LabelRule::every_mark,
         "30 Jan 2023|31|1 Feb|2"},
        {"marks 2.5 days apart", Marks(Jd(2026, 6, 1), 5, 2.5), LabelRule::every_mark,
         "1 Jun 2026|6|11"},
        {"weekly on a half-day step", Marks(Jd(2026, 2, 26), 29, 0.5), LabelRule::weekly,
         "26 Feb 2026|5 Mar|12"},
    };
    for (const LabelCase &c : cases)
        EXPECT_EQ(Texts(tavrolin::tick_labels(c.marks, c.rule)), c.texts) << c.what;
}

// Every label names the calendar day of its mark (ERFA's calendar), whatever the rule.
TEST(Track, LabelsNameTheirDates) {
    // Indexed from 0, while ERFA counts months from 1, hence the m - 1 below.
    static const char *const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (LabelRule rule : {LabelRule::every_mark, LabelRule::weekly, LabelRule::monthly,
                           LabelRule::two_monthly, LabelRule::yearly}) {
        // 400 marks 3 days apart run from 20 Dec 2025 to 31 Mar 2029, so the labels cross four new
        // years and the leap day of 2028.
        const std::vector<double> marks = Marks(Jd(2025, 12, 20), 400, 3);
        // No month is 0, so the first label always counts as a change and must name its month.
        int last_m = 0;
        for (const TickLabel &t : tavrolin::tick_labels(marks, rule)) {
            int y, m, d;
            double fd;
            eraJd2cal(marks[t.mark], 0, &y, &m, &d, &fd);
            // A label is a day, then perhaps a month, then perhaps a year. For "30" the later
            // reads fail and leave mon empty and year 0, which the checks below take as not given.
            std::istringstream in(t.text);
            int day = 0, year = 0;
            std::string mon;
            in >> day >> mon >> year;
            EXPECT_EQ(day, d) << t.text;
            if (!mon.empty()) {
                EXPECT_EQ(mon, MONTHS[m - 1]) << t.text;
            }
            if (year != 0) {
                EXPECT_EQ(year, y) << t.text;
            }
            // A label in another month than the previous one names its month.
            if (m != last_m) {
                EXPECT_FALSE(mon.empty()) << t.text;
            }
            last_m = m;
        }
    }
}

TEST(Track, RuleBySpan) {
    EXPECT_EQ(tavrolin::label_rule_for_span(10), LabelRule::every_mark);
    EXPECT_EQ(tavrolin::label_rule_for_span(15), LabelRule::every_mark);
    EXPECT_EQ(tavrolin::label_rule_for_span(30), LabelRule::weekly);
    EXPECT_EQ(tavrolin::label_rule_for_span(200), LabelRule::monthly);
    // The sparsest rule maps to itself, so a caller that thins labels step by step must notice
    // that the rule no longer changes.
    EXPECT_EQ(tavrolin::sparser(LabelRule::yearly), LabelRule::yearly);
}

TEST(Track, DayMarks) {
    // The start is 0.3 day past 0h on 1 March, so the first mark is 2 March. The end falls exactly
    // on 0h of 4 March and is included, which makes three.
    const std::vector<double> d = tavrolin::day_marks(Jd(2026, 3, 1) + 0.3, Jd(2026, 3, 4));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0], Jd(2026, 3, 2));
    EXPECT_EQ(d[2], Jd(2026, 3, 4));
    // An end before the start gives no marks rather than an error.
    EXPECT_TRUE(tavrolin::day_marks(10, 9).empty());
}

// The centre lies on the track, also when it crosses 0h or passes over a pole.
TEST(Track, CentreOfTracksAcrossZeroHoursAndPoles) {
    struct Case {
        const char *what;
        std::vector<std::pair<double, double>> pts;
        double ra, dec;
    };
    // A plain mean of the right ascensions in the first case would be 144 degrees, far off the
    // track. In the second the track runs 5 degrees up to the pole and 4 down the other side, so
    // its middle is 4.5 degrees from the start: declination 89.5, still at right ascension 0.
    const Case cases[] = {
        {"across 0h", {{350, 10}, {355, 10}, {0, 10}, {5, 10}, {10, 10}}, 0, 10.1},
        {"over the pole", {{0, 85}, {0, 88}, {180, 89}, {180, 86}}, 0, 89.5},
        {"one point", {{123.4, -56.7}}, 123.4, -56.7},
    };
    for (const Case &c : cases) {
        std::vector<tavrolin::TrackPoint> pts;
        for (auto p : c.pts) {
            tavrolin::TrackPoint t;
            t.ra_deg = p.first;
            t.dec_deg = p.second;
            pts.push_back(t);
        }
        double ra, dec;
        tavrolin::track_centre(pts, &ra, &dec);
        // Compared as an angle on the sky, because near the pole coordinates mislead: at
        // declination 89.5 a 10 degree error in right ascension is under 0.1 degree on the sky.
        EXPECT_LT(tavrolin::separation_deg(ra, dec, c.ra, c.dec), 0.3) << c.what;
    }
}

TEST(Track, DateTexts) {
    EXPECT_EQ(tavrolin::iso_date(Jd(2026, 12, 23)), "2026-12-23");
    // The date is cut down to its day, not rounded: just before midnight still belongs to the
    // 23rd.
    EXPECT_EQ(tavrolin::iso_date(Jd(2026, 12, 23) + 0.999), "2026-12-23");
    EXPECT_EQ(tavrolin::day_month(Jd(2027, 1, 1), true), "1 Jan 2027");
    EXPECT_EQ(tavrolin::day_month(Jd(2027, 9, 30), false), "30 Sep");
}

// Dates in a caption carry the year only when the stated span runs into another year: then
// the first and each one in a new year.
TEST(Track, CaptionDatesNameTheYearWhereItChanges) {
    struct Case {
        const char *what;
        double first, last;
        std::vector<double> jds;
        std::vector<std::string> texts;
    };
    // The span decides, not the list. In the second case all three dates are in 2024, yet the
    // first carries its year because the span starts in 2023.
    const Case cases[] = {
        {"within a year",
         Jd(2026, 3, 1),
         Jd(2026, 12, 31),
         {Jd(2026, 3, 5), Jd(2026, 9, 23)},
         {"5 Mar", "23 Sep"}},
        {"across a year",
         Jd(2023, 6, 1),
         Jd(2024, 12, 31),
         {Jd(2024, 1, 12), Jd(2024, 1, 13), Jd(2024, 9, 23)},
         {"12 Jan 2024", "13 Jan", "23 Sep"}},
        {"a year change inside the list",
         Jd(2023, 6, 1),
         Jd(2025, 2, 1),
         {Jd(2023, 9, 1), Jd(2023, 12, 31), Jd(2024, 1, 1), Jd(2024, 9, 1), Jd(2025, 1, 2)},
         {"1 Sep 2023", "31 Dec", "1 Jan 2024", "1 Sep", "2 Jan 2025"}},
        {"nothing", Jd(2023, 6, 1), Jd(2024, 6, 1), {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tavrolin::caption_dates(c.jds, c.first, c.last), c.texts) << c.what;
}

// A label met afresh (where the track comes back into the field) is written as a first one.
TEST(Track, FreshLabelsCarryTheYear) {
    std::vector<double> marks;
    for (double jd = Jd(2026, 8, 1); jd <= Jd(2026, 11, 1); jd += 1) marks.push_back(jd);
    const std::vector<size_t> at = {0, 31, 61, 92};  // 1 Aug, 1 Sep, 1 Oct, 1 Nov
    std::vector<std::string> texts;
    // The flags run parallel to the indices in at. The third makes 1 Oct carry its year though the
    // year has not changed, and 1 Nov after it goes back to the short form.
    for (const auto &t : tavrolin::label_texts(marks, at, {false, false, true, false}))
        texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1 Aug 2026", "1 Sep", "1 Oct 2026", "1 Nov"}));
}

// An axis of many years names round years alone, as few as keep within the limit.
TEST(Track, YearLabels) {
    struct Case {
        int y0, m0, y1;  // days from the 1st of month m0 of y0 to 1 January of y1
        size_t max;
        const char *texts;
    };
    // The step is widened until the labels fit. From March 2026 to 2126 every tenth year gives
    // exactly 10 labels, while every fifth would give 20. At most 3 leads to steps of 50 years,
    // and a limit of 0 still leaves one label.
    const Case cases[] = {
        {2026, 1, 2031, 10, "2026|2027|2028|2029|2030|2031"},  // a first mark on 1 Jan counts
        {2026, 3, 2031, 10, "2027|2028|2029|2030|2031"},
        {2026, 3, 2060, 10, "2030|2035|2040|2045|2050|2055|2060"},
        {2026, 3, 2126, 10, "2030|2040|2050|2060|2070|2080|2090|2100|2110|2120"},
        {2026, 3, 2126, 3, "2050|2100"},
        {2026, 3, 2126, 0, "2100"},
    };
    for (const Case &c : cases) {
        std::vector<double> marks;
        for (double jd = Jd(c.y0, c.m0, 1); jd <= Jd(c.y1, 1, 1); jd += 1) marks.push_back(jd);
        std::string texts;
        for (const TickLabel &t : tavrolin::year_labels(marks, c.max)) {
            texts += (texts.empty() ? "" : "|") + t.text;
            // The text is a bare year, so adding "-01-01" gives the date its mark must have; this
            // catches a right text attached to the wrong mark.
            EXPECT_EQ(tavrolin::iso_date(marks[t.mark]), t.text + "-01-01");
        }
        EXPECT_EQ(texts, c.texts) << c.y0 << "-" << c.y1 << " at most " << c.max;
    }
}

}  // namespace
