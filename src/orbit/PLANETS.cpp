// VSOP87B series summed as the theory prescribes: X = sum over powers j of tau^j times the sum
// of A cos(B + C tau); then L, B, R to rectangular coordinates.
#include "PLANETS.h"

#include <erfa.h>

#include <cmath>

#include "PAR.h"

namespace tavrolin {
namespace orbit {

const char *const kPlanetNames[PLANET_COUNT] = {"mercury", "venus",  "earth",  "mars",
                                                "jupiter", "saturn", "uranus", "neptune"};

namespace {

// Mass ratio of the Earth to the Moon (DE440) and the obliquity of the ecliptic J2000.0 that
// turns ERFA's equatorial Moon into the ecliptic frame (IAU 2006, 84381.406").
constexpr double kEarthMoonRatio = 81.3005682214972154;
constexpr double kObliquity = 84381.406 / 3600.0 * 3.14159265358979323846 / 180.0;

constexpr double kShippedNumbers[] = {
#include "PLANETS.inc"
};

// The series data/PLANETS.DAT must hold, in its order: planet 1-8, variable 1 L / 2 B / 3 R,
// power of tau, term count (the truncation of tools/make_planets.py; a new truncation brings
// a new table). The build stops when the numbers compiled in are not these series whole, so a
// cut or doubled file cannot give a program whose planets are wrong without a word.
struct SeriesHeading {
    int planet, var, power, count;
};
constexpr SeriesHeading kShippedSeries[] = {
    {1, 1, 0, 38},  {1, 1, 1, 7},   {1, 1, 2, 1},  {1, 2, 0, 14}, {1, 2, 1, 6},  {1, 3, 0, 13},
    {1, 3, 1, 5},   {2, 1, 0, 24},  {2, 1, 1, 3},  {2, 2, 0, 9},  {2, 2, 1, 3},  {2, 2, 2, 1},
    {2, 3, 0, 12},  {2, 3, 1, 1},   {3, 1, 0, 33}, {3, 1, 1, 3},  {3, 2, 0, 2},  {3, 2, 1, 3},
    {3, 3, 0, 17},  {3, 3, 1, 2},   {4, 1, 0, 69}, {4, 1, 1, 6},  {4, 1, 2, 2},  {4, 2, 0, 16},
    {4, 2, 1, 4},   {4, 3, 0, 53},  {4, 3, 1, 5},  {4, 3, 2, 1},  {5, 1, 0, 64}, {5, 1, 1, 17},
    {5, 1, 2, 3},   {5, 2, 0, 26},  {5, 2, 1, 5},  {5, 3, 0, 78}, {5, 3, 1, 19}, {5, 3, 2, 1},
    {6, 1, 0, 90},  {6, 1, 1, 17},  {6, 1, 2, 6},  {6, 2, 0, 34}, {6, 2, 1, 9},  {6, 2, 2, 1},
    {6, 3, 0, 144}, {6, 3, 1, 26},  {6, 3, 2, 5},  {7, 1, 0, 91}, {7, 1, 1, 10}, {7, 2, 0, 28},
    {7, 2, 1, 3},   {7, 3, 0, 216}, {7, 3, 1, 24}, {7, 3, 2, 1},  {8, 1, 0, 38}, {8, 1, 1, 4},
    {8, 2, 0, 17},  {8, 2, 1, 1},   {8, 3, 0, 96}, {8, 3, 1, 9},
};
constexpr size_t kShippedTerms = 1436;

// True when numbers holds exactly the series of kShippedSeries, each heading P V J N
// followed by its N triples.
constexpr bool WholeSeries(const double *v, size_t n) {
    size_t k = 0, terms = 0;
    for (const SeriesHeading &h : kShippedSeries) {
        if (n - k < 4 || v[k] != h.planet || v[k + 1] != h.var || v[k + 2] != h.power ||
            v[k + 3] != h.count)
            return false;
        k += 4;
        if ((n - k) / 3 < static_cast<size_t>(h.count)) return false;
        k += 3 * static_cast<size_t>(h.count);
        terms += static_cast<size_t>(h.count);
    }
    return k == n && terms == kShippedTerms;
}
static_assert(WholeSeries(kShippedNumbers, sizeof kShippedNumbers / sizeof kShippedNumbers[0]),
              "data/PLANETS.DAT does not hold the planets' series whole (cut, doubled or "
              "changed): restore it, or make it again with tools/make_planets.py");

}  // namespace

void PlanetTheory::add(int planet, int var, int power, const SeriesTerm &term) {
    if (planet < 0 || planet >= PLANET_COUNT || var < 0 || var > 2 || power < 0 || power > 5)
        return;
    series_[planet][var][power].push_back(term);
}

bool PlanetTheory::add_numbers(const double *v, size_t n, std::string *why) {
    size_t k = 0;
    while (k < n) {
        if (n - k < 4) {
            *why = "a series heading is cut short";
            return false;
        }
        const double P = v[k], V = v[k + 1], J = v[k + 2], N = v[k + 3];
        if (!(P >= 1 && P <= 8 && V >= 1 && V <= 3 && J >= 0 && J <= 5 && N >= 0) ||
            P != std::floor(P) || V != std::floor(V) || J != std::floor(J) || N != std::floor(N)) {
            *why = "a series heading is not planet 1-8, variable 1-3, power 0-5, count";
            return false;
        }
        k += 4;
        const size_t count = static_cast<size_t>(N);
        if ((n - k) / 3 < count) {
            *why = "a series has fewer terms than its heading says";
            return false;
        }
        for (size_t t = 0; t < count; ++t, k += 3)
            add(static_cast<int>(P) - 1, static_cast<int>(V) - 1, static_cast<int>(J),
                SeriesTerm{v[k], v[k + 1], v[k + 2]});
    }
    return true;
}

size_t PlanetTheory::term_count() const {
    size_t n = 0;
    for (const auto &planet : series_)
        for (const auto &var : planet)
            for (const auto &s : var) n += s.size();
    return n;
}

void PlanetTheory::heliocentric(int planet, double jd, double xyz[3]) const {
    const double tau = (jd - 2451545.0) / 365250.0;
    double lbr[3];
    for (int var = 0; var < 3; ++var) {
        double sum = 0, tp = 1;
        for (int j = 0; j < 6; ++j, tp *= tau) {
            double s = 0;
            for (const SeriesTerm &t : series_[planet][var][j])
                s += t.a * std::cos(t.b + t.c * tau);
            sum += s * tp;
        }
        lbr[var] = sum;
    }
    const double cb = std::cos(lbr[1]);
    xyz[0] = lbr[2] * cb * std::cos(lbr[0]);
    xyz[1] = lbr[2] * cb * std::sin(lbr[0]);
    xyz[2] = lbr[2] * std::sin(lbr[1]);
}

void PlanetTheory::perturbers(double jd, double pos[PLANET_COUNT][3]) const {
    for (int p = 0; p < PLANET_COUNT; ++p) heliocentric(p, jd, pos[p]);
    double moon[2][3];
    eraMoon98(jd, 0.0, moon);
    const double ce = std::cos(kObliquity), se = std::sin(kObliquity);
    const double f = 1.0 / (1.0 + kEarthMoonRatio);
    pos[EARTH][0] += f * moon[0][0];
    pos[EARTH][1] += f * (ce * moon[0][1] + se * moon[0][2]);
    pos[EARTH][2] += f * (-se * moon[0][1] + ce * moon[0][2]);
}

namespace {

// The shipped theory, and why it is not whole ("" when it is).
struct Shipped {
    PlanetTheory theory;
    std::string problem;
};

const Shipped &LoadShipped() {
    static const Shipped shipped = [] {
        Shipped s;
        const size_t n = sizeof kShippedNumbers / sizeof kShippedNumbers[0];
        if (!s.theory.add_numbers(kShippedNumbers, n, &s.problem)) {
            s.problem = "the planets' series built into the program is damaged: " + s.problem;
        } else if (s.theory.term_count() != kShippedTerms) {
            s.problem = "the planets' series built into the program holds " +
                        std::to_string(s.theory.term_count()) + " terms, not " +
                        std::to_string(kShippedTerms);
        }
        return s;
    }();
    return shipped;
}

}  // namespace

const PlanetTheory &shipped_planets() {
    return LoadShipped().theory;
}

bool shipped_planets_whole(std::string *why) {
    *why = LoadShipped().problem;
    return why->empty();
}

// ---------------------------------------------------------------- the table

namespace {
constexpr int kOrder = 8;   // nodes used per reading: k-3 .. k+4 around t in [t_k, t_k+1)
constexpr int kBefore = 3;  // nodes before the interval
}  // namespace

PlanetTable::PlanetTable(const PlanetTheory &theory, double first, double last, double step,
                         unsigned threads)
    : step_(step) {
    if (first > last) std::swap(first, last);
    lo_ = first;
    hi_ = last;
    t0_ = first - (kBefore + 1) * step;
    nodes_ = static_cast<size_t>(std::ceil((last - t0_) / step)) + kOrder + 1;
    xyz_.resize(nodes_ * PLANET_COUNT * 3);
    par::parallel_for(nodes_, threads, [&](size_t k) {
        double pos[PLANET_COUNT][3];
        theory.perturbers(t0_ + static_cast<double>(k) * step, pos);
        for (int p = 0; p < PLANET_COUNT; ++p)
            for (int a = 0; a < 3; ++a) xyz_[(k * PLANET_COUNT + p) * 3 + a] = pos[p][a];
    });
}

bool PlanetTable::covers(double t0, double t1) const {
    return std::fmin(t0, t1) >= lo_ && std::fmax(t0, t1) <= hi_;
}

void PlanetTable::positions(double jd, double pos[PLANET_COUNT][3]) const {
    const double x = (jd - t0_) / step_;
    double kf = std::floor(x);
    // Keep the eight nodes inside the table even at (or slightly past) its ends.
    if (kf < kBefore) kf = kBefore;
    const double kmax = static_cast<double>(nodes_) - (kOrder - kBefore);
    if (kf > kmax) kf = kmax;
    const size_t k = static_cast<size_t>(kf);
    const double s = x - kf;
    // Lagrange weights for nodes m = -3..4 at s: prod_{j != m} (s - j) / (m - j).
    static const double kDenominators[kOrder] = {-5040, 720, -240, 144, -144, 240, -720, 5040};
    double d[kOrder];
    for (int m = 0; m < kOrder; ++m) d[m] = s - (m - kBefore);
    double w[kOrder];
    for (int m = 0; m < kOrder; ++m) {
        double prod = 1;
        for (int j = 0; j < kOrder; ++j)
            if (j != m) prod *= d[j];
        w[m] = prod / kDenominators[m];
    }
    for (int p = 0; p < PLANET_COUNT; ++p)
        for (int a = 0; a < 3; ++a) pos[p][a] = 0;
    for (int m = 0; m < kOrder; ++m) {
        const double *row = &xyz_[(k - kBefore + m) * PLANET_COUNT * 3];
        for (int i = 0; i < PLANET_COUNT * 3; ++i) (&pos[0][0])[i] += w[m] * row[i];
    }
}

}  // namespace orbit
}  // namespace tavrolin
