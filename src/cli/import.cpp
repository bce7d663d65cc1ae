// tavrolin import: the Minor Planet Center's one-line comet elements (CometEls.txt) turned into
// a COMET.DAT, each comet with its own epoch kept in mind, and with --epoch carried to one
// epoch with the planets' pull. This file reads the options into the use case's request (app)
// and calls it.
#include <cmath>
#include <memory>
#include <string>

#include "COMMANDS.h"
#include "FORMAT.h"
#include "import_case.h"
#include "numbers.h"

namespace tavrolin::cli {

namespace {

struct ImportArgs {
    std::string file = "-";
    std::string epoch, since, until, output;
    double max_q = 0, max_h = 0;
    bool keep_epochs = false;
};

// A date option as the key Y*10000 + M*100 + D that sorts like the date; false (with the
// reason) when it is no date or carries a time.
bool date_key(const std::string &opt, const std::string &text, double *key, double *jd,
              std::string *error) {
    bool has_time = false;
    double j = 0;
    if (!parse_date(text, &j, &has_time, error)) {
        *error = opt + ": " + *error;
        return false;
    }
    if (has_time) {
        *error = opt + " is a date, without a time: " + io::quoted(text);
        return false;
    }
    if (jd != nullptr) *jd = j;
    // parse_date accepts 2026-12-23 and 2026.1223; both give these digits back.
    std::string digits;
    for (char ch : text)
        if (ch >= '0' && ch <= '9') digits += ch;
    *key = std::stod(digits.substr(0, 8));
    return true;
}

int run_import(const ImportArgs &a, CLI::App *app, const GlobalOptions &global) {
    const char *sub = "import";
    app::ImportRequest r;
    std::string error;
    double key = 0, jd = 0;
    if (!a.epoch.empty() && a.keep_epochs)
        return usage_error(sub,
                           "--epoch carries every comet to one epoch, --keep-epochs keeps "
                           "each one's: give one of them");
    r.keep_epochs = a.keep_epochs;
    if (!a.epoch.empty()) {
        // 'today' as export takes it: today's date (UTC), its 0h.
        const std::string epoch =
            a.epoch == "today" ? out::iso_date(std::floor(now_jd_utc() - 0.5) + 0.5) : a.epoch;
        if (!date_key("--epoch", epoch, &key, &jd, &error)) return usage_error(sub, error);
        r.epoch_jd = jd;
        r.epoch_text = epoch;
    }
    if (!a.since.empty()) {
        if (!date_key("--since", a.since, &key, nullptr, &error)) return usage_error(sub, error);
        r.since_key = key;
    }
    if (!a.until.empty()) {
        if (!date_key("--until", a.until, &key, nullptr, &error)) return usage_error(sub, error);
        r.until_key = key;
    }
    if (r.since_key && r.until_key && *r.until_key < *r.since_key)
        return usage_error(sub, "--since " + a.since + " lies after --until " + a.until);
    if (app->count("--max-q") > 0) {
        if (!std::isfinite(a.max_q))
            return usage_error(sub, "--max-q is a distance in AU, not " + std::to_string(a.max_q));
        r.max_q = a.max_q;
    }
    if (app->count("--max-h") > 0) {
        if (!std::isfinite(a.max_h))
            return usage_error(sub, "--max-h is a magnitude, not " + std::to_string(a.max_h));
        r.max_h = a.max_h;
    }
    r.input = a.file;
    r.output = a.output;
    r.threads = global.threads;
    return report(sub, app::import_elements(r));
}

}  // namespace

Command add_import(CLI::App &parent, const GlobalOptions &global) {
    auto args = std::make_shared<ImportArgs>();
    CLI::App *app = parent.add_subcommand(
        "import",
        "turn the MPC's one-line comet elements (CometEls.txt) into a COMET.DAT; with --epoch "
        "carry every comet from its own epoch to that one with the pull of the planets");
    app->add_option("FILE", args->file, "the MPC's lines (default: standard input)")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--epoch", args->epoch,
                    "carry the elements to this epoch, a date (0h TT): 2027-01-01, 2027.0101 or "
                    "'today'")
        ->check(not_empty())
        ->type_name("DATE");
    app->add_flag("--keep-epochs", args->keep_epochs,
                  "write every comet with its own epoch's elements, and no epoch in the "
                  "heading unless they share one (default: the comets of other epochs are "
                  "carried to the epoch most of them share)");
    app->add_option("--since", args->since, "keep comets whose perihelion is on or after DATE")
        ->check(not_empty())
        ->type_name("DATE");
    app->add_option("--until", args->until, "keep comets whose perihelion is on or before DATE")
        ->check(not_empty())
        ->type_name("DATE");
    app->add_option("--max-q", args->max_q, "keep comets whose perihelion distance is at most AU")
        ->transform(number_above(0))
        ->type_name("AU");
    app->add_option("--max-h", args->max_h, "keep comets whose absolute magnitude is at most MAG")
        ->transform(any_number())
        ->type_name("MAG");
    app->add_option("-o,--output", args->output,
                    "write the file here (whole or not at all); default: standard output")
        ->check(not_empty())
        ->type_name("FILE");
    return Command{app, [args, app, &global] { return run_import(*args, app, global); }};
}

}  // namespace tavrolin::cli
