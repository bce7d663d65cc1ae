/*
 * Turns command-line text into checked values for the subcommands and reports their errors. The
 * parsers for sites and dates return false with a message in *error and write their results only
 * once every check has passed. The validators plug into CLI11, where an empty string means the
 * value is accepted; some also rewrite the text, so that CLI11 converts the value already checked.
 * The add_ functions attach shared options to a subcommand, and the two functions at the end print
 * a message and hand back an exit status.
 */
#include "COMMON.h"

#include <erfa.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <system_error>

#include "numbers.h"

namespace tavrolin::cli {

namespace {

// Digits only, exactly n of them.
bool Digits(const std::string &text, size_t pos, size_t n, int *value) {
    // The length is checked before any character is read, so callers may pass a position near the
    // end of the text. *value is written only on success.
    if (pos + n > text.size()) return false;
    int v = 0;
    for (size_t k = pos; k < pos + n; ++k) {
        // The cast matters: isdigit is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
        v = v * 10 + (text[k] - '0');
    }
    *value = v;
    return true;
}

std::string Lower(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Splits at the commas, reads each field, then checks the ranges. For "52.37, 4.89" there is one
// comma, the fields become "52.37" and "4.89", and the height keeps its starting value of 0.
bool parse_site(const std::string &text, SiteOption *site, std::string *error) {
    const char *form =
        "; write it as LAT,LON[,HEIGHT] in decimal degrees (north and east "
        "positive) and metres, e.g. 52.37,4.89 or -35.3,149.1,600";
    const size_t commas = static_cast<size_t>(std::count(text.begin(), text.end(), ','));
    if (commas < 1 || commas > 2) {
        *error = "site " + io::quoted(text) + " is not LAT,LON[,HEIGHT]" + form;
        return false;
    }
    double v[3] = {0, 0, 0};
    static const char *const names[3] = {"latitude", "longitude", "height"};
    size_t start = 0;
    for (size_t k = 0; k <= commas; ++k) {
        // The last field has no comma after it and runs to the end of the text.
        const size_t comma = k < commas ? text.find(',', start) : text.size();
        std::string field = text.substr(start, comma - start);
        start = comma + 1;
        // Blanks around a number are taken ("52.37, 4.89"), as people write lists.
        const size_t first = field.find_first_not_of(" \t");
        // A field of blanks only becomes empty and is left to read_real to judge; substr with npos
        // as its start would throw.
        field = first == std::string::npos
                    ? ""
                    : field.substr(first, field.find_last_not_of(" \t") - first + 1);
        std::string why;
        if (!io::read_real(field, &v[k], &why)) {
            *error = "site " + io::quoted(text) + ": the " + names[k] + " " + why + form;
            return false;
        }
    }
    if (v[0] < -90 || v[0] > 90) {
        *error = "site " + io::quoted(text) + ": the latitude must lie between -90 and 90 degrees";
        return false;
    }
    // Both habits of writing longitude are taken, -180 to 180 and 0 to 360, and the value is
    // stored as given: -10 and 350 are not brought to one form.
    if (v[1] < -180 || v[1] >= 360) {
        *error = "site " + io::quoted(text) +
                 ": the longitude must be at least -180 and below 360 degrees";
        return false;
    }
    if (v[2] < -500 || v[2] > 10000) {
        *error = "site " + io::quoted(text) + ": the height must lie between -500 and 10000 metres";
        return false;
    }
    site->lat_deg = v[0];
    site->lon_deg = v[1];
    site->height_m = v[2];
    return true;
}

// The option wins over TAVROLIN_SITE. A malformed option is an error and does not fall back to the
// environment.
bool resolve_site(const std::string &option, SiteOption *site, std::string *error) {
    if (!option.empty()) return parse_site(option, site, error);
    const char *env = std::getenv("TAVROLIN_SITE");
    if (env == nullptr || env[0] == '\0') {
        *error =
            "no observing site: give --site LAT,LON[,HEIGHT] (decimal degrees, north and "
            "east positive, metres), or set it once with export TAVROLIN_SITE=52.37,4.89";
        return false;
    }
    // parse_site has already filled *error, so the variable's name can be put in front to show
    // where the bad text came from.
    if (!parse_site(env, site, error)) {
        *error = "TAVROLIN_SITE: " + *error;
        return false;
    }
    return true;
}

// Reads the text by fixed positions, then tests it against the calendar. *error must be valid;
// has_time may be null if the caller does not need it.
bool parse_date(const std::string &text, double *jd_utc, bool *has_time, std::string *error) {
    const std::string bad = "date " + io::quoted(text) +
                            " is not a date: write it as 2026-12-23 or 2026.1223, optionally "
                            "with a UTC time as 2026-12-23T18:40";
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    size_t pos = 0;
    if (!Digits(text, 0, 4, &y)) {
        *error = bad;
        return false;
    }
    // The size tests come first so that the separators can be indexed. In 2026.1223 the month is
    // at 5 and the day at 7, and the date ends at 9 rather than 10.
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-' && Digits(text, 5, 2, &m) &&
        Digits(text, 8, 2, &d)) {
        pos = 10;
    } else if (text.size() >= 9 && text[4] == '.' && Digits(text, 5, 2, &m) &&
               Digits(text, 7, 2, &d)) {
        pos = 9;
    } else {
        *error = bad;
        return false;
    }
    bool timegiven = false;
    if (pos < text.size()) {
        // The time is exactly a separator, two digits, a colon and two digits. A trailing Z is
        // allowed only after a time, and seconds are refused as leftover text.
        if (!((text[pos] == 'T' || text[pos] == ' ') && text.size() >= pos + 6 &&
              Digits(text, pos + 1, 2, &hh) && text[pos + 3] == ':' &&
              Digits(text, pos + 4, 2, &mm))) {
            *error = bad;
            return false;
        }
        pos += 6;
        if (pos < text.size() && text[pos] == 'Z') ++pos;
        if (pos != text.size()) {
            *error = bad;
            return false;
        }
        timegiven = true;
    }
    if (y < 1583) {
        *error = "date " + io::quoted(text) +
                 ": years before 1583 are not taken (the Gregorian calendar)";
        return false;
    }
    double djm0 = 0, djm = 0;
    if (eraCal2jd(y, m, d, &djm0, &djm) != 0) {
        *error = "date " + io::quoted(text) + " is not a calendar date";
        return false;
    }
    // eraCal2jd accepts the day up to the month's length; it says nothing of day 0.
    int yy, mo, dd;
    double fd;
    // The Julian Date is turned back into a calendar date, which must give the same day and month.
    if (d < 1 || eraJd2cal(djm0, djm, &yy, &mo, &dd, &fd) != 0 || dd != d || mo != m) {
        *error = "date " + io::quoted(text) + " is not a calendar date";
        return false;
    }
    // Digits lets through any two digits, so 24:00 or 18:75 is caught here. 18:40 then adds 1120 /
    // 1440 = 0.7778 of a day to the Julian Date of midnight.
    if (hh > 23 || mm > 59) {
        *error = "time in " + io::quoted(text) + " is not a time of day (00:00 to 23:59)";
        return false;
    }
    *jd_utc = djm0 + djm + (hh * 60 + mm) / 1440.0;
    if (has_time != nullptr) *has_time = timegiven;
    return true;
}

double now_jd_utc() {
    using namespace std::chrono;
    const double seconds =
        duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
    // 2440587.5 is the Julian Date of the Unix epoch, 1970-01-01 at 0h UTC, to which the elapsed
    // days are added.
    return 2440587.5 + seconds / 86400.0;
}

namespace {

// A validator over one of io's readers: the text is replaced by the value written in full
// (%.17g), so that CLI11's own conversion gives back exactly the value the reader took.
CLI::Validator Reader(
    const std::function<bool(const std::string &, double *, std::string *)> &read) {
    return CLI::Validator(
        [read](std::string &text) -> std::string {
            double v = 0;
            std::string why;
            if (!read(text, &v, &why)) return why;
            char buf[40];
            // Seventeen significant digits are enough for any double to survive the way to text
            // and back unchanged.
            std::snprintf(buf, sizeof buf, "%.17g", v);
            text = buf;
            return "";
        },
        "");
}

}  // namespace

CLI::Validator number_from(double lo, double hi) {
    return Reader([lo, hi](const std::string &t, double *v, std::string *why) {
        return io::read_real_from(t, lo, hi, v, why);
    });
}

CLI::Validator number_above(double lo, double hi) {
    return Reader([lo, hi](const std::string &t, double *v, std::string *why) {
        return io::read_real_above(t, lo, hi, v, why);
    });
}

CLI::Validator any_number() {
    return Reader(
        [](const std::string &t, double *v, std::string *why) { return io::read_real(t, v, why); });
}

// Checks only: the text stays as typed, and the value read here is dropped.
CLI::Validator whole_number_from(long lo, long hi) {
    return CLI::Validator(
        [lo, hi](const std::string &text) -> std::string {
            long long v = 0;
            std::string why;
            return io::read_whole(text, lo, hi, &v, &why) ? "" : why;
        },
        "");
}

CLI::Validator twilight_limit() {
    return CLI::Validator(
        [](std::string &text) -> std::string {
            static const std::map<std::string, double> limits = {
                {"civil", -6}, {"nautical", -12}, {"astronomical", -18}};
            // Names match in any case: "Nautical" is found as -12 and the text becomes "-12", so
            // the option can be bound to a number.
            const auto it = limits.find(Lower(text));
            double v = 0;
            std::string why;
            if (it != limits.end()) {
                v = it->second;
            } else if (!io::read_real_from(text, -18, 0, &v, &why)) {
                return io::quoted(text) +
                       " is none of civil, nautical, astronomical, nor a Sun "
                       "altitude of -18 to 0 degrees (" +
                       why + ")";
            }
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", v);
            text = buf;
            return "";
        },
        "");
}

CLI::Validator not_empty() {
    return CLI::Validator(
        [](const std::string &text) -> std::string {
            // The words chart's own check uses.
            return text.empty() ? "the value is empty" : "";
        },
        "");
}

// CLI11 keeps a reference to the string, so *path must outlive the parsing of app. The same holds
// for the targets of the other add_ functions.
void add_elements_option(CLI::App *app, std::string *path) {
    app->add_option("--elements", *path,
                    "element file in the COMET.DAT format (found in the current folder, then "
                    "$TAVROLIN_DATA, then the installed data)")
        ->default_val("COMET.DAT")
        ->check(not_empty())
        ->type_name("FILE");
}

// Only emptiness is checked here, since the value may be a site's name as well as coordinates.
void add_site_option(CLI::App *app, std::string *site) {
    app->add_option("--site", *site,
                    "observing site LAT,LON[,HEIGHT]: decimal degrees, north and east positive, "
                    "metres, or the NAME of a site of the config file (default: $TAVROLIN_SITE, "
                    "else the config file's site)")
        ->type_name("LAT,LON[,H]")
        ->check(not_empty())
        ->allow_extra_args(false);
}

void add_format_option(CLI::App *app, Format *format, bool ecsv) {
    // The name becomes the enumerator's number, which the option then reads.
    const CLI::Validator names(
        [ecsv](std::string &text) -> std::string {
            static const std::map<std::string, Format> formats = {{"text", Format::text},
                                                                  {"csv", Format::csv},
                                                                  {"json", Format::json},
                                                                  {"ecsv", Format::ecsv}};
            const auto it = formats.find(Lower(text));
            // Where ecsv is not offered it is refused like an unknown word, and the message leaves
            // it out too.
            if (it == formats.end() || (!ecsv && it->second == Format::ecsv))
                return io::quoted(text) + " is none of text, csv, json" + (ecsv ? ", ecsv" : "");
            text = std::to_string(static_cast<int>(it->second));
            return "";
        },
        "");
    app->add_option("--format", *format,
                    ecsv ? "output format: text, csv, json or ecsv (astropy's table with units; "
                           "default text)"
                         : "output format: text, csv or json (default text)")
        ->transform(names)
        ->type_name(ecsv ? "text|csv|json|ecsv" : "text|csv|json");
}

// Prints and returns without exiting, so that the caller can pass the status on. It differs from
// failure only in that status, and both keep standard output free for results.
int usage_error(const std::string &sub, const std::string &message) {
    std::fprintf(stderr, "tavrolin %s: %s\n", sub.c_str(), message.c_str());
    return STATUS_USAGE;
}

int failure(const std::string &sub, const std::string &message) {
    std::fprintf(stderr, "tavrolin %s: %s\n", sub.c_str(), message.c_str());
    return STATUS_FAILURE;
}

}  // namespace tavrolin::cli
