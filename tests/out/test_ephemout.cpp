// The writers of the ephemeris on a fixed table: the CSV's header with and without a site, its
// formats and the empty air mass; the JSON's keys, numbers and null; the text's header and
// labels. The sexagesimal formats against ERFA's own (eraA2tf, eraA2af) on random angles and
// at the carries.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EPHEMOUT.h"
#include "FORMAT.h"

using namespace tavrolin;
using namespace tavrolin::out;

namespace {

// getline takes off the newline, and a newline at the end of the text adds no empty line, so the
// sizes checked below are counts of written lines.
std::vector<std::string> lines_of(const std::string &s) {
    std::vector<std::string> out;
    std::istringstream is(s);
    for (std::string l; std::getline(is, l);) out.push_back(l);
    return out;
}

// Sums the two parts from eraCal2jd and adds the clock time as a fraction of a day.
double jd(int y, int m, int d, int hh, int mm) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2 + (hh + mm / 60.0) / 24.0;
}

// R.A. and Dec. as ERFA writes them, rounded at the same places, 24h brought to 0h.
std::string erfa_hms(double ra) {
    char sign;
    int f[4];
    // One decimal, so f[3] holds tenths of a second. eraAnp first brings the angle into 0 to 2 pi,
    // hence the sign is not needed.
    eraA2tf(1, eraAnp(ra), &sign, f);
    // Rounding can carry to a full day: 23:59:59.96 comes out as 24:00:00.0 and must read
    // 00:00:00.0.
    if (f[0] == 24) f[0] = 0;
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d.%d", f[0], f[1], f[2], f[3]);
    return b;
}
std::string erfa_dms(double dec) {
    char sign;
    int f[4];
    eraA2af(0, dec, &sign, f);
    // A small negative angle that rounds to zero would keep its minus sign; -0.4 arcsec is to be
    // +00:00:00.
    if (f[0] == 0 && f[1] == 0 && f[2] == 0) sign = '+';
    char b[32];
    std::snprintf(b, sizeof b, "%c%02d:%02d:%02d", sign, f[0], f[1], f[2]);
    return b;
}

TEST(EphemFormat, SexagesimalAgainstErfa) {
    // A fixed seed, so that a failure repeats.
    std::mt19937_64 rng(20261223);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    // The right ascensions run past both ends of the circle, 0 and about 6.283, so that the
    // wrapping is tried as well. The declinations cover pole to pole.
    std::uniform_real_distribution<double> ra(-1, 7), dec(-ERFA_DPI / 2, ERFA_DPI / 2);
    for (int k = 0; k < 20000; ++k) {
        const double a = ra(rng), d = dec(rng);
        // ASSERT and not EXPECT: the first mismatch ends the test instead of filling the log with
        // up to 20000 of them.
        ASSERT_EQ(ra_hms(a), erfa_hms(a)) << a;
        ASSERT_EQ(dec_dms(d), erfa_dms(d)) << d;
    }
    // The carries and the signs.
    const double s = ERFA_DS2R, as = ERFA_DAS2R;
    // The value is in radians. A null pointer means that the value is not tried in that format.
    struct Case {
        double value;
        const char *ra, *dec;
    };
    // For example 86400 s less 0.06 s is 23:59:59.94 and stays at .9, while less 0.04 s it carries
    // through seconds, minutes and hours to zero. 3599.96 s carries into the hour, and 89 degrees
    // 59' 59.6" into 90 degrees.
    const Case cases[] = {
        {0, "00:00:00.0", "+00:00:00"},
        {86400 * s - 0.04 * s, "00:00:00.0", nullptr},  // 23:59:59.96
        {86400 * s - 0.06 * s, "23:59:59.9", nullptr},
        {-1 * s, "23:59:59.0", nullptr},
        {3599.96 * s, "01:00:00.0", nullptr},
        {0.4 * as, nullptr, "+00:00:00"},
        {-0.4 * as, nullptr, "+00:00:00"},
        {-0.6 * as, nullptr, "-00:00:01"},
        {-(84 * 3600 + 30 * 60) * as, nullptr, "-84:30:00"},
        {(89 * 3600 + 59 * 60 + 59.6) * as, nullptr, "+90:00:00"},
        {(6 * 3600 + 52 * 60 + 59.5) * as, nullptr, "+06:53:00"},
    };
    for (const Case &c : cases) {
        if (c.ra) {
            EXPECT_EQ(ra_hms(c.value), c.ra) << c.value;
        }
        if (c.dec) {
            EXPECT_EQ(dec_dms(c.value), c.dec) << c.value;
        }
    }
}

TEST(EphemFormat, AlignedTable) {
    // The flags say which columns are left-aligned. Each column is as wide as its widest cell and
    // two spaces part them: 7 + 2 + 4 gives the rule of 13 dashes.
    const std::string t =
        aligned_table({{"Name", "Mag"}, {"24P", "10.2"}, {"C2020F3", "7.5"}}, {true, false});
    EXPECT_EQ(t,
              "Name      Mag\n"
              "-------------\n"
              "24P      10.2\n"
              "C2020F3   7.5\n");
    // East longitudes beyond 180 degrees are written as west: 360 - 209.1 = 150.9. \xC2\xB0 is the
    // degree sign in UTF-8.
    EXPECT_EQ(site_text(-35.3, 209.1, 600), "35.300\xC2\xB0 S, 150.900\xC2\xB0 W, 600 m");
}

// The values sit near rounding edges, so that the tests below see carries, lost signs and the
// empty air mass in one row.
EphemTable fixture(bool site) {
    EphemTable t;
    t.desig = "24P";
    t.name = "Schaumasse";
    t.elements_file = "COMET.DAT";
    t.epoch_jd = jd(2026, 11, 21, 0, 0);
    if (site) t.site = sky::Site{52.37, 4.89, 0, -1, 10};
    sky::EphemRow a;
    a.jd_utc = jd(2026, 12, 23, 18, 40);
    a.ra_rad = 359.999996 * ERFA_DD2R;  // rounds to 360.00000: written 0.00000
    // Rounds to zero at five decimals and must lose its minus sign, both in degrees and in the
    // sexagesimal form.
    a.dec_rad = -0.0000004 * ERFA_DD2R;
    a.r_au = 1.3583614;
    a.delta_au = 0.6324255;
    // Exactly halfway in binary. Rounding half to even, as printf commonly does, would give 10.2;
    // the tests ask for 10.3.
    a.mag = 10.25;
    a.elong_deg = 111.66;
    a.phase_deg = 42.71;
    a.motion_arcsec_min = 0.48349;
    // One decimal makes this 360.0, which must be written 0.0.
    a.motion_pa_deg = 359.97;
    a.constellation = "Psc";
    a.sky_atlas = 10;
    a.uranometria = 217;
    a.has_site = site;
    a.alt_deg = -2.04;
    a.az_deg = 270.76;
    a.airmass = std::numeric_limits<double>::quiet_NaN();
    a.sun_alt_deg = -28.46;
    a.moon_alt_deg = 33.44;
    sky::EphemRow b = a;
    b.jd_utc += 10.0 / 1440;
    b.alt_deg = 30.0;
    // Set for this row alone; the first is expected to show 0 in the CSV.
    b.above_horizon = true;
    b.airmass = 1.99429;
    t.rows = {a, b};
    return t;
}

TEST(EphemWriters, Csv) {
    std::ostringstream without, with;
    write_ephem_csv(without, fixture(false));
    write_ephem_csv(with, fixture(true));
    const std::vector<std::string> w = lines_of(without.str()), s = lines_of(with.str());
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0],
              "time_utc,ra_deg,dec_deg,ra_hms,dec_dms,r_au,delta_au,mag,elong_deg,phase_deg,"
              "motion_arcsec_min,motion_pa_deg,constellation,sky_atlas,uranometria");
    EXPECT_EQ(w[1],
              "2026-12-23T18:40Z,0.00000,0.00000,00:00:00.0,+00:00:00,1.358361,0.632426,10.3,"
              "111.7,42.7,0.483,0.0,Psc,10,217");
    ASSERT_EQ(s.size(), 3u);
    // The site's columns are appended, so the first fifteen keep their places with or without a
    // site.
    EXPECT_EQ(s[0], w[0] + ",alt_deg,az_deg,airmass,sun_alt_deg,moon_alt_deg,above_horizon");
    // The two commas in a row are the empty air mass.
    EXPECT_EQ(s[1], w[1] + ",-2.0,270.8,,-28.5,33.4,0");
    EXPECT_EQ(s[2].substr(0, 17), "2026-12-23T18:50Z");
    // 29 is the length of the expected tail and has to change with it.
    EXPECT_EQ(s[2].substr(s[2].size() - 29), ",30.0,270.8,1.99,-28.5,33.4,1");
}

TEST(EphemWriters, Json) {
    std::ostringstream os;
    write_ephem_json(os, fixture(true));
    // ordered_json keeps the keys as they stand in the text; the plain json type would sort them
    // and the check of their order would mean nothing.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(os.str());
    ASSERT_EQ(j.size(), 2u);
    std::vector<std::string> keys;
    for (auto it = j[0].begin(); it != j[0].end(); ++it) keys.push_back(it.key());
    // Ends the test on a wrong count, so that the loop below cannot index past keys.
    ASSERT_EQ(keys.size(), static_cast<size_t>(kEphemColumns));
    for (int c = 0; c < kEphemColumns; ++c) EXPECT_EQ(keys[c], kEphemColumnNames[c]);
    EXPECT_EQ(j[0]["time_utc"], "2026-12-23T18:40Z");
    EXPECT_EQ(j[0]["ra_deg"], 0.0);
    EXPECT_EQ(j[0]["ra_hms"], "00:00:00.0");
    EXPECT_EQ(j[0]["mag"], 10.3);
    EXPECT_EQ(j[0]["motion_arcsec_min"], 0.483);
    EXPECT_EQ(j[0]["motion_pa_deg"], 0.0);
    EXPECT_TRUE(j[0]["airmass"].is_null());
    EXPECT_EQ(j[1]["airmass"], 1.99);
    EXPECT_EQ(j[0]["uranometria"], 217);
    // Written row by row, the bytes of one dump(2) of the whole array.
    EXPECT_EQ(os.str(), j.dump(2) + "\n");
    // A table without rows still has to give valid JSON, an empty array.
    EphemTable empty = fixture(false);
    empty.rows.clear();
    std::ostringstream e;
    write_ephem_json(e, empty);
    EXPECT_EQ(e.str(), "[]\n");
    std::ostringstream none;
    write_ephem_json(none, fixture(false));
    // Without a site its keys are absent, not null.
    EXPECT_EQ(nlohmann::ordered_json::parse(none.str())[0].size(),
              static_cast<size_t>(kEphemColumns - kEphemSiteColumns));
}

TEST(EphemWriters, Text) {
    std::ostringstream os;
    write_ephem_text(os, fixture(true));
    const std::vector<std::string> l = lines_of(os.str());
    // Title, site, note on the coordinates, blank line, headings, rule and two rows.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0], "Ephemeris of 24P Schaumasse (COMET.DAT, elements of epoch 2026-11-21)");
    // rfind with position 0 looks at the start of the line only, so the comparison with 0 means
    // "begins with".
    EXPECT_EQ(l[1].rfind("From 52.370\xC2\xB0 N, 4.890\xC2\xB0 E, 0 m: topocentric apparent "
                         "altitude and azimuth",
                         0),
              0u)
        << l[1];
    // The place is the geocentre's even with a site: only the altitude and azimuth are the site's.
    EXPECT_EQ(l[2].rfind("Geocentric astrometric R.A. and Dec. J2000.0; ", 0), 0u) << l[2];
    EXPECT_EQ(l[3], "");
    EXPECT_EQ(l[4].rfind("Time ", 0), 0u) << l[4];
    // The figures right-aligned under their headings.
    EXPECT_EQ(l[4].find("R.A.") + 4, l[6].find("00:00:00.0") + 10) << l[4] << "\n" << l[6];
    EXPECT_EQ(l[6].rfind("2026-12-23 18:40  00:00:00.0  +00:00:00  1.358361  0.632426  10.3  "
                         "111.7\xC2\xB0  42.7\xC2\xB0  0.483  0.0\xC2\xB0  Psc",
                         0),
              0u)
        << l[6];
    // The air mass below the horizon is a dash in the text.
    EXPECT_NE(l[6].find("270.8\xC2\xB0     -  -28.5\xC2\xB0"), std::string::npos) << l[6];
    // Rows at 0h only: dates alone.
    EphemTable days = fixture(false);
    // Without an epoch the title ends after the file's name.
    days.epoch_jd.reset();
    days.rows[0].jd_utc = jd(2026, 12, 23, 0, 0);
    days.rows[1].jd_utc = jd(2026, 12, 24, 0, 0);
    std::ostringstream d;
    write_ephem_text(d, days);
    const std::vector<std::string> dl = lines_of(d.str());
    EXPECT_EQ(dl[0], "Ephemeris of 24P Schaumasse (COMET.DAT)");
    // With no site line everything moves up by one: the headings are at 3 and the first row at 5,
    // not 4 and 6.
    EXPECT_EQ(dl[3].rfind("Date ", 0), 0u) << dl[3];
    EXPECT_EQ(dl[5].rfind("2026-12-23  00:00:00.0", 0), 0u) << dl[5];
}

}  // namespace
