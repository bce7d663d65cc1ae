// The eight planets' heliocentric positions from series of the VSOP87B theory (heliocentric
// spherical variables L, B, R, ecliptic and equinox J2000.0), and a table of them for the
// integrator. The Earth's place among the bodies that pull on a comet is taken by the
// Earth-Moon barycentre (the Earth from the series, the Moon's offset from ERFA's eraMoon98).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrolin {
namespace orbit {

enum Planet { MERCURY, VENUS, EARTH, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLANET_COUNT };

// The planets' names in lower case, in Planet order ("mercury" ... "neptune").
extern const char *const kPlanetNames[PLANET_COUNT];

// One term A cos(B + C tau) of a series; tau in Julian millennia (TDB) from J2000.0.
struct SeriesTerm {
    double a;  // amplitude: radians (L, B) or AU (R)
    double b;  // phase, radians
    double c;  // frequency, radians per Julian millennium
};

// A set of series: for each planet, each of L, B, R (0, 1, 2) and each power of tau 0..5.
class PlanetTheory {
  public:
    // Adds a term to the series of `planet`, variable `var` (0 L, 1 B, 2 R), power `power`
    // (0 to 5); out-of-range indices are ignored.
    void add(int planet, int var, int power, const SeriesTerm &term);

    // Reads the layout of data/PLANETS.DAT from its numbers in file order: for each series
    // four numbers P V J N (planet 1..8, variable 1 L / 2 B / 3 R, power 0..5, term count)
    // followed by N triples A B C. Returns false and says why in *why when the numbers do
    // not make whole series.
    bool add_numbers(const double *v, size_t n, std::string *why);

    // Total number of terms.
    size_t term_count() const;

    // Heliocentric rectangular position of the planet's centre at Julian date jd (TDB),
    // AU, in the frame of VSOP87 (the dynamical ecliptic and equinox J2000.0).
    void heliocentric(int planet, double jd, double xyz[3]) const;

    // The bodies that pull on a comet at jd: the planets in Planet order with the Earth-Moon
    // barycentre in the EARTH slot. AU, ecliptic J2000.0.
    void perturbers(double jd, double pos[PLANET_COUNT][3]) const;

  private:
    std::vector<SeriesTerm> series_[PLANET_COUNT][3][6];
};

// The shipped truncation of VSOP87B (data/PLANETS.DAT, built into the program). The build
// checks the numbers against the series and term counts the file must hold.
const PlanetTheory &shipped_planets();

// The start-up check of the shipped series: true when every series was read whole with the
// term count it must have (1436 terms in all for the shipped truncation); false with a
// one-line reason in *why (without full stop) otherwise. Commands that integrate call it
// first and fail with the reason rather than carry comets with a planet missing.
bool shipped_planets_whole(std::string *why);

// The perturbers tabulated every `step` days over a span, read back by Lagrange interpolation
// of eighth order (eight nodes around the date); the table's own error is below 1e-9 AU
// for a step of one day.
class PlanetTable {
  public:
    // Tabulates theory.perturbers() so that every date from first to last (Julian dates,
    // either order) can be read; step in days, > 0. The nodes are computed on up to
    // `threads` threads (par::parallel_for), each on its own; the table is the same for any
    // count.
    PlanetTable(const PlanetTheory &theory, double first, double last, double step = 1.0,
                unsigned threads = 1);

    // True when every date between t0 and t1 can be read.
    bool covers(double t0, double t1) const;

    // Interpolated perturber positions at jd (within the span), AU, ecliptic J2000.0.
    void positions(double jd, double pos[PLANET_COUNT][3]) const;

  private:
    double t0_ = 0, step_ = 1, lo_ = 0, hi_ = 0;
    size_t nodes_ = 0;
    std::vector<double> xyz_;  // node k, planet p, axis a at (k * PLANET_COUNT + p) * 3 + a
};

}  // namespace orbit
}  // namespace tavrolin
