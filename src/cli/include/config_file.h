// The user's config file, $XDG_CONFIG_HOME/tavrolin/config.toml (else ~/.config/...): the
// defaults of some options and named sites. Read with CLI11's TOML reader; its lines are
// checked here, so that every fault names the file and the line.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavrolin::cli {

// One key of the file with the line it is on (from 1).
struct ConfigValue {
    std::string value;  // without its quotes
    int line = 0;
};

// A [sites.NAME] table: its place and further keys of the site ("" when not given).
struct NamedSite {
    std::string name;
    ConfigValue site;     // "LAT,LON[,HEIGHT]", checked with parse_site
    ConfigValue tz;       // an IANA zone name: the default of --tz
    ConfigValue horizon;  // a horizon file: the default of --horizon
    int line = 0;         // the line of [sites.NAME]
};

struct ConfigFile {
    std::string path;      // where it was looked for
    bool present = false;  // false: no file there (not an error)
    // The top-level keys given: site, twilight, max_mag, min_alt, elements, threads.
    std::map<std::string, ConfigValue> values;
    std::vector<NamedSite> sites;  // in the order of the file
};

// $XDG_CONFIG_HOME/tavrolin/config.toml when XDG_CONFIG_HOME is set and not empty, else
// $HOME/.config/tavrolin/config.toml, else "" (neither set).
std::string config_path();

// Reads and checks the file at path. A missing file gives present false and true. Returns
// false with one line in *error, "PATH, line N: fault" (or "PATH: fault" when the file cannot
// be read), for: a line that is neither a [table], a comment nor KEY = VALUE; an unknown table
// or key; a key given twice; a text where a number belongs or the other way round; a value
// its option would refuse (the same checks); a site that is not LAT,LON[,HEIGHT] (the
// top-level site may be the name of a [sites.NAME] table).
bool read_config(const std::string &path, ConfigFile *config, std::string *error);

// The named site, or nullptr.
const NamedSite *find_site(const ConfigFile &config, const std::string &name);

// "home, lapalma" (the names in the file's order), or "" when there are none.
std::string site_names(const ConfigFile &config);

// True when text is meant as a site's name rather than LAT,LON: no comma, and not starting
// as a number does ("52.37" is a site missing its longitude, not a name).
bool looks_like_name(const std::string &text);

}  // namespace tavrolin::cli

namespace tavrolin::cli {

// The settings the config file may hold, with the option each is the default of, the
// environment variable that beats the file ("" none) and the built-in default ("" none).
struct SettingRow {
    const char *key;       // the config file's key
    const char *option;    // the option of the subcommands (--threads: the program's own)
    const char *variable;  // e.g. "TAVROLIN_SITE"
    const char *built_in;  // as `tavrolin config` shows it
};
constexpr SettingRow kSettingRows[] = {
    {"site", "--site", "TAVROLIN_SITE", ""},
    {"twilight", "--twilight", "", "nautical (-12)"},
    {"max_mag", "--max-mag", "", "12"},
    {"min_alt", "--min-alt", "", "10"},
    {"elements", "--elements", "", "COMET.DAT"},
    {"threads", "--threads", "TAVROLIN_THREADS", "every core"},
};

}  // namespace tavrolin::cli
