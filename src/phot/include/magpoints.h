// The estimates of one comet chosen from an observation file, and the comet's distances at
// their times. Pure.
#pragma once

#include <string>
#include <vector>

#include "RECORDS.h"
#include "icq.h"
#include "magfit.h"

namespace tavrolin::phot {

// The comet's distances at a UTC instant, by the classic chain (astro's row_place): the Sun
// of the instant (TT = UTC + TAI - UTC + 32.184 s), the comet at the time the light left it
// (one light-time step), as the classic report's rows and every subcommand compute them.
//   el      the comet's elements, as the element reader gives them
//   jd_utc  the instant, UTC Julian date
//   r_au, delta_au  set to the distances from the Sun and the Earth, AU
// Returns false when the elements give no finite position at that instant.
bool comet_distances(const ORBITELREC &el, double jd_utc, double *r_au, double *delta_au);

// Which estimates a fit takes.
//   comet       the element file's designation (IcqRecord::comet must equal it)
//   methods     the accepted method letters of column 27 (default the visual total
//               magnitudes: S in-out, B out-out, M modified-out, I in-focus, E extinction)
//   since_jd, until_jd  the instants, UTC Julian dates, both included (0: no bound)
struct Selection {
    std::string comet;
    std::string methods = "SBMIE";
    double since_jd = 0, until_jd = 0;
};

// True when a record is one the selection takes: its comet, a magnitude that is an estimate
// and not a limit (no '[', '<' or '>' in column 28), a method among the letters, a time
// within the bounds.
bool selected(const io::IcqRecord &r, const Selection &s);

// The selected records of a file, in file order.
std::vector<const io::IcqRecord *> select_estimates(const std::vector<io::IcqRecord> &records,
                                                    const Selection &s);

// The fit's points: each record's magnitude and time with the comet's distances then.
// Records at whose time the elements give no position are left out (the count of those in
// *dropped when not null).
std::vector<MagPoint> mag_points(const ORBITELREC &el,
                                 const std::vector<const io::IcqRecord *> &records,
                                 size_t *dropped = nullptr);

}  // namespace tavrolin::phot
