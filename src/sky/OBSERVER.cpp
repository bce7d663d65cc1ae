// The observer's astronomy (see OBSERVER.h).
#include "OBSERVER.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

#include "HELIOGEO.h"
#include "OBJPOS.h"
#include "PHYS.h"
#include "row_place.h"
#include "SUNPOSHI.h"

namespace tavrolin::sky {

namespace {

constexpr double kMjd0 = 2400000.5;  // ERFA's two-part dates: MJD zero + MJD

double dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// out must not be the same array as v, since out[0] is written before the second row reads v[0].
void mat_vec(const double m[3][3], const double v[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

// Refraction, degrees, to add to a true altitude h (degrees) for the frame's air.
double refraction_deg(double h, const Frame &f) {
    if (f.pressure_hpa <= 0) return 0;
    if (h >= 10) {
        // ERFA's model gives true minus observed zenith distance as a function of the observed
        // one; three fixed-point steps solve it to far below 0.01" at these altitudes.
        const double zt = (90 - h) * DEGTORAD;
        double zo = zt;
        for (int k = 0; k < 3; ++k) {
            const double tz = std::tan(zo);
            zo = zt - (f.refa + f.refb * tz * tz) * tz;
        }
        return (zt - zo) / DEGTORAD;
    }
    // The scale is 1 at 1010 hPa and 10 C (283 / 283). The formula below gives arcminutes, hence
    // its division by 60.
    const double scale = (f.pressure_hpa / 1010.0) * (283.0 / (273.0 + f.temperature_c));
    auto saemundsson = [scale](double hh) {
        return 1.02 / std::tan((hh + 10.3 / (hh + 5.11)) * DEGTORAD) / 60.0 * scale;
    };
    if (h >= -1) return saemundsson(h);
    // Fades the value at -1 linearly to zero at -3, so the altitude does not jump at either end:
    // at -2 the factor is 1/2.
    if (h > -3) return saemundsson(-1) * (h + 3) / 2;
    return 0;
}

// Ecliptic longitude of a FK5 J2000 equatorial vector, radians.
double ecliptic_longitude(const double v[3]) {
    const double ce = std::cos(OBLIQUITY2000), se = std::sin(OBLIQUITY2000);
    return std::atan2(v[1] * ce + v[2] * se, v[0]);
}

}  // namespace

double tt_from_utc(double jd_utc) {
    int iy, im, id;
    double fd;
    double dat = 0;
    // The || skips eraDat when eraJd2cal fails and leaves no usable calendar date. A positive
    // status from eraDat (a dubious year) is accepted; an error falls back to the value for the
    // start of 1960.
    if (eraJd2cal(jd_utc, 0.0, &iy, &im, &id, &fd) != 0 || eraDat(iy, im, id, fd, &dat) < 0) {
        eraDat(1960, 1, 1, 0.0, &dat);
    }
    return jd_utc + (dat + 32.184) / ERFA_DAYSEC;
}

// Gathers the slowly changing terms, so that make_frame can serve many instants of one night
// without evaluating these long series again.
DateTerms date_terms(double jd_utc) {
    DateTerms d;
    d.jd_tt = tt_from_utc(jd_utc);
    const double tt2 = d.jd_tt - kMjd0, ut2 = jd_utc - kMjd0;
    eraPnm06a(kMjd0, tt2, d.npb);
    // Equation of the equinoxes, which make_frame adds to the mean sidereal time of its own
    // instant. Both angles are reduced to 0..2 pi, so the difference can be off by a whole turn;
    // the rotation there does not notice. UTC is passed where ERFA expects UT1.
    d.eqeq = eraGst06(kMjd0, ut2, kMjd0, tt2, d.npb) - eraGmst06(kMjd0, ut2, kMjd0, tt2);
    double pvh[2][3], pvb[2][3];
    eraEpv00(kMjd0, tt2, pvh, pvb);
    // From AU per day to units of the speed of light, as eraAb wants it: about 1e-4 for the Earth.
    for (int i = 0; i < 3; ++i) d.v_c[i] = pvb[1][i] * ERFA_AULT / ERFA_DAYSEC;
    d.bm1 = std::sqrt(1 - dot(d.v_c, d.v_c));
    d.sun_au = std::sqrt(dot(pvh[0], pvh[0]));
    return d;
}

Frame make_frame(const Site &site, const DateTerms &terms, double jd_utc) {
    Frame f;
    f.jd_utc = jd_utc;
    f.jd_tt = tt_from_utc(jd_utc);
    f.t_tt = (f.jd_tt - J2000) / DAYSPERCENTURY;
    const double tt2 = f.jd_tt - kMjd0, ut2 = jd_utc - kMjd0;
    const double gast = eraGmst06(kMjd0, ut2, kMjd0, tt2) + terms.eqeq;
    // GCRS to the terrestrial axes: precession-nutation, then the Earth's rotation.
    double r[3][3];
    eraCr(const_cast<double(*)[3]>(terms.npb), r);
    eraRz(gast, r);
    const double lon = std::remainder(site.lon_deg, 360.0) * DEGTORAD,
                 lat = site.lat_deg * DEGTORAD;
    const double sl = std::sin(lon), cl = std::cos(lon), sp = std::sin(lat), cp = std::cos(lat);
    // Terrestrial to local north, east, up (geodetic vertical).
    const double enu[3][3] = {{-sp * cl, -sp * sl, cp}, {-sl, cl, 0}, {cp * cl, cp * sl, sp}};
    eraRxr(const_cast<double(*)[3]>(enu), r, f.to_local);
    double xyz[3];
    // A site that ERFA rejects is put at the Earth's centre, so its places carry no parallax.
    if (eraGd2gc(ERFA_WGS84, lon, lat, site.height_m, xyz) != 0) {
        xyz[0] = xyz[1] = xyz[2] = 0;
    }
    double xyz_au[3];
    for (int i = 0; i < 3; ++i) xyz_au[i] = xyz[i] / ERFA_DAU;
    // r is a rotation, so its transpose is its inverse and takes the site's terrestrial position
    // back to the celestial axes.
    eraTrxp(r, xyz_au, f.obs_gcrs);
    for (int i = 0; i < 3; ++i) f.v_c[i] = terms.v_c[i];
    f.bm1 = terms.bm1;
    f.sun_au = terms.sun_au;
    SUNRECTCO(f.t_tt, 0, 0.0, f.sun_geo);
    // A negative pressure asks for an estimate from the height: 2000 m gives about 793 hPa. Zero
    // is kept as it is and turns refraction off; refa and refb are then not computed, and
    // refraction_deg returns before using them.
    f.pressure_hpa =
        site.pressure_hpa < 0 ? 1013.25 * std::exp(-site.height_m / 8150.0) : site.pressure_hpa;
    f.temperature_c = site.temperature_c;
    if (f.pressure_hpa > 0) {
        eraRefco(f.pressure_hpa, f.temperature_c, 0.5, 0.55, &f.refa, &f.refb);
    }
    return f;
}

Frame make_frame(const Site &site, double jd_utc) {
    return make_frame(site, date_terms(jd_utc), jd_utc);
}

CometPlace comet_place(const ORBITELREC &el, const ORBITCONREC &con, const Frame &f) {
    CometPlace p;
    // The classic row's chain: one light-time step, the Sun unchanged.
    astro::RowPlace row;
    astro::row_place(f.t_tt, &el, &con, f.sun_geo, &row);
    p.ra_rad = row.geo.RA;
    p.dec_rad = row.geo.DEC;
    p.delta_au = row.geo.DELTA;
    for (int i = 0; i < 3; ++i) p.geo[i] = row.helio[i] + f.sun_geo[i];
    p.r_au = row.r;
    p.mag = row.mag;
    const double R = std::sqrt(dot(f.sun_geo, f.sun_geo));
    p.elong_deg = CALCELONGATION(p.r_au, R, p.delta_au) / DEGTORAD;
    // The remainder keeps the difference within half a turn: a comet at 10 degrees and the Sun at
    // 350 give +20, not -340. Positive means east of the Sun, hence the evening sky.
    const double d =
        std::remainder(ecliptic_longitude(p.geo) - ecliptic_longitude(f.sun_geo), 2 * ERFA_DPI);
    p.evening = d > 0;
    return p;
}

// Shifts the geocentric vector (AU) to the site, applies aberration if asked, then turns it into
// north, east, up. Refraction goes into alt_deg alone; dir and true_alt_deg stay unrefracted.
Horizontal horizontal(const double geo[3], const Frame &f, bool aberration, bool refract) {
    Horizontal h;
    double topo[3];
    for (int i = 0; i < 3; ++i) topo[i] = geo[i] - f.obs_gcrs[i];
    h.dist_au = std::sqrt(dot(topo, topo));
    double u[3];
    for (int i = 0; i < 3; ++i) u[i] = topo[i] / h.dist_au;
    if (aberration) {
        double ua[3];
        eraAb(u, const_cast<double *>(f.v_c), f.sun_au, f.bm1, ua);
        for (int i = 0; i < 3; ++i) u[i] = ua[i];
    }
    mat_vec(f.to_local, u, h.dir);
    // Rounding can carry the component just past 1, where asin would give NaN.
    const double up = h.dir[2] > 1 ? 1 : h.dir[2] < -1 ? -1 : h.dir[2];
    h.true_alt_deg = std::asin(up) / DEGTORAD;
    double az = std::atan2(h.dir[1], h.dir[0]) / DEGTORAD;
    if (az < 0) az += 360;
    // A tiny negative azimuth plus 360 can round to exactly 360; this brings it back to 0.
    if (az >= 360) az -= 360;
    h.az_deg = az;
    h.alt_deg = h.true_alt_deg + (refract ? refraction_deg(h.true_alt_deg, f) : 0.0);
    return h;
}

Horizontal comet_horizontal(const ORBITELREC &el, const Site &site, double jd_utc) {
    ORBITCONREC con;
    CALCORBITCON(&el, OBLIQUITY2000, &con);
    const Frame f = make_frame(site, jd_utc);
    const CometPlace p = comet_place(el, con, f);
    return horizontal(p.geo, f);
}

double sun_altitude(const Frame &f) {
    return horizontal(f.sun_geo, f, true, false).true_alt_deg;
}

double sun_altitude(const Site &site, double jd_utc) {
    return sun_altitude(make_frame(site, jd_utc));
}

Moon moon_topocentric(const Frame &f) {
    Moon m;
    double pv[2][3];
    eraMoon98(kMjd0, f.jd_tt - kMjd0, pv);
    m.where = horizontal(pv[0], f, false, true);
    // Phase from the site: the angle Sun-Moon-observer.
    double mt[3], st[3], ms[3];
    for (int i = 0; i < 3; ++i) {
        mt[i] = pv[0][i] - f.obs_gcrs[i];
        st[i] = f.sun_geo[i] - f.obs_gcrs[i];
        ms[i] = st[i] - mt[i];
    }
    double back[3] = {-mt[0], -mt[1], -mt[2]};
    const double i_deg = separation_deg(ms, back);
    // i_deg is the phase angle at the Moon: 0 gives 1 (full), 90 gives 0.5, 180 gives 0 (new).
    m.illum = (1 + std::cos(i_deg * DEGTORAD)) / 2;
    m.elong_deg = separation_deg(mt, st);
    return m;
}

Moon moon_topocentric(const Site &site, double jd_utc) {
    return moon_topocentric(make_frame(site, jd_utc));
}

// The vectors need not be unit length, as their lengths cancel in atan2. Unlike an arc cosine,
// this stays accurate near 0 and 180 degrees.
double separation_deg(const double a[3], const double b[3]) {
    double c[3];
    eraPxp(const_cast<double *>(a), const_cast<double *>(b), c);
    return std::atan2(std::sqrt(dot(c, c)), dot(a, b)) / DEGTORAD;
}

double airmass(double alt_deg) {
    // Written as a negation so that a NaN altitude is caught too. From here the result runs from
    // about 38 at the horizon to about 1 at the zenith.
    if (!(alt_deg >= 0)) return std::numeric_limits<double>::quiet_NaN();
    return 1 / (std::sin(alt_deg * DEGTORAD) + 0.50572 * std::pow(alt_deg + 6.07995, -1.6364));
}

}  // namespace tavrolin::sky
