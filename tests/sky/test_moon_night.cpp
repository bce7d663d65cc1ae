// The Moon's rises and sets and the dark time's moonless part, against PyEphem: its own Moon,
// rise and set search (upper limb, horizon 0, refraction), and a one-minute scan of its
// altitude for the moonless part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "NIGHT.h"
#include "moon_night.h"
#include "skyfixtures.h"

using namespace tavrolin::sky;

namespace {

// Checks the Moon calculations in batches. The first two tests compute the nights for the sites
// and dates below, write one text line per night, and run this Python script once, in "events" or
// "scan" mode. Answers carry no site or date, so they match nights only by order: the list of
// nights and the input text must grow together. The last test needs no script and checks span
// arithmetic by hand-worked sums.
const std::string kRef = std::string("/usr/bin/python3 ") + TAVROLIN_TEST_DIR + "/sky/ref_moon.py";

struct SiteCase {
    const char *name;
    Site site;
};
const SiteCase kSites[] = {
    {"Amsterdam", {52.37, 4.89, 0}},
    {"Mauna Kea", {19.82, -155.47, 4200}},
    {"Canberra", {-35.3, 149.1, 600}},
    {"Tromso", {69.65, 18.96, 0}},
};

// Nights spread over two years and the Moon's month (steps of 37 and 11 days).
std::vector<double> dates() {
    std::vector<double> d;
    // The offsets run 0, 48, 96, 111 and so on to 714 days, so no date repeats. The .5 makes each
    // date a midnight UTC.
    for (int k = 0; k < 20; ++k) d.push_back(2461041.5 + 37.0 * k + 11.0 * (k % 3));
    return d;
}

double pressure(const Site &s) {
    // Pressure falls exponentially with height, as refraction depends on it: 1013.25 hPa at sea
    // level, about 605 hPa at 4200 m.
    return 1013.25 * std::exp(-s.height_m / 8150.0);
}

std::string site_words(const Site &s) {
    char b[160];
    // The word order is the script's input format: latitude, longitude, height, pressure, then a
    // fixed temperature of 10.
    std::snprintf(b, sizeof b, "%.6f %.6f %.1f %.4f 10", s.lat_deg, s.lon_deg, s.height_m,
                  pressure(s));
    return b;
}

}  // namespace

TEST(MoonNight, RisesAndSetsAgreeWithPyEphem) {
    std::string input;
    std::vector<std::pair<const SiteCase *, Night>> nights;
    for (const SiteCase &s : kSites) {
        for (double d : dates()) {
            const Night n = night_of_date(s.site, d, kNauticalTwilight);
            // The pointer stays valid because it points into the static array, not to a copy.
            nights.push_back({&s, n});
            char b[80];
            // The leading space separates these times from the site words. Eight decimals of a day
            // keep them to about a millisecond.
            std::snprintf(b, sizeof b, " %.8f %.8f\n", n.window_start, n.window_end);
            input += site_words(s.site) + b;
        }
    }
    int status = 0;
    std::istringstream ref(skytest::run_with_input(kRef + " events", input, &status));
    ASSERT_EQ(status, 0);
    double worst = 0;
    int without = 0, tested = 0;
    for (const auto &item : nights) {
        const SiteCase *s = item.first;
        const Night &n = item.second;
        std::string line;
        // Exactly one line is read per night, even for a night without events; skipping one would
        // shift all later comparisons.
        ASSERT_TRUE(std::getline(ref, line));
        const MoonNight m = moon_night(s->site, n);
        std::vector<MoonEvent> want;
        std::istringstream words(line);
        // A word is R for a rise or another letter for a set, one more character, then the Julian
        // date, hence substr(2). A lone "-" adds no event.
        for (std::string w; words >> w;)
            if (w != "-") want.push_back({std::stod(w.substr(2)), w[0] == 'R'});
        // An event within a minute of a window end may fall on either side of it.
        auto inside = [&](const MoonEvent &e) {
            return e.jd > n.window_start + 1.0 / 1440 && e.jd < n.window_end - 1.0 / 1440;
        };
        std::vector<MoonEvent> got_in, want_in;
        for (const MoonEvent &e : m.events)
            if (inside(e)) got_in.push_back(e);
        for (const MoonEvent &e : want)
            if (inside(e)) want_in.push_back(e);
        // Counted from the untrimmed list, so a night whose only event lies near a window end
        // doesn't count as empty.
        if (want.empty()) ++without;
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same k.
        ASSERT_EQ(got_in.size(), want_in.size()) << s->name << " night of JD " << n.date_jd;
        for (std::size_t k = 0; k < got_in.size(); ++k) {
            EXPECT_EQ(got_in[k].rise, want_in[k].rise) << s->name << " JD " << n.date_jd;
            const double d = std::fabs(got_in[k].jd - want_in[k].jd) * 1440;
            worst = std::max(worst, d);
            EXPECT_LT(d, 0.6) << s->name << " JD " << n.date_jd;
            ++tested;
        }
        // The events alternate, and the state at the start agrees with the first of them.
        for (std::size_t k = 0; k < m.events.size(); ++k)
            EXPECT_EQ(m.events[k].rise, k % 2 == 0 ? !m.up_at_start : m.up_at_start);
    }
    std::printf(
        "Moon rise/set: %d events, worst difference from PyEphem %.3f min; %d nights "
        "without either\n",
        tested, worst, without);
    EXPECT_GT(without, 0);  // Tromso in the Moon's standstill years
}

TEST(MoonNight, MoonlessPartAgreesWithAScan) {
    std::string input;
    std::vector<std::pair<const SiteCase *, Night>> nights;
    for (const SiteCase &s : kSites) {
        for (double d : dates()) {
            const Night n = night_of_date(s.site, d, kNauticalTwilight);
            // With no dark time there is no span to scan, so the night is left out of both the
            // list and the input.
            if (n.darkness == Darkness::PolarDay) continue;
            nights.push_back({&s, n});
            char b[80];
            std::snprintf(b, sizeof b, " %.8f %.8f\n", n.dark_start, n.dark_end);
            input += site_words(s.site) + b;
        }
    }
    int status = 0;
    std::istringstream ref(skytest::run_with_input(kRef + " scan", input, &status));
    ASSERT_EQ(status, 0);
    double worst = 0;
    int none = 0;
    for (const auto &[s, n] : nights) {
        std::string line;
        ASSERT_TRUE(std::getline(ref, line));
        const MoonNight m = moon_night(s->site, n);
        // The script's answer when the dark time has no moonless part; there are then no ends to
        // parse.
        if (line == "none") {
            ++none;
            EXPECT_FALSE(m.moonless_found) << s->name << " JD " << n.date_jd;
            continue;
        }
        ASSERT_TRUE(m.moonless_found) << s->name << " JD " << n.date_jd;
        std::istringstream w(line);
        double a = 0, b = 0;
        w >> a >> b;
        // The larger error of the two ends, in days; the factor 1440 below turns it into minutes.
        const double d = std::max(std::fabs(m.moonless.start - a), std::fabs(m.moonless.end - b));
        worst = std::max(worst, d * 1440);
        EXPECT_LT(d * 1440, 0.5) << s->name << " JD " << n.date_jd;
        // The moonless part lies in the dark time and in the Moon's down stretches.
        EXPECT_GE(m.moonless.start, n.dark_start);
        EXPECT_LE(m.moonless.end, n.dark_end);
        // The midpoint is tested because at the ends the Moon may be right at its rise or set.
        EXPECT_FALSE(moon_up_at(m, 0.5 * (m.moonless.start + m.moonless.end)));
    }
    std::printf(
        "Moonless part: %zu nights (%d with the Moon up throughout), worst end %.3f min "
        "from the scan\n",
        nights.size(), none, worst);
}

TEST(MoonNight, OverlapOfSpans) {
    const std::vector<Span> pieces = {{1, 2}, {3, 5}, {6, 6.5}};
    struct Case {
        Span span;
        double days;
    };
    // The first span covers all pieces: 1 + 2 + 0.5 = 3.5. {1.5, 3.5} cuts two, 0.5 + 0.5; {2, 3}
    // only touches its neighbours and gives 0; {4, 6.25} gives 1 + 0.25.
    const Case cases[] = {
        {{0, 10}, 3.5}, {{1.5, 3.5}, 1.0}, {{2, 3}, 0}, {{4, 6.25}, 1.25}, {{7, 8}, 0}};
    // The starts all differ, so the printed start is enough to identify a failing case.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(overlap_days(c.span, pieces), c.days) << c.span.start;
}
