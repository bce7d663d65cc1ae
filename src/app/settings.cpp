/*
 * Chooses a setting's value from up to four sources and reports which one supplied it. The first
 * source that qualifies in resolve wins, and the tag it returns is what describe turns into words.
 */
#include "settings.h"

namespace tavrolin::app {

ResolvedSetting resolve(const SettingInputs &in) {
    if (in.command_line) return {*in.command_line, SettingSource::command_line};
    // An empty environment variable counts as unset and falls through, whereas an empty
    // command-line or config value still wins.
    if (in.environment && !in.environment->empty())
        return {*in.environment, SettingSource::environment};
    if (in.config_file) return {*in.config_file, SettingSource::config_file};
    if (in.built_in) return {*in.built_in, SettingSource::built_in};
    return {"", SettingSource::none};
}

std::string describe(SettingSource source, const std::string &variable, const std::string &path) {
    switch (source) {
        case SettingSource::command_line:
            return "command line";
        case SettingSource::environment:
            return "environment " + variable;
        case SettingSource::config_file:
            return "config file " + path;
        case SettingSource::built_in:
            return "built-in";
        case SettingSource::none:
            break;
    }
    return "not set";
}

}  // namespace tavrolin::app
