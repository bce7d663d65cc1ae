// A finder chart of a comet's track: the stars, constellation figures and deep-sky objects
// around the track, drawn as one SVG page with a caption that names the atlas charts.
#pragma once

#include <string>
#include <vector>

#include "PROJECTION.h"
#include "SKYDATA.h"
#include "TRACK.h"
#include "scene.h"

namespace tavrolin {

// What the caption says about the comet.
struct ChartComet {
    std::string desig, name;
    double absmag = 0, slope = 0;  // H and n of the elements
    double peri_jd = 0;            // perihelion, Julian date (0: unknown)
    std::string epoch;             // the elements' epoch as the element file gives it, "" unknown
};

// The caption's comet from its elements.
//   epoch_jd  the elements' epoch, Julian date; 0 when unknown
ChartComet chart_comet(const ORBITELREC &el, double epoch_jd);

// The sky the chart draws from; any pointer may be null (that layer is left out).
struct ChartSky {
    const chart::StarCatalogue *stars = nullptr;
    const Constellations *constellations = nullptr;
    const std::vector<DeepSky> *deepsky = nullptr;
    const std::vector<chart::BoundaryLine> *boundaries = nullptr;
    const chart::MilkyWay *milky_way = nullptr;
};
// Every layer of the data read.
ChartSky chart_sky(const SkyData &data);

struct ChartOptions {
    double star_limit = 0;     // faintest star drawn, magnitude; 0 or less: by the field
                               // (default_star_limit), at most the catalogue's limit
    size_t max_stars = 15000;  // more stars than this in the field raise the limit (0: never)
    double field_deg = 0;      // field width; 0 or less: fitted to the track, at least 5 degrees
    bool dark = false;         // red on black instead of black on white
    double dso_limit = 0;      // faintest deep-sky object; 0: by the field (12 below 10 deg,
                               // 11 below 30 deg, else 10); Messier objects always
    bool inline_svg = false;   // for an HTML page: no XML declaration
    std::string id = "fc";     // prefix of the SVG ids, unique within a page
    // A place to mark on the track (the best time of a night; ok false: none), with its
    // label, e.g. "best 22:40 UT" (classes best, best-label).
    TrackPoint best;
    std::string best_label;
    // Lines the caption adds after its own (e.g. the night's dark time).
    std::vector<std::string> caption_lines;
    // false: the page ends below the frame's labels, without the caption and the stars' scale
    // (a printed plan sets the caption's lines itself, from ChartResult::caption).
    bool caption = true;
    // Why the points flagged hidden cannot be seen, for the caption.
    std::string hidden_reason = "within 15\xC2\xB0 of the Sun";
};

// A deep-sky object the track passes close to.
struct Encounter {
    std::string name;
    double sep_deg = 0;  // least separation from the track, degrees
    double jd = 0;       // date of the closest approach (of the drawn samples)
};

// The page's geometry, shared with the tests.
constexpr double CHART_WIDTH = 800;
constexpr double FRAME_X = 50, FRAME_Y = 20, FRAME_SIZE = 730;  // the field's square

struct ChartResult {
    static constexpr size_t CAPTION_ENCOUNTERS = 6;  // the encounters the caption names
    Scene scene;                                     // every shape drawn, with its class and box
    std::string svg;                                 // the scene as SVG (draw_finder_chart only)
    Projection proj;
    double field_deg = 0;
    double centre_ra_deg = 0, centre_dec_deg = 0;
    std::vector<int> sa_charts, uran_charts;  // in the order the track meets them
    std::vector<Encounter> encounters;        // by date
    double encounter_radius_deg = 0;
    std::vector<TickLabel> labels;  // the labels written, indices into marks
    bool arrow = false;             // ticks gave way to a motion arrow
    size_t stars_drawn = 0;
    double star_limit = 0;             // the limit drawn (below the asked one when the
                                       // field held more than max_stars)
    bool star_limit_by_field = false;  // the limit is the field's default
    std::vector<std::string> caption;  // the caption's lines before wrapping
};

// The centre of a track: the normalised mean of its unit vectors (so tracks across 0h R.A.
// or over a pole are centred on the track, not on the mean of the angles), degrees.
void track_centre(const std::vector<TrackPoint> &pts, double *ra_deg, double *dec_deg);

// The radius of a star disc, page units, for magnitude mag and the faint limit: 0.9 at the
// limit, growing smoothly as 0.9 + 0.5 (limit - mag)^1.2 (7.9 for a star 9 magnitudes above
// it).
double star_radius(double mag, double limit);

// Lays the chart out: the scene of every shape, and what the caption says.
//   marks  the comet at the dates to be marked (ascending, at least one)
//   line   the comet at finer steps over the same span, for the drawn track (may be marks,
//          empty: marks)
// The caption's atlas charts and encounters come from the line's points. The classes of the
// scene's shapes: background, grid, grid-label, frame, constellation-line,
// constellation-label, dso (symbols), dso-label, star, track, tail, coma, tick, tick-label,
// arrow, caption, scale, scale-label.
ChartResult layout_finder_chart(const ChartComet &comet, const std::vector<TrackPoint> &marks,
                                const std::vector<TrackPoint> &line, const ChartSky &sky,
                                const ChartOptions &opt);

// The faintest star a field shows by default: 10.5 up to 10 degrees wide, 9.5 up to 30, 8.5
// beyond (a finder's field shows what the eyepiece does; a wide field would drown in stars).
double default_star_limit(double field_deg);

// The chart laid out and written as SVG (res.svg).
//   marks  the comet at the dates to be marked (ascending, at least one)
//   line   the comet at finer steps over the same span, for the drawn track (may be marks)
// The caption's atlas charts and encounters come from the line's points.
ChartResult draw_finder_chart(const ChartComet &comet, const std::vector<TrackPoint> &marks,
                              const std::vector<TrackPoint> &line, const ChartSky &sky,
                              const ChartOptions &opt);

}  // namespace tavrolin
