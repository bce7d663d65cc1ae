// The stereographic projection of a finder chart: the sky to the page and back, north up and
// east left as on the printed atlases.
#pragma once

#include "SVG.h"

namespace tavrolin {

// A projection centred on (ra0, dec0) drawn at the page point (cx, cy).
struct Projection {
    double ra0 = 0, dec0 = 0;  // centre, radians (J2000.0)
    double scale = 1;          // page units per unit of the stereographic radius 2 tan(c/2)
    double cx = 0, cy = 0;     // page position of the centre
};

// The projection whose field, field_deg wide across its centre, spans the page distance
// half_width either side of (cx, cy).
//   ra0_deg, dec0_deg  centre, degrees
//   field_deg          full width, degrees, above 0 and below 360
// The scale is half_width / (2 tan(field/4)), so a point field/2 from the centre lies
// half_width from (cx, cy) in any direction.
Projection make_projection(double ra0_deg, double dec0_deg, double field_deg, double half_width,
                           double cx, double cy);

// The page position of (ra, dec), degrees. Returns false (and leaves *p alone) for a point
// within 1 degree of the antipode of the centre, where the projection runs off to infinity.
bool project(const Projection &proj, double ra_deg, double dec_deg, Point *p);

// The sky position of a page point: R.A. in degrees 0 to 360, Dec in degrees -90 to 90.
// The inverse of project for every point it accepts.
void unproject(const Projection &proj, Point p, double *ra_deg, double *dec_deg);

// Angular distance between two positions, degrees 0 to 180 (haversine form, good for small
// separations too).
double separation_deg(double ra1_deg, double dec1_deg, double ra2_deg, double dec2_deg);

// Position angle of the second position seen from the first, degrees 0 to 360, from north
// through east.
double position_angle_deg(double ra1_deg, double dec1_deg, double ra2_deg, double dec2_deg);

// The point dist_deg away from (ra, dec) in position angle pa_deg (north through east).
void offset_point(double ra_deg, double dec_deg, double pa_deg, double dist_deg, double *ra2_deg,
                  double *dec2_deg);

}  // namespace tavrolin
