// The Earth's series (PLPOSHI) and the Sun's position (SUNPOSHI, SUNRECTCO).
//
// The loader keeps its terms for the life of the process, so every case runs the loader
// and the evaluations in a forked child, in a scratch folder holding the EARTHTRM.DAT of
// the case (or none); the child hands back what it wrote on standard output and standard
// error and the positions it computed.
#include <gtest/gtest.h>

#include <erfa.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "EARTHTRM.h"
#include "PLPOSHI.h"
#include "SUNPOSHI.h"

namespace {

const double PI = 3.141592653589793;
const double ARCSEC = 4.84813681109536e-06;

// One evaluation asked of the child: PLPOSHI(planet, T), SUNPOSHI(T, planet) and
// SUNRECTCO(T, planet, eps).
struct Probe {
    int planet;
    double T;
    double eps;
};
struct Result {
    double earth[3], sun[3], rect[3];
};
struct Outcome {
    std::string out, err;
    std::vector<Result> res;
};

std::string ReadFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string ShippedTerms() {
    static const std::string text = ReadFile(std::string(TAVROLIN_DATA_DIR) + "/EARTHTRM.DAT");
    return text;
}

// Loads the terms from `file` (no EARTHTRM.DAT when absent) in a child and evaluates probes.
// With a set of terms instead, the child hands it to PLPOSHI (USEEARTHTERMS) in place of
// loading a file: made-up terms are no Earth, and the loader would refuse them.
Outcome RunWith(const std::string *file, const std::vector<Probe> &probes,
                const EARTHTERMSET *set = nullptr) {
    char dirname[] = "/tmp/tavrolin_earth_XXXXXX";
    if (mkdtemp(dirname) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    const std::string dir = dirname;
    if (file != nullptr) std::ofstream(dir + "/EARTHTRM.DAT", std::ios::binary) << *file;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0 || !std::freopen("out.txt", "w", stdout) ||
            !std::freopen("err.txt", "w", stderr))
            std::_Exit(2);
        if (set != nullptr)
            USEEARTHTERMS(set);
        else
            READEARTHTERMS();
        std::FILE *bin = std::fopen("res.bin", "wb");
        for (const Probe &p : probes) {
            Result r;
            PLPOSHI(p.planet, p.T, r.earth);
            SUNPOSHI(p.T, p.planet, r.sun);
            SUNRECTCO(p.T, p.planet, p.eps, r.rect);
            std::fwrite(&r, sizeof r, 1, bin);
        }
        std::fclose(bin);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    Outcome run;
    run.out = ReadFile(dir + "/out.txt");
    run.err = ReadFile(dir + "/err.txt");
    const std::string bin = ReadFile(dir + "/res.bin");
    run.res.resize(bin.size() / sizeof(Result));
    if (!bin.empty()) std::copy(bin.begin(), bin.end(), reinterpret_cast<char *>(run.res.data()));
    EXPECT_EQ(run.res.size(), probes.size());
    for (const char *name : {"EARTHTRM.DAT", "out.txt", "err.txt", "res.bin"})
        std::remove((dir + "/" + name).c_str());
    rmdir(dir.c_str());
    return run;
}

// A file of 207 terms, all zero but those given (1-based term number, A, B, C).
struct Term {
    int n;
    double A, B, C;
};
std::string TermFile(const std::vector<Term> &terms, const std::string &tail = "") {
    std::vector<Term> all(207, Term{0, 0.0, 0.0, 0.0});
    for (const Term &t : terms) all[t.n - 1] = t;
    std::ostringstream s;
    s.precision(17);
    for (const Term &t : all) s << t.A << ' ' << t.B << ' ' << t.C << '\n';
    return s.str() + tail;
}

// The same terms as a set.
EARTHTERMSET TermSet(const std::vector<Term> &terms) {
    EARTHTERMSET set{};
    for (const Term &t : terms) set.term[t.n - 1] = TERMREC{t.A, t.B, t.C};
    return set;
}

// Angle between two vectors, arcseconds.
double Separation(const double *a, const double *b) {
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                         a[0] * b[1] - a[1] * b[0]};
    return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]),
                      a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) /
           ARCSEC;
}
double Norm(const double *a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// ---- Against ERFA ----

// eraEpv00 gives the Earth's heliocentric position in the BCRS, whose axes agree with FK5
// J2000.0 to about 0.02"; the Sun is its negative.
TEST(Earth, SunAgreesWithErfa) {
    struct Span {
        const char *name;
        double jd0, jd1, maxsec, maxau;
    };
    const Span spans[] = {
        {"1900-2100", 2415021.0, 2488070.0, 1.0, 5e-6},
        {"1800-2200", 2378497.0, 2524594.0, 1.0, 5e-6},
    };
    const double step = 5.0;  // days
    std::vector<Probe> probes;
    for (double jd = spans[1].jd0; jd <= spans[1].jd1; jd += step)
        probes.push_back({0, (jd - 2451545.0) / 36525.0, 0.0});
    const std::string file = ShippedTerms();
    const Outcome run = RunWith(&file, probes);
    ASSERT_EQ(run.res.size(), probes.size());
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    for (const Span &s : spans) {
        double worst = 0, sumsq = 0, worstau = 0;
        int n = 0;
        for (size_t i = 0; i < probes.size(); i++) {
            const double jd = probes[i].T * 36525.0 + 2451545.0;
            if (jd < s.jd0 || jd > s.jd1) continue;
            double pvh[2][3], pvb[2][3];
            eraEpv00(jd, 0.0, pvh, pvb);
            const double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
            const double sep = Separation(run.res[i].rect, sun);
            worst = std::fmax(worst, sep);
            sumsq += sep * sep;
            worstau = std::fmax(worstau, std::fabs(Norm(run.res[i].rect) - Norm(sun)));
            n++;
        }
        std::printf("%s, %d dates: max %.3f\", RMS %.3f\", max |dR| %.2e AU\n", s.name, n, worst,
                    std::sqrt(sumsq / n), worstau);
        EXPECT_LE(worst, s.maxsec) << s.name;
        EXPECT_LE(worstau, s.maxau) << s.name;
    }
}

// ---- The series from files of known terms ----

// Terms 1 (L tau^0), 65 (L tau^1), 99 (L tau^2), 119 (L tau^3), 126 (L tau^4), 128 (B tau^0),
// 147 (B tau^4), 149 (R tau^0) and 207 (R tau^4) start their series, so each power of each
// coordinate is seen; the sums below are those series written out by hand.
const std::vector<Term> kKnown = {
    {1, 1.0, 0.0, 0.0},     {2, 0.01, 0.3, 2.0},     {65, 0.5, 0.0, 0.0},   {99, 0.25, 0.0, 0.0},
    {119, 0.125, 0.0, 0.0}, {126, 0.0625, 0.0, 0.0}, {128, 1e-6, 0.0, 0.0}, {147, 1e-3, 0.0, 0.0},
    {149, 1.0, 0.0, 0.0},   {207, 2.0, 0.0, 0.0},
};
void KnownSums(double tau, double *L, double *B, double *R) {
    *L = 1 + 0.01 * std::cos(0.3 + 2 * tau) + 0.5 * tau + 0.25 * tau * tau +
         0.125 * std::pow(tau, 3) + 0.0625 * std::pow(tau, 4);
    *B = 1e-6 + 1e-3 * std::pow(tau, 4);
    *R = 1 + 2 * std::pow(tau, 4);
}

TEST(Earth, SeriesOfKnownTerms) {
    // The series of a set of known terms, evaluated as PLPOSHI evaluates the set in use. (A
    // file of such terms is no Earth: the loader refuses it, see BuiltInTermsWhenTheFileFails.)
    const EARTHTERMSET set = TermSet(kKnown);
    const double Ts[] = {0.0, 1.0, -2.0, 2.0, 0.37};
    struct Evaluated {
        double earth[3];
    };
    std::vector<Evaluated> res(std::size(Ts));
    USEEARTHTERMS(&set);
    for (size_t i = 0; i < std::size(Ts); i++) PLPOSHI(0, Ts[i], res[i].earth);
    USEEARTHTERMS(nullptr);
    // At T = 0 only the tau^0 terms count, though the higher series are far from zero.
    for (size_t i = 0; i < std::size(Ts); i++) {
        const double tau = Ts[i] / 10;
        double L, B, R;
        KnownSums(tau, &L, &B, &R);
        // The correction to FK5 of VSOP87 (Bretagnon & Francou 1988; Meeus, Astronomical
        // Algorithms, eq. 32.3), arcseconds.
        const double Lp = L - (1.397 + 0.00031 * tau) * tau * PI / 180;
        const double dL = -0.09033 + 0.03916 * (std::cos(Lp) + std::sin(Lp)) * std::tan(B);
        const double dB = 0.03916 * (std::cos(Lp) - std::sin(Lp));
        const double *e = res[i].earth;
        EXPECT_NEAR(e[0], L + dL * ARCSEC, 1e-13) << "L at T = " << Ts[i];
        EXPECT_NEAR(e[1], B + dB * ARCSEC, 1e-15) << "B at T = " << Ts[i];
        EXPECT_NEAR(e[2], R, 1e-13) << "R at T = " << Ts[i];
    }
}

// ---- From the Earth to the Sun ----

TEST(Sun, OppositeTheEarth) {
    struct Case {
        const char *name;
        double L0;   // amplitude of the constant L term: the Earth's longitude before FK5
        bool below;  // the Earth's longitude ends up just below 0
    };
    const Case cases[] = {
        {"Earth at 3 pi / 2", 3 * PI / 2, false},
        {"Earth at 0.5", 0.5, false},
        {"Earth at 4", 4.0, false},
        {"Earth at 0, below 0 after FK5", 0.0, true},
    };
    for (const Case &c : cases) {
        const EARTHTERMSET file =
            TermSet({{1, c.L0, 0.0, 0.0}, {128, 3e-6, 0.0, 0.0}, {149, 0.983, 0.0, 0.0}});
        const Outcome run = RunWith(nullptr, {{0, 0.0, 0.0}, {0, 0.5, 0.0}}, &file);
        ASSERT_EQ(run.res.size(), 2u) << c.name;
        for (const Result &r : run.res) {
            const double L = r.earth[0];
            const double expect = L < PI ? L + PI : L - PI;
            EXPECT_NEAR(r.sun[0], expect, 2e-15) << c.name;
            EXPECT_GE(r.sun[0], 0.0) << c.name;
            EXPECT_LT(r.sun[0], 2 * PI) << c.name;
            EXPECT_EQ(r.sun[1], -r.earth[1]) << c.name;
            EXPECT_EQ(r.sun[2], r.earth[2]) << c.name;
        }
        if (c.below) {
            EXPECT_LT(run.res[0].earth[0], 0.0) << c.name;
            EXPECT_LT(run.res[0].sun[0], PI) << c.name;
            EXPECT_GT(run.res[0].sun[0], PI - 0.1 * ARCSEC) << c.name;
        }
        if (c.L0 == 3 * PI / 2) {
            // At L = 3 pi / 2 the correction is -0.09033" - 0.03916" tan B.
            EXPECT_NEAR(run.res[0].sun[0], PI / 2 - (0.09033 + 0.03916 * 3e-6) * ARCSEC, 1e-14)
                << c.name;
        }
    }
}

// The fixed rotation from the series' ecliptic to the FK5 equator, seen at two Sun
// directions. The file puts the Sun at longitude lam, latitude 0, distance 1 at T = 0:
// the L and B terms carry back the FK5 correction (-0.09033" in L; 0.03916 (cos L - sin L)"
// in B at T = 0).
TEST(Sun, RotationToFk5Equator) {
    struct Case {
        const char *name;
        double lam;
        double X, Y, Z;
    };
    const Case cases[] = {
        {"lambda 0", 0.0, 1.0, -4.79966e-07, 0.0},
        {"lambda pi/2", PI / 2, 4.4036e-07, 0.917482137087, 0.397776982902},
    };
    for (const Case &c : cases) {
        const double L = c.lam + PI + 0.09033 * ARCSEC;  // the Earth, before FK5
        const double dB = 0.03916 * (std::cos(L) - std::sin(L)) * ARCSEC;
        const EARTHTERMSET file =
            TermSet({{1, L, 0.0, 0.0}, {128, -dB, 0.0, 0.0}, {149, 1.0, 0.0, 0.0}});
        const Outcome run = RunWith(nullptr, {{0, 0.0, 0.0}}, &file);
        ASSERT_EQ(run.res.size(), 1u) << c.name;
        const double *v = run.res[0].rect;
        EXPECT_NEAR(v[0], c.X, 1e-13) << c.name;
        EXPECT_NEAR(v[1], c.Y, 1e-13) << c.name;
        EXPECT_NEAR(v[2], c.Z, 1e-13) << c.name;
    }
}

// A non-zero selector: the planet warning (three times: PLPOSHI, SUNPOSHI, SUNRECTCO), the
// Earth's own position, and the ecliptic turned by eps.
TEST(Sun, OtherSelectors) {
    const std::string file = ShippedTerms();
    const double T = 0.123;
    const Outcome run = RunWith(&file, {{0, T, 0.0}, {1, T, 0.0}, {5, T, 0.40909280420293637}});
    ASSERT_EQ(run.res.size(), 3u);
    const std::string warn = "PlPosHi called with Planet other than Zero.\n";
    EXPECT_EQ(run.out, warn + warn + warn + warn + warn + warn);
    EXPECT_EQ(run.err, "");
    const Result &base = run.res[0], &ecl = run.res[1], &equ = run.res[2];
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(ecl.earth[k], base.earth[k]) << "planet 1 gives the Earth, k = " << k;
        EXPECT_EQ(equ.sun[k], base.sun[k]) << "planet 5 gives the Earth, k = " << k;
    }
    // eps = 0: the vector stays ecliptic, in the Sun's own direction.
    double lam = std::atan2(ecl.rect[1], ecl.rect[0]);
    if (lam < 0) lam += 2 * PI;
    EXPECT_NEAR(lam, ecl.sun[0], 1e-15);
    EXPECT_NEAR(std::asin(ecl.rect[2] / Norm(ecl.rect)), ecl.sun[1], 1e-15);
    EXPECT_NEAR(Norm(ecl.rect), ecl.sun[2], 1e-15);
    // eps = the J2000.0 obliquity: the FK5 equator, short only of the 0.1" frame tie.
    EXPECT_LT(Separation(equ.rect, base.rect), 0.2);
    EXPECT_GT(Separation(equ.rect, base.rect), 0.001);
}

// ---- The built-in terms ----

std::string ShortFile(int numbers) {
    std::istringstream in(ShippedTerms());
    std::string word, out;
    for (int i = 0; i < numbers && in >> word; i++) out += word + (i % 3 == 2 ? "\n" : " ");
    return out;
}
std::string WordAt(int position, const std::string &word) {
    std::istringstream in(ShippedTerms());
    std::string w, out;
    for (int i = 1; in >> w; i++) out += (i == position ? word : w) + (i % 3 == 0 ? "\n" : " ");
    return out;
}

TEST(Earth, BuiltInTermsWhenTheFileFails) {
    struct Case {
        const char *name;
        bool present;
        std::string text;
        std::string err;  // the whole of standard error
    };
    const std::string used = "; the built-in terms are used.\n";
    const Case cases[] = {
        {"absent", false, "",
         "Cant Open EarthTrm.DAT.\nEARTHTRM.DAT: No such file or directory (looked for in the "
         "current folder; TAVROLIN_DATA is not set); the built-in terms are "
         "used.\n"},
        {"empty", true, "", "EARTHTRM.DAT: only 0 of 621 numbers could be read" + used},
        {"300 numbers", true, ShortFile(300),
         "EARTHTRM.DAT: only 300 of 621 numbers could be read" + used},
        {"620 numbers", true, ShortFile(620),
         "EARTHTRM.DAT: only 620 of 621 numbers could be read" + used},
        {"word at 57", true, WordAt(57, "abc"),
         "EARTHTRM.DAT: value 57 of 621 is not a number" + used},
        {"nan at 1", true, WordAt(1, "nan"),
         "EARTHTRM.DAT: value 1 of 621 is not a finite number" + used},
        {"doubled", true, ShippedTerms() + ShippedTerms(),
         "EARTHTRM.DAT: more follows its 621 numbers (a doubled or joined file)" + used},
        {"a word after the terms", true, ShippedTerms() + "x\n",
         "EARTHTRM.DAT: more follows its 621 numbers (a doubled or joined file)" + used},
        // L's constant term 1.75347 made 1.85347: 0.1 rad, 20618" (0.1 / ARCSEC), at every date.
        {"one digit changed", true, WordAt(1, "1.85347045673"),
         "EARTHTRM.DAT: its terms put the Earth 20617.9\" from the built-in terms in 2002 (a "
         "changed or corrupt file)" +
             used},
        // A small term's amplitude made 0.04: 8250" at most.
        {"one amplitude changed", true, WordAt(4, "0.04"), "EARTHTRM.DAT: its terms put the Earth"},
        {"terms of no Earth", true, TermFile(kKnown), "EARTHTRM.DAT: its terms put the Earth"},
    };
    std::vector<Probe> probes;
    // Every 450 days or so, so that the year's terms are seen at all phases.
    for (double T = -2.0; T <= 2.0; T += 0.01234) probes.push_back({0, T, 0.0});
    const std::string shipped = ShippedTerms();
    const Outcome good = RunWith(&shipped, probes);
    ASSERT_EQ(good.res.size(), probes.size());
    EXPECT_EQ(good.err, "");
    for (const Case &c : cases) {
        const Outcome run = RunWith(c.present ? &c.text : nullptr, probes);
        ASSERT_EQ(run.res.size(), probes.size()) << c.name;
        // The whole message, or (for the differences the terms give) its beginning and end.
        if (c.err.back() == '\n')
            EXPECT_EQ(run.err, c.err) << c.name;
        else
            EXPECT_TRUE(run.err.rfind(c.err, 0) == 0 && run.err.size() > used.size() &&
                        run.err.compare(run.err.size() - used.size(), used.size(), used) == 0)
                << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        for (size_t i = 0; i < probes.size(); i++)
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(run.res[i].rect[k], good.res[i].rect[k])
                    << c.name << ", T = " << probes[i].T << ", k = " << k;
    }
}

}  // namespace
