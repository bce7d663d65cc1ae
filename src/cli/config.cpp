// tavrolin config: every setting in force, where it comes from (command line, environment,
// config file, built-in), and the named sites of the config file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "COMMANDS.h"
#include "settings.h"

namespace tavrolin::cli {

namespace {

// Builds one row for each entry of kSettingRows by collecting what each source offers and letting
// app::resolve pick, then lists the named sites. The report is gathered in one string and printed
// at the end.
int run_config(const CLI::App &parent, const CLI::App &self, const std::string &site,
               const GlobalOptions &global) {
    // Stands in when no config was loaded, so the code below can use a reference without testing
    // for null; static, so that the reference stays valid.
    static const ConfigFile kNone;
    const ConfigFile &config = global.config != nullptr ? *global.config : kNone;
    std::string out = "config file  " +
                      (config.path.empty() ? "(neither XDG_CONFIG_HOME nor "
                                             "HOME is set)"
                                           : config.path) +
                      (config.present || config.path.empty() ? "" : " (none there)") + "\n";
    for (const SettingRow &row : kSettingRows) {
        const std::string key = row.key;
        app::SettingInputs in;
        // --threads belongs to the parent command and the other options are looked up on this one.
        // The no_throw lookup gives a null pointer for an option this command does not have.
        const CLI::Option *opt = key == "threads" ? parent.get_option_no_throw(row.option)
                                                  : self.get_option_no_throw(row.option);
        if (opt != nullptr && opt->count() > 0 && key == "site") in.command_line = site;
        if (key == "threads" && global.threads_given)
            in.command_line = std::to_string(global.threads);
        // An empty string in the table means that the setting has no variable. A variable that is
        // set but empty is still passed on as an empty text.
        if (row.variable[0] != '\0') {
            const char *env = std::getenv(row.variable);
            if (env != nullptr) in.environment = std::string(env);
        }
        const auto it = config.values.find(key);
        if (it != config.values.end()) in.config_file = it->second.value;
        if (row.built_in[0] != '\0') in.built_in = std::string(row.built_in);
        const app::ResolvedSetting r = app::resolve(in);
        std::string value = r.source == app::SettingSource::none ? "-" : r.value;
        // A site given by name is shown as its coordinates with the name behind them; a name that
        // is not in the config file stays as it is.
        if (key == "site" && looks_like_name(r.value))
            if (const NamedSite *s = find_site(config, r.value))
                value = s->site.value + " (" + s->name + ")";
        std::string from = app::describe(r.source, row.variable, config.path);
        // The iterator may be used here only because a config_file source implies that the key was
        // found above.
        if (r.source == app::SettingSource::config_file)
            from += ", line " + std::to_string(it->second.line);
        char line[512];
        std::snprintf(line, sizeof line, "%-12s %-28s %s\n", row.key, value.c_str(), from.c_str());
        out += line;
    }
    out += config.sites.empty() ? "sites        (none)\n" : "sites\n";
    for (const NamedSite &s : config.sites) {
        std::string line = "  " + s.name;
        // Pads to column 13, in line with the rows above, but keeps at least one space: "home"
        // fills 6 characters and is padded to 13, while a 20-letter name fills 22 and gets 23.
        line.resize(std::max<size_t>(line.size() + 1, 13), ' ');
        line += s.site.value;
        if (!s.tz.value.empty()) line += "  tz " + s.tz.value;
        if (!s.horizon.value.empty()) line += "  horizon " + s.horizon.value;
        out += line + "\n";
    }
    std::fputs(out.c_str(), stdout);
    return STATUS_OK;
}

}  // namespace

Command add_config(CLI::App &parent, const GlobalOptions &global) {
    auto site = std::make_shared<std::string>();
    CLI::App *app = parent.add_subcommand(
        "config",
        "Every setting in force and where it comes from: the command line, the environment "
        "(TAVROLIN_SITE, TAVROLIN_THREADS), the config file ($XDG_CONFIG_HOME/tavrolin/"
        "config.toml, else ~/.config/tavrolin/config.toml) or the built-in default; and the "
        "config file's named sites");
    app->footer(
        "Example: tavrolin config --site lapalma\nExit status 0 done, 2 a usage error "
        "or a config file that cannot be used.");
    add_site_option(app, site.get());
    CLI::App *self = app;
    // parent and global are held by reference and must outlive the command; site is shared, so it
    // lives as long as the callback.
    return Command{
        app, [&parent, self, site, &global]() { return run_config(parent, *self, *site, global); }};
}

}  // namespace tavrolin::cli
