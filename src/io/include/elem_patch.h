// One comet's absolute magnitude and slope replaced in the text of an element file, every other
// byte left as it was. Pure: text in, text out.
#pragma once

#include <string>

namespace tavrolin::io {

// Replaces the 9th and 10th fields (H and n) of the record that begins on a line.
//   text    the whole element file as read (a byte-order mark, CR, LF or CRLF line ends,
//           comment lines and records spread over lines as parse_element_text takes them)
//   line    the line on which the record begins, counted from 1 (CometRecord::line)
//   h, n    the new words, e.g. "11.23" and "5.41"
//   out     set to the new text when true is returned
// Each new word takes the place of the old one, right-aligned over the old word and the
// blanks before it when it fits there with one blank to spare (so aligned columns stay
// aligned), else in the old word's place with the rest of the line moved along.
// Returns false with a one-line reason when the line does not exist or the record's words do
// not reach ten.
bool replace_magnitude_law(const std::string &text, long line, const std::string &h,
                           const std::string &n, std::string *out, std::string *reason);

}  // namespace tavrolin::io
