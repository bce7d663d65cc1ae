// The deep-sky catalogue MESSIER.DAT: records of six white-space separated fields (name,
// R.A. hours and minutes, Dec degrees and minutes, a further number that is not used), no
// heading. The reader is pure: text in, objects and messages out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrolin::io {

// One object of the catalogue.
//   name    at most kDsoNameMax characters (a longer name is cut, with a note)
//   ra      right ascension, equinox 2000, radians: (h + m / 60) x pi/12
//   dec     declination, equinox 2000, radians: (d + dm / 60) x pi/180 (see note 4)
//   line    the line on which the record begins, counted from 1
//   record  the record's number, counted from 1 (comment lines are not records)
struct DeepSkyObject {
    std::string name;
    double ra = 0;
    double dec = 0;
    long line = 0;
    long record = 0;
};

constexpr size_t kDsoNameMax = 5;

// What a MESSIER.DAT holds.
//   objects   the usable records, in file order, at most the capacity asked for
//   not_text  the text holds NUL bytes: nothing else is read
//   messages  notes and refusals in file order, each one line with its line end
struct DeepSkyFile {
    std::vector<DeepSkyObject> objects;
    bool not_text = false;
    std::vector<std::string> messages;
};

// Reads the objects of a catalogue's text.
//   text        the whole file; a UTF-8 byte-order mark at its start is ignored, and CR, LF
//               and CRLF each end a line
//   file_label  the name that begins each message, e.g. "MESSIER.DAT"
//   capacity    the most objects taken; a further usable record ends the reading, with a note
// Notes:
// 1. A line whose first word begins with '#' is a comment, skipped without a message.
// 2. A record may spread over lines: its six fields are the next six words. When one cannot
//    be what it must be, the record is refused and reading resumes at the start of the line
//    of the failing word if that line is later than the record's first, else at the line
//    after the record's first, so "M 31 ..." costs only its own record.
// 3. The fields must be: hours an integer 0 to 23; minutes a finite real, 0 or more and
//    below 60; degrees an integer -90 to 90; Dec minutes an integer -59 to 59, and the whole
//    declination within 90 degrees; the sixth a finite real. Reals are multiplied by
//    READFACTOR (IO.h) as every real read.
// 4. A degrees field written with a minus sign ("-0" too) makes the minutes southern
//    whatever their own sign: "-5 30" and "-5 -30" are both -5.5 degrees, "-0 30" -0.5.
// 5. A name that repeats the (cut) name of an object already taken is reported and the
//    repeat is skipped whole.
DeepSkyFile parse_deepsky_text(const std::string &text, const char *file_label, size_t capacity);

}  // namespace tavrolin::io
