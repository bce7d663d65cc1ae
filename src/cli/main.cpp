// The program's entry. Without arguments (or with only global options such as --threads) it
// is the classic dialogue that writes COMETOUT.TXT; with a subcommand it is a command-line tool.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <cstring>
#include <map>
#include <memory>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "numbers.h"
#include "COMMANDS.h"
#include "COMMON.h"
#include "TAVROLIN.h"
#include "settings.h"
#include "site_extras.h"

#ifndef TAVROLIN_VERSION
#define TAVROLIN_VERSION "unknown"
#endif

namespace {

// The status to end with once standard output is flushed: a help or version text, or a table,
// that could not be written is a failure (status 1) with the system's reason, unless the
// command has already failed and said why.
int flushed(int status) {
    errno = 0;  // std::cout flushes through stdout, whose failure sets it
    std::cout.flush();
    const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout;
    if (!lost || status != tavrolin::cli::STATUS_OK) return status;
    std::fprintf(stderr, "tavrolin: standard output could not be written: %s\n",
                 errno != 0 ? std::strerror(errno) : "a write failed");
    return tavrolin::cli::STATUS_FAILURE;
}

// Writes the help or version text that e asks for, in one piece, so that a failed write is
// seen with its reason.
int answer(const CLI::App &app, const CLI::Error &e) {
    std::ostringstream text, err;
    const int status = app.exit(e, text, err);
    std::fputs(err.str().c_str(), stderr);
    const std::string out = text.str();
    errno = 0;
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) {
        std::fprintf(stderr, "tavrolin: standard output could not be written: %s\n",
                     std::strerror(errno));
        return tavrolin::cli::STATUS_FAILURE;
    }
    return flushed(status);
}

// The line of each subcommand in the list of tavrolin --help, in one style: what the command
// gives, lower case, no full stop, within one line of the list. (Its own --help keeps the
// longer description it was added with.)
struct Summary {
    const char *name, *line;
};
constexpr Summary kSummaries[] = {
    {"tonight", "the comets in a dark sky from the site tonight, brightest first"},
    {"ephem", "one comet's ephemeris at any step; with a site its altitude and air mass"},
    {"chart", "a finder chart of one comet's track among the stars: SVG, PNG or PDF"},
    {"season", "one comet's observing season night by night, or every comet's"},
    {"fit", "one comet's magnitude law fitted to the observers' estimates (ICQ)"},
    {"log", "an estimate of your own as an ICQ line, with the prediction for it"},
    {"advance", "an element file carried to a new epoch with the planets' pull"},
    {"import", "the MPC's one-line elements (CometEls.txt) as a COMET.DAT"},
    {"export", "elements for other programs: MPC, XEphem, Stellarium, Celestia"},
    {"config", "every setting in force and where it comes from"},
};

// The list of subcommands with the lines of kSummaries (a subcommand without one shows its
// description).
class SummaryFormatter : public CLI::Formatter {
  public:
    std::string make_subcommand(const CLI::App *sub) const override {
        std::string line = sub->get_description();
        for (const Summary &s : kSummaries)
            if (sub->get_name() == s.name) line = s.line;
        std::stringstream out;
        CLI::detail::format_help(out, sub->get_display_name(true), line, get_column_width());
        return out.str();
    }
};

// A --site value that names a site of the config file becomes the site's LAT,LON[,HEIGHT];
// *name keeps the last name taken ("" for a LAT,LON), so the site's further keys can follow.
CLI::Validator NamedSites(const tavrolin::cli::ConfigFile &config,
                          const std::shared_ptr<std::string> &name) {
    return CLI::Validator(
        [&config, name](std::string &text) -> std::string {
            using namespace tavrolin::cli;
            name->clear();
            if (!looks_like_name(text)) return "";
            if (const NamedSite *s = find_site(config, text)) {
                *name = s->name;
                text = s->site.value;
                return "";
            }
            // Without a config file a word is a site written wrong: parse_site says how.
            if (!config.present) return "";
            const std::string names = site_names(config);
            return "no site named " + tavrolin::io::quoted(text) + " in " + config.path +
                   (names.empty() ? std::string(" (it has no [sites.NAME] table)")
                                  : "; the sites are " + names);
        },
        "");
}

// The defaults the config file (and a named site) give the chosen command's options that the
// command line left out, in the order of app::resolve. Returns false with one line in *error.
bool ApplyConfig(CLI::App &app, const tavrolin::cli::Command &c,
                 const tavrolin::cli::ConfigFile &config,
                 const std::shared_ptr<std::string> &site_name, std::string *error) {
    using namespace tavrolin;
    for (const cli::SettingRow &row : cli::kSettingRows) {
        const std::string key = row.key;
        CLI::Option *opt = key == "threads" ? app.get_option_no_throw(row.option)
                                            : c.app->get_option_no_throw(row.option);
        if (opt == nullptr) continue;
        app::SettingInputs in;
        if (opt->count() > 0) in.command_line = "";
        const char *env = row.variable[0] != '\0' ? std::getenv(row.variable) : nullptr;
        if (env != nullptr) in.environment = std::string(env);
        const auto it = config.values.find(key);
        if (it != config.values.end()) in.config_file = it->second.value;
        const app::ResolvedSetting r = app::resolve(in);
        // The file's value; or a site's name in TAVROLIN_SITE (a LAT,LON there is read where
        // the site is, with its own messages).
        const bool take = r.source == app::SettingSource::config_file ||
                          (r.source == app::SettingSource::environment && key == "site" &&
                           config.present && cli::looks_like_name(r.value));
        try {
            if (take) opt->default_val(r.value);
        } catch (const CLI::Error &e) {
            *error = r.source == app::SettingSource::config_file
                         ? config.path + ", line " + std::to_string(it->second.line) + ": " + key +
                               ": " + e.what()
                         : std::string(row.variable) + ": " + e.what();
            return false;
        }
    }
    // A named site's further keys, for the options the command line left out.
    if (site_name->empty()) return true;
    const cli::NamedSite *s = cli::find_site(config, *site_name);
    if (s == nullptr) return true;
    const std::pair<const char *, const cli::ConfigValue *> extras[] = {{"--tz", &s->tz},
                                                                        {"--horizon", &s->horizon}};
    for (const auto &x : extras) {
        CLI::Option *opt = c.app->get_option_no_throw(x.first);
        if (opt == nullptr || opt->count() > 0 || x.second->value.empty()) continue;
        std::string why;
        io::TimeZone zone;
        if (x.first == std::string("--tz") &&
            app::read_site_zone(x.second->value, &zone, &why) != app::Status::ok) {
            const std::string own = "--tz: ";
            if (why.compare(0, own.size(), own) == 0) why.erase(0, own.size());
            *error = config.path + ", line " + std::to_string(x.second->line) + ": tz: " + why;
            return false;
        }
        try {
            opt->default_val(x.second->value);
        } catch (const CLI::Error &e) {
            *error = config.path + ", line " + std::to_string(x.second->line) + ": " +
                     std::string(x.first + 2) + ": " + e.what();
            return false;
        }
    }
    return true;
}

}  // namespace

// The whole program on its arguments; main() below only calls it. The command-line fuzz
// harness builds this file with TAVROLIN_NO_MAIN and calls it in-process.
int tavrolin::cli::run(int argc, char **argv) {
    using namespace tavrolin::cli;
    // Even without arguments the options are parsed: TAVROLIN_THREADS applies to the classic
    // run too.
    CLI::App app{
        "Tavrolin: comet ephemerides for visual observers.\n"
        "Without arguments: the classic dialogue, which writes COMETOUT.TXT for every "
        "comet of COMET.DAT.",
        "tavrolin"};
    app.set_version_flag("--version", "tavrolin " TAVROLIN_VERSION);
    app.require_subcommand(0, 1);
    app.fallthrough();
    GlobalOptions global;
    // The user's config file, read before the options (a --site NAME needs its sites); one
    // that cannot be used stops every command (only --help and --version still answer).
    ConfigFile config;
    std::string config_error;
    if (!read_config(config_path(), &config, &config_error)) config = ConfigFile{};
    const auto broken = [&config_error]() {
        std::fprintf(stderr, "tavrolin: %s\n", config_error.c_str());
        return STATUS_USAGE;
    };
    global.config = &config;
    for (int k = 1; k < argc; ++k)
        if (std::strncmp(argv[k], "--threads", 9) == 0) global.threads_given = true;
    app.add_option("--threads", global.threads,
                   "worker threads (default: $TAVROLIN_THREADS, else every core)")
        ->envname("TAVROLIN_THREADS")
        ->check(whole_number_from(1, 1024))
        ->type_name("N");

    app.formatter(std::make_shared<SummaryFormatter>());

    std::vector<Command> commands;
    // The subcommands, one file each (see COMMANDS.h), in the order of an observer's evening
    // (the order of --help and of every list of them): what is up tonight, one comet's
    // ephemeris and chart, its season; then the estimates (fit, log); then the elements
    // (advance, import, export) and the settings (config). Each has its line in kSummaries.
    commands.push_back(add_tonight(app, global));
    commands.push_back(add_ephem(app, global));
    commands.push_back(add_chart(app, global));
    commands.push_back(add_season(app, global));
    commands.push_back(add_fit(app, global));
    commands.push_back(add_log(app, global));
    commands.push_back(add_advance(app, global));
    commands.push_back(add_import(app, global));
    commands.push_back(add_export(app, global));
    commands.push_back(add_config(app, global));
    std::map<const CLI::App *, std::shared_ptr<std::string>> site_names;
    for (const Command &c : commands)
        if (CLI::Option *site = c.app->get_option_no_throw("--site")) {
            auto name = std::make_shared<std::string>();
            site->transform(NamedSites(config, name));
            site_names[c.app] = name;
        }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return answer(app, e);
    } catch (const CLI::CallForAllHelp &e) {
        return answer(app, e);
    } catch (const CLI::CallForVersion &e) {
        return answer(app, e);
    } catch (const CLI::ParseError &e) {
        if (!config_error.empty()) return broken();
        // Named after the subcommand whose options were wrong, when one was chosen.
        std::string who = "tavrolin";
        const CLI::App *chosen = &app;
        for (const Command &c : commands)
            if (c.app->parsed()) {
                who += " " + c.app->get_name();
                chosen = c.app;
            }
        std::string what = e.what();
        // CLI11 names --threads when its value came from the environment.
        const std::string threads = "--threads: ";
        bool given = false;
        for (int k = 1; k < argc; ++k)
            if (std::strncmp(argv[k], "--threads", 9) == 0) given = true;
        if (what.compare(0, threads.size(), threads) == 0 && !given)
            what = "TAVROLIN_THREADS (the default of --threads): " + what.substr(threads.size());
        // Words left over, in the order given (CLI11's own message reverses them).
        if (dynamic_cast<const CLI::ExtrasError *>(&e) != nullptr) {
            const std::vector<std::string> left = app.remaining(true);
            if (chosen == &app && !left.empty() && left[0][0] != '-') {
                std::string names;
                for (const Command &c : commands)
                    names += (names.empty() ? "" : ", ") + c.app->get_name();
                what = tavrolin::io::quoted(left[0]) + " is no command; the commands are " + names;
            } else if (!left.empty()) {
                std::string words;
                for (const std::string &w : left) words += (words.empty() ? "" : " ") + w;
                what = "not expected: " + words;
            }
        }
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", who.c_str(), what.c_str(),
                     who.c_str());
        return STATUS_USAGE;
    }
    if (!config_error.empty()) return broken();
    for (const Command &c : commands) {
        if (!c.app->parsed()) continue;
        std::string error;
        const auto name =
            site_names.count(c.app) != 0 ? site_names[c.app] : std::make_shared<std::string>();
        if (c.app->get_name() != "config" && !ApplyConfig(app, c, config, name, &error)) {
            std::fprintf(stderr, "tavrolin %s: %s\n", c.app->get_name().c_str(), error.c_str());
            return STATUS_USAGE;
        }
        return flushed(c.run());
    }
    if (!config.values.empty()) {
        // The classic run takes only the threads.
        std::string error;
        const Command none{&app, nullptr};
        const auto name = std::make_shared<std::string>();
        if (!ApplyConfig(app, none, config, name, &error)) {
            std::fprintf(stderr, "tavrolin: %s\n", error.c_str());
            return STATUS_USAGE;
        }
    }
    // Only global options: the classic run, on the threads asked for (0: one a core).
    return MAIN(global.threads);
}

#ifndef TAVROLIN_NO_MAIN
int main(int argc, char **argv) {
    // Nothing is meant to throw this far; should something, it ends with a message and
    // status 1 rather than an abort.
    try {
        return tavrolin::cli::run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tavrolin: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tavrolin: an unexpected error\n");
    }
    return tavrolin::cli::STATUS_FAILURE;
}
#endif
