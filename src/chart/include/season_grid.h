// The season chart: a grid of nights (across) and the time of night from local mean noon
// (down), each cell shaded by the state of the sky, the comet's altitude drawn where it is up
// in the dark, the Moon's hours hatched by its phase, the months named below and the comet's
// magnitude drawn along the top. Pure: values in, an SVG document out.
#pragma once

#include <string>
#include <vector>

namespace tavrolin::chart {

// The state of the sky in a cell, by the Sun's geometric altitude h.
enum class SkyState : unsigned char {
    Day = 0,           // h >= -0.833 (the Sun's upper limb up, refraction included)
    Civil = 1,         // -6 <= h < -0.833
    Nautical = 2,      // -12 <= h < -6
    Astronomical = 3,  // -18 <= h < -12
    Dark = 4,          // h < -18
};
// The state for a Sun altitude, degrees.
SkyState sky_state(double sun_alt_deg);

// What the chart shows.
//   title        the first line (the comet), subtitle the second (site, twilight limit)
//   steps        cells down a column (the day from local mean noon divided evenly), >= 1
//   year, month, day  each night's date (its evening), one entry a night
//   sky          steps cells a night, night by night: SkyState
//   comet_alt    the comet's apparent altitude, degrees, where it counts as up in the dark
//                (at least the minimum altitude, above the horizon, the Sun below the limit);
//                NaN elsewhere
//   moon_up      1 where the Moon's upper limb is above the horizon
//   moon_illum   per night, 0 to 1; waxing per night
//   mag          per night, the comet's magnitude (NaN: none)
struct SeasonGridData {
    std::string title, subtitle;
    int steps = 96;
    std::vector<int> year, month, day;
    std::vector<unsigned char> sky;
    std::vector<float> comet_alt;
    std::vector<unsigned char> moon_up;
    std::vector<double> moon_illum;
    std::vector<unsigned char> waxing;
    std::vector<double> mag;
};

// The SVG document (UTF-8, numbers with two decimals, the same data giving the same bytes).
// Each night is a column 2 units wide (at least 600 units of grid in all), each cell of a
// column as tall as 480 units / steps; runs of equal cells are drawn as one rectangle. The
// comet's altitude is shaded in bands of 10 degrees (10-20, 20-30, ... , 60 and above), the
// darker band the lower, with a line at each band's edge; the Moon's cells are hatched, the
// hatch the more opaque the fuller the Moon. A legend names the shades.
std::string season_grid_svg(const SeasonGridData &data);

}  // namespace tavrolin::chart
