// The observer's astronomy: time scales, the site, and the apparent places of a comet, the
// Sun and the Moon above the local horizon. Pure routines over values; nothing here prints.
//
// The comet's position is the classic engine's (two-body elements, one light-time step,
// equator and equinox J2000.0), so a number shown here rests on the same code as the classic
// report. ERFA then carries it to the observer: annual aberration, precession-nutation of date
// (IAU 2006/2000A), Earth rotation (Greenwich apparent sidereal time, UT1 taken as UTC, polar
// motion neglected), diurnal parallax from the site's geocentric position on the WGS84
// ellipsoid, and refraction. The Sun is the project's own Sun carried the same way; the Moon
// is ERFA's (eraMoon98).
//
// Conventions: times are Julian dates in UTC unless a name says tt; angles in degrees unless
// a name says rad; azimuth runs from north through east, 0 to 360; distances in AU.
#pragma once

#include "CONSTANTS.h"
#include "RECORDS.h"

namespace tavrolin::sky {

// An observing site.
//   lat_deg        geodetic latitude, degrees, -90 to 90, north positive
//   lon_deg        longitude, degrees, east positive (any value; reduced to -180..180 where used)
//   height_m       height above the WGS84 ellipsoid, metres
//   pressure_hpa   air pressure for refraction; negative: the standard atmosphere at height_m
//                  (1013.25 exp(-height / 8150 m)); 0 turns refraction off
//   temperature_c  air temperature for refraction, degrees Celsius
struct Site {
    double lat_deg = 0;
    double lon_deg = 0;
    double height_m = 0;
    double pressure_hpa = -1;
    double temperature_c = 10;
};

// TT Julian date of a UTC Julian date.
//   jd_utc  UTC Julian date
// Returns jd_utc + (TAI - UTC + 32.184 s) / 86400, TAI - UTC from ERFA's leap-second table.
// Notes:
// 1. Before 1960, where the table has no UTC, the 1960 value is used (the time given is then
//    really UT; the error is a few tens of seconds at most over 1800-1960).
// 2. After the table's last entry the last value is kept (ERFA's "dubious year" warning is
//    not an error here).
double tt_from_utc(double jd_utc);

// The slowly varying part of the frame: precession-nutation, the equation of the equinoxes and
// the Earth's velocity, for one instant. Within a day of that instant these change the apparent
// place by less than 0.2", so one DateTerms can serve a whole night.
struct DateTerms {
    double jd_tt = 0;   // the instant, TT Julian date
    double npb[3][3];   // GCRS (taken as FK5 J2000) to the true equator and equinox of date
    double eqeq = 0;    // equation of the equinoxes, radians (apparent minus mean sidereal time)
    double v_c[3];      // the Earth's barycentric velocity in units of c, GCRS
    double bm1 = 1;     // sqrt(1 - |v_c|^2)
    double sun_au = 1;  // Sun-Earth distance, AU
};
// DateTerms at a UTC Julian date.
DateTerms date_terms(double jd_utc);

// Everything at one instant and site that does not depend on the body.
struct Frame {
    double jd_utc = 0;
    double jd_tt = 0;
    double t_tt = 0;        // TT in Julian centuries from J2000.0, the classic units' argument
    double to_local[3][3];  // GCRS to the local (north, east, up) axes
    double obs_gcrs[3];     // the site's geocentric position, GCRS, AU
    double v_c[3];          // aberration terms, from DateTerms
    double bm1 = 1;
    double sun_au = 1;
    double sun_geo[3];          // the project's geometric geocentric Sun, FK5 J2000, AU
    double refa = 0, refb = 0;  // refraction constants (eraRefco), radians
    double pressure_hpa = 0, temperature_c = 10;
};
// The frame of a site at a UTC instant.
//   site    the site
//   terms   DateTerms of an instant within a day or so of jd_utc
//   jd_utc  the instant
Frame make_frame(const Site &site, const DateTerms &terms, double jd_utc);
// The same with DateTerms of the instant itself (slower: one nutation series per call).
Frame make_frame(const Site &site, double jd_utc);

// The astrometric place of a comet by the classic chain (the Sun of the instant, the comet at
// the time the light left it, FK5 J2000), as the classic report computes each row.
//   ra_rad, dec_rad  geocentric R.A. (0 to 2 pi) and Dec, radians
//   geo              the geocentric vector of the comet, FK5 J2000, AU
//   delta_au, r_au   distances from the Earth's centre and from the Sun
//   mag              predicted total magnitude, H + 5 log delta + 2.5 n log r
//   elong_deg        elongation from the Sun, 0 to 180
//   evening          true when east of the Sun in ecliptic longitude (it sets after the Sun)
struct CometPlace {
    double ra_rad = 0, dec_rad = 0;
    double geo[3] = {0, 0, 0};
    double delta_au = 0, r_au = 0;
    double mag = 0;
    double elong_deg = 0;
    bool evening = false;
};
// The comet's place at the frame's instant (TT). con must come from
// CALCORBITCON(&el, OBLIQUITY2000, &con). The fields are not finite when the elements
// overflow the chain (absurd values); callers test mag or delta_au with std::isfinite.
CometPlace comet_place(const ORBITELREC &el, const ORBITCONREC &con, const Frame &f);

// A place above the local horizon.
//   alt_deg       apparent altitude, refraction included, degrees
//   az_deg        azimuth, north through east, 0 to 360
//   true_alt_deg  the altitude without refraction
//   dir           topocentric unit vector, local (north, east, up) axes, without refraction
//   dist_au       topocentric distance
struct Horizontal {
    double alt_deg = 0, az_deg = 0, true_alt_deg = 0;
    double dir[3] = {0, 0, 1};
    double dist_au = 0;
};
// The horizontal place of a body from its geocentric FK5 J2000 vector (AU).
//   aberration  apply the annual aberration (true for the comet and the Sun; the Moon, which
//               travels with the Earth, takes none)
//   refract     add the refraction of the frame's air
// Notes:
// 1. Parallax: the site's position is subtracted from the geocentric vector, so a comet near
//    the Earth gets its full diurnal parallax (8.8" / delta).
// 2. Refraction for a true altitude h: above 10 deg ERFA's A tan z + B tan^3 z (eraRefco,
//    relative humidity 0.5, 0.55 um) solved for the observed zenith distance; from -1 to
//    10 deg Saemundsson's formula 1.02' / tan(h + 10.3 / (h + 5.11)) scaled by P / 1010 hPa
//    and 283 K / T; it fades to zero between -1 and -3 deg, so the altitude stays continuous.
//    The two formulas meet within 2" at 10 deg.
Horizontal horizontal(const double geo[3], const Frame &f, bool aberration = true,
                      bool refract = true);

// The comet's horizontal place from a site at a UTC instant (a convenience over the above).
Horizontal comet_horizontal(const ORBITELREC &el, const Site &site, double jd_utc);

// The altitude of the Sun's centre, geometric (no refraction), topocentric, degrees, as
// almanacs define twilight: the project's Sun (SUNRECTCO) carried to the place of date.
double sun_altitude(const Frame &f);
double sun_altitude(const Site &site, double jd_utc);

// The Moon seen from the site (eraMoon98, topocentric).
//   where      horizontal place (refraction included in alt_deg)
//   illum      illuminated fraction of the disk, 0 to 1, from the site
//   elong_deg  elongation from the Sun, 0 to 180
struct Moon {
    Horizontal where;
    double illum = 0;
    double elong_deg = 0;
};
Moon moon_topocentric(const Frame &f);
Moon moon_topocentric(const Site &site, double jd_utc);

// Angle between two unit vectors, degrees, 0 to 180 (atan2 form, good at every angle).
double separation_deg(const double a[3], const double b[3]);

// Relative air mass of Kasten and Young (1989).
//   alt_deg  the apparent (refracted) altitude, degrees: their formula is a fit in the
//            apparent zenith angle (as pvlib's kastenyoung1989 documents it)
// Returns 1 / (sin h + 0.50572 (h + 6.07995)^-1.6364): 1 at the zenith, 9.52 at 5.5 degrees,
// about 38 at the horizon; NaN below the horizon, where it has no meaning.
double airmass(double alt_deg);

}  // namespace tavrolin::sky
