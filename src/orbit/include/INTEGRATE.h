// Cowell's method for a comet: its heliocentric equations of motion under the Sun and the
// eight planets (with the indirect terms, the planets' pull on the Sun), integrated by the
// Dormand-Prince 5(4) pair with step control; and the whole chain elements -> state ->
// integration -> osculating elements at the new epoch.
#pragma once

#include <cmath>

#include "CONIC.h"
#include "PLANETS.h"

namespace tavrolin {
namespace orbit {

// Gravitational parameters GM of the perturbers in Planet order (the Earth-Moon system in
// the EARTH slot), AU^3/day^2, from the Sun-to-body mass ratios of DE440.
struct Masses {
    double gm[PLANET_COUNT];
};
Masses planet_masses();

// Step control.
//   rtol      tolerance of the local error per step, relative to |r| for the position and
//             to |v| for the velocity, > 0
//   approach  a step is at most this fraction of each body's distance over the speed at
//             which the comet may close on it (Sun and planets), so no close approach is
//             stepped over; > 0
//   max_step  days, > 0
struct StepControl {
    double rtol = 1e-11;
    double approach = 0.1;
    double max_step = 200;
};

// What an integration did.
//   evaluations  force evaluations
//   steps, rejected  steps taken and steps tried again with a smaller size
//   closest      least distance from each perturber seen at the steps, AU
struct IntegrationStats {
    long evaluations = 0, steps = 0, rejected = 0;
    double closest[PLANET_COUNT] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL,
                                    HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
};

enum class IntegrationStatus {
    ok,
    outside_table,  // the planets' table does not reach from t0 to t1
    failed,         // the step fell below 1e-9 day or a value stopped being finite
};

// Heliocentric acceleration of a massless body at r (AU) from the Sun (mu) and perturbers at
// pos with parameters m, AU/day^2.
void acceleration(const double r[3], const double pos[PLANET_COUNT][3], const Masses &m, double mu,
                  double acc[3]);

// Carries the state *s from Julian date t0 to t1 (either direction) with the planets of
// `table`; *s is left at t0's value unless the status is ok. stats may be null.
IntegrationStatus integrate(State *s, double t0, double t1, const PlanetTable &table,
                            const Masses &masses, const StepControl &control,
                            IntegrationStats *stats);

// The osculating elements at epoch1 of a body whose elements osculate at epoch0.
IntegrationStatus advance(const Elements &el, double epoch0, double epoch1,
                          const PlanetTable &table, const Masses &masses,
                          const StepControl &control, Elements *out, IntegrationStats *stats);

}  // namespace orbit
}  // namespace tavrolin
