#include "DATAPATH.h"

#include <sys/stat.h>

#include <cstdlib>

#ifndef TAVROLIN_DATADIR
#define TAVROLIN_DATADIR "/usr/local/share/tavrolin"
#endif

namespace tavrolin::io {

namespace {

bool IsFile(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

const char *installed_data_dir() {
    return TAVROLIN_DATADIR;
}

std::string find_data_file(const std::string &name) {
    if (IsFile(name)) return name;
    const char *env = std::getenv("TAVROLIN_DATA");
    if (env != nullptr && env[0] != '\0') {
        std::string candidate = std::string(env) + "/" + name;
        if (IsFile(candidate)) return candidate;
    }
    std::string installed = std::string(installed_data_dir()) + "/" + name;
    if (IsFile(installed)) return installed;
    return name;
}

}  // namespace tavrolin::io
