// tavrolin ephem end to end: the built program on the shipped element file in a scratch
// folder. Its R.A., Dec., distances, magnitude, elongation and charts against the classic
// report of the same comets and dates; the CSV's columns, the JSON read back, the text's
// labels; exit statuses with what stands on standard output and standard error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runharness.h"

using harness::LINES;
using harness::RunResult;
using harness::Scratch;
using harness::SHIPPED;

namespace {

std::vector<std::string> split(const std::string &line, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep)) out.push_back(field);
    if (!line.empty() && line.back() == sep) out.push_back("");
    return out;
}

// A scratch folder with the shipped COMET.DAT (and EARTHTRM.DAT), no site in the
// environment.
Scratch shipped() {
    ::unsetenv("TAVROLIN_SITE");
    ::unsetenv("TAVROLIN_DATA");
    return Scratch({{"COMET.DAT", SHIPPED("COMET.DAT")}});
}

// One row of the classic report as printed: R.A. in tenths of a minute of time, Dec. in
// signed whole arcminutes, distances in thousandths of an AU, magnitude in tenths, charts,
// elongation in whole degrees.
struct ClassicRow {
    std::string date;  // YYYY.MM.DD
    long ra_tenths, dec_arcmin, sun_milli, earth_milli, mag_tenths;
    int sa, uran;
    long elong;
};

// The classic report's rows, by designation.
std::map<std::string, std::vector<ClassicRow>> classic_rows(const std::string &report) {
    std::map<std::string, std::vector<ClassicRow>> rows;
    std::string desig;
    for (std::string line : LINES(report)) {
        if (line.rfind("Ephemeris for Comet: ", 0) == 0) {
            const size_t open = line.find(" ("), close = line.find(").", open);
            desig = line.substr(open + 2, close - open - 2);
            continue;
        }
        if (line.size() < 60 || line[4] != '.' || line[7] != '.') continue;
        for (char &c : line)
            if (c == '\xF8' || c == '\'' || c == ':') c = ' ';
        std::istringstream in(line);
        ClassicRow r;
        std::string dsign;
        long h, d, m;
        double ra_min, sun, earth, mag;
        in >> r.date >> h >> ra_min >> dsign >> m >> sun >> earth >> mag >> r.sa >> r.uran >>
            r.elong;
        if (!in) continue;
        d = std::labs(std::stol(dsign));
        r.ra_tenths = h * 600 + std::lround(ra_min * 10);
        r.dec_arcmin = (dsign[0] == '-' ? -1 : 1) * (d * 60 + m);
        r.sun_milli = std::lround(sun * 1000);
        r.earth_milli = std::lround(earth * 1000);
        r.mag_tenths = std::lround(mag * 10);
        rows[desig].push_back(r);
    }
    return rows;
}

// Whether a printed value p (in units of its last digit) is what the exact value x gives,
// rounded half up; a difference of one unit is allowed only when x lies within margin
// (same units) of the rounding boundary, where the two programs' inputs may fall either side.
// Returns 0 for agreement, 1 for an allowed edge case, 2 for a disagreement.
int agrees(long p, double x, double margin, long modulo = 0) {
    long want = static_cast<long>(std::floor(x + 0.5));
    long diff = p - want;
    if (modulo) diff = ((diff % modulo) + modulo + modulo / 2) % modulo - modulo / 2;
    if (diff == 0) return 0;
    const double to_edge = std::fabs(x - std::floor(x) - 0.5);
    return std::labs(diff) == 1 && to_edge <= margin ? 1 : 2;
}

TEST(EphemCli, AgreesWithTheClassicReportToThePrintedDigit) {
    // Every comet of the shipped COMET.DAT, 0h rows of two spans: a year of 2026 at 5 days and
    // 120 days of 2019-2020 at 3 days (2I/Borisov's passage, C/2019 Y4).
    // The classic rows are at 0h of its time argument, ephem's at 0h UTC, that is 69.184 s of
    // TT later; a digit may differ only where that shift (the motion times 69.184 s) or the
    // CSV's own rounding can carry a value across the classic rounding boundary.
    struct Span {
        const char *classic_date, *from, *to;
        int count, step;
    };
    const Span spans[] = {{"2026.0101", "2026-01-01", "2026-12-22", 72, 5},
                          {"2019.1001", "2019-10-01", "2020-01-26", 40, 3}};
    const std::map<std::string, std::pair<double, double>> hn = [] {
        std::map<std::string, std::pair<double, double>> m;
        for (const std::string &line : LINES(SHIPPED("COMET.DAT"))) {
            std::istringstream in(line);
            std::string desig, name, peri;
            double e, q, i, node, w, H, n;
            if (in >> desig >> name >> peri >> e >> q >> i >> node >> w >> H >> n)
                m[desig] = {H, n};
        }
        return m;
    }();
    int values[6] = {}, edges[6] = {}, comets = 0;
    for (const Span &s : spans) {
        const Scratch dir = shipped();
        const RunResult classic =
            dir.RUN(std::string(s.classic_date) + " " + std::to_string(s.count) + " " +
                    std::to_string(s.step) + " n\n");
        ASSERT_EQ(classic.status, 0) << classic.err;
        const auto report = classic_rows(classic.report);
        ASSERT_GT(report.size(), 20u);
        for (const auto &entry : report) {
            // Named, not a structured binding: the lambda below captures rows (C++17).
            const std::string &desig = entry.first;
            const auto &rows = entry.second;
            const RunResult e =
                dir.RUNARGS("ephem " + desig + " --from " + s.from + " --to " + s.to + " --step " +
                                std::to_string(s.step) + "d --format csv",
                            "");
            ASSERT_EQ(e.status, 0) << desig << ": " << e.err;
            const std::vector<std::string> lines = LINES(e.out);
            ASSERT_EQ(lines.size(), rows.size() + 1) << desig;
            ++comets;
            const auto [H, n] = hn.at(desig);
            for (size_t k = 0; k < rows.size(); ++k) {
                const ClassicRow &c = rows[k];
                const std::vector<std::string> f = split(lines[k + 1], ',');
                ASSERT_EQ(f.size(), 15u) << lines[k + 1];
                const std::string when = c.date.substr(0, 4) + "-" + c.date.substr(5, 2) + "-" +
                                         c.date.substr(8, 2) + "T00:00Z";
                ASSERT_EQ(f[0], when) << desig;
                const double ra = std::stod(f[1]), dec = std::stod(f[2]);
                const double r = std::stod(f[5]), delta = std::stod(f[6]);
                const double motion = std::stod(f[10]);  // "/min
                // How far 69.184 s of motion and the CSV's rounding move each value; the
                // distances' rates from the neighbouring rows.
                const double shift_days = 69.184 / 86400;
                const double shift_deg = motion * 69.184 / 60 / 3600;
                const double cosd = std::max(std::cos(dec * 0.017453292519943295), 1e-3);
                auto rate = [&](int col) {
                    const size_t a = k == 0 ? 1 : k, b = k + 1 < rows.size() ? k + 2 : k + 1;
                    return std::fabs(std::stod(split(lines[b], ',')[col]) -
                                     std::stod(split(lines[a], ',')[col])) /
                           (static_cast<double>(b - a) * s.step);
                };
                const double dr = rate(5) * shift_days + 5e-7, dd = rate(6) * shift_days + 5e-7;
                const int checks[] = {
                    agrees(c.ra_tenths, ra * 40, (shift_deg / cosd + 5e-6) * 40, 14400),
                    agrees(std::labs(c.dec_arcmin), std::fabs(dec) * 60, (shift_deg + 5e-6) * 60),
                    agrees(c.sun_milli, r * 1000, dr * 1000),
                    agrees(c.earth_milli, delta * 1000, dd * 1000),
                    agrees(c.mag_tenths, (H + 5 * std::log10(delta) + 2.5 * n * std::log10(r)) * 10,
                           (5 * dd / delta + 2.5 * n * dr / r) / std::log(10.0) * 10),
                    // The CSV's elongation has one decimal: x.5 may come from either side.
                    agrees(c.elong, std::stod(f[8]), 0.051),
                };
                const char *what[] = {"R.A.", "Dec.", "r", "delta", "mag", "elongation"};
                const long printed[] = {c.ra_tenths,   c.dec_arcmin, c.sun_milli,
                                        c.earth_milli, c.mag_tenths, c.elong};
                for (int j = 0; j < 6; ++j) {
                    EXPECT_LT(checks[j], 2)
                        << desig << " " << c.date << " " << what[j] << ": classic " << printed[j]
                        << ", ephem " << lines[k + 1];
                    ++values[j];
                    edges[j] += checks[j] == 1;
                }
                if (c.dec_arcmin != 0) {
                    EXPECT_EQ(c.dec_arcmin < 0, dec < 0) << desig << " " << c.date;
                }
                EXPECT_EQ(std::to_string(c.sa), f[13]) << desig << " " << c.date;
                EXPECT_EQ(std::to_string(c.uran), f[14]) << desig << " " << c.date;
            }
        }
    }
    std::printf("%d comet spans of 0h rows; values at a rounding edge within the 69 s shift:\n",
                comets);
    const char *what[] = {"R.A.", "Dec.", "r", "delta", "mag", "elongation"};
    for (int j = 0; j < 6; ++j)
        std::printf("  %-10s %d values, %d agree to the printed digit, %d at an edge\n", what[j],
                    values[j], values[j] - edges[j], edges[j]);
}

TEST(EphemCli, CsvColumnsAndRows) {
    const Scratch dir = shipped();
    const std::string head =
        "time_utc,ra_deg,dec_deg,ra_hms,dec_dms,r_au,delta_au,mag,elong_deg,phase_deg,"
        "motion_arcsec_min,motion_pa_deg,constellation,sky_atlas,uranometria";
    const std::string site_head = ",alt_deg,az_deg,airmass,sun_alt_deg,moon_alt_deg,above_horizon";
    struct Case {
        const char *args;
        size_t rows;
        bool site;
        const char *first, *last;  // time_utc of the first and the last row
    };
    const Case cases[] = {
        {"--from 2026-12-23 --to 2026-12-24 --step 10m", 145, false, "2026-12-23T00:00Z",
         "2026-12-24T00:00Z"},
        {"--from 2026-12-23T18:40 --step 6h", 30, false, "2026-12-23T18:40Z", "2026-12-31T00:40Z"},
        {"--from 2026.1223 --to 2027.0122 --step 1w --site 52.37,4.89", 5, true,
         "2026-12-23T00:00Z", "2027-01-20T00:00Z"},
        {"--from 2026-12-23 --to 2026-12-23T23:59 --step 90min --site -35.3,149.1,600", 16, true,
         "2026-12-23T00:00Z", "2026-12-23T22:30Z"},
        {"--from 2026-12-23 --to 2026-12-25", 3, false, "2026-12-23T00:00Z", "2026-12-25T00:00Z"},
    };
    for (const Case &c : cases) {
        const RunResult r = dir.RUNARGS(std::string("ephem 24P --format csv ") + c.args, "");
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.args;
        const std::vector<std::string> lines = LINES(r.out);
        ASSERT_EQ(lines.size(), c.rows + 1) << c.args;
        EXPECT_EQ(lines[0], head + (c.site ? site_head : "")) << c.args;
        EXPECT_EQ(split(lines[1], ',')[0], c.first) << c.args;
        EXPECT_EQ(split(lines.back(), ',')[0], c.last) << c.args;
        for (size_t k = 1; k < lines.size(); ++k) {
            const std::vector<std::string> f = split(lines[k], ',');
            ASSERT_EQ(f.size(), c.site ? 21u : 15u) << lines[k];
            // The formats: 5, 5, hms, dms, 6, 6, 1, 1, 1, 3, 1 decimals.
            auto decimals = [](const std::string &v) {
                const size_t dot = v.find('.');
                return dot == std::string::npos ? 0 : static_cast<int>(v.size() - dot - 1);
            };
            const int want[] = {-1, 5, 5, -1, -1, 6, 6, 1, 1, 1, 3, 1};
            for (int j = 1; j < 12; ++j)
                if (want[j] >= 0) {
                    EXPECT_EQ(decimals(f[j]), want[j]) << f[j] << " in " << lines[k];
                }
            EXPECT_EQ(f[3].size(), 10u) << f[3];  // hh:mm:ss.s
            EXPECT_EQ(f[4].size(), 9u) << f[4];   // +dd:mm:ss
            EXPECT_TRUE(f[4][0] == '+' || f[4][0] == '-') << f[4];
            if (c.site) {
                // Air mass: empty exactly when the comet is below the horizon.
                const double alt = std::stod(f[15]);
                if (f[17].empty()) {
                    EXPECT_LT(alt, 0.6) << lines[k];
                } else {
                    EXPECT_GT(alt, -0.6) << lines[k];
                    EXPECT_EQ(decimals(f[17]), 2) << lines[k];
                }
            }
        }
    }
}

TEST(EphemCli, JsonHasTheCsvKeysAndValues) {
    const Scratch dir = shipped();
    const std::string args =
        "ephem 2P --from 2026-10-20 --step 12h --to 2026-10-23 --site 52.37,4.89";
    const RunResult csv = dir.RUNARGS(args + " --format csv", "");
    const RunResult json = dir.RUNARGS(args + " --format json", "");
    ASSERT_EQ(csv.status, 0) << csv.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(json.out);
    const std::vector<std::string> lines = LINES(csv.out);
    const std::vector<std::string> keys = split(lines[0], ',');
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size() + 1, lines.size());
    for (size_t k = 0; k < j.size(); ++k) {
        const std::vector<std::string> f = split(lines[k + 1], ',');
        ASSERT_EQ(j[k].size(), keys.size());
        size_t c = 0;
        for (auto it = j[k].begin(); it != j[k].end(); ++it, ++c) {
            EXPECT_EQ(it.key(), keys[c]);
            if (it->is_string()) {
                EXPECT_EQ(it->get<std::string>(), f[c]) << keys[c];
            } else if (it->is_null()) {
                EXPECT_EQ(f[c], "") << keys[c];
            } else {
                EXPECT_DOUBLE_EQ(it->get<double>(), std::stod(f[c])) << keys[c];
            }
        }
    }
}

TEST(EphemCli, TextLabelsSubDayRowsWithTheirTime) {
    const Scratch dir = shipped();
    ::setenv("TAVROLIN_SITE", "52.37,4.89", 1);  // the site from the environment
    const RunResult hours = dir.RUNARGS("ephem encke --from 2026-12-23T18:00 --step 1h", "");
    ::unsetenv("TAVROLIN_SITE");
    const RunResult days = dir.RUNARGS("ephem 2P --from 2026-12-23", "");
    ASSERT_EQ(hours.status, 0) << hours.err;
    ASSERT_EQ(days.status, 0) << days.err;
    const std::vector<std::string> h = LINES(hours.out), d = LINES(days.out);
    EXPECT_EQ(h[0], "Ephemeris of 2P Encke (COMET.DAT, elements of epoch 2027-01-01)");
    EXPECT_EQ(h[1].rfind("From 52.370\xC2\xB0 N, 4.890\xC2\xB0 E, 0 m:", 0), 0u) << h[1];
    EXPECT_EQ(d[1].rfind("Geocentric astrometric R.A. and Dec. J2000.0", 0), 0u) << d[1];
    // Heading, rule, 30 rows after the header lines.
    ASSERT_EQ(h.size(), 6u + 30u);
    ASSERT_EQ(d.size(), 5u + 30u);
    EXPECT_EQ(h[4].rfind("Time ", 0), 0u) << h[4];
    EXPECT_EQ(h[6].rfind("2026-12-23 18:00  ", 0), 0u) << h[6];
    EXPECT_EQ(h.back().rfind("2026-12-24 23:00  ", 0), 0u) << h.back();
    EXPECT_NE(h[4].find("Airm"), std::string::npos);
    EXPECT_EQ(d[3].rfind("Date ", 0), 0u) << d[3];
    EXPECT_EQ(d[5].rfind("2026-12-23  ", 0), 0u) << d[5];
    EXPECT_EQ(d.back().rfind("2027-01-21  ", 0), 0u) << d.back();
    EXPECT_EQ(d[3].find("Airm"), std::string::npos);
}

TEST(EphemCli, TheTrueMotionNearThePole) {
    // Hale-Bopp near Dec -84 on 2026 December 15: 0.048"/min on the sky (the classic report's
    // figure, without cos Dec, would be 0.224).
    const Scratch dir = shipped();
    const RunResult r =
        dir.RUNARGS("ephem Hale-Bopp --from 2026-12-15 --to 2026-12-15 --format csv", "");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> f = split(LINES(r.out).at(1), ',');
    EXPECT_EQ(f[2].substr(0, 4), "-84.") << f[2];
    EXPECT_EQ(f[10], "0.048");
}

TEST(EphemCli, RowsFarFromTheElementsEpoch) {
    // The shipped elements osculate at 2027 January 1: rows three years on are computed, with
    // the note of the classic run on standard error.
    const Scratch dir = shipped();
    const RunResult r = dir.RUNARGS("ephem 2P --from 2030-01-01 --format csv", "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(LINES(r.out).size(), 31u);
    ASSERT_EQ(LINES(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("osculate at 2027.0101"), std::string::npos) << r.err;
    const RunResult near = dir.RUNARGS("ephem 2P --from 2027-01-01 --format csv", "");
    EXPECT_EQ(near.err, "");
}

TEST(EphemCli, OutputFile) {
    const Scratch dir = shipped();
    const RunResult r = dir.RUNARGS("ephem 24P --from 2026-12-23 --format csv -o table.csv", "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(LINES(harness::READFILE(dir.dir() + "/table.csv")).size(), 31u);
    const RunResult bad = dir.RUNARGS("ephem 24P -o no/such/folder/t.csv", "");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "tavrolin ephem: -o no/such/folder/t.csv: No such file or directory\n");
    const RunResult full = dir.RUNARGS("ephem 24P -o /dev/full", "");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "tavrolin ephem: cannot write /dev/full: No space left on device\n");
}

TEST(EphemCli, Errors) {
    const Scratch dir = shipped();
    ASSERT_EQ(std::system(("mkdir '" + dir.dir() + "/sub'").c_str()), 0);
    struct Case {
        const char *args;
        int status;
        const char *err;  // the whole of standard error
    };
    const Case cases[] = {
        {"ephem panstarrs", 2,
         "tavrolin ephem: COMET.DAT: several comets are named \"panstarrs\": C2021S3, C2017K2, "
         "C2022N2; give the designation\n"},
        {"ephem nosuch", 2,
         "tavrolin ephem: COMET.DAT: no comet \"nosuch\" in the element file (neither a "
         "designation nor a name)\n"},
        {"ephem 24P --step 0", 2, "tavrolin ephem: --step: step \"0\" is not above zero\n"},
        {"ephem 24P --step 7s", 2,
         "tavrolin ephem: --step: step \"7s\": unit \"s\" is none of w, d, h, m\n"},
        {"ephem 24P --step 1.5m", 2,
         "tavrolin ephem: --step: step \"1.5m\" is not a whole number of minutes\n"},
        {"ephem 24P --from 2026-02-30", 2, nullptr},
        {"ephem 24P --from 2026-12-23 --to 2026-12-01", 2,
         "tavrolin ephem: --to 2026-12-01 lies before the first row, 2026-12-23T00:00Z\n"},
        {"ephem 24P --from 2026-01-01 --to 2029-01-01 --step 1m", 2,
         "tavrolin ephem: the table would have 1578241 rows; at most 1000000 are written (a "
         "longer --step or a nearer --to)\n"},
        {"ephem 24P --from 9999-12-01 --step 1w", 2,
         "tavrolin ephem: the rows would run past the year 9999\n"},
        {"ephem 24P --site 95,0", 2, nullptr},
        {"ephem 24P --format xml", 2, nullptr},
        {"ephem 24P -o ''", 2,
         "tavrolin ephem: --output: the value is empty (tavrolin ephem --help lists the "
         "options)\n"},
        {"ephem 24P --from ''", 2, nullptr},
        {"ephem 24P --to ''", 2, nullptr},
        {"ephem", 2, nullptr},
        {"ephem 24P --elements missing.dat", 1,
         "tavrolin ephem: cannot read missing.dat: No such file or directory (looked for in the "
         "current "
         "folder; "
         "TAVROLIN_DATA is not set)\n"},
        // The table must not overwrite the elements it comes from.
        {"ephem 24P -o COMET.DAT", 2,
         "tavrolin ephem: -o must not name the element file (COMET.DAT)\n"},
        {"ephem 24P -o ./sub/../COMET.DAT", 2,
         "tavrolin ephem: -o must not name the element file (./sub/../COMET.DAT)\n"},
    };
    for (const Case &c : cases) {
        const RunResult r = dir.RUNARGS(c.args, "");
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        if (c.err) {
            EXPECT_EQ(r.err, c.err) << c.args;
        } else {
            EXPECT_EQ(LINES(r.err).size(), 1u) << c.args << ": " << r.err;
        }
    }
    EXPECT_EQ(harness::READFILE(dir.dir() + "/COMET.DAT"), SHIPPED("COMET.DAT"));
}

TEST(EphemCli, ACometThatWasSkipped) {
    // The comet's record cannot be read: said on standard error with its line, then that it
    // may be the one asked for; status 1. Another comet of the same file is computed (0).
    ::unsetenv("TAVROLIN_SITE");
    const std::map<std::string, std::string> files = {
        {"COMET.DAT",
         "Desig Name Peri e q i Node Peri H n\n"
         "XX1 Broken 2026.0101 0.5 one 10 20 30 5 4\n"
         "XX2 Fine 2026.0101 0.5 1.0 10 20 30 5 4\n"}};
    const Scratch dir(files);
    const RunResult bad = dir.RUNARGS("ephem xx1 --from 2026-12-23", "");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    const std::vector<std::string> err = LINES(bad.err);
    ASSERT_EQ(err.size(), 2u) << bad.err;
    EXPECT_NE(err[0].find("line 2"), std::string::npos) << err[0];
    EXPECT_EQ(err[1],
              "tavrolin ephem: COMET.DAT: no comet \"xx1\" in the element file (neither "
              "a designation nor a name); 1 record was skipped (see above), it may be "
              "among them");
    const RunResult good = dir.RUNARGS("ephem xx2 --from 2026-12-23 --format csv", "");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(LINES(good.out).size(), 31u);
}

TEST(EphemCli, ElementsWithoutAPositionEndTheTable) {
    // A record whose orbit would overflow the chain (q = 1e300 AU) lies outside the ranges a
    // comet's elements have: it is refused on reading, so no rows of NaN are written; the
    // message says why, and the status is 1.
    ::unsetenv("TAVROLIN_SITE");
    const std::map<std::string, std::string> files = {
        {"COMET.DAT",
         "Desig Name Peri e q i Node Peri H n\n"
         "XX1 Huge 2026.0101 0.5 1e300 10 20 30 5 4\n"}};
    const Scratch dir(files);
    const RunResult r = dir.RUNARGS("ephem xx1 --from 2026-12-23 --format csv", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(LINES(r.err).at(0),
              "COMET.DAT, line 2, record 1 (XX1): q must lie between 1e-06 and 100000 AU; the "
              "record is skipped.");
}

}  // namespace
