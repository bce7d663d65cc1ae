// The ephemeris of one comet (see EPHEM.h).
#include "EPHEM.h"

#include <erfa.h>
#include <erfam.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "CONSTANTS.h"
#include "CONSTELLATION.h"
#include "OBJPOS.h"
#include "PHYS.h"
#include "STRCHRTS.h"
#include "SUNPOSHI.h"
#include "numbers.h"

namespace tavrolin::sky {

namespace {

constexpr double kLightTimeDays = LIGHTTIME * DAYSPERCENTURY;  // light time of 1 AU, days
constexpr double kArcsecPerMinute = ERFA_DR2AS / 1440;         // radians per day to "/min
constexpr long kMinutesPerDay = 1440;
constexpr long kMaxStepMinutes = 36525L * kMinutesPerDay;  // 100 Julian years

double dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double centuries(double jd_tt) {
    return (jd_tt - J2000) / DAYSPERCENTURY;
}

// The Sun's geocentric position (FK5 J2000, AU) at a TT Julian date, as the classic rows use it.
void sun_at(double jd_tt, double s[3]) {
    SUNRECTCO(centuries(jd_tt), 0, 0.0, s);
}

// The orbit's velocity, AU per day, at the heliocentric position p: the two-body velocity
//   sqrt(GM / p) * (-(sin u + e sin w) N + (cos u + e cos w) M)
// with u the argument of latitude of p, N the unit vector towards the ascending node and M the
// one 90 degrees further along the orbit (from the orbit constants: the position unit vector at
// argument of latitude u is N cos u + M sin u).
struct OrbitVelocity {
    double N[3], M[3];
    double scale, esinw, ecosw;
    OrbitVelocity(const ORBITELREC &el, const ORBITCONREC &con) {
        N[0] = con.a * std::sin(con.A);
        N[1] = con.b * std::sin(con.B);
        N[2] = con.c * std::sin(con.C);
        M[0] = con.a * std::cos(con.A);
        M[1] = con.b * std::cos(con.B);
        M[2] = con.c * std::cos(con.C);
        scale = GAUSSK / std::sqrt(el.PERIDIST * (1 + el.ECCENTR));
        esinw = el.ECCENTR * std::sin(el.ARGPERI);
        ecosw = el.ECCENTR * std::cos(el.ARGPERI);
    }
    void at(const double p[3], double v[3]) const {
        const double u = std::atan2(dot(p, M), dot(p, N));
        const double fn = -scale * (std::sin(u) + esinw);
        const double fm = scale * (std::cos(u) + ecosw);
        for (int i = 0; i < 3; ++i) v[i] = fn * N[i] + fm * M[i];
    }
};

// The Sun's geocentric velocity, AU per day, from its positions at whole TT Julian days:
// the derivative of the cubic through the four days around the instant. Its error is below
// 1e-8 AU/day (a relative 1e-6), and it depends on the instant alone, not on the rows' step.
// The days' positions are kept, so rows minutes apart cost no further series evaluation.
class SunVelocity {
  public:
    void at(double jd_tt, double v[3]) {
        const double n = std::floor(jd_tt);
        const double x = jd_tt - n;
        const double w[4] = {-(3 * x * x - 6 * x + 2) / 6, (3 * x * x - 4 * x - 1) / 2,
                             -(3 * x * x - 2 * x - 2) / 2, (3 * x * x - 1) / 6};
        for (int i = 0; i < 3; ++i) v[i] = 0;
        for (int k = 0; k < 4; ++k) {
            const double *s = node(n - 1 + k);
            for (int i = 0; i < 3; ++i) v[i] += w[k] * s[i];
        }
    }

  private:
    static constexpr int kSlots = 8;
    double day_[kSlots] = {NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
    double pos_[kSlots][3];
    const double *node(double day) {
        // Days in use are consecutive, so a day's slot is its number modulo kSlots.
        const int slot = static_cast<int>(std::fmod(std::fmod(day, kSlots) + kSlots, kSlots));
        if (!(day_[slot] == day)) {
            sun_at(day, pos_[slot]);
            day_[slot] = day;
        }
        return pos_[slot];
    }
};

// The Moon's geocentric position (eraMoon98, GCRS, AU) at any instant from its positions at
// every third hour of TT: the cubic through the four around the instant. The Moon's path
// bends so slowly on that scale that the cubic stays within 1e-9 AU (0.1") of the series;
// like SunVelocity it depends on the instant alone, and rows minutes apart share the nodes.
class MoonPlace {
  public:
    void at(double jd_tt, double p[3]) {
        const double u = jd_tt * kPerDay;
        const double n = std::floor(u);
        const double x = u - n;
        // Lagrange weights of the nodes n - 1 .. n + 2 at n + x.
        const double w[4] = {-x * (x - 1) * (x - 2) / 6, (x + 1) * (x - 1) * (x - 2) / 2,
                             -(x + 1) * x * (x - 2) / 2, (x + 1) * x * (x - 1) / 6};
        for (int i = 0; i < 3; ++i) p[i] = 0;
        for (int k = 0; k < 4; ++k) {
            const double *m = node(n - 1 + k);
            for (int i = 0; i < 3; ++i) p[i] += w[k] * m[i];
        }
    }

  private:
    static constexpr double kPerDay = 8;  // nodes a day
    static constexpr int kSlots = 8;
    double node_[kSlots] = {NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
    double pos_[kSlots][3];
    const double *node(double n) {
        const int slot = static_cast<int>(std::fmod(std::fmod(n, kSlots) + kSlots, kSlots));
        if (!(node_[slot] == n)) {
            // The node's instant in two parts, so it is exact: a whole day and its eighth.
            const double day = std::floor(n / kPerDay);
            double pv[2][3];
            eraMoon98(day, (n - day * kPerDay) / kPerDay, pv);
            for (int i = 0; i < 3; ++i) pos_[slot][i] = pv[0][i];
            node_[slot] = n;
        }
        return pos_[slot];
    }
};

}  // namespace

long ephemeris(const ORBITELREC &el, const EphemTimes &times, const Site *site,
               std::vector<EphemRow> *rows, const HorizonMask *horizon) {
    rows->clear();
    if (times.count < 1 || times.step_minutes < 1) return 0;
    rows->reserve(static_cast<size_t>(times.count));
    ORBITCONREC con;
    CALCORBITCON(&el, OBLIQUITY2000, &con);
    const OrbitVelocity orbit(el, con);
    const double step_days = static_cast<double>(times.step_minutes) / kMinutesPerDay;
    DateTerms terms;
    bool have_terms = false;
    SunVelocity sun_velocity;
    MoonPlace moon;

    for (long k = 0; k < times.count; ++k) {
        EphemRow row;
        row.jd_utc = times.from_jd_utc + static_cast<double>(k) * step_days;
        // Without a site, only the instant and the Sun of the frame are needed (all that
        // comet_place reads); with one, the full frame, whose Sun is the same.
        Frame fr;
        if (site != nullptr) {
            // The slow part of the frame changes the place by < 0.2" in a day: renewed daily.
            if (!have_terms || std::fabs(row.jd_utc - terms.jd_tt) > 0.5) {
                terms = date_terms(row.jd_utc);
                have_terms = true;
            }
            fr = make_frame(*site, terms, row.jd_utc);
        } else {
            fr.jd_utc = row.jd_utc;
            fr.jd_tt = tt_from_utc(row.jd_utc);
            fr.t_tt = centuries(fr.jd_tt);
            sun_at(fr.jd_tt, fr.sun_geo);
        }
        const CometPlace cp = comet_place(el, con, fr);
        row.ra_rad = cp.ra_rad;
        row.dec_rad = cp.dec_rad;
        row.delta_au = cp.delta_au;
        row.r_au = cp.r_au;
        row.mag = cp.mag;
        if (!(std::isfinite(row.ra_rad) && std::isfinite(row.dec_rad) &&
              std::isfinite(row.delta_au) && std::isfinite(row.r_au) && std::isfinite(row.mag)))
            break;
        row.elong_deg = cp.elong_deg;
        const double R = std::sqrt(dot(fr.sun_geo, fr.sun_geo));
        row.phase_deg = CALCPHASEANGLE(row.r_au, R, row.delta_au) * ERFA_DR2D;

        // The motion: d/dt of the unit vector g / |g| of the geocentric vector
        //   g(t) = P(t - delta(t) / c) + S(t),  g' = P' (1 - delta' / c) + S',
        // with P' the orbit's velocity at the retarded place and S' the Sun's.
        double p[3], pdot[3], sdot[3];
        for (int i = 0; i < 3; ++i) p[i] = cp.geo[i] - fr.sun_geo[i];
        orbit.at(p, pdot);
        sun_velocity.at(fr.jd_tt, sdot);
        double rel[3], gdot[3];
        for (int i = 0; i < 3; ++i) rel[i] = pdot[i] + sdot[i];
        const double f = 1 - dot(cp.geo, rel) / row.delta_au * kLightTimeDays;
        for (int i = 0; i < 3; ++i) gdot[i] = pdot[i] * f + sdot[i];
        const double sa = std::sin(row.ra_rad), ca = std::cos(row.ra_rad);
        const double sd = std::sin(row.dec_rad), cd = std::cos(row.dec_rad);
        const double north[3] = {-sd * ca, -sd * sa, cd};
        const double east[3] = {-sa, ca, 0};
        const double vn = dot(gdot, north) / row.delta_au;  // radians per day
        const double ve = dot(gdot, east) / row.delta_au;
        row.motion_arcsec_min = std::hypot(vn, ve) * kArcsecPerMinute;
        double pa = std::atan2(ve, vn) * ERFA_DR2D;
        if (pa < 0) pa += 360;
        if (pa >= 360) pa -= 360;
        row.motion_pa_deg = pa;

        const double ra_h = row.ra_rad * RADTOHOURS, dec_d = row.dec_rad * RADTODEG;
        row.constellation = constellation(row.ra_rad, row.dec_rad);
        row.sky_atlas = SKYATLAS2K(ra_h, dec_d);
        row.uranometria = URANOCHART(ra_h, dec_d);

        if (site != nullptr) {
            const Horizontal h = horizontal(cp.geo, fr);
            row.has_site = true;
            row.alt_deg = h.alt_deg;
            row.az_deg = h.az_deg;
            row.airmass = airmass(h.alt_deg);  // Kasten and Young take the apparent altitude
            row.sun_alt_deg = sun_altitude(fr);
            // As moon_topocentric places it: no aberration, refraction of the site's air.
            double m[3];
            moon.at(fr.jd_tt, m);
            row.moon_alt_deg = horizontal(m, fr, false, true).alt_deg;
            const bool masked = horizon != nullptr && !horizon->empty();
            row.above_horizon = h.alt_deg > (masked ? horizon_altitude(*horizon, h.az_deg) : 0.0);
        }
        rows->push_back(row);
    }
    return static_cast<long>(rows->size());
}

bool parse_step(const std::string &text, long *minutes, std::string *error) {
    // The number: decimal digits with at most one point (no sign, exponent or hex form).
    const size_t digits_end = text.find_first_not_of("0123456789.");
    const std::string number = text.substr(0, digits_end);
    const bool decimal = number.find_first_of("0123456789") != std::string::npos &&
                         number.find('.') == number.rfind('.');
    const char *s = number.c_str();
    char *end = nullptr;
    errno = 0;
    const double value = decimal ? std::strtod(s, &end) : NAN;
    if (end == nullptr || *end != '\0' || errno != 0 || !std::isfinite(value)) {
        *error = "step " + io::quoted(text) + " is not a number with a unit, e.g. 1d, 6h or 10m";
        return false;
    }
    const std::string unit = digits_end == std::string::npos ? "" : text.substr(digits_end);
    double per_unit;
    if (unit.empty() || unit == "d") {
        per_unit = kMinutesPerDay;
    } else if (unit == "w") {
        per_unit = 7 * kMinutesPerDay;
    } else if (unit == "h") {
        per_unit = 60;
    } else if (unit == "m" || unit == "min") {
        per_unit = 1;
    } else {
        *error =
            "step " + io::quoted(text) + ": unit " + io::quoted(unit) + " is none of w, d, h, m";
        return false;
    }
    const double m = value * per_unit;
    const double whole = std::round(m);
    if (!(m > 0)) {
        *error = "step " + io::quoted(text) + " is not above zero";
        return false;
    }
    if (m > kMaxStepMinutes) {
        *error = "step " + io::quoted(text) + " is longer than 100 years";
        return false;
    }
    if (whole < 1 || std::fabs(m - whole) > 1e-6) {
        *error = "step " + io::quoted(text) + " is not a whole number of minutes";
        return false;
    }
    *minutes = static_cast<long>(whole);
    return true;
}

double round_down_to_step(double now_jd_utc, long step_minutes) {
    const double day0 = std::floor(now_jd_utc - 0.5) + 0.5;
    if (step_minutes >= kMinutesPerDay) return day0;
    // A tiny allowance so that an instant given as exactly 18:40 is not taken as 18:39:59.99.
    const double minute = std::floor((now_jd_utc - day0) * kMinutesPerDay + 1e-6);
    const double steps = std::floor(minute / static_cast<double>(step_minutes));
    return day0 + steps * static_cast<double>(step_minutes) / kMinutesPerDay;
}

long rows_between(double from_jd_utc, double to_jd_utc, long step_minutes) {
    const double n = (to_jd_utc - from_jd_utc) * kMinutesPerDay / static_cast<double>(step_minutes);
    if (n < -1e-6) return 0;
    return static_cast<long>(std::floor(n + 1e-6)) + 1;
}

}  // namespace tavrolin::sky
