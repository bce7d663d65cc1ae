// The steps of a finder chart's layout, shared by the files of the chart library (private).
// Each adds its shapes to the scene; page units are SVG units, angles degrees.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "FINDERCHART.h"
#include "scene.h"

namespace tavrolin::chart_parts {

// The colours of one style (light: black on white; dark: red on black).
struct Palette {
    const char *bg, *fg, *star, *grid, *cline, *cname, *dso, *track, *label, *hidden;
    const char *track_width;                    // stroke width of the track, page units
    const char *milky_way, *milky_way_opacity;  // each level's fill, laid over the one before
    const char *boundary, *star_label;
};
const Palette &palette(bool dark);

// printf of one number.
std::string fmt(const char *format, double v);

Point add(Point a, Point b, double k);  // a + k b
Point unit(Point a);                    // a / |a|; (0, -1) for the null vector

// True for a page point inside the field's square (edges included).
bool inside_frame(Point p);

// The field: its projection and its reach in declination and in R.A. about the centre.
struct Field {
    Projection proj;
    double width_deg = 0;  // full width
    double centre_ra_deg = 0, centre_dec_deg = 0;
    double dec_lo = 0, dec_hi = 0;  // degrees
    double dra_lo = 0, dra_hi = 0;  // R.A. from the centre, degrees, -180 to 180
    bool full_ra = false;           // a pole inside, or the field too wide: all R.A.s
    double ppd = 0;                 // page units per degree at the centre
    double radius_deg = 0;          // the centre to the frame's farthest corner
};
// The field of a track: centred on it, width field_deg, or fitted when that is 0 or less
// (twice the farthest point from the centre with a fifth more and 1 degree, 5 to 180).
Field make_field(const std::vector<TrackPoint> &line, double field_deg);

// The unit page vector of position angle pa_deg (north through east) at (ra, dec), taken over
// step_deg on the sky; (0, -1) where it cannot be projected.
Point page_direction(const Projection &proj, double ra, double dec, double pa, double step_deg);

// A star drawn: its magnitude and page position.
struct DrawnStar {
    double mag;
    Point at;
    std::string label;  // Bayer letter or Flamsteed number, "" none
};
// The stars of the field brighter than limit, faintest first. When more than max_stars
// (0: no bound) the limit is raised to 0.1 below the magnitude of the max_stars-th brightest
// and *limit_out says so (else it is limit).
std::vector<DrawnStar> field_stars(const Field &f, const chart::StarCatalogue &stars, double limit,
                                   size_t max_stars, double *limit_out);

// The faintest deep-sky object drawn by default for a field width: 12 below 10 deg, 11 below
// 30, 10 below 60, else 8.
double auto_dso_limit(double field_deg);
bool is_messier(const DeepSky &d);
// The objects brighter than limit (Messier objects always) within 60 page units of the frame,
// Messier objects first, then by brightness.
std::vector<const DeepSky *> field_objects(const Field &f, const std::vector<DeepSky> &all,
                                           double limit);

// The page places taken so far, which a label must keep clear of.
class Occupancy {
  public:
    // How much a label must keep clear of: everything; everything but the faint star discs
    // (radius below 2 units); the other labels only.
    enum class Clear { all, but_faint_stars, labels };
    void take(const Box &b) { boxes_.push_back(b); }
    void take_point(Point p, double r) { take({p.x - r, p.y - r, p.x + r, p.y + r}); }
    // A star disc of radius r at p.
    void take_disc(Point p, double r) {
        (r < 2 ? faint_ : boxes_).push_back({p.x - r, p.y - r, p.x + r, p.y + r});
    }
    // A label's box, which every later label keeps clear of.
    void take_label(const Box &b) { take(b), labels_.push_back(b); }
    // True (and the box taken as a label's) when the box lies inside the frame and meets no
    // taken box that `clear` names.
    bool claim(const Box &b, Clear clear = Clear::all);

  private:
    std::vector<Box> boxes_, faint_, labels_;
};

// A label that waits for its place: the first of its candidate positions that is free.
struct PendingLabel {
    std::string text, cls, style, ref;
    double size = 10, spacing = 0;
    bool must = false;        // the caption names it: placed farther out, over symbols, if need be
    bool over_faint = false;  // may lie over faint star discs when no place is clear of them
    double reach = 0;  // must: the symbol's radius, page units, which the farther places clear
    std::vector<std::pair<Point, const char *>> at;  // baseline point and anchor, in order
};
// Writes each label at its first free candidate place (in the order given); a label with no
// free place is left out, unless it must be written: then it goes to the first place of a
// ring of 16 directions at 2, 10, 20 and 35 units beyond its symbol that is free, else to the
// first of its own places and then of the ring clear of all but the faint stars, else to the
// first of the ring clear of other labels (over a star or a line if need be).
void place_labels(Scene &scene, Occupancy &occ, const std::vector<PendingLabel> &labels);

// Draws one object's symbol (its box taken) and gives its label's candidate places (none when
// it cannot be projected).
PendingLabel draw_object(Scene &scene, const Field &f, const DeepSky &d, const Palette &c,
                         Occupancy *occ);

// The Milky Way's areas that may meet the field, each level filled lightly over the one
// before (class milky-way).
void draw_milky_way(Scene &scene, const Field &f, const chart::MilkyWay &mw, const Palette &c);
// The constellation boundaries near the field, dotted (class boundary).
void draw_boundaries(Scene &scene, const Field &f, const std::vector<chart::BoundaryLine> &lines,
                     const Palette &c);
// The number of star labels a field takes: 10 up to 5 degrees, 15 up to 15, 25 up to 40, 35
// beyond (fewer where fewer stars have names).
size_t star_label_count(double field_deg);
// Labels for the brightest named stars of the field (Bayer letter or Flamsteed number), the
// brightest first, each with places right, left, above, below and at the four diagonals of
// its disc (class star-label).
std::vector<PendingLabel> star_labels(const std::vector<DrawnStar> &stars, double limit,
                                      double field_deg, const Palette &c);

// Draws the constellation figures near the field and gives the names' labels.
std::vector<PendingLabel> draw_constellations(Scene &scene, const Field &f,
                                              const Constellations &con, const Palette &c);

// A grid label waiting for its place outside the clip (or just inside the frame).
struct GridText {
    Point at;  // baseline point
    std::string text;
    const char *anchor;
    int rank;  // lower first: declinations and whole hours, then halves, ten minutes, others
};
// Draws the circles of declination and the meridians and gives their labels.
std::vector<GridText> draw_grid(Scene &scene, const Field &f, const Palette &c);
// Writes the grid's labels that keep clear of each other, the frame and N and E.
void write_grid_labels(Scene &scene, const std::vector<GridText> &labels, const Palette &c);

// Draws the track, the tail stub, the ticks and their labels (or the motion arrow); the
// labels and arrow go into *res.
void draw_track(Scene &scene, const Field &f, const std::vector<TrackPoint> &marks,
                const std::vector<TrackPoint> &line, const Palette &c, Occupancy *occ,
                ChartResult *res);

// A ring round the comet's place at p (class best) and its label, which must be written.
std::vector<PendingLabel> mark_best(Scene &scene, const Field &f, const TrackPoint &p,
                                    const std::string &label, const Palette &c, Occupancy *occ);

// The caption's lines before wrapping, and the atlas charts and encounters into *res.
std::vector<std::string> caption(const ChartComet &comet, const std::vector<TrackPoint> &marks,
                                 const std::vector<TrackPoint> &line, const Field &f,
                                 const std::vector<const DeepSky *> &objects, double dso_limit,
                                 const std::string &hidden_reason, ChartResult *res);
// Lines cut at their separators (" · ", ", ", else a blank) to at most max_chars characters,
// the continuation lines indented by four blanks.
std::vector<std::string> wrap_lines(const std::vector<std::string> &lines, size_t max_chars);

}  // namespace tavrolin::chart_parts
