// A site's horizon as a file of "azimuth altitude" lines, read and checked.
#pragma once

#include <string>
#include <vector>

namespace tavrolin::io {

// One point of a horizon.
//   az_deg   azimuth, degrees from north through east, 0 to 360
//   alt_deg  the horizon's altitude there, degrees, -5 to 90
struct HorizonPoint {
    double az_deg = 0, alt_deg = 0;
};

// Reads a horizon file.
//   path    the file ("-": standard input, named <stdin>): one point a line, two numbers (azimuth,
//   altitude) separated by white
//           space or a comma; '#' starts a comment to the line's end; blank lines are skipped
//   points  filled, in the file's order, when true is returned
//   error   when false is returned, one line "PATH, line N: what is wrong" ("PATH: reason" when
//           the file cannot be read or holds fewer than two points)
// Returns false for a file that cannot be read or is over 1 MiB, a line that is not two
// decimal numbers (read_real: no hexadecimal, nan or inf), an azimuth outside 0..360, an altitude
// outside -5..90, fewer than two points.
bool read_horizon_file(const std::string &path, std::vector<HorizonPoint> *points,
                       std::string *error);

// The same over a text already read (name stands for the file in messages).
bool parse_horizon(const std::string &text, const std::string &name,
                   std::vector<HorizonPoint> *points, std::string *error);

}  // namespace tavrolin::io
