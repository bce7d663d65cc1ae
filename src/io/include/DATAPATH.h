// Where the program finds its data files (COMET.DAT, EARTHTRM.DAT, MESSIER.DAT and the files
// of the observer's layer).
#pragma once

#include <string>

namespace tavrolin::io {

// The path under which a data file is to be opened.
//   name  a file name without folder, e.g. "COMET.DAT"
// Returns the first of these that names an existing file: name itself (the current folder),
// $TAVROLIN_DATA/name when the variable is set and not empty, and the installed data folder
// (share/tavrolin under the install prefix, fixed at build time). When none exists, name
// itself, so that opening it fails with the usual message for the current folder.
// Reads: the environment variable TAVROLIN_DATA, the file system (stat only).
std::string find_data_file(const std::string &name);

// The installed data folder that find_data_file looks in last.
const char *installed_data_dir();

}  // namespace tavrolin::io
