/*
 * Finds, reads and checks the config file, and looks up the named sites it defines. read_config
 * goes over the text twice: Scan checks its form line by line and keeps line numbers for the
 * messages, then CLI11's TOML reader parses the same text and the two readings of a value must
 * agree. Only then are values checked for range and stored, first the tables as empty sites, then
 * the keys into them. Rules that need the whole file, such as a site table having coordinates,
 * come last. A missing file is not an error.
 */
#include "config_file.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "COMMON.h"
#include "numbers.h"

namespace tavrolin::cli {

namespace {

// How a value must be written: text needs double quotes, number must have none, and either allows
// both forms.
enum class Kind { text, number, either };

struct Key {
    const char *name;
    Kind kind;
};

// The keys allowed before the first table heading. A key added here also needs its check in
// read_config, which otherwise only refuses an empty value.
constexpr Key kTopKeys[] = {{"site", Kind::text},      {"twilight", Kind::either},
                            {"max_mag", Kind::number}, {"min_alt", Kind::number},
                            {"elements", Kind::text},  {"threads", Kind::number}};
constexpr Key kSiteKeys[] = {{"site", Kind::text}, {"tz", Kind::text}, {"horizon", Kind::text}};

// Also strips the carriage return, so a file with CRLF line ends reads the same as one with LF.
std::string Trim(const std::string &s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// True for a name of letters, digits, '_' and '-' only. A dot is refused, so [sites.a.b] is not a
// valid heading, and so is the empty name of [sites.]. The cast is needed because isalnum is
// undefined for negative char values.
bool Bare(const std::string &s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

template <size_t N>
std::string Names(const Key (&keys)[N]) {
    std::string out;
    for (const Key &k : keys) out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

// Gives a null pointer for an unknown name; the array's size is deduced, so both key tables can be
// passed as they are.
template <size_t N>
const Key *Find(const Key (&keys)[N], const std::string &name) {
    for (const Key &k : keys)
        if (name == k.name) return &k;
    return nullptr;
}

// One KEY = VALUE line as written.
struct Written {
    std::string table;  // "" or the NAME of [sites.NAME]
    std::string key;
    std::string value;  // without quotes
    int line = 0;
};

// The file's lines checked one by one; the values are taken from CLI11's reading after.
bool Scan(const std::string &path, const std::string &text, std::vector<Written> *keys,
          std::vector<std::pair<std::string, int>> *tables, std::string *error) {
    std::istringstream in(text);
    // Empty while top-level keys are read. Once a heading has set it, it is never empty again, so
    // top-level keys must stand before the first table.
    std::string table;
    std::set<std::string> seen_tables;
    int n = 0;
    // Returns false so that a check can end the scan with "return fault(...)". It captures n by
    // reference and so names the line being read.
    auto fault = [&](const std::string &why) {
        *error = path + ", line " + std::to_string(n) + ": " + why;
        return false;
    };
    for (std::string raw; std::getline(in, raw);) {
        ++n;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            const std::string rest = close == std::string::npos ? "" : Trim(line.substr(close + 1));
            if (close == std::string::npos || (!rest.empty() && rest[0] != '#'))
                return fault("a table heading is [sites.NAME]: " + io::quoted(line));
            const std::string name = Trim(line.substr(1, close - 1));
            // The prefix test comes first, so substr(6) runs only on a name of at least six
            // characters and cannot throw.
            if (name.compare(0, 6, "sites.") != 0 || !Bare(name.substr(6)))
                return fault("unknown table [" + name +
                             "] (the file holds top-level keys and [sites.NAME] tables)");
            table = name.substr(6);
            if (!seen_tables.insert(table).second)
                return fault("[sites." + table + "] is given twice");
            // Kept apart from the keys so that a table without any key is still known, with its
            // line, when read_config looks for missing coordinates.
            tables->emplace_back(table, n);
            continue;
        }
        // Splits at the first '=', so a value may itself contain one.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return fault("not KEY = VALUE: " + io::quoted(line));
        const std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        const Key *k = table.empty() ? Find(kTopKeys, key) : Find(kSiteKeys, key);
        if (k == nullptr)
            return fault(table.empty() ? "unknown key " + io::quoted(key) + " (the keys are " +
                                             Names(kTopKeys) + ", and [sites.NAME] tables)"
                                       : "unknown key " + io::quoted(key) + " in [sites." + table +
                                             "] (the keys of a site are " + Names(kSiteKeys) + ")");
        // The table is compared too: "site" may stand once at the top level and once in each
        // table.
        for (const Written &w : *keys)
            if (w.table == table && w.key == key)
                return fault(key + " is given twice (first on line " + std::to_string(w.line) +
                             ")");
        const bool quoted = !value.empty() && value[0] == '"';
        if (quoted) {
            // The next quote closes the text, as escapes are not supported: in "a\"b" the text
            // would end at the second quote, and the b left behind it is refused. Only a comment
            // may follow the closing quote.
            const size_t end = value.find('"', 1);
            const std::string after = end == std::string::npos ? "" : Trim(value.substr(end + 1));
            if (end == std::string::npos || (!after.empty() && after[0] != '#'))
                return fault(key + ": the text is not closed by a single \"");
            value = value.substr(1, end - 1);
        } else {
            // For an unquoted value a '#' starts a comment: 5 # note becomes 5, and a value that
            // is nothing but a comment counts as missing.
            const size_t hash = value.find('#');
            if (hash != std::string::npos) value = Trim(value.substr(0, hash));
            if (value.empty()) return fault(key + ": no value after =");
        }
        if (k->kind == Kind::text && !quoted)
            return fault(key + ": a text in double quotes is expected, e.g. " + key + " = \"...\"");
        if (k->kind == Kind::number && quoted)
            return fault(key + ": a number is expected, without quotes");
        keys->push_back({table, key, value, n});
    }
    return true;
}

// The value CLI11's reader gives for the key (parents: {} or {"sites", NAME}).
bool Item(const std::vector<CLI::ConfigItem> &items, const std::vector<std::string> &parents,
          const std::string &key, std::string *value) {
    // The parents must match in full, so the top-level "site" is not mistaken for the one in a
    // table. CLI11 may split a value into several inputs; they are joined again with commas to
    // compare with the scanned text.
    for (const CLI::ConfigItem &it : items)
        if (it.parents == parents && it.name == key) {
            std::string joined;
            for (const std::string &s : it.inputs) joined += (joined.empty() ? "" : ",") + s;
            *value = joined;
            return true;
        }
    return false;
}

}  // namespace

// A variable that is set but empty counts as unset. An empty result means there is no place to
// look, which read_config accepts as "no file".
std::string config_path() {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] != '\0') return std::string(xdg) + "/tavrolin/config.toml";
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config/tavrolin/config.toml";
    return "";
}

// Decides between a site's name and its coordinates without looking anything up: a comma, or a
// first character that could begin a number, means coordinates. So "lapalma" is a name and
// "52.37,4.89" is not. An empty text is not a name either.
bool looks_like_name(const std::string &text) {
    if (text.empty() || text.find(',') != std::string::npos) return false;
    const char c = text[0];
    return !(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' ||
             c == ' ' || c == '\t');
}

// The match is exact, including case. The pointer goes into config.sites and is valid only as long
// as that vector is not changed.
const NamedSite *find_site(const ConfigFile &config, const std::string &name) {
    for (const NamedSite &s : config.sites)
        if (s.name == name) return &s;
    return nullptr;
}

std::string site_names(const ConfigFile &config) {
    std::string out;
    for (const NamedSite &s : config.sites) out += (out.empty() ? "" : ", ") + s.name;
    return out;
}

// Returns true with present left false when there is no path or no file. On false, error holds a
// one-line message and config may be partly filled, so it should not be used.
bool read_config(const std::string &path, ConfigFile *config, std::string *error) {
    *config = ConfigFile{};
    config->path = path;
    if (path.empty()) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Saved at once, because later library calls may change errno. A path whose parent is not
        // a directory counts as a missing file, like one that does not exist.
        const int why = errno;
        if (why == ENOENT || why == ENOTDIR) return true;
        *error = path + ": " + std::strerror(why);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        *error = path + ": " + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    const std::string text = ss.str();
    config->present = true;
    std::vector<Written> keys;
    std::vector<std::pair<std::string, int>> tables;
    if (!Scan(path, text, &keys, &tables, error)) return false;
    std::vector<CLI::ConfigItem> items;
    try {
        // A fresh stream over the same text, since Scan has read its own to the end.
        std::istringstream again(text);
        items = CLI::ConfigTOML().from_config(again);
    } catch (const CLI::Error &e) {
        *error = path + ": " + e.what();
        return false;
    }
    // The sites are made before any key is handled, so that the loop below finds an entry for
    // every table it meets.
    for (const auto &t : tables) {
        NamedSite s;
        s.name = t.first;
        s.line = t.second;
        config->sites.push_back(s);
    }
    for (Written &w : keys) {
        // CLI11's reading of the value, when it has one; else the text as scanned.
        std::vector<std::string> parents;
        if (!w.table.empty()) parents = {"sites", w.table};
        std::string value;
        auto fault = [&](const std::string &why) {
            *error = path + ", line " + std::to_string(w.line) + ": " + w.key + ": " + why;
            return false;
        };
        // The reader ends a value at any '#', quoted or not: such a text would be taken cut.
        if (Item(items, parents, w.key, &value) && value != w.value)
            return fault("the text " + io::quoted(w.value) + " would be read as " +
                         io::quoted(value) + " (a '#' in a text is taken as a comment)");
        // The validators take a modifiable string and may rewrite it, so they work on a copy, and
        // the text as written is what gets stored. They return an empty string for a good value
        // and a message otherwise.
        std::string checked = w.value, why;
        if (w.key == "twilight") {
            why = twilight_limit()(checked);
        } else if (w.key == "max_mag") {
            why = number_from(-30, 40)(checked);
        } else if (w.key == "min_alt") {
            why = number_from(-5, 90)(checked);
        } else if (w.key == "threads") {
            why = whole_number_from(1, 1024)(checked);
        } else if (w.value.empty()) {
            // Reached by a quoted "" only; Scan has already refused an unquoted empty value.
            why = "the value is empty";
        } else if (w.key == "site" && !(w.table.empty() && looks_like_name(w.value))) {
            // Coordinates are parsed here only to check them, and the result is dropped. A name is
            // allowed at the top level alone and is looked up after the loop; inside a table the
            // site must be coordinates.
            SiteOption so;
            if (!parse_site(w.value, &so, &why)) {
            } else {
                why.clear();
            }
        }
        if (!why.empty()) return fault(why);
        const ConfigValue cv{w.value, w.line};
        if (w.table.empty()) {
            config->values[w.key] = cv;
            continue;
        }
        for (NamedSite &s : config->sites)
            if (s.name == w.table) {
                if (w.key == "site") s.site = cv;
                if (w.key == "tz") s.tz = cv;
                if (w.key == "horizon") {
                    // A relative file is beside the config file.
                    s.horizon = cv;
                    // With the config at /cfg/config.toml, "hill.txt" becomes /cfg/hill.txt, and a
                    // value starting with '/' is left alone. Reading value[0] is fine because
                    // empty texts were refused above.
                    const size_t slash = path.rfind('/');
                    if (cv.value[0] != '/' && slash != std::string::npos)
                        s.horizon.value = path.substr(0, slash + 1) + cv.value;
                }
            }
    }
    // Checked after all keys are stored, since a table may give tz or horizon before its site.
    for (const NamedSite &s : config->sites)
        if (s.site.value.empty()) {
            *error = path + ", line " + std::to_string(s.line) + ": [sites." + s.name +
                     "] has no site = \"LAT,LON[,HEIGHT]\"";
            return false;
        }
    // A top-level site given as a name must be one of the file's tables; coordinates were already
    // checked in the loop and pass by.
    const auto top = config->values.find("site");
    if (top != config->values.end() && looks_like_name(top->second.value) &&
        find_site(*config, top->second.value) == nullptr) {
        const std::string names = site_names(*config);
        *error = path + ", line " + std::to_string(top->second.line) + ": site: no site named " +
                 io::quoted(top->second.value) +
                 (names.empty() ? std::string(" (the file has no [sites.NAME] table)")
                                : "; the sites are " + names);
        return false;
    }
    return true;
}

}  // namespace tavrolin::cli
