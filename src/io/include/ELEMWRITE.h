// The comet element file COMET.DAT as the programs write it: the heading line, which may name
// the elements' osculation epoch, and one record a line, in the layout that ELEMFILE.h reads.
// Pure: values in, text out.
#pragma once

#include <string>

namespace tavrolin::io {

// One comet's record in the writer's terms.
//   desig, name  one word each, at most 9 and 35 characters (longer ones are written whole;
//                the reader then cuts them)
//   tp_jd        time of perihelion passage, Julian date (TT, as the MPC's elements)
//   e            eccentricity, >= 0
//   q            perihelion distance, AU, > 0
//   incl_deg, node_deg, peri_deg  inclination, ascending node, argument of perihelion,
//                degrees, ecliptic and equinox J2000.0
//   h, n         absolute magnitude and slope of H + 5 log delta + 2.5 n log r
struct ElementValues {
    std::string desig, name;
    double tp_jd = 0, e = 0, q = 0, incl_deg = 0, node_deg = 0, peri_deg = 0, h = 0, n = 0;
};

// The heading line with its line end: the field names, and "epoch YYYY.MMDD" at its end when
// has_epoch (epoch_jd a Julian date, 0h of the day; a fraction of the day is dropped). It is
// at most 74 characters, within the 79 that the classic reader keeps.
std::string element_heading(bool has_epoch, double epoch_jd);

// One record line with its line end, the fields in aligned columns:
//   designation, name, perihelion date YYYY.MMDDdddddd (the day's fraction to 1e-6 day,
//   rounded, so that 0.9999996 becomes 0h of the next day), e and q to 1e-8, the angles to
//   1e-6 degree (node and perihelion brought into 0 to 360), H and n with the digits they
//   need (at least one decimal: 4.0, 16.25).
// Read back by parse_element_text, the values come back within those roundings.
std::string element_record(const ElementValues &v);

// Whether element_record can write v so that the element reader gives it back: the
// perihelion within the Gregorian years 1583 to 9999 that the record's date can hold (a
// distant orbit carried a little way can put it hundreds of thousands of years off), and
// every value finite.
//   why  when false is returned: a one-line reason without full stop, e.g. "the perihelion
//        falls in the year -9829, outside the years 1583-9999 an element file's dates hold"
bool element_record_fits(const ElementValues &v, std::string *why);

}  // namespace tavrolin::io
