// The observation file (ICQ lines) as every command reads it: read, its lines matched to the
// element file's comets, one wording for its messages.
#pragma once

#include <string>
#include <vector>

#include "element_source.h"
#include "icq.h"

namespace tavrolin::app {

// An observation file read.
//   path    the file as given (observations are the user's, never searched for)
//   file    the reader's records (each matched to a usable comet of the element source when
//           its designation is one) and refusals
//   notes   lines for standard error without line end: each refused line, named with its
//           number ("obs.icq, line 12: ...; the line is skipped")
//   status  ok; failure with error set when the file cannot be read or holds NUL bytes
struct ObservationSource {
    std::string path;
    io::IcqFile file;
    std::vector<std::string> notes;
    Status status = Status::ok;
    std::string error;

    // "obs.icq: 2 lines were skipped (see above)", or "" when none was: the line that ends a
    // command's output, whose status is then 1.
    std::string refused_line() const;
};

// Reads the observations and matches their designations to the usable comets of elements.
// A path of "-" reads standard input, named "<stdin>" in the messages.
ObservationSource read_observations(const std::string &path, const ElementSource &elements);

}  // namespace tavrolin::app
