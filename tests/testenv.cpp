// Every test program starts from one environment of its own, whatever the user has set or
// installed: no site, data folder or thread count from the environment, the data files looked
// for only in the current folder and $TAVROLIN_DATA (not in the build tree's data/ nor in an
// installed copy, see DATAPATH.h), no config file (HOME and XDG_CONFIG_HOME name a folder of
// the build that holds none), and UTC as the local time. A test that needs one of these sets
// it itself; the programs it runs inherit the rest.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        for (const char *name : {"TAVROLIN_DATA", "TAVROLIN_SITE", "TAVROLIN_THREADS"})
            ::unsetenv(name);
        ::setenv("TAVROLIN_DATA_ONLY", "1", 1);
        ::setenv("TZ", "UTC", 1);
        const std::string home = std::string(TAVROLIN_BIN_DIR) + "/test-home";
        ::mkdir(home.c_str(), 0755);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/no-config").c_str(), 1);
    }
};

const TestEnvironment environment;

}  // namespace
