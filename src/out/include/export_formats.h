// Comet elements written for other programs: the MPC's one-line layout, XEphem's .edb
// database lines, Stellarium's ssystem_minor.ini sections and Celestia's .ssc objects. One
// writer per format over the same list of comets, and a table of the formats that a command
// picks from by name. Pure: values in, text and messages out; nothing is printed.
//
// The formats follow, for each, the documentation or the files named here (never another
// program's code):
//   mpc         the Minor Planet Center's "Orbital elements of comets" one-line layout, as
//               its file CometEls.txt (and Debian's kstars-data copy of it) lays it out:
//               the columns MPCLINE.h reads, epoch in columns 82-89
//   xephem      the .edb database format of the XEphem 3.7 reference manual ("Database
//               file format"), with the comet lines of PyEphem 4.1.4's documentation
//               (whose readdb takes them)
//   stellarium  the comet sections of the ssystem_minor.ini that Stellarium 0.22.2 ships
//               (Debian's stellarium-data: keys, their spelling and the defaults its header
//               lists)
//   celestia    the solar system catalogue (.ssc) format of Celestia 1.6's documentation
//               (objects with an EllipticalOrbit around "Sol")
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ELEMWRITE.h"

namespace tavrolin::out {

// A message about one comet of the list, or about the whole file.
//   index     the comet's place in the list, from 0 (unused when whole_file)
//   whole_file  the message concerns the file (written once), not one comet
//   left_out  the comet is not in the text: the format cannot hold it (out of its range)
//   text      what happened and what was written instead, one line without line end and
//             without the comet's name (the caller names it)
struct ExportMessage {
    size_t index = 0;
    bool whole_file = false;
    bool left_out = false;
    std::string text;
};

// What a writer gives: the whole file's text (empty when no comet could be written), the
// count of comets in it, and the messages in list order (the file's before the comets').
struct ExportText {
    std::string text;
    size_t written = 0;
    std::vector<ExportMessage> messages;
};

// The comets of one epoch, as the writers take them.
//   comets    the comets' values (ELEMWRITE.h): designation and name as the element file
//             has them (one word each; '_' stands for a blank of the name), perihelion time
//             (Julian date, TT), q (AU, > 0), e (>= 0), the angles in degrees of the ecliptic
//             and equinox J2000.0, H and n of H + 5 log delta + 2.5 n log r
//   epoch_jd  the osculation epoch shared by every comet, Julian date (TT)
using ExportWriter = ExportText (*)(const std::vector<io::ElementValues> &comets, double epoch_jd);

// The MPC's one-line layout, a line per comet (168 columns at most, trailing blanks left out):
// columns 1-12 the packed designation, 15-29 the perihelion date (day to 1e-4), 31-39 q and
// 42-49 e (1e-6), 52-79 peri, node, i (1e-4 degree), 82-89 the epoch YYYYMMDD, 92-95 H and
// 97-100 G (= n; 0.1), 103-158 the designation and name as the MPC writes them.
// Notes:
// 1. The designation is rebuilt from the element file's word, so that import gives that word
//    back: "C2019Y4" is C/2019 Y4, "73P-BU" 73P-BU, "C14UN271" (a word without the century)
//    C/2014 UN271 with the century nearest the perihelion year, "C14UN27_2" (a repeat that
//    import made unique) the designation of the comet it repeats. A word that is no MPC
//    designation, or a name that would not read back (a '(' in it, too long), is left out.
// 2. Values are rounded to the columns (the perihelion time as one number, so that day
//    31.99996 becomes the 1st of the next month; angles of 360.0000 become 0.0000); a file
//    note says so when a value lost digits. Left out: q of 100 AU or more, e of 10 or more,
//    H or n outside -9.9 to 99.9, perihelion years outside 1 to 9999, an epoch that is no
//    0h TT or lies outside the years 1000 to 9999.
// 3. Every line written reads back through parse_mpc_line (MPCLINE.h) to the same
//    designation, name and values within the rounding; a line that would not is left out.
ExportText write_mpc(const std::vector<io::ElementValues> &comets, double epoch_jd);

// XEphem .edb lines: a comment line ("* ...") naming the epoch and the equinox, then one line
// a comet, fields separated by commas:
//   e < 1  name,e,i,node,peri,a,n,e,M,E,2000,g H,n   (a = q/(1-e) in AU, n the mean daily
//          motion in degrees, M = 0 at E, the perihelion time as month/day.dddddd/year)
//   e = 1  name,p,T,i,peri,q,node,2000,H,n   (e within 1e-12 of 1, as read)
//   e > 1  name,h,T,i,node,peri,e,q,2000,H,n
// The name is the MPC designation and name (as write_mpc builds them, else the element
// file's words with blanks for '_'); ',' and '|' in it become ';' and '/'. Angles to 1e-7
// degree, a, q and e to 12 and 10 significant digits, times to 1e-6 day (the digits of
// COMET.DAT; the 1e-7 day that its reader adds to every date, IO.h, is so dropped). The .edb lines
// have no field for the osculation epoch: the comment names it (a file note says so). Left out: a
// perihelion time outside the years 1 to 9999 (the date field's).
ExportText write_xephem(const std::vector<io::ElementValues> &comets, double epoch_jd);

// Stellarium ssystem_minor.ini sections, one a comet:
//   [section]  the name in lower case without blanks, '/' and other signs ("c2019y4(atlas)"),
//              "_2", "_3" ... added to a repeat
//   name (',', ';' and '"' of it become blanks), parent = Sun, type = comet, coord_func =
//   comet_orbit, orbit_TimeAtPericenter (JD, TT, to 1e-6 day), orbit_PericenterDistance (AU),
//   orbit_Eccentricity, orbit_ArgOfPericenter, orbit_AscendingNode, orbit_Inclination (degrees,
//   ecliptic J2000.0), orbit_Epoch (the osculation epoch, JD), orbit_good (200: days either side of
//   the epoch for which Stellarium takes the orbit as good, the span over which Tavrolin's own
//   commands use the elements without a note), absolute_magnitude (H), slope_parameter (n:
//   Stellarium's comet magnitude is H + 5 log delta + 2.5 slope log r), radius = 5, albedo = 0.1,
//   and the dust tail factors of the shipped comets (0.4, 1.5, 1.5).
// Every orbit fits (hyperbolas and parabolas included); nothing is left out.
ExportText write_stellarium(const std::vector<io::ElementValues> &comets, double epoch_jd);

// Celestia .ssc objects, one a comet: "NAME:DESIG" "Sol" { Class "comet" Radius 5
// EllipticalOrbit { Epoch (the osculation epoch, JD) Period (years of 365.25 days)
// PericenterDistance Eccentricity Inclination AscendingNode ArgOfPericenter MeanAnomaly (at the
// epoch) } }, the angles in degrees of the ecliptic and equinox J2000.0 (the default frame of
// an object around the Sun).
// Notes:
// 1. The mean anomaly at the epoch is written within -180 to 180 degrees for an ellipse. A
//    hyperbola (e > 1) keeps its form: Celestia takes the mean motion from Period, written as
//    2 pi sqrt(|a|^3 / k^2) with |a| = q/(e-1), and the hyperbolic mean anomaly at the epoch
//    (of any size or sign).
// 2. A parabola (e = 1) has no period: it is written as the hyperbola of the same q and
//    perihelion time with e = 1.000001, with a note. The two stay within 4.5e-6 AU (0.9" seen
//    from 1 AU) for a year either side of perihelion at q = 1 AU, 3.5e-5 AU at q = 0.1 AU,
//    and drift apart over longer spans (8e-5 AU after ten years at q = 1 AU).
// 3. The .ssc has no magnitude law for comets: H and n are not written (a file note says so).
// 4. '"' and ':' in names become '\'' and ';' (':' separates Celestia's names).
ExportText write_celestia(const std::vector<io::ElementValues> &comets, double epoch_jd);

// One row of the format table.
//   name     the word of --format ("mpc")
//   program  who reads it, for messages and help ("MPC one-line comet elements (CometEls.txt)")
//   write    its writer
struct ExportFormat {
    const char *name;
    const char *program;
    ExportWriter write;
};

// The formats, in the order the help lists them: mpc, xephem, stellarium, celestia.
const std::vector<ExportFormat> &export_formats();

// The row of a format's name (exact, lower case), or nullptr.
const ExportFormat *find_export_format(const std::string &name);

// The MPC's designation of an element file's designation word, as write_mpc rebuilds it
// (see its note 1; "_N" repeats are not resolved here), and the 12 packed columns.
//   desig       the word, e.g. "C2019Y4", "2P", "73P-BU", "C14UN271"
//   peri_year   the perihelion year, for the century of a word that lost it
// Returns false when the word is no MPC comet designation (then the outputs are untouched).
bool mpc_designation(const std::string &desig, int peri_year, std::string *mpc,
                     std::string *packed);

}  // namespace tavrolin::out
