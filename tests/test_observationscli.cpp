// --observations and --fit-observations of ephem, run as a user runs them: the last estimate
// at each row, the magnitudes from a fit over the recent estimates, the brighter-than-
// predicted flag.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "runharness.h"

namespace {

using Outcome = harness::RunResult;

Outcome Tavrolin(const harness::Scratch &s, const std::string &args) {
    return harness::RUNWITHDATA(s, args);
}

// Read once, before the tests start. TAVROLIN_TEST_DIR must be a string literal, because the path
// is joined by the compiler.
const std::string kExample =
    harness::READFILE(TAVROLIN_TEST_DIR "/../doc/examples/observations.icq");

// The commands name obs.icq without a path, so the file must have exactly this name. A test that
// passes its own estimates still gets the shipped elements, and so the same predicted magnitudes.
harness::Scratch Folder(const std::string &obs = kExample) {
    return harness::Scratch({{"obs.icq", obs}, {"COMET.DAT", harness::SHIPPED("COMET.DAT")}});
}

// The rows' magnitudes are the law that `fit` finds over the 120 days before the first row.
TEST(Observations, EphemTakesTheFittedLaw) {
    const harness::Scratch s = Folder();
    // Both end days count: 7 in August, 30, 31 and 30 in the full months and 22 in December make
    // the 120, ending on the day before the first row.
    const Outcome fit =
        Tavrolin(s, "fit 2P obs.icq --since 2026-08-25 --until 2026-12-22 --format json");
    ASSERT_EQ(fit.status, 0) << fit.err;
    const nlohmann::json f = nlohmann::json::parse(fit.out)[0];
    const double h = f["h"], n = f["n"];
    const Outcome e = Tavrolin(s,
                               "ephem 2P --from 2026-12-23 --to 2027-01-10 --observations "
                               "obs.icq --fit-observations --format json");
    ASSERT_EQ(e.status, 0) << e.err;
    const nlohmann::json rows = nlohmann::json::parse(e.out);
    // Nine rows in December and ten in January, as both end dates are included.
    ASSERT_EQ(rows.size(), 19U);
    for (const auto &r : rows) {
        const double want = h + 5 * std::log10(r["delta_au"].get<double>()) +
                            2.5 * n * std::log10(r["r_au"].get<double>());
        // The magnitudes compared here carry one decimal, so rounding alone can move one by 0.05.
        // The remainder leaves room for the other values read back from the JSON.
        EXPECT_NEAR(r["mag"].get<double>(), want, 0.051 + 0.01) << r["time_utc"];
        EXPECT_EQ(r["mag_source"], "fit");
        EXPECT_EQ(r["obs_mag"], 11.1);  // the last estimate, 2026 December 22.81
    }
    // From December 22.81 to the start of the 23rd is 0.19 days, given as 0.2, and the last row
    // lies 18 days later. The same estimate serves all the rows, so only its age grows.
    EXPECT_NEAR(rows[0]["obs_age_days"].get<double>(), 0.2, 1e-9);
    EXPECT_NEAR(rows[18]["obs_age_days"].get<double>(), 18.2, 1e-9);
    // Without the fit the file's magnitudes stand.
    const Outcome plain = Tavrolin(s,
                                   "ephem 2P --from 2026-12-23 --to 2026-12-23 --observations "
                                   "obs.icq --format json");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const nlohmann::json p = nlohmann::json::parse(plain.out)[0];
    EXPECT_EQ(p["mag_source"], "elements");
    EXPECT_EQ(p["mag"], 12.0);
}

TEST(Observations, FlagAndColumns) {
    // 2P seen at 9.6 on 2026 December 22.80, where the file predicts 12.0.
    const harness::Scratch s = Folder(
        "  2        2026 12 22.80  S  9.6 TK 20.0L 5  40                            XXX01\n"
        "  2        2026 13 22.80  S  9.6 TK 20.0L 5  40                            XXX01\n");
    const Outcome csv = Tavrolin(s,
                                 "ephem 2P --from 2026-12-23 --to 2026-12-24 --observations "
                                 "obs.icq --format csv");
    // One bad line does not stop the run: it is reported and skipped, the status becomes 1, and
    // the table is still written from the good line, as the checks below rely on.
    EXPECT_EQ(csv.status, 1);  // the second line is no date
    EXPECT_NE(csv.err.find("obs.icq, line 2: the date"), std::string::npos) << csv.err;
    EXPECT_NE(csv.err.find("obs.icq: 1 line was skipped (see above)"), std::string::npos);
    const std::string head = csv.out.substr(0, csv.out.find('\n'));
    // The number 63 is the length of the expected text and has to change with it. A header shorter
    // than that would make substr throw.
    EXPECT_EQ(head.substr(head.size() - 63),
              "uranometria,obs_mag,obs_age_days,obs_minus_pred,mag_source,flag");
    // The difference is observed minus predicted, 9.6 - 12.0 = -2.4, so a negative value means
    // brighter. The leading comma and the line end make sure that these are whole columns and the
    // last ones.
    EXPECT_NE(csv.out.find(",9.6,0.2,-2.4,elements,brighter than predicted by 2.4 mag\n"),
              std::string::npos)
        << csv.out;
    const Outcome text = Tavrolin(s,
                                  "ephem 2P --from 2026-12-23 --to 2026-12-24 --observations "
                                  "obs.icq");
    EXPECT_NE(text.out.find("2P: brighter than predicted by 2.4 mag (2026-12-23)"),
              std::string::npos)
        << text.out;
    const Outcome bad = Tavrolin(s, "ephem 2P --fit-observations");
    // A wrong combination of options gives 2, which keeps it apart from the 1 of a run that
    // skipped a line.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--fit-observations needs --observations"), std::string::npos);
}

}  // namespace

namespace {

// tonight: the fitted magnitude and the limit on it, the observed columns, the flag.
TEST(Observations, TonightTakesTheFittedLawAndItsLimit) {
    const harness::Scratch s = Folder();
    const std::string night = "tonight --site 52.37,4.89 --date 2026-12-23 --format json ";
    const Outcome plain = Tavrolin(s, night + "--max-mag 13 --observations obs.icq");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const Outcome fitted =
        Tavrolin(s, night + "--max-mag 13 --observations obs.icq --fit-observations");
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    // Zero is far from both expected magnitudes, so a list without 2P fails the checks after the
    // loops instead of passing unnoticed.
    double plain_mag = 0, fitted_mag = 0;
    for (const auto &r : nlohmann::json::parse(plain.out))
        if (r["desig"] == "2P") {
            plain_mag = r["mag"];
            EXPECT_EQ(r["mag_source"], "elements");
            EXPECT_EQ(r["obs_mag"], 11.1);
            EXPECT_NEAR(r["obs_age_days"].get<double>(), 0.9, 1e-9);  // Dec 22 19:26 to 23 16:56
        }
    for (const auto &r : nlohmann::json::parse(fitted.out))
        if (r["desig"] == "2P") {
            fitted_mag = r["mag"];
            EXPECT_EQ(r["mag_source"], "fit");
        }
    EXPECT_NEAR(plain_mag, 11.9, 1e-9);
    EXPECT_NEAR(fitted_mag, 11.3, 1e-9);
    // The limit applies to the magnitude shown: 11.6 leaves 2P out by the file, not by the fit.
    const Outcome out_by_file = Tavrolin(s, night + "--max-mag 11.6 --observations obs.icq");
    // The quotes are part of the search, because 2P alone would also be found inside a designation
    // such as 12P.
    EXPECT_EQ(out_by_file.out.find("\"2P\""), std::string::npos) << out_by_file.out;
    const Outcome in_by_fit =
        Tavrolin(s, night + "--max-mag 11.6 --observations obs.icq --fit-observations");
    EXPECT_NE(in_by_fit.out.find("\"2P\""), std::string::npos) << in_by_fit.out;

    const harness::Scratch bright = Folder(
        "  2        2026 12 22.80  S  9.6 TK 20.0L 5  40                            XXX01\n");
    const Outcome text = Tavrolin(bright,
                                  "tonight --site 52.37,4.89 --date 2026-12-23 "
                                  "--observations obs.icq");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Obs  Obs d   O-P"), std::string::npos) << text.out;
    // The line end directly after the amount shows that no date follows here, unlike in ephem. The
    // amount is not the difference of the rounded numbers: 11.9 less 9.6 would be 2.3.
    EXPECT_NE(text.out.find("2P: brighter than predicted by 2.4 mag\n"), std::string::npos)
        << text.out;
}

}  // namespace

namespace {

// season, every comet: the observed columns at each comet's best night, the fitted law.
TEST(Observations, SeasonSummary) {
    const harness::Scratch s = Folder();
    const std::string span = "season --site 52.37,4.89 --from 2026-12-23 --to 2027-01-20 ";
    const Outcome plain = Tavrolin(s, span + "--observations obs.icq --format json");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const Outcome fitted =
        Tavrolin(s, span + "--observations obs.icq --fit-observations --format json");
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    int seen = 0;
    // Both runs go through the same checks, and the address of the outcome tells which source of
    // the magnitude to expect.
    for (const auto *out : {&plain, &fitted})
        for (const auto &r : nlohmann::json::parse(out->out))
            if (r["desig"] == "2P") {
                ++seen;
                EXPECT_EQ(r["obs_mag"], 11.1);
                EXPECT_EQ(r["mag_source"], out == &plain ? "elements" : "fit");
            }
    // One row for 2P in each run. The summary must not repeat a comet for every night, and a count
    // of 0 would mean that the checks inside the loop never ran.
    EXPECT_EQ(seen, 2);
    const harness::Scratch bright = Folder(
        "  2        2026 12 22.80  S  9.6 TK 20.0L 5  40                            XXX01\n");
    const Outcome text = Tavrolin(bright, span + "--observations obs.icq");
    ASSERT_EQ(text.status, 0) << text.err;
    // The amount is left out of the search, so the test does not depend on which night's
    // prediction it is measured against.
    EXPECT_NE(text.out.find("2P: brighter than predicted by"), std::string::npos) << text.out;
}

}  // namespace
