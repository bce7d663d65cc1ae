// Comets of an element file carried from the epoch of their elements to another, the planets'
// pull included: the record's two-body elements to a heliocentric state, Cowell integration
// with the Sun and the eight planets, and the osculating elements back at the new epoch.
#pragma once

#include "ELEMFILE.h"
#include "ELEMWRITE.h"
#include "INTEGRATE.h"
#include "MPCLINE.h"

namespace tavrolin {
namespace orbit {

// The epochs that the planets' series serves: Julian dates of 1800 January 1.0 and 2200
// January 1.0 (TT). The shipped truncation keeps the terms that matter over 1900-2100; over
// 1800-2200 it still holds Jupiter within 7e-5 AU of the full series and every planet within
// 2e-4 AU (bench/orbit_accuracy planets 1800 2200).
constexpr double kFirstEpochJd = 2378496.5;
constexpr double kLastEpochJd = 2524593.5;

// True when jd lies within kFirstEpochJd .. kLastEpochJd.
bool epoch_in_reach(double jd);

// The values of a record that ELEMFILE.h read, in the writer's terms (the perihelion date
// as written, taken as TT).
io::ElementValues values_of(const io::CometRecord &rec);

// The values of a comet of the MPC's one-line layout, under the designation `desig` (the
// COMET.DAT word, made unique by the caller) and its name as one word (the designation when
// it has none).
io::ElementValues values_of(const io::MpcComet &c, const std::string &desig);

// The osculation epoch of an MPC comet (0h TT of columns 82-89), Julian date; 0 when the
// line gives none.
double epoch_of(const io::MpcComet &c);

// The orbit of a record's values: perihelion time, q, e, and the angles in radians.
Elements elements_of(const io::ElementValues &v);

// What carrying one comet gave.
//   status  ok, or why the integration stopped (the values are then those given)
//   values  at the new epoch: the designation, name, H and n as given, the osculating
//           elements of the new epoch, with the perihelion passage nearest to it
//   stats   the integration's counts and closest approaches
struct CarriedComet {
    IntegrationStatus status = IntegrationStatus::failed;
    io::ElementValues values;
    IntegrationStats stats;
};

// Carries one comet whose elements osculate at epoch0 to epoch1 (Julian dates, TT, either
// order), the planets read from `table`, which must cover both (outside_table otherwise).
// A pure function of its arguments: comets can be carried in any order, on any thread,
// sharing one table.
// Notes:
// 1. The step control (rtol 1e-11, see StepControl) shortens the steps near the Sun and
//    near each planet in proportion to the distance over the closing speed, so a comet that
//    passes close to Jupiter is integrated through the encounter, not stepped over.
// 2. Over four years the positions from the carried elements agree with a reference
//    integration (rtol 1e-13, the full VSOP87B series) within 0.1' for 99.8 % of the MPC's
//    comets; bench/orbit_accuracy measures it.
CarriedComet carry_comet(const io::ElementValues &at_epoch0, double epoch0, double epoch1,
                         const PlanetTable &table);

// The planets' table for carrying comets between any of the epochs from first to last,
// computed on up to `threads` threads (the same table for any count).
PlanetTable planet_table(double first, double last, unsigned threads = 1);

}  // namespace orbit
}  // namespace tavrolin
