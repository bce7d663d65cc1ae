// The writers of the tonight table on a fixed table: the CSV's header, rows, quoting and empty
// fields; the JSON's keys, types and nulls (read back by nlohmann-json); the text's header,
// aligned columns and local times; the left-out line for each reason.
#include <erfa.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "FORMAT.h"
#include "TONIGHTOUT.h"

using namespace tavrolin;
using namespace tavrolin::out;

namespace {

// Takes whole minutes only; cases that need seconds add them as a fraction of 86400.
double jd(int y, int m, int d, int hh, int mm) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2 + (hh + mm / 60.0) / 24.0;
}

// std::getline drops the newline, and a final newline adds no empty last line. The result
// therefore cannot show whether the text ended in a newline, which the CSV test checks on the
// string itself.
std::vector<std::string> lines_of(const std::string &s) {
    std::vector<std::string> out;
    std::istringstream is(s);
    for (std::string l; std::getline(is, l);) out.push_back(l);
    return out;
}

// Returns a new table by value, so a test can change its copy without touching the others. Row a
// has all the fields used here filled; row b leaves elements_age_days, moon_alt and
// up_moonless_days unset to show what the writers make of their defaults.
sky::TonightTable fixture() {
    sky::TonightTable t;
    t.site = {52.37, 4.89, 0, -1, 10};
    t.night.date_jd = jd(2026, 12, 23, 0, 0);
    t.night.window_start = jd(2026, 12, 23, 11, 40);
    // The window is exactly one day, 11:40 to 11:40. The polar night cases depend on these two
    // ends.
    t.night.window_end = t.night.window_start + 1;
    t.night.sun_limit_deg = sky::kNauticalTwilight;
    t.night.darkness = sky::Darkness::Dark;
    t.night.dark_start = jd(2026, 12, 23, 17, 21);
    t.night.dark_end = jd(2026, 12, 24, 6, 55);
    // The counts are, in order: no dark time, no position from the elements, too faint, not high
    // enough while dark. The left-out line prints them in a different order.
    t.left_out = {0, 0, 940, 9};
    // The Moon sets in the evening and rises before the dark time ends.
    t.moon.up_at_start = true;
    t.moon.illum = 0.994;
    // The flag is true for a rise and false for a set, so the Moon sets at 19:40 and rises at
    // 04:10.
    t.moon.events = {{jd(2026, 12, 23, 19, 40), false}, {jd(2026, 12, 24, 4, 10), true}};
    t.moon.down = {{jd(2026, 12, 23, 19, 40), jd(2026, 12, 24, 4, 10)}};
    t.moon.moonless_found = true;
    t.moon.moonless = t.moon.down[0];

    sky::Visibility a;
    a.desig = "24P";
    a.name = "Schaumasse";
    a.mag = 8.96;
    // The 29 seconds stay below the half minute, so the time must be written 05:12.
    a.best_jd = jd(2026, 12, 24, 5, 12) + 29.0 / 86400;
    a.best_alt = 41.04;
    a.best_az = 151.26;
    a.up_from_jd = jd(2026, 12, 24, 0, 3);
    a.up_to_jd = jd(2026, 12, 24, 6, 55);
    a.elong = 71.25;
    a.evening = false;
    a.moon_illum = 0.994;
    a.moon_sep = 102.36;
    a.moon_alt = -12.34;
    // 4 h 7 min is 4.1167 hours, which the writers give as 4.12: the field is in days, the output
    // in hours.
    a.up_moonless_days = 4.0 / 24 + 7.0 / 1440;
    a.constellation = "Vir";
    a.sky_atlas = 14;
    a.uranometria = 239;
    // A negative age is an ordinary value and must be written as it is; only the unset one in row
    // b becomes an empty field or a null.
    a.elements_age_days = -12;

    sky::Visibility b;
    b.desig = "C2025A1";
    // The comma forces the CSV field into quotes and the inner quotes must then be doubled; JSON
    // has to give the same name back.
    b.name = "Odd, \"quoted\"";
    b.mag = 11.97;
    b.best_jd = jd(2026, 12, 23, 17, 21);
    b.best_alt = 12.0;
    // Rounds to 360.0 at one decimal and so must come out as 0.0.
    b.best_az = 359.97;
    b.up_from_jd = jd(2026, 12, 23, 17, 21);
    b.up_to_jd = jd(2026, 12, 23, 19, 2);
    b.elong = 35.0;
    b.evening = true;
    b.moon_illum = 0.0;
    b.moon_sep = 8.04;
    b.constellation = "";
    b.sky_atlas = 1;
    b.uranometria = 1;
    t.rows = {a, b};
    return t;
}

TEST(TonightOut, CsvHasTheHeaderAndOneQuotedLinePerComet) {
    std::ostringstream os;
    write_tonight_csv(os, fixture());
    const std::vector<std::string> l = lines_of(os.str());
    // An ASSERT, because the lines are indexed below and a short output would be read past its
    // end.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0],
              "desig,name,mag,best_utc,best_alt,best_az,up_from_utc,up_to_utc,elong,side,"
              "moon_illum,moon_sep,constellation,sky_atlas,uranometria,elements_age_days,"
              "moon_alt,up_moonless_h,moonrise_utc,moonset_utc,moonless_from_utc,"
              "moonless_to_utc");
    // These four cells come from the table's Moon, not from a row, so both rows end alike. The
    // columns put the rise before the set although the set comes first on this night.
    const std::string moon =
        "2026-12-24T04:10Z,2026-12-23T19:40Z,2026-12-23T19:40Z,"
        "2026-12-24T04:10Z";
    EXPECT_EQ(l[1],
              "24P,Schaumasse,9.0,2026-12-24T05:12Z,41.0,151.3,2026-12-24T00:03Z,"
              "2026-12-24T06:55Z,71.3,morning,0.99,102.4,Vir,14,239,-12,-12.3,4.12," +
                  moon);
    // The empty constellation and the unset age leave empty fields, while the unset moon_alt and
    // up_moonless_days are written as zeros.
    EXPECT_EQ(l[2],
              "C2025A1,\"Odd, \"\"quoted\"\"\",12.0,2026-12-23T17:21Z,12.0,0.0,"
              "2026-12-23T17:21Z,2026-12-23T19:02Z,35.0,evening,0.00,8.0,,1,1,,0.0,0.00," +
                  moon);
    EXPECT_EQ(os.str().back(), '\n');
}

TEST(TonightOut, CsvOfAnEmptyTableIsItsHeader) {
    sky::TonightTable t = fixture();
    t.rows.clear();
    std::ostringstream os;
    write_tonight_csv(os, t);
    EXPECT_EQ(lines_of(os.str()).size(), 1u);
}

TEST(TonightOut, JsonHasTheKeysInOrderWithTypesAndNulls) {
    std::ostringstream os;
    write_tonight_json(os, fixture());
    // ordered_json keeps the keys in the order of the text. Plain nlohmann::json sorts them, which
    // would hide a wrong order.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(os.str());
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 2u);
    for (const auto &o : j) {
        // Checked with ASSERT before the loop, since an object with more keys would index past the
        // end of kTonightColumns.
        ASSERT_EQ(o.size(), kTonightColumnCount);
        std::size_t k = 0;
        for (auto it = o.begin(); it != o.end(); ++it, ++k) EXPECT_EQ(it.key(), kTonightColumns[k]);
    }
    const auto &a = j[0];
    EXPECT_EQ(a["desig"], "24P");
    EXPECT_EQ(a["best_utc"], "2026-12-24T05:12Z");
    // 8.96 rounds to a whole number, and the parser takes 9 as an integer but 9.0 as a float. This
    // therefore checks that the decimal point is written.
    EXPECT_TRUE(a["mag"].is_number_float());
    EXPECT_DOUBLE_EQ(a["mag"].get<double>(), 9.0);
    EXPECT_DOUBLE_EQ(a["best_az"].get<double>(), 151.3);
    EXPECT_DOUBLE_EQ(a["moon_illum"].get<double>(), 0.99);
    EXPECT_TRUE(a["sky_atlas"].is_number_integer());
    EXPECT_EQ(a["uranometria"], 239);
    EXPECT_EQ(a["elements_age_days"], -12);
    EXPECT_EQ(a["side"], "morning");
    const auto &b = j[1];
    EXPECT_EQ(b["name"], "Odd, \"quoted\"");
    EXPECT_DOUBLE_EQ(b["best_az"].get<double>(), 0.0);
    EXPECT_TRUE(b["constellation"].is_null());
    EXPECT_TRUE(b["elements_age_days"].is_null());
    EXPECT_EQ(b["side"], "evening");
    EXPECT_DOUBLE_EQ(a["moon_alt"].get<double>(), -12.3);
    EXPECT_DOUBLE_EQ(a["up_moonless_h"].get<double>(), 4.12);
    EXPECT_EQ(a["moonrise_utc"], "2026-12-24T04:10Z");
    EXPECT_EQ(b["moonless_to_utc"], "2026-12-24T04:10Z");

    sky::TonightTable empty = fixture();
    empty.rows.clear();
    std::ostringstream oe;
    write_tonight_json(oe, empty);
    // No rows must still give a valid document, the empty array; empty output would make the
    // parser throw.
    EXPECT_EQ(nlohmann::json::parse(oe.str()), nlohmann::json::array());
}

TEST(TonightOut, TextNamesSiteNightAndLimitAndAlignsColumns) {
    std::ostringstream os;
    write_tonight_text(os, fixture(), false);
    std::vector<std::string> l = lines_of(os.str());
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[0], "Comets tonight from 52.370\xC2\xB0 N, 4.890\xC2\xB0 E, 0 m");
    EXPECT_EQ(l[1],
              "Night of 2026-12-23, nautical twilight, Sun below -12\xC2\xB0: dark from 2026-12-23 "
              "17:21 to 2026-12-24 06:55 UTC");
    // A time on the night's first date stands alone, and one on the next day carries its date. The
    // length is the moonless span from 19:40 to 04:10.
    EXPECT_EQ(l[2],
              "Moon 99% waning: sets 19:40, rises 2026-12-24 04:10; moonless from 19:40 "
              "to 2026-12-24 04:10 (8 h 30 min)");
    EXPECT_NE(l[3].find("magnitude 12.0 or brighter"), std::string::npos);
    // The Moon line is taken out, so the indexes below are one lower than in the printed text: 3
    // is the blank line, 4 the header, 5 the rule. This has to come before the reference to the
    // header is taken, because erase moves the later elements.
    l.erase(l.begin() + 2);
    EXPECT_EQ(l[3], "");
    // Header, rule, two rows, all as wide as the rule (trailing blanks trimmed, so the row with
    // a short last cell may be shorter); the right-aligned Mag column ends at the same column.
    const std::string &head = l[4];
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(head.rfind("Comet", 0), 0u);
    EXPECT_EQ(l[5].find_first_not_of('-'), std::string::npos);
    // One past the last letter of Mag. Both magnitudes must end here, the three characters of 9.0
    // and the four of 12.0. The offsets are in bytes while padding counts code points; they agree
    // because the cells before this column are plain ASCII in the fixture.
    const std::size_t mag_end = head.find("Mag") + 3;
    EXPECT_EQ(l[6].substr(mag_end - 3, 3), "9.0");
    EXPECT_EQ(l[7].substr(mag_end - 4, 4), "12.0");
    EXPECT_NE(l[6].find("Schaumasse"), std::string::npos);
    EXPECT_NE(l[6].find("morning"), std::string::npos);
    EXPECT_NE(l[6].find("99%"), std::string::npos);
    EXPECT_EQ(l[8], "");
    // The total is the sum of the reasons, 940 + 9 = 949, and reasons with a count of zero are not
    // named.
    EXPECT_EQ(l.back(),
              "Left out: 949 comets: 940 fainter than magnitude 12.0, 9 not 10\xC2\xB0 up "
              "while dark.");
}

// The dark time's ends carry their dates: the start's always, the end's when it is another day
// (a night of a date may lie wholly on the next, as at a site near the date line).
TEST(TonightOut, TextDatesTheDarkTime) {
    const struct {
        double start, end;
        const char *says;
    } cases[] = {
        {jd(2026, 12, 23, 17, 21), jd(2026, 12, 24, 6, 55),
         "dark from 2026-12-23 17:21 to 2026-12-24 06:55 UTC\n"},
        {jd(2026, 12, 24, 6, 35), jd(2026, 12, 24, 17, 24),
         "dark from 2026-12-24 06:35 to 17:24 UTC\n"},
        // 23:59:40 is written 00:00, and so of the next day.
        {jd(2026, 12, 23, 23, 59) + 40.0 / 86400, jd(2026, 12, 24, 9, 0),
         "dark from 2026-12-24 00:00 to 09:00 UTC\n"},
        {jd(2026, 12, 31, 20, 0), jd(2027, 1, 1, 4, 0),
         "dark from 2026-12-31 20:00 to 2027-01-01 04:00 UTC\n"},
    };
    for (const auto &c : cases) {
        sky::TonightTable t = fixture();
        t.night.dark_start = c.start;
        t.night.dark_end = c.end;
        const std::string h = tonight_heading(t, false);
        // The expected texts end in a newline, so nothing may follow UTC on that line.
        EXPECT_NE(h.find(c.says), std::string::npos) << c.says << h;
    }
}

// A comet up through the whole dark time is said to be so in the text; CSV and JSON give the
// dark time's ends, which in a polar night are the window's, a day apart.
TEST(TonightOut, UpAllTheDarkTime) {
    // The up time is set as offsets from the dark time's ends and compared as printed minutes.
    // With 0.4 and -0.4 the times are 17:21:24 and 06:54:36, which print as 17:21 and 06:55, the
    // same as the dark time, so the comet counts as up throughout. A full minute at either end
    // brings the two times back.
    const struct {
        sky::Darkness darkness;
        double from, to;  // the comet's up time, minutes from the dark time's start and end
        const char *up_from, *up_to;
    } cases[] = {
        {sky::Darkness::Dark, 0, 0, "all dark time", ""},
        {sky::Darkness::Dark, 0.4, -0.4, "all dark time", ""},  // the same minutes
        {sky::Darkness::Dark, 1, 0, "17:22", "06:55"},
        {sky::Darkness::Dark, 0, -1, "17:21", "06:54"},
        {sky::Darkness::PolarNight, 0, 0, "all dark time", ""},
        // A polar night's window runs noon to noon: a time of its second date has the date.
        {sky::Darkness::PolarNight, 60, 0, "12:40", "2026-12-24 11:40"},
    };
    for (const auto &c : cases) {
        sky::TonightTable t = fixture();
        t.night.darkness = c.darkness;
        // The fixture's dark time is that of an ordinary night, so its ends are moved to the
        // window's before the row's times are derived from them.
        if (c.darkness == sky::Darkness::PolarNight) {
            t.night.dark_start = t.night.window_start;
            t.night.dark_end = t.night.window_end;
        }
        t.rows.resize(1);
        t.rows[0].up_from_jd = t.night.dark_start + c.from / 1440;
        t.rows[0].up_to_jd = t.night.dark_end + c.to / 1440;
        const TonightCells cells = tonight_cells(t, false);
        // Pins the columns by their headings, so that the indexes 5 and 6 below cannot silently
        // read others if columns are added. When the first cell says all dark time, the second is
        // empty.
        ASSERT_EQ(cells.head[5], "Up from");
        ASSERT_EQ(cells.head[6], "to");
        EXPECT_EQ(cells.rows[0][5], c.up_from) << c.from << " " << c.to;
        EXPECT_EQ(cells.rows[0][6], c.up_to) << c.from << " " << c.to;
        // CSV and JSON are checked only for the comet that is up through the whole polar night,
        // where the text shows no times at all.
        if (c.darkness != sky::Darkness::PolarNight || c.from != 0) continue;
        std::ostringstream csv, json;
        write_tonight_csv(csv, t);
        write_tonight_json(json, t);
        const std::vector<std::string> l = lines_of(csv.str());
        ASSERT_EQ(l.size(), 2u);
        // The commas on both sides make the two times whole, neighbouring fields.
        EXPECT_NE(l[1].find(",2026-12-23T11:40Z,2026-12-24T11:40Z,"), std::string::npos) << l[1];
        const nlohmann::json j = nlohmann::json::parse(json.str());
        EXPECT_EQ(j[0]["up_from_utc"], "2026-12-23T11:40Z");
        EXPECT_EQ(j[0]["up_to_utc"], "2026-12-24T11:40Z");
    }
}

TEST(TonightOut, TextInLocalTimeShowsTheOffset) {
    const char *old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    std::ostringstream os;
    write_tonight_text(os, fixture(), true);
    // The zone is restored before the checks, so a failing one cannot leave the test's zone to
    // later tests.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const std::string s = os.str();
    // Both ends are shifted by the winter offset, 17:21 to 18:21 and 06:55 to 07:55, and their
    // dates are those of the local time.
    EXPECT_NE(s.find("dark from 2026-12-23 18:21+01:00 to 2026-12-24 07:55+01:00\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("06:12+01:00"), std::string::npos);
    // Local output must not name UTC anywhere, in the heading or in the table.
    EXPECT_EQ(s.find(" UTC"), std::string::npos);
}

TEST(TonightOut, TextSaysPolarDayAndPolarNightPlainly) {
    sky::TonightTable t = fixture();
    t.rows.clear();
    t.left_out = {949, 0, 0, 0};
    t.night.darkness = sky::Darkness::PolarDay;
    t.night.sun_min_alt_deg = -3.24;
    // On a polar day both ends hold one instant, which the heading prints as the time of the Sun's
    // lowest altitude.
    t.night.dark_start = t.night.dark_end = jd(2026, 6, 21, 23, 40);
    std::ostringstream os;
    write_tonight_text(os, t, false);
    EXPECT_NE(os.str().find("no dark time (the Sun goes no lower than -3.2\xC2\xB0, at 2026-06-21 "
                            "23:40 UTC)"),
              std::string::npos)
        << os.str();
    EXPECT_NE(os.str().find("Left out: 949 comets: 949 with no dark time tonight."),
              std::string::npos);

    // dark_start and dark_end still hold the June instant set above. The expected heading gives
    // 2026-12-23 11:40 to 2026-12-24 11:40, so on a polar night it must take its times from the
    // window.
    t.night.darkness = sky::Darkness::PolarNight;
    t.night.sun_max_alt_deg = -14.0;
    std::ostringstream on;
    write_tonight_text(on, t, false);
    EXPECT_NE(on.str().find("dark all day, from 2026-12-23 11:40 to 2026-12-24 11:40 UTC (polar "
                            "night; the Sun rises "
                            "no higher than -14.0\xC2\xB0)"),
              std::string::npos)
        << on.str();
}

TEST(TonightOut, LeftOutLineNamesEachReason) {
    sky::TonightTable t = fixture();
    const struct {
        sky::LeftOut l;
        const char *want;
    } cases[] = {
        {{0, 0, 0, 0}, "Left out: none."},
        {{0, 0, 1, 0}, "Left out: 1 comet: 1 fainter than magnitude 12.0."},
        {{0, 0, 0, 2}, "Left out: 2 comets: 2 not 10\xC2\xB0 up while dark."},
        {{952, 0, 0, 0}, "Left out: 952 comets: 952 with no dark time tonight."},
        {{0, 1, 3, 4},
         "Left out: 8 comets: 3 fainter than magnitude 12.0, 4 not 10\xC2\xB0 up while dark, 1 "
         "whose elements give no position."},
    };
    for (const auto &c : cases) {
        t.left_out = c.l;
        // The reasons are printed as faint, low, no position, so {0, 1, 3, 4} reads 3, 4, 1 with a
        // total of 8. A total of one takes the singular.
        EXPECT_EQ(left_out_line(t), c.want);
    }
    t.left_out = {0, 0, 5, 0};
    // The magnitude in the line must follow the table's options rather than a fixed 12.0.
    t.options.max_mag = 9.5;
    EXPECT_EQ(left_out_line(t), "Left out: 5 comets: 5 fainter than magnitude 9.5.");
}

TEST(TonightOut, TwilightNames) {
    EXPECT_EQ(twilight_name(-6), "civil twilight, Sun below -6\xC2\xB0");
    EXPECT_EQ(twilight_name(-12), "nautical twilight, Sun below -12\xC2\xB0");
    EXPECT_EQ(twilight_name(-18), "astronomical twilight, Sun below -18\xC2\xB0");
    // An altitude that is none of the three named twilights gets no name and is written with one
    // decimal, where the named ones show whole degrees.
    EXPECT_EQ(twilight_name(-9), "Sun below -9.0\xC2\xB0");
}

}  // namespace
