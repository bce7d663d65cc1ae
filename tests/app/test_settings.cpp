// The order in which a setting's places win: command line, environment, config file, built-in.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings.h"

namespace {

using tavrolin::app::SettingSource;
using Opt = std::optional<std::string>;

TEST(Settings, FirstPlaceThatHoldsAValueWins) {
    struct Case {
        Opt cli, env, file, builtin;
        std::string value;
        SettingSource source;
    } cases[] = {
        {"1,2", "3,4", "5,6", "7,8", "1,2", SettingSource::command_line},
        {std::nullopt, "3,4", "5,6", "7,8", "3,4", SettingSource::environment},
        {std::nullopt, std::nullopt, "5,6", "7,8", "5,6", SettingSource::config_file},
        {std::nullopt, std::nullopt, std::nullopt, "7,8", "7,8", SettingSource::built_in},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", SettingSource::none},
        // An empty environment variable is not set; an empty command-line value is given.
        {std::nullopt, "", "5,6", "7,8", "5,6", SettingSource::config_file},
        {"", "3,4", "5,6", std::nullopt, "", SettingSource::command_line},
        // The command line beats the file even when the environment is silent.
        {"home", std::nullopt, "lapalma", std::nullopt, "home", SettingSource::command_line},
        {std::nullopt, "4", std::nullopt, std::nullopt, "4", SettingSource::environment},
    };
    for (const Case &c : cases) {
        const tavrolin::app::ResolvedSetting r =
            tavrolin::app::resolve({c.cli, c.env, c.file, c.builtin});
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.source, c.source) << c.value;
    }
}

TEST(Settings, SourcesAreNamedWithTheirPlace) {
    struct Case {
        SettingSource source;
        const char *words;
    } cases[] = {
        {SettingSource::command_line, "command line"},
        {SettingSource::environment, "environment TAVROLIN_SITE"},
        {SettingSource::config_file, "config file /h/.config/tavrolin/config.toml"},
        {SettingSource::built_in, "built-in"},
        {SettingSource::none, "not set"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            tavrolin::app::describe(c.source, "TAVROLIN_SITE", "/h/.config/tavrolin/config.toml"),
            c.words);
}

}  // namespace
