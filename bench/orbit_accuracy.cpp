// Accuracy and speed of the orbit layer, measured on the comet lists of Debian's kstars-data
// (not a test: it needs /usr/share/kstars and prints tables).
//   orbit_accuracy planets [FIRST LAST]   the shipped planets' series against the full
//                            VSOP87B, 1900-2100 or the years given
//   orbit_accuracy mpcjpl    MPC elements (epoch 2022) carried to the epochs of JPL's elements
//                            of the same comets, positions compared there (two-body and
//                            perturbed)
//   orbit_accuracy advance [JD]   the 952 MPC comets 2022-08-24 -> 2026-12-23 (or JD):
//                            shipped planets at the default tolerance against full VSOP87B at
//                            rtol 1e-13
//   orbit_accuracy speed     the whole MPC list advanced four years, one core
//   orbit_accuracy comet DESIG EPOCH1   one MPC comet advanced by the reference, printed as
//                            the state at EPOCH1 (Julian date) for the tests' fixtures
//   orbit_accuracy drift FILE JD   the comets of an element file against the reference
//                            integration of their MPC elements at JD, seen from the Earth
#include <erfa.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <exception>
#include <string>
#include <vector>

#include "CARRY.h"
#include "CONIC.h"
#include "ELEMFILE.h"
#include "INTEGRATE.h"
#include "PLANETS.h"

using namespace tavrolin::orbit;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Elements hold their angles in radians. The readers multiply by kDeg, and printing divides by it
// again.
constexpr double kDeg = kPi / 180;
const char *kKstars = "/usr/share/kstars";

// With pipe set, cmd is a shell command whose output is read; otherwise it is a file path. A
// stream that cannot be opened ends the whole program with status 1, so callers have no error
// value to test. The data are gathered in blocks of 64 KiB, and the short or empty last block ends
// the loop.
std::string ReadAll(const std::string &cmd, bool pipe) {
    std::string out;
    FILE *f = pipe ? popen(cmd.c_str(), "r") : std::fopen(cmd.c_str(), "r");
    if (f == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", cmd.c_str());
        std::exit(1);
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // A stream from popen has to be closed with pclose, which also waits for the child process;
    // fclose is for the plain file.
    if (pipe)
        pclose(f);
    else
        std::fclose(f);
    return out;
}

// Builds the reference theory from text files, one for each planet, coordinate (L, B or R) and
// index j from 0 to 5. The letter comes from indexing the string "LBR" with v, so v = 2 and j = 1
// give a name ending in .R1.vsop.
PlanetTheory FullVsop() {
    PlanetTheory t;
    for (int p = 0; p < PLANET_COUNT; ++p)
        for (int v = 0; v < 3; ++v)
            for (int j = 0; j < 6; ++j) {
                char path[256];
                std::snprintf(path, sizeof path, "%s/%s.%c%d.vsop", kKstars, kPlanetNames[p],
                              "LBR"[v], j);
                FILE *f = std::fopen(path, "r");
                // A file that is not there adds no terms, so a coordinate may have fewer than six
                // files.
                if (f == nullptr) continue;
                double a, b, c;
                // Each term is three numbers. Reading stops at the end of the file or at the first
                // text that is not a number.
                while (std::fscanf(f, "%lf %lf %lf", &a, &b, &c) == 3)
                    t.add(p, v, j, SeriesTerm{a, b, c});
                std::fclose(f);
            }
    return t;
}

// Julian date of a calendar date whose day may carry a fraction. The ERFA routine takes whole days
// only, so it is asked for the first of the month and d - 1 is added. For 2026 January 1.25 it
// gives 2461041.5, and adding 0.25 makes 2461041.75.
double Jd(int y, int m, double d) {
    double j0, j1;
    eraCal2jd(y, m, 1, &j0, &j1);
    return j0 + j1 + d - 1;
}

// One comet of either list. The key is what pairs the same comet across lists, the label is for
// printing, and the epoch is the Julian date at which the elements hold and from which an
// integration starts.
struct Comet {
    std::string key, label;
    Elements el;
    double epoch;
};

// Reduces a designation with a name to the part both lists share. "2P/Encke" starts with a digit
// and is cut at the slash to "2P". "C/2021 T4 (Lemmon)" loses the name in brackets but keeps its
// slash, giving "C/2021 T4", since there the slash belongs to the designation.
std::string KeyOf(std::string s) {
    while (!s.empty() && s[0] == ' ') s.erase(0, 1);
    const size_t paren = s.find(" (");
    if (paren != std::string::npos) s = s.substr(0, paren);
    // Numbered periodic comets: the number and letter (and fragment) only.
    if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) {
        const size_t slash = s.find('/');
        if (slash != std::string::npos) s = s.substr(0, slash);
    }
    return s;
}

// Unpacks the list through gzip and turns each entry into a Comet, with angles in radians and
// times as Julian dates. Malformed JSON or a field of the wrong type throws, and main reports it.
std::vector<Comet> MpcComets() {
    const auto js = nlohmann::json::parse(
        ReadAll(std::string("gzip -dc ") + kKstars + "/cometels.json.gz", true));
    std::vector<Comet> out;
    for (const auto &o : js) {
        Comet c;
        c.label = o["Designation_and_name"].get<std::string>();
        c.key = KeyOf(c.label);
        c.el.tp = Jd(o["Year_of_perihelion"], o["Month_of_perihelion"],
                     o["Day_of_perihelion"].get<double>());
        c.el.q = o["Perihelion_dist"];
        c.el.e = o["e"];
        c.el.incl = o["i"].get<double>() * kDeg;
        c.el.node = o["Node"].get<double>() * kDeg;
        c.el.peri = o["Peri"].get<double>() * kDeg;
        // An entry without an epoch is left out, because there is no date to start its integration
        // from.
        if (!o.contains("Epoch_year")) continue;
        c.epoch = Jd(o["Epoch_year"], o["Epoch_month"], o["Epoch_day"].get<double>());
        out.push_back(c);
    }
    return out;
}

// Reads the rows by column position and files them under KeyOf's key. When two rows share a key
// the later one replaces the earlier.
std::map<std::string, Comet> JplComets() {
    const auto js = nlohmann::json::parse(ReadAll(std::string(kKstars) + "/comets.dat", false));
    std::map<std::string, Comet> out;
    // Accepts a value written either as a JSON number or as a string holding a number.
    auto num = [](const nlohmann::json &v) {
        return v.is_string() ? std::stod(v.get<std::string>()) : v.get<double>();
    };
    for (const auto &row : js["data"]) {
        Comet c;
        c.label = row[0].get<std::string>();
        c.key = KeyOf(c.label);
        // The epoch column is a Modified Julian Date and needs the offset. The perihelion time in
        // column 7 is taken as a full Julian date, so it gets none.
        c.epoch = num(row[1]) + 2400000.5;
        c.el.q = num(row[2]);
        c.el.e = num(row[3]);
        c.el.incl = num(row[4]) * kDeg;
        // The argument of perihelion comes before the node in these rows, so the two must not be
        // swapped to match the order of the other reader.
        c.el.peri = num(row[5]) * kDeg;
        c.el.node = num(row[6]) * kDeg;
        c.el.tp = num(row[7]);
        out[c.key] = c;
    }
    return out;
}

// Angle between the geocentric directions of two element sets at t, arcminutes.
double Separation(const Elements &a, const Elements &b, double t, const PlanetTheory &planets) {
    // Both directions start from the same Earth position, so an error in the Earth hardly matters
    // and the result shows the difference of the orbits. Light time is not applied to either.
    double earth[3];
    planets.heliocentric(EARTH, t, earth);
    const State sa = state_from_elements(a, t), sb = state_from_elements(b, t);
    double da[3], db[3];
    for (int k = 0; k < 3; ++k) {
        da[k] = sa.r[k] - earth[k];
        db[k] = sb.r[k] - earth[k];
    }
    // The length of the cross product and the dot product both carry the factor |da||db|, so atan2
    // needs no unit vectors. It also stays accurate for the tiny angles expected here, where an
    // arc cosine would lose its digits. A ratio s/d of 0.001 gives 0.0573 degrees, or 3.44
    // arcminutes.
    double c[3] = {da[1] * db[2] - da[2] * db[1], da[2] * db[0] - da[0] * db[2],
                   da[0] * db[1] - da[1] * db[0]};
    const double s = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const double d = da[0] * db[0] + da[1] * db[1] + da[2] * db[2];
    return std::atan2(s, d) / kDeg * 60;
}

double Quantile(std::vector<double> v, double f) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(f * (v.size() - 1) + 0.5))];
}

int Planets(int first_year, int last_year) {
    const PlanetTheory full = FullVsop();
    const PlanetTheory &ship = shipped_planets();
    std::printf("terms: shipped %zu, full %zu\n", ship.term_count(), full.term_count());
    std::printf(
        "| planet | max |d|, AU | RMS |d|, AU | max angle from the Sun |\n|---|---|---|---|\n");
    for (int p = 0; p < PLANET_COUNT; ++p) {
        double worst = 0, sum = 0, wang = 0;
        long n = 0;
        // The range ends on January 1 of the last year, so 1900 to 2100 spans 73049 days and takes
        // 7093 samples per planet.
        for (double t = Jd(first_year, 1, 1); t <= Jd(last_year, 1, 1); t += 10.3) {
            double a[3], b[3];
            ship.heliocentric(p, t, a);
            full.heliocentric(p, t, b);
            const double d =
                std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                          (a[2] - b[2]) * (a[2] - b[2]));
            const double r = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
            worst = std::max(worst, d);
            // Small-angle form in arcseconds: the whole displacement is divided by the distance
            // from the Sun, including any part along the line of sight, which does not change the
            // direction. A difference of 1e-5 AU at 1 AU counts as 2.06 arcseconds.
            wang = std::max(wang, d / r / kDeg * 3600);
            sum += d * d;
            ++n;
        }
        std::printf("| %s | %.2e | %.2e | %.2f\" |\n", kPlanetNames[p], worst, std::sqrt(sum / n),
                    wang);
    }
    return 0;
}

// Uses JPL's elements as the check on the integration. Each MPC comet found in both lists is taken
// to JPL's epoch in two ways, and both are compared with JPL's own orbit at that date, where JPL's
// elements need no carrying.
int MpcJpl() {
    const PlanetTheory &ship = shipped_planets();
    const std::vector<Comet> mpc = MpcComets();
    const std::map<std::string, Comet> jpl = JplComets();
    const Masses masses = planet_masses();
    struct Row {
        double gap, kepler, perturbed;
    };
    std::vector<Row> rows;
    for (const Comet &m : mpc) {
        auto it = jpl.find(m.key);
        if (it == jpl.end()) continue;
        const Comet &j = it->second;
        const double gap = std::fabs(j.epoch - m.epoch) / 365.25;
        if (gap < 0.5 || gap > 60) continue;
        // The table covers just the span between this pair's epochs. The gap is an absolute value,
        // so the integration may run backwards in time.
        const PlanetTable table(ship, m.epoch, j.epoch);
        Elements adv;
        if (advance(m.el, m.epoch, j.epoch, table, masses, StepControl{}, &adv, nullptr) !=
            IntegrationStatus::ok)
            continue;
        // The first separation uses the MPC elements unchanged, so it shows what ignoring the
        // planets costs; the second uses the carried ones.
        rows.push_back(
            {gap, Separation(m.el, j.el, j.epoch, ship), Separation(adv, j.el, j.epoch, ship)});
        // What carrying cannot remove: the two solutions' own disagreement (short arcs,
        // non-gravitational forces).
        if (rows.back().perturbed > 3)
            std::printf("  %s: %.1f y apart, carried %.2f' (two-body %.1f')\n", m.label.c_str(),
                        gap, rows.back().perturbed, rows.back().kepler);
    }
    std::printf("pairs: %zu\n", rows.size());
    std::printf(
        "| gap between epochs | comets | two-body median / p90 | perturbed median / p90 "
        "|\n|---|---|---|---|\n");
    // Each band includes its lower edge and excludes its upper one, so a gap of exactly 2 years
    // counts in the second band only.
    const double edges[][2] = {{0.5, 2}, {2, 5}, {5, 60}};
    const char *names[] = {"0.5-2 y", "2-5 y", "> 5 y"};
    for (int g = 0; g < 3; ++g) {
        std::vector<double> k, p;
        for (const Row &r : rows)
            if (r.gap >= edges[g][0] && r.gap < edges[g][1]) {
                k.push_back(r.kepler);
                p.push_back(r.perturbed);
            }
        std::printf("| %s | %zu | %.2f' / %.2f' | %.3f' / %.3f' |\n", names[g], k.size(),
                    Quantile(k, 0.5), Quantile(k, 0.9), Quantile(p, 0.5), Quantile(p, 0.9));
    }
    return 0;
}

// Carries the whole MPC list to one target date and times it. With speed_only that is all;
// otherwise the same comets are integrated again with the full series and tight steps, and the two
// results are compared at t1.
int Advance(bool speed_only, double t1 = Jd(2026, 12, 23)) {
    const std::vector<Comet> mpc = MpcComets();
    const Masses masses = planet_masses();
    const double t0 = Jd(2022, 8, 24);
    // The comets start from their own epochs, which may lie on either side of the target. The
    // shared table must reach from the earliest of these dates to the latest.
    double lo = t1, hi = t1;
    for (const Comet &c : mpc) {
        lo = std::min(lo, c.epoch);
        hi = std::max(hi, c.epoch);
    }
    const auto start = std::chrono::steady_clock::now();
    // The upper end also covers the target of the speed mode, 4 * 365.25 = 1461 days after 2022
    // August 24, which is 2026 August 24.
    const PlanetTable table(shipped_planets(), lo, std::max(hi, t0 + 4 * 365.25));
    const auto built = std::chrono::steady_clock::now();
    std::vector<Elements> ours(mpc.size());
    long evals = 0;
    double years = 0;
    const double target = speed_only ? t0 + 4 * 365.25 : t1;
    int failed = 0;
    for (size_t i = 0; i < mpc.size(); ++i) {
        IntegrationStats st;
        if (advance(mpc[i].el, mpc[i].epoch, target, table, masses, StepControl{}, &ours[i], &st) !=
            IntegrationStatus::ok)
            ++failed;
        evals += st.evaluations;
        // Absolute, because a comet whose epoch is later than the target is integrated backwards
        // and costs time as well. The rates printed below are divided by this sum.
        years += std::fabs(target - mpc[i].epoch) / 365.25;
    }
    // Building the table is timed apart from the integration, since it is done once however many
    // comets follow.
    const auto done = std::chrono::steady_clock::now();
    const double tt = std::chrono::duration<double>(built - start).count();
    const double ti = std::chrono::duration<double>(done - built).count();
    std::printf(
        "comets %zu (failed %d), comet-years %.0f: table %.3f s, integration %.3f s, %.1f us per "
        "comet-year, %.0f "
        "force evaluations per comet-year\n",
        mpc.size(), failed, years, tt, ti, ti / years * 1e6, evals / years);
    // In the speed mode the exit status is 1 if a comet failed to integrate, else 0.
    if (speed_only) return failed != 0;

    const PlanetTheory full = FullVsop();
    const PlanetTable ftable(full, lo, t1);
    StepControl tight;
    tight.rtol = 1e-13;
    tight.approach = 0.05;
    std::vector<double> sep, sep_far, sep200;
    double worst = 0, worst_far = 0;
    std::string worst_name, worst_far_name;
    int near_jupiter = 0;
    for (size_t i = 0; i < mpc.size(); ++i) {
        Elements ref;
        IntegrationStats st;
        if (advance(mpc[i].el, mpc[i].epoch, t1, ftable, masses, tight, &ref, &st) !=
            IntegrationStatus::ok)
            continue;
        const double s = Separation(ours[i], ref, t1, full);
        if (s > 0.3) {
            // Finds the planet with the smallest closest approach, to show whether an encounter
            // goes with the large difference.
            int pmin = 0;
            for (int p = 1; p < PLANET_COUNT; ++p)
                if (st.closest[p] < st.closest[pmin]) pmin = p;
            std::printf("  %s: %.3f', closest to %s %.4f AU, to Jupiter %.4f AU\n",
                        mpc[i].label.c_str(), s, kPlanetNames[pmin], st.closest[pmin],
                        st.closest[JUPITER]);
        }
        // Two element sets can agree in direction at t1 and still differ in motion. Following each
        // by its own two-body orbit 200 days either way brings that out, and the larger of the two
        // separations is kept.
        const double s200 = std::max(Separation(ours[i], ref, t1 + 200, full),
                                     Separation(ours[i], ref, t1 - 200, full));
        sep.push_back(s);
        sep200.push_back(s200);
        if (s > worst) {
            worst = s;
            worst_name = mpc[i].label;
        }
        // Comets that came this close to Jupiter are listed one by one and kept out of sep_far,
        // because an encounter magnifies small differences. They still count in sep and sep200.
        if (st.closest[JUPITER] < 0.1) {
            ++near_jupiter;
            std::printf("  within 0.1 AU of Jupiter: %s (%.4f AU): %.4f'\n", mpc[i].label.c_str(),
                        st.closest[JUPITER], s);
        } else {
            sep_far.push_back(s);
            if (s > worst_far) {
                worst_far = s;
                worst_far_name = mpc[i].label;
            }
        }
    }
    const size_t under = std::count_if(sep.begin(), sep.end(), [](double s) { return s <= 0.1; });
    std::printf("| | comets | median | p99 | max | <= 0.1' |\n|---|---|---|---|---|---|\n");
    std::printf("| at the new epoch | %zu | %.5f' | %.4f' | %.4f' (%s) | %.2f %% |\n", sep.size(),
                Quantile(sep, 0.5), Quantile(sep, 0.99), worst, worst_name.c_str(),
                100.0 * under / sep.size());
    std::printf("| not within 0.1 AU of Jupiter | %zu | %.5f' | %.4f' | %.4f' (%s) | |\n",
                sep_far.size(), Quantile(sep_far, 0.5), Quantile(sep_far, 0.99), worst_far,
                worst_far_name.c_str());
    std::printf("| epoch +-200 days (two-body from each) | %zu | %.5f' | %.4f' | %.4f' | |\n",
                sep200.size(), Quantile(sep200, 0.5), Quantile(sep200, 0.99),
                Quantile(sep200, 1.0));
    std::printf("comets within 0.1 AU of Jupiter: %d\n", near_jupiter);
    return 0;
}

// The comets of an element file, seen from the Earth at t by the two-body orbits of their
// elements, against the reference integration of the MPC's elements of the same comets
// (full series, rtol 1e-13) from their own epochs: how far the file's elements have drifted.
int Drift(const char *path, double t) {
    tavrolin::io::ElementFile file;
    std::string reason;
    if (!tavrolin::io::read_element_file(path, path, &file, &reason)) {
        std::fprintf(stderr, "%s: %s\n", path, reason.c_str());
        return 1;
    }
    // Rekeys the MPC list to the form of the element file's designations, without slashes and
    // spaces: "C/2021 T4" becomes "C2021T4". emplace keeps the first comet when two keys coincide.
    std::map<std::string, Comet> mpc;
    for (const Comet &c : MpcComets()) {
        std::string k;
        for (char ch : c.key)
            if (ch != '/' && ch != ' ') k += ch;
        mpc.emplace(k, c);
    }
    const PlanetTheory full = FullVsop();
    StepControl tight;
    tight.rtol = 1e-13;
    tight.approach = 0.05;
    std::vector<double> seps;
    for (const tavrolin::io::CometRecord &r : file.comets) {
        auto it = mpc.find(r.el.DESIG);
        if (it == mpc.end()) {
            std::printf("  %s: not in the MPC list\n", r.el.DESIG);
            continue;
        }
        const Comet &c = it->second;
        // The table is rebuilt for each comet, over the span from its MPC epoch to t only.
        const PlanetTable ftable(full, c.epoch, t);
        Elements ref;
        // One failed integration ends the whole mode with status 1, and no summary is printed.
        if (advance(c.el, c.epoch, t, ftable, planet_masses(), tight, &ref, nullptr) !=
            IntegrationStatus::ok)
            return 1;
        // The file's elements are used as they stand and followed by a two-body orbit to t, so the
        // separation contains all the planetary motion they leave out.
        const Elements ours = elements_of(values_of(r));
        const double s = Separation(ours, ref, t, full);
        std::printf("  %-9s %8.3f'\n", r.el.DESIG, s);
        seps.push_back(s);
    }
    const size_t over = std::count_if(seps.begin(), seps.end(), [](double s) { return s >= 1.0; });
    std::printf("comets %zu: median %.3f', max %.3f', %zu of them 1' or more off\n", seps.size(),
                Quantile(seps, 0.5), Quantile(seps, 1.0), over);
    return 0;
}

// The designation must equal the key exactly as KeyOf makes it, such as "2P" or "C/2021 T4" with
// its slash and space. Status 1 is returned when nothing matches.
int OneComet(const char *desig, double t1) {
    for (const Comet &c : MpcComets()) {
        if (c.key != desig) continue;
        const PlanetTheory full = FullVsop();
        const PlanetTable ftable(full, c.epoch, t1);
        StepControl tight;
        tight.rtol = 1e-13;
        tight.approach = 0.05;
        // The state vector is integrated directly, without going back to elements, as position and
        // velocity at t1 are what gets printed.
        State s = state_from_elements(c.el, c.epoch);
        IntegrationStats st;
        if (integrate(&s, c.epoch, t1, ftable, planet_masses(), tight, &st) !=
            IntegrationStatus::ok)
            return 1;
        std::printf("%s epoch %.1f tp %.6f q %.6f e %.6f i %.4f node %.4f peri %.4f\n",
                    c.label.c_str(), c.epoch, c.el.tp, c.el.q, c.el.e, c.el.incl / kDeg,
                    c.el.node / kDeg, c.el.peri / kDeg);
        std::printf(
            "closest to Jupiter %.5f AU\nstate at %.1f:\n{%.15e, %.15e, %.15e},\n{%.15e, %.15e, "
            "%.15e}\n",
            st.closest[JUPITER], t1, s.r[0], s.r[1], s.r[2], s.v[0], s.v[1], s.v[2]);
        // Where the difference of the shipped integration comes from: the planets' series or
        // the step control.
        const PlanetTable stable(shipped_planets(), c.epoch, t1);
        // The first run changes both the series and the step control against the reference, and
        // the other two change one each. Comparing the three distances shows which of them causes
        // the difference.
        const struct {
            const char *what;
            const PlanetTable *table;
            StepControl control;
        } runs[] = {{"shipped series, default control", &stable, StepControl{}},
                    {"shipped series, tight control", &stable, tight},
                    {"full series, default control", &ftable, StepControl{}}};
        for (const auto &run : runs) {
            // Every run starts again from the same elements at the epoch, because integrate
            // overwrites the state it is given.
            State x = state_from_elements(c.el, c.epoch);
            IntegrationStats xs;
            if (integrate(&x, c.epoch, t1, *run.table, planet_masses(), run.control, &xs) !=
                IntegrationStatus::ok)
                return 1;
            const double d[3] = {x.r[0] - s.r[0], x.r[1] - s.r[1], x.r[2] - s.r[2]};
            std::printf("%s: %.2e AU from the reference, %ld steps\n", run.what,
                        std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), xs.steps);
        }
        return 0;
    }
    return 1;
}

// The program: one of the modes of the usage line.
int run(int argc, char **argv) {
    // A missing mode becomes an empty string, which matches none of the tests. A known mode with
    // too few arguments also falls through to the usage text and status 2, except that planets and
    // advance then use their default years and date.
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "planets")
        return argc > 3 ? Planets(std::atoi(argv[2]), std::atoi(argv[3])) : Planets(1900, 2100);
    if (mode == "mpcjpl") return MpcJpl();
    if (mode == "advance") return argc > 2 ? Advance(false, std::atof(argv[2])) : Advance(false);
    if (mode == "speed") return Advance(true);
    if (mode == "comet" && argc > 3) return OneComet(argv[2], std::atof(argv[3]));
    if (mode == "drift" && argc > 3) return Drift(argv[2], std::atof(argv[3]));
    std::fprintf(stderr,
                 "usage: orbit_accuracy planets [FIRST LAST]|mpcjpl|advance|speed|comet DESIG "
                 "JD|drift FILE JD\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    // The JSON reader and std::stod report bad data by throwing. Caught here, that ends in a
    // message and status 1 instead of an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "orbit_accuracy: %s\n", e.what());
        return 1;
    }
}
