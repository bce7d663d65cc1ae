// Where the program finds its data files (COMET.DAT, EARTHTRM.DAT, MESSIER.DAT and the files
// of the observer's layer).
//
// The search path, in order (each place once):
//   1. the current folder;
//   2. $TAVROLIN_DATA, when it is set and not empty;
//   3. the build tree's data/ folder, only for a program run from the build folder it was
//      built in (build/tavrolin, the tests), so that a build finds the tree's data;
//   4. for any other program, ../share/tavrolin beside its own folder (from /proc/self/exe),
//      so that a relocated install, a `dpkg -x` or a package built for /usr finds its data;
//   5. the install prefix's data folder, fixed at build time (e.g. /usr/local/share/tavrolin).
// With TAVROLIN_DATA_ONLY=1 in the environment only 1 and 2 are searched (the tests set it,
// so that neither the tree's data nor an installed copy stands in for a missing file).
#pragma once

#include <string>
#include <vector>

namespace tavrolin::io {

// One place of the search path.
//   folder  the folder, without a trailing '/'; "." for the current folder
//   what    how a message names it: "the current folder", "$TAVROLIN_DATA /x",
//           "the build tree's data folder /src/data", "/opt/t/share/tavrolin" (the folder
//           beside the program's, normalised), "/usr/share/tavrolin"
//   fault   for $TAVROLIN_DATA only: "" when it is a folder that holds something, else
//           "no such folder", "a file, not a folder" or "an empty folder" (the place stays in
//           the path; nothing can be found there)
struct DataPlace {
    std::string folder;
    std::string what;
    std::string fault;
};

// The search path as it stands now (it depends on the environment and on where the program
// lives). Reads: TAVROLIN_DATA, TAVROLIN_DATA_ONLY, /proc/self/exe, the file system (stat and
// a look into the folder of $TAVROLIN_DATA).
std::vector<DataPlace> data_search_path();

// The path under which a data file is to be opened.
//   name  a file name without folder, e.g. "COMET.DAT"
// Returns the path of name in the first place of data_search_path() where it exists and is
// not a folder ("COMET.DAT" itself in the current folder). When none holds it, name itself,
// so that opening it fails with the usual reason; data_search_places() then says where it
// was looked for.
std::string find_data_file(const std::string &name);

// The places of the search path in words, for a message about a file that was not found:
// "the current folder, $TAVROLIN_DATA /x (no such folder), the build tree's data folder
// /src/data and /usr/local/share/tavrolin; TAVROLIN_DATA is not set" (the last clause when
// it is not set or empty).
std::string data_search_places();

// A reason for a data file that could not be opened, with the places it was looked for:
//   name    the file name as searched ("COMET.DAT"); a name with '/' is not searched
//   reason  the system's reason, e.g. "No such file or directory"
// Returns reason + " (looked for in " + data_search_places() + ")" when reason is the
// system's text for ENOENT and name holds no '/'; otherwise reason as it is.
std::string data_file_reason(const std::string &name, const std::string &reason);

// The install prefix's data folder that find_data_file looks in last.
const char *installed_data_dir();

}  // namespace tavrolin::io
