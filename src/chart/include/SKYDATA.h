// The finder charts' sky: stars (data/STARS.BIN), constellation figures and names
// (data/CONSTELL.DAT) and deep-sky objects with their types (data/DEEPSKY.DAT). The decoders
// take the file's bytes; the loaders read the path they are given and nothing else.
#pragma once

#include <string>
#include <vector>

namespace tavrolin {

// One star, J2000.0 at the epoch 2000.0.
struct Star {
    float ra_deg;   // 0 to 360
    float dec_deg;  // -90 to 90
    float mag;      // V magnitude
};

// The whole file in *bytes; false with "PATH: reason" in *error.
bool read_file(const std::string &path, std::string *bytes, std::string *error);

// Decodes STARS.BIN: the magic "TVSTARS1", a little-endian 32-bit count N, then N records of
// 8 bytes (R.A. in 2^-24 of the circle, 3 bytes; Dec + 90 deg in 180/2^24 deg, 3 bytes;
// magnitude in hundredths, signed 16 bits), ordered by declination. The stars come out in
// the file's order. Returns false with the reason in *error for a wrong magic, a count that
// the bytes do not hold, or records out of declination order (the queries rely on it).
bool decode_stars(const std::string &bytes, std::vector<Star> *stars, std::string *error);
bool load_stars(const std::string &path, std::vector<Star> *stars, std::string *error);

// The indices [first, last) of the stars, ordered by declination, with dec_lo <= Dec <= dec_hi.
void stars_in_dec_band(const std::vector<Star> &stars, double dec_lo, double dec_hi, size_t *first,
                       size_t *last);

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
    std::vector<ConstellationName> names;
};

// Parses CONSTELL.DAT: lines "N abbr ra dec Name_with_underscores" and
// "L abbr ra dec ra dec ...", '#' comments. False with "line N: reason" in *error.
bool parse_constellations(const std::string &text, Constellations *out, std::string *error);

// The symbol classes of deep-sky objects.
enum class DsoType { galaxy, open_cluster, globular, planetary, nebula, remnant, other };

struct DeepSky {
    DsoType type = DsoType::other;
    double ra_deg = 0, dec_deg = 0;             // J2000.0
    double mag = 99;                            // 99 when unknown
    double major_arcmin = 0, minor_arcmin = 0;  // 0 when unknown
    double pa_deg = -1;                         // position angle of the major axis, -1 when unknown
    std::string name;                           // "M 31", "NGC 869", "IC 4715"
};

// Parses DEEPSKY.DAT: "type ra dec mag major minor pa name" a line, type one of G O C P N R X.
// False with "line N: reason" in *error.
bool parse_deepsky(const std::string &text, std::vector<DeepSky> *out, std::string *error);

// The name as charts print it: "M31" for a Messier object, others as given.
std::string dso_label(const DeepSky &obj);

// The three files together.
struct SkyData {
    std::vector<Star> stars;
    Constellations constellations;
    std::vector<DeepSky> deepsky;
};

// Reads STARS.BIN, CONSTELL.DAT and DEEPSKY.DAT from the paths given. False with
// "PATH: reason" in *error for the first that cannot be read or decoded.
bool load_sky_data(const std::string &stars_path, const std::string &constellations_path,
                   const std::string &deepsky_path, SkyData *out, std::string *error);

}  // namespace tavrolin
