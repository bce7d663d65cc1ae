// tavrolin fit, run as a user runs it: the worked example's observations, refusals, the
// element file written with the fitted law, the formats and the light curve.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>
#include <vector>
#include <string>

#include "runharness.h"

namespace {

using Outcome = harness::RunResult;

Outcome Tavrolin(const harness::Scratch &s, const std::string &args) {
    return harness::RUNWITHDATA(s, args);
}

const std::string kExample =
    harness::READFILE(TAVROLIN_TEST_DIR "/../doc/examples/observations.icq");

harness::Scratch Folder(const std::string &obs = kExample) {
    return harness::Scratch({{"obs.icq", obs}, {"COMET.DAT", harness::SHIPPED("COMET.DAT")}});
}

// The example's estimates were made from H 11.0, n 4.4 for 2P and 5.2, 4.0 for 12P (0.3 mag
// scatter, a few outliers; tools/make_example_icq.py): the fit finds them within three
// standard errors (12P's draw lies 2.2 of them off in H; scipy's Nelder-Mead on the same
// estimates, distances from tavrolin ephem, finds the same H 5.351 and n 3.833).
TEST(FitCommand, FindsTheLawTheExampleWasMadeFrom) {
    struct Case {
        const char *args;
        const char *part;
        double h, n;
    };
    const Case cases[] = {
        {"fit 2P obs.icq --format json", "all", 11.0, 4.4},
        {"fit 12P obs.icq --format json", "all", 5.2, 4.0},
        {"fit pons-brooks obs.icq --split --format json", "before perihelion", 5.2, 4.0},
        {"fit 12P obs.icq --methods S --format json", "all", 5.2, 4.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const harness::Scratch s = Folder();
        const Outcome r = Tavrolin(s, c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out);
        bool found = false;
        for (const auto &row : j) {
            if (row["part"] != c.part) continue;
            found = true;
            const double h = row["h"], h_se = row["h_se"], n = row["n"], n_se = row["n_se"];
            EXPECT_LE(std::fabs(h - c.h), 3 * h_se) << h << " +- " << h_se;
            EXPECT_LE(std::fabs(n - c.n), 3 * n_se) << n << " +- " << n_se;
            EXPECT_GE(row["used"].get<int>(), 10);
        }
        EXPECT_TRUE(found);
    }
}

// "-" reads standard input, as import does: the observations of fit and a site's horizon give
// what the same file gives by its name.
TEST(FitCommand, StandardInputForTheFilesRead) {
    harness::Scratch s({{"obs.icq", kExample},
                        {"COMET.DAT", harness::SHIPPED("COMET.DAT")},
                        {"h.txt", "0 5\n90 12\n180 25\n270 8\n"}});
    struct Case {
        const char *named, *piped;
    };
    const Case cases[] = {
        {"fit 2P obs.icq --format json", "fit 2P - --format json <obs.icq"},
        {"tonight --site 52.37,4.89 --date 2027-01-20 --horizon h.txt --format csv",
         "tonight --site 52.37,4.89 --date 2027-01-20 --horizon - --format csv <h.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.piped);
        const Outcome a = Tavrolin(s, c.named), b = Tavrolin(s, c.piped);
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(b.out, a.out);
    }
    const Outcome bad = Tavrolin(s, "season 2P --site 52.37,4.89 --horizon - <obs.icq");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err.rfind("tavrolin season: <stdin>, line 1: ", 0), 0u) << bad.err;
}

TEST(FitCommand, Refusals) {
    struct Case {
        const char *args;
        int status;
        const char *says;
    };
    const Case cases[] = {
        {"fit 2P obs.icq --since 2026-12-10", 1, "needs at least 5"},
        {"fit 2P obs.icq --since 2026-12-21 --fix-n 4", 1, "needs at least 3"},
        {"fit 2P obs.icq --since 2026-12-05", 1, "give the slope with --fix-n"},
        {"fit 2P obs.icq --since 2026-12-05 --fix-n 4.4", 0, ""},
        {"fit 13P obs.icq", 1, "only 0 usable estimates"},
        // A split with one part refused fails as a whole (the other part is still printed).
        {"fit 2P obs.icq --split", 1, "2P after perihelion: not fitted"},
        {"fit 999P obs.icq", 1, "no comet \"999P\" in the element file"},
        {"fit PANSTARRS obs.icq", 2, "several comets"},
        {"fit 2P missing.icq", 1, "cannot read missing.icq"},
        {"fit 2P obs.icq --methods s", 2, "--methods"},
        {"fit 2P obs.icq --until 2026-01-01 --since 2026-02-01", 2, "lies before"},
        {"fit 2P obs.icq -o COMET.DAT --split", 2, "leave out --split"},
        {"fit 2P obs.icq --light-curve obs.icq", 2, "--light-curve must not name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const harness::Scratch s = Folder();
        const Outcome r = Tavrolin(s, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// Unreadable lines are named with their numbers, the fit is made from the others, and the
// count ends the output with status 1; a file with NUL bytes is refused.
TEST(FitCommand, SkippedLinesEndWithStatusOne) {
    std::string obs = kExample;
    obs.insert(0, "  2        2026 13 01.80  S 10.0 TK 20.0L 5  40\n");
    obs += "  2        2026 12 01.80  S 1O.0 TK 20.0L 5  40\n";
    const harness::Scratch s = Folder(obs);
    const Outcome r = Tavrolin(s, "fit 2P obs.icq");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("H = "), std::string::npos);
    EXPECT_NE(r.err.find("obs.icq, line 1: the date"), std::string::npos) << r.err;
    const std::string last_line =
        "obs.icq, line " + std::to_string(std::count(obs.begin(), obs.end(), '\n')) + ":";
    EXPECT_NE(r.err.find(last_line), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("obs.icq: 2 lines were skipped (see above)\n"), std::string::npos)
        << r.err;

    const harness::Scratch nul = Folder(std::string("  2   \0 x\n", 10));
    const Outcome n = Tavrolin(nul, "fit 2P obs.icq");
    EXPECT_EQ(n.status, 1);
    EXPECT_NE(n.err.find("not a text file"), std::string::npos) << n.err;
}

// -o writes the element file with the fitted H and n in place of the comet's, every other
// line as it was; it may replace the element file itself.
TEST(FitCommand, WritesTheElementFileWithTheFittedLaw) {
    for (const char *target : {"NEW.DAT", "COMET.DAT"}) {
        SCOPED_TRACE(target);
        const harness::Scratch s = Folder();
        const Outcome fit = Tavrolin(s, "fit 2P obs.icq --format csv");
        ASSERT_EQ(fit.status, 0) << fit.err;
        const Outcome r = Tavrolin(s, std::string("fit 2P obs.icq -o ") + target);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string before = harness::SHIPPED("COMET.DAT");
        const std::string after = harness::READFILE(s.dir() + "/" + target);
        std::istringstream a(before), b(after);
        std::string la, lb;
        int changed = 0;
        while (std::getline(a, la) && std::getline(b, lb)) {
            if (la == lb) continue;
            ++changed;
            EXPECT_EQ(la.compare(0, 3, "2P "), 0) << lb;
            // The fit's H and n with two decimals, as the CSV gives them to three.
            std::istringstream csv(fit.out.substr(fit.out.find('\n') + 1));
            std::string cell;
            std::vector<std::string> cells;
            while (std::getline(csv, cell, ',')) cells.push_back(cell);
            const std::string h = cells[7], n = cells[9];
            char want[64];
            std::snprintf(want, sizeof want, " %.2f %.2f", std::stod(h), std::stod(n));
            EXPECT_EQ(lb.substr(lb.size() - std::string(want).size()), want) << lb;
            EXPECT_EQ(la.size(), lb.size());
        }
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(before.size(), after.size());
    }
}

TEST(FitCommand, FormatsAndLightCurve) {
    const harness::Scratch s = Folder();
    const Outcome csv = Tavrolin(s, "fit 12P obs.icq --split --format csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "desig,part,used,first_utc,last_utc,min_r_au,max_r_au,h,h_se,n,n_se,n_fixed,"
              "median_abs_residual,file_h,file_n,refused");
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 3);
    const Outcome text = Tavrolin(s, "fit 12P obs.icq --split --light-curve 12P.svg");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("before perihelion:\n  H = "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("after perihelion:\n  H = "), std::string::npos) << text.out;
    const std::string svg = harness::READFILE(s.dir() + "/12P.svg");
    EXPECT_EQ(svg.compare(svg.size() - 7, 7, "</svg>\n"), 0);
    EXPECT_NE(svg.find(">perihelion<"), std::string::npos);
    EXPECT_NE(svg.find("(file)"), std::string::npos);
    // Held slope: n as given, no error on it.
    const Outcome held = Tavrolin(s, "fit 12P obs.icq --fix-n 4 --format json");
    ASSERT_EQ(held.status, 0) << held.err;
    const nlohmann::json j = nlohmann::json::parse(held.out);
    EXPECT_EQ(j[0]["n"], 4.0);
    EXPECT_EQ(j[0]["n_fixed"], true);
}

}  // namespace
