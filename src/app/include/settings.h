// Where a setting comes from: the command line, then the environment, then the config file,
// then the program's own default. One rule for every setting and every command.
#pragma once

#include <optional>
#include <string>

namespace tavrolin::app {

// The places a setting may come from, in the order they win.
enum class SettingSource {
    command_line,  // given as an option
    environment,   // an environment variable (TAVROLIN_SITE, TAVROLIN_THREADS)
    config_file,   // a key of the config file
    built_in,      // the program's own default
    none,          // nowhere (a setting without a default, e.g. the site)
};

// What each place says of one setting; an absent place is nullopt. An environment variable
// set to the empty text counts as not set (so "TAVROLIN_SITE= tavrolin ..." clears it).
struct SettingInputs {
    std::optional<std::string> command_line;
    std::optional<std::string> environment;
    std::optional<std::string> config_file;
    std::optional<std::string> built_in;
};

// The setting in force and where it came from.
struct ResolvedSetting {
    std::string value;  // "" when the source is none
    SettingSource source = SettingSource::none;
};

// The first place, in the order of SettingSource, that holds a value. Pure.
ResolvedSetting resolve(const SettingInputs &in);

// The words for a source in `tavrolin config`:
//   command_line "command line", environment "environment VAR", config_file "config file
//   PATH", built_in "built-in", none "not set".
std::string describe(SettingSource source, const std::string &variable, const std::string &path);

}  // namespace tavrolin::app
