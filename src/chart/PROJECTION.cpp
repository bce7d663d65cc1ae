/*
 * Stereographic projection between the sky and a flat chart, with the spherical trigonometry that
 * goes with it. make_projection fixes the centre and scale that project and unproject share, so a
 * point goes to the chart and back only with the same Projection. The other functions stand alone
 * and work on the sphere. Angles go in and out in degrees and are radians inside.
 */
#include "PROJECTION.h"

#include <cmath>

#include "CONSTANTS.h"

namespace tavrolin {

namespace {}  // namespace

Projection make_projection(double ra0_deg, double dec0_deg, double field_deg, double half_width,
                           double cx, double cy) {
    Projection p;
    p.ra0 = ra0_deg * DEGTORAD;
    p.dec0 = dec0_deg * DEGTORAD;
    // A point at angle c from the centre lands at 2 tan(c/2) before scaling, and the edge lies at
    // c = field/2. A field of 60 degrees gives 2 tan 15 = 0.536, so a half width of 300 makes the
    // scale about 560. The field must be above 0.
    p.scale = half_width / (2.0 * std::tan(field_deg * DEGTORAD / 4.0));
    p.cx = cx;
    p.cy = cy;
    return p;
}

bool project(const Projection &proj, double ra_deg, double dec_deg, Point *p) {
    const double a = ra_deg * DEGTORAD - proj.ra0;
    const double d = dec_deg * DEGTORAD;
    const double sd = std::sin(d), cd = std::cos(d);
    const double s0 = std::sin(proj.dec0), c0 = std::cos(proj.dec0);
    const double cosc = s0 * sd + c0 * cd * std::cos(a);
    // The factor k grows without bound towards the point opposite the centre, so the last degree
    // before it is refused and *p stays as it was.
    if (cosc < std::cos(179.0 * DEGTORAD)) return false;
    const double k = 2.0 / (1.0 + cosc);
    const double X = k * cd * std::sin(a);
    const double Y = k * (c0 * sd - s0 * cd * std::cos(a));
    p->x = proj.cx - proj.scale * X;  // east (larger R.A.) to the left
    p->y = proj.cy - proj.scale * Y;  // north up
    return true;
}

void unproject(const Projection &proj, Point p, double *ra_deg, double *dec_deg) {
    const double X = (proj.cx - p.x) / proj.scale;
    const double Y = (proj.cy - p.y) / proj.scale;
    const double rho = std::hypot(X, Y);
    double ra = proj.ra0, dec = proj.dec0;
    // At the centre itself the formulas below would divide 0 by 0; the centre's own place is the
    // answer.
    if (rho > 0) {
        const double c = 2.0 * std::atan(rho / 2.0);
        const double sc = std::sin(c), cc = std::cos(c);
        const double s0 = std::sin(proj.dec0), c0 = std::cos(proj.dec0);
        double sd = cc * s0 + Y * sc * c0 / rho;
        // Rounding can push the sine just past 1, where asin gives NaN.
        sd = sd > 1 ? 1 : (sd < -1 ? -1 : sd);
        dec = std::asin(sd);
        ra = proj.ra0 + std::atan2(X * sc, rho * c0 * cc - Y * s0 * sc);
    }
    // fmod keeps the sign, so -10 stays -10 and needs the turn added to become 350.
    double r = std::fmod(ra / DEGTORAD, 360.0);
    if (r < 0) r += 360.0;
    *ra_deg = r;
    *dec_deg = dec / DEGTORAD;
}

// The haversine form keeps its digits for very small separations, where an arc cosine would lose
// them. R.A. needs no reduction first: 359 and 1 come out 2 degrees apart on the equator.
double separation_deg(double ra1_deg, double dec1_deg, double ra2_deg, double dec2_deg) {
    const double d1 = dec1_deg * DEGTORAD, d2 = dec2_deg * DEGTORAD;
    const double sdd = std::sin((d2 - d1) / 2), sda = std::sin((ra2_deg - ra1_deg) * DEGTORAD / 2);
    double h = sdd * sdd + std::cos(d1) * std::cos(d2) * sda * sda;
    h = h > 1 ? 1 : h;
    return 2.0 * std::asin(std::sqrt(h)) / DEGTORAD;
}

// Direction from the first point to the second, counted from north through east; due west gives
// -90 from atan2 and so 270.
double position_angle_deg(double ra1_deg, double dec1_deg, double ra2_deg, double dec2_deg) {
    const double d1 = dec1_deg * DEGTORAD, d2 = dec2_deg * DEGTORAD,
                 da = (ra2_deg - ra1_deg) * DEGTORAD;
    double pa =
        std::atan2(std::sin(da) * std::cos(d2),
                   std::cos(d1) * std::sin(d2) - std::sin(d1) * std::cos(d2) * std::cos(da)) /
        DEGTORAD;
    if (pa < 0) pa += 360.0;
    return pa;
}

// Goes dist_deg from a point along a position angle, the reverse of separation_deg and
// position_angle_deg. From R.A. 0, Dec. 0, angle 90 and distance 10 lead to R.A. 10, Dec. 0.
void offset_point(double ra_deg, double dec_deg, double pa_deg, double dist_deg, double *ra2_deg,
                  double *dec2_deg) {
    const double d = dec_deg * DEGTORAD, t = pa_deg * DEGTORAD, s = dist_deg * DEGTORAD;
    double sd2 = std::sin(d) * std::cos(s) + std::cos(d) * std::sin(s) * std::cos(t);
    sd2 = sd2 > 1 ? 1 : (sd2 < -1 ? -1 : sd2);
    const double d2 = std::asin(sd2);
    const double a2 = ra_deg * DEGTORAD + std::atan2(std::sin(t) * std::sin(s) * std::cos(d),
                                                     std::cos(s) - std::sin(d) * sd2);
    double r = std::fmod(a2 / DEGTORAD, 360.0);
    if (r < 0) r += 360.0;
    *ra2_deg = r;
    *dec2_deg = d2 / DEGTORAD;
}

}  // namespace tavrolin
