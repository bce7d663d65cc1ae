// The finder charts' sky: stars (data/STARS.BIN), constellation figures and names
// (data/CONSTELL.DAT), the constellations' boundaries (data/CONSTBRD.DAT), the Milky Way's
// outline (data/MILKYWAY.DAT) and deep-sky objects with their types and sizes
// (data/DEEPSKY.DAT). Every file is read through a bounded reader and checked whole before
// any of it is used: a file that is empty, cut short, doubled, corrupt or out of range is an
// error, never an empty or a wrong chart. The decoders take the file's bytes; the loaders
// read the path they are given and nothing else.
//
// Angles are degrees in the equator and equinox J2000.0 (ICRS); the stars stand at their
// places of the epoch 2000.0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrolin {

// The whole file in *bytes; false with "PATH: reason" in *error. Bounded: a file larger than
// 64 MiB, or a device that is not a plain file or a FIFO, is refused before it is read.
bool read_file(const std::string &path, std::string *bytes, std::string *error);

// --- Constellation figures and names (CONSTELL.DAT) -------------------------------------

// A constellation's stick figure: one polyline, degrees.
struct FigureLine {
    std::string abbr;             // IAU abbreviation, e.g. "Ori"
    std::vector<double> ra, dec;  // the points, degrees, two or more
};
// A constellation's name and the point for its label, degrees.
struct ConstellationName {
    std::string abbr, name;  // "Ori", "Orion"
    double ra_deg = 0, dec_deg = 0;
};
struct Constellations {
    std::vector<FigureLine> lines;
    std::vector<ConstellationName> names;  // the 88 constellations, each once
};

// Parses CONSTELL.DAT: lines "N abbr ra dec Name_with_underscores" and
// "L abbr ra dec ra dec ...", '#' comments. False with "line N: reason" in *error.
bool parse_constellations(const std::string &text, Constellations *out, std::string *error);

// --- Deep-sky objects (DEEPSKY.DAT) ------------------------------------------------------

// The symbol classes of deep-sky objects.
enum class DsoType { galaxy, open_cluster, globular, planetary, nebula, remnant, other };

struct DeepSky {
    DsoType type = DsoType::other;
    double ra_deg = 0, dec_deg = 0;             // J2000.0
    double mag = 99;                            // 99 when unknown
    double major_arcmin = 0, minor_arcmin = 0;  // 0 when unknown; minor 0 with a major
                                                // axis: round (a cluster), as large as major
    double pa_deg = -1;                         // position angle of the major axis from north
                                                // through east, 0-179; -1 when unknown
    std::string name;                           // "M 31", "NGC 869", "IC 4715"
    std::string common_name;                    // "Andromeda Galaxy"; "" when none
};

// Parses DEEPSKY.DAT: "type ra dec mag major minor pa name" a line, type one of G O C P N R X.
// False with "line N: reason" in *error.
bool parse_deepsky(const std::string &text, std::vector<DeepSky> *out, std::string *error);

// The name as charts print it: "M31" for a Messier object, others as given.
std::string dso_label(const DeepSky &obj);

namespace chart {

// --- Stars (STARS.BIN) --------------------------------------------------------------------

// One star of a field.
struct FieldStar {
    double ra_deg = 0;   // right ascension, 0 <= ra < 360
    double dec_deg = 0;  // declination, -90 to 90
    double mag = 0;      // V magnitude, -2 to 10.5 (the file's range)
    double bv = 0;       // B-V colour index, -0.5 to 3.5, when has_bv
    bool has_bv = false;
    std::string label;  // the Bayer letter as a Greek letter in UTF-8 with its superscript
                        // number ("α", "π²"), a Latin letter ("q") or the Flamsteed number
                        // ("61"), without the constellation; "" when the star has none
};

// The star file, read and checked: held in memory, queried by field. Copyable; the queries
// do not change it, so several threads may query one catalogue at once.
class StarCatalogue {
  public:
    // Reads and checks the file at path (the layout is data/README.md's). False with
    // "PATH: reason" in *error when it cannot be read, is not a star file, is cut short or
    // longer than its heading says, fails its checksum, or holds a value out of range.
    bool load(const std::string &path, std::string *error);

    // The same checks on the file's bytes; false with the reason (without a path) in *error.
    bool decode(const std::string &bytes, std::string *error);

    // The number of stars, and the faintest V magnitude the file holds (0 for no file).
    size_t size() const;
    double faint_limit() const;

    // Internal: a declination band of the index.
    struct Band {
        uint32_t dec_lo = 0, dec_hi = 0;  // declination codes held, [dec_lo, dec_hi)
        uint32_t first_cell = 0, cells = 0;
    };

  private:
    bool adopt(std::string bytes, std::string *error);  // decode, keeping the bytes given
    friend std::vector<FieldStar> stars_in_circle(const StarCatalogue &, double, double, double,
                                                  double);
    friend std::vector<FieldStar> stars_in_box(const StarCatalogue &, double, double, double,
                                               double, double);
    std::string bytes_;                 // the whole file
    size_t records_at_ = 0;             // where the records begin in bytes_
    std::vector<Band> bands_;           // south to north
    std::vector<uint32_t> cell_first_;  // each cell's first record, and the count at the end
    std::vector<std::pair<uint32_t, std::string>> labels_;  // (record, label), by record
    size_t count_ = 0;
    double faint_ = 0;
};

// The stars of a field: every star of the catalogue within radius_deg of the centre (the
// angular distance, a cap on the sphere) with V <= mag_limit.
//   ra_deg, dec_deg  the field's centre; ra any finite value (brought into 0-360), dec -90..90
//   radius_deg       0 to 180 (180: the whole sky)
//   mag_limit        the faintest V taken, any value
// Returns the stars brightest first (equal magnitudes by R.A., then Dec.). Reads only the
// index cells that meet the field. NaN or out-of-range arguments give no star.
std::vector<FieldStar> stars_in_circle(const StarCatalogue &catalogue, double ra_deg,
                                       double dec_deg, double radius_deg, double mag_limit);

// The stars of a box of R.A. and Dec.: ra_from_deg <= R.A. <= ra_to_deg going east (the box
// crosses 0h when ra_to is below ra_from; ra_from == ra_to, or a span of 360 or more, is the
// whole circle), dec_lo_deg <= Dec. <= dec_hi_deg, V <= mag_limit. Angles as for
// stars_in_circle; brightest first.
std::vector<FieldStar> stars_in_box(const StarCatalogue &catalogue, double ra_from_deg,
                                    double ra_to_deg, double dec_lo_deg, double dec_hi_deg,
                                    double mag_limit);

// --- Lines and areas on the sky ------------------------------------------------------------

// A polyline or a ring on the sky, degrees. Consecutive points are at most 1 degree apart,
// so that a chart may join them by straight lines on the page.
struct SkyPath {
    std::vector<double> ra_deg, dec_deg;  // as many of each, two or more
};

// One stretch of constellation boundary between two constellations (drawn once, not once
// per side).
struct BoundaryLine {
    std::string first, second;  // the IAU abbreviations on either side, first < second
    SkyPath path;               // the IAU boundary of 1930, precessed from B1875.0
};

// Parses CONSTBRD.DAT (layout in data/README.md). False with "line N: reason" in *error, or
// a count mismatch or a missing end mark.
bool parse_boundaries(const std::string &text, std::vector<BoundaryLine> *out, std::string *error);

// The Milky Way as areas of increasing brightness.
struct MilkyWayArea {
    int level = 1;               // 1 the faint outer outline ... 5 the brightest clouds
    std::vector<SkyPath> rings;  // closed rings (the last point joins the first); the area
                                 // is the sky inside an odd number of its rings (SVG's
                                 // fill-rule evenodd), holes included
};
struct MilkyWay {
    std::vector<MilkyWayArea> areas;  // by level, 1 first
};

// Parses MILKYWAY.DAT (layout in data/README.md). False with "line N: reason" in *error, or a
// count mismatch or a missing end mark.
bool parse_milky_way(const std::string &text, MilkyWay *out, std::string *error);

// The Milky Way's rings are pieces of the areas cut at every 30 degrees of galactic longitude
// (the band's edges run right round the sky, and a ring round the sky has no inside on a
// page); none spans more than MILKY_WAY_RING_SPAN_DEG. So a chart fills each level's rings
// with fill-rule evenodd and no outline (the cuts would show), and leaves out the rings that
// cannot reach its field: a ring far from the field may, projected, enclose it from outside.
constexpr double MILKY_WAY_RING_SPAN_DEG = 50;

// Whether a ring may hold part of a field: true when one of its points lies within
// radius_deg + MILKY_WAY_RING_SPAN_DEG of the field's centre. A ring for which it is false
// holds no point of the field, and a stereographic projection centred on the field draws
// every ring for which it is true the right way round (none reaches the antipode).
//   ra_deg, dec_deg  the field's centre; radius_deg its radius, 0 to 90
bool ring_may_meet_field(const SkyPath &ring, double ra_deg, double dec_deg, double radius_deg);

}  // namespace chart

// --- All of it -------------------------------------------------------------------------------

// The chart data files together.
struct SkyData {
    chart::StarCatalogue catalogue;
    Constellations constellations;
    std::vector<DeepSky> deepsky;
    std::vector<chart::BoundaryLine> boundaries;
    chart::MilkyWay milky_way;
};

// The paths of the chart data files.
struct SkyFiles {
    std::string stars, constellations, deepsky, boundaries, milky_way;
};

// The chart data files where find_data_file (DATAPATH.h) finds them: STARS.BIN,
// CONSTELL.DAT, DEEPSKY.DAT, CONSTBRD.DAT, MILKYWAY.DAT.
SkyFiles find_sky_files();

// Reads all five files. False with "PATH: reason" in *error for the first that cannot be
// read or decoded; *out is then left partly filled and must not be used.
bool load_sky_data(const SkyFiles &files, SkyData *out, std::string *error);

// STARS.BIN, CONSTELL.DAT and DEEPSKY.DAT alone, from the paths given; boundaries and
// milky_way stay empty.
bool load_sky_data(const std::string &stars_path, const std::string &constellations_path,
                   const std::string &deepsky_path, SkyData *out, std::string *error);

}  // namespace tavrolin
