/*
 * Builds the ordered list of folders in which data files are looked for, picks the first folder
 * that has the file, and words the list for messages. data_search_path is the one source:
 * find_data_file walks its result, while data_search_places and, through it, data_file_reason turn
 * it into text after a failed open. The list is worked out afresh on each call from the
 * environment, the running program's place and the build-time folders, and nothing is kept in
 * between.
 */
#include "DATAPATH.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// Fixed at build time (src/io/CMakeLists.txt).
#ifndef TAVROLIN_DATADIR
#define TAVROLIN_DATADIR "/usr/local/share/tavrolin"
#endif
#ifndef TAVROLIN_BIN_TO_DATA
#define TAVROLIN_BIN_TO_DATA "../share/tavrolin"
#endif
#ifndef TAVROLIN_TREE_DATA
#define TAVROLIN_TREE_DATA ""
#endif
#ifndef TAVROLIN_TREE_BIN
#define TAVROLIN_TREE_BIN ""
#endif

namespace tavrolin::io {

namespace {

// Whatever is not a folder passes, a device or pipe included; stat follows symbolic links, so a
// dangling link fails.
bool IsFile(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// "" for a folder that holds an entry, else what is wrong with it.
std::string FolderFault(const std::string &folder) {
    struct stat st;
    // ENOTDIR means that an earlier part of the path is a file, which is worded like a missing
    // folder.
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "no such folder" : std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "a file, not a folder";
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr) return std::strerror(errno);
    bool empty = true;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty ? "an empty folder" : "";
}

// The folder holding the running program, made canonical; "" when it cannot be known.
std::string ProgramFolder() {
    // Where /proc is absent realpath gives null, and the empty result makes data_search_path leave
    // out the places derived from the program.
    char *exe = ::realpath("/proc/self/exe", nullptr);
    if (exe == nullptr) return "";
    std::string path(exe);
    std::free(exe);
    const size_t slash = path.rfind('/');
    // "/usr/bin/prog" gives "/usr/bin"; a program right under the root keeps the slash, so "/prog"
    // gives "/".
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

std::string Canonical(const std::string &path) {
    char *real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return "";
    std::string result(real);
    std::free(real);
    return result;
}

bool SameFolder(const std::string &a, const std::string &b) {
    const std::string ca = Canonical(a), cb = Canonical(b);
    // A path that cannot be resolved comes back empty, so two missing folders do not count as the
    // same one.
    return !ca.empty() && ca == cb;
}

std::string Trimmed(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

const char *installed_data_dir() {
    return TAVROLIN_DATADIR;
}

std::vector<DataPlace> data_search_path() {
    std::vector<DataPlace> places;
    places.push_back({".", "the current folder", ""});
    const char *env = std::getenv("TAVROLIN_DATA");
    if (env != nullptr && env[0] != '\0') {
        const std::string folder = Trimmed(env);
        // A faulty folder stays in the list with its fault: find_data_file passes over it, but
        // messages can still say what is wrong with it.
        places.push_back({folder, "$TAVROLIN_DATA " + folder, FolderFault(folder)});
    }
    const char *only = std::getenv("TAVROLIN_DATA_ONLY");
    if (only != nullptr && std::strcmp(only, "1") == 0) return places;

    // A place already in the path (the same folder by another name) is not added again.
    auto add = [&places](const std::string &folder, const std::string &what) {
        // The plain text test catches equal names of a folder that does not exist, which
        // SameFolder would call different.
        for (const DataPlace &p : places)
            if (p.folder == folder || SameFolder(p.folder, folder)) return;
        places.push_back({folder, what, ""});
    };
    const std::string program = ProgramFolder();
    const std::string tree_bin = TAVROLIN_TREE_BIN, tree_data = TAVROLIN_TREE_DATA;
    const bool in_tree = !program.empty() && !tree_bin.empty() && !tree_data.empty() &&
                         SameFolder(program, tree_bin);
    if (in_tree) {
        add(tree_data, "the build tree's data folder " + tree_data);
    } else if (!program.empty()) {
        // The ".." is folded as text: a program in /opt/t/bin with "../share/tavrolin" gives
        // /opt/t/share/tavrolin. ProgramFolder has already resolved links, so folding cannot step
        // out of the wrong folder.
        const std::string beside =
            Trimmed(std::filesystem::path(program + "/" + TAVROLIN_BIN_TO_DATA).lexically_normal());
        add(beside, beside);
    }
    add(TAVROLIN_DATADIR, TAVROLIN_DATADIR);
    return places;
}

std::string find_data_file(const std::string &name) {
    for (const DataPlace &p : data_search_path()) {
        if (!p.fault.empty()) continue;
        std::string candidate = p.folder == "." ? name : p.folder + "/" + name;
        if (IsFile(candidate)) return candidate;
    }
    // With no hit the bare name goes back, so the caller's own open fails and supplies the reason
    // to report.
    return name;
}

std::string data_search_places() {
    const std::vector<DataPlace> places = data_search_path();
    std::string words;
    for (size_t k = 0; k < places.size(); ++k) {
        // Two places read "a and b", three read "a, b and c".
        if (k > 0) words += k + 1 == places.size() ? " and " : ", ";
        words += places[k].what;
        if (!places[k].fault.empty()) words += " (" + places[k].fault + ")";
    }
    const char *env = std::getenv("TAVROLIN_DATA");
    if (env == nullptr || env[0] == '\0') words += "; TAVROLIN_DATA is not set";
    return words;
}

std::string data_file_reason(const std::string &name, const std::string &reason) {
    // A name with a slash was not meant for the search, and other errors are not about where the
    // file lies. The test compares text, so the caller must pass strerror's words unchanged.
    if (name.find('/') != std::string::npos || reason != std::strerror(ENOENT)) return reason;
    return reason + " (looked for in " + data_search_places() + ")";
}

}  // namespace tavrolin::io
