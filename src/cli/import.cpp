// tavrolin import: the Minor Planet Center's one-line comet elements (CometEls.txt) turned into
// a COMET.DAT, each comet with its own epoch kept in mind, and with --epoch carried to one
// epoch with the planets' pull. This file reads the options and the lines, calls the MPC line
// reader and the orbit layer, and writes the file; it holds no astronomy.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "numbers.h"
#include "CARRY.h"
#include "COMMANDS.h"
#include "ELEMWRITE.h"
#include "JDTOCAL.h"
#include "EPOCHNOTE.h"
#include "MPCLINE.h"
#include "PROGRESS.h"
#include "output_sink.h"

namespace tavrolin::cli {

namespace {

struct ImportArgs {
    std::string file = "-";
    std::string epoch, since, until, output;
    double max_q = 0, max_h = 0;
    bool keep_epochs = false;
};

// One comet read, under the designation it gets in the output.
struct Entry {
    io::MpcComet c;
    std::string desig;
    long line = 0;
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

// An epoch as the messages write it, "2022-08-24".
std::string iso_epoch(double jd) {
    DATEREC d{};
    JDTOCALENDAR(jd, &d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.YEAR, d.MONTH, static_cast<int>(d.DAY));
    return buf;
}

double key_of(const DATEREC &d) {
    return d.YEAR * 10000.0 + d.MONTH * 100.0 + d.DAY;
}

int run_import(const ImportArgs &a, CLI::App *app) {
    const char *sub = "import";
    std::string error;
    double epoch1 = 0, since = 0, until = 0;
    const bool carry = !a.epoch.empty();
    if (carry && a.keep_epochs)
        return usage_error(sub,
                           "--epoch carries every comet to one epoch, --keep-epochs keeps "
                           "each one's: give one of them");
    if (carry) {
        double key;
        if (!date_key("--epoch", a.epoch, &key, &epoch1, &error)) return usage_error(sub, error);
        if (!orbit::epoch_in_reach(epoch1))
            return usage_error(sub, "--epoch " + a.epoch +
                                        " lies outside 1800-2200, the years the planets' series "
                                        "serves");
    }
    if (!a.since.empty() && !date_key("--since", a.since, &since, nullptr, &error))
        return usage_error(sub, error);
    if (!a.until.empty() && !date_key("--until", a.until, &until, nullptr, &error))
        return usage_error(sub, error);
    if (!a.since.empty() && !a.until.empty() && until < since)
        return usage_error(sub, "--since " + a.since + " lies after --until " + a.until);
    const bool max_q = app->count("--max-q") > 0, max_h = app->count("--max-h") > 0;
    if (max_q && !std::isfinite(a.max_q))
        return usage_error(sub, "--max-q is a distance in AU, not " + std::to_string(a.max_q));
    if (max_h && !std::isfinite(a.max_h))
        return usage_error(sub, "--max-h is a magnitude, not " + std::to_string(a.max_h));

    FILE *in = stdin;
    const std::string where = a.file == "-" ? "<stdin>" : a.file;
    if (a.file != "-" && (in = std::fopen(a.file.c_str(), "rb")) == nullptr)
        return failure(sub, "cannot open " + a.file + ": " + std::strerror(errno));

    int status = STATUS_OK;
    std::vector<Entry> entries;
    std::set<std::string> used;
    long lineno = 0, skipped = 0, leftout = 0;
    bool nul = false;
    std::string line;
    for (io::MpcLineReader reader(in);;) {
        const io::MpcLineReader::Got got = reader.next(&line);
        if (got == io::MpcLineReader::Got::end) break;
        ++lineno;
        if (got == io::MpcLineReader::Got::nul) {
            nul = true;
            break;
        }
        if (got == io::MpcLineReader::Got::too_long) {
            std::fprintf(stderr, "%s:%ld: skipped: line longer than %zu characters\n",
                         where.c_str(), lineno, io::kMpcLineMax);
            ++skipped;
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        Entry e;
        std::string why;
        if (!io::parse_mpc_line(line, &e.c, &why)) {
            std::fprintf(stderr, "%s:%ld: skipped: %s\n", where.c_str(), lineno, why.c_str());
            ++skipped;
            continue;
        }
        const double key = key_of(e.c.peridate);
        if ((!a.since.empty() && key < since) || (!a.until.empty() && key >= until + 1.0) ||
            (max_q && e.c.q > a.max_q) || (max_h && e.c.h > a.max_h)) {
            ++leftout;
            continue;
        }
        e.desig = io::unique_designation(e.c.desig, &used);
        e.line = lineno;
        if (e.desig != e.c.desig)
            std::fprintf(stderr, "%s:%ld: designation %s already written; this one is %s\n",
                         where.c_str(), lineno, e.c.desig.c_str(), e.desig.c_str());
        if (e.c.h_blank || e.c.g_blank)
            std::fprintf(stderr, "%s:%ld: %s: %s\n", where.c_str(), lineno, e.desig.c_str(),
                         e.c.h_blank && e.c.g_blank ? "H and G blank, H = 10 and n = 4 used"
                         : e.c.h_blank              ? "H blank, H = 10 used"
                                                    : "G blank, n = 4 used");
        entries.push_back(e);
    }
    const int readerror = std::ferror(in) ? (errno != 0 ? errno : EIO) : 0;
    if (in != stdin) std::fclose(in);
    if (readerror != 0)
        return failure(
            sub, "cannot read " + where + ": " + std::strerror(readerror) + "; nothing written");
    if (nul)
        return failure(sub, where + ":" + std::to_string(lineno) + ": a NUL byte: " + where +
                                " is not a text file; nothing written");
    if (skipped > 0) status = STATUS_FAILURE;

    std::string body;
    size_t written = 0;
    bool heading_epoch = false;
    double heading_jd = 0;
    // The epochs of the dated comets, with their counts.
    std::map<double, size_t> epochs;
    size_t undated = 0;
    for (const Entry &e : entries) {
        if (e.c.has_epoch)
            ++epochs[orbit::epoch_of(e.c)];
        else
            ++undated;
    }
    // The epoch the file is written for: --epoch, else the one most comets share (the later
    // of equal counts), unless --keep-epochs; comets of another epoch are carried to it.
    double target = epoch1;
    bool carry_others = false;
    if (!carry && !a.keep_epochs && !epochs.empty()) {
        size_t most = 0;
        for (const auto &[jd, count] : epochs)
            if (count >= most) {
                most = count;
                target = jd;
            }
        carry_others = true;
    }
    if (carry || carry_others) {
        // One table for every epoch that is carried from, and the new one.
        double lo = target, hi = target;
        for (const auto &[jd, count] : epochs)
            if (orbit::epoch_in_reach(jd) && (carry || jd != target)) {
                lo = std::min(lo, jd);
                hi = std::max(hi, jd);
            }
        const bool any_to_carry = carry || epochs.size() > 1;
        std::optional<orbit::PlanetTable> table;
        if (any_to_carry && orbit::epoch_in_reach(target)) table = orbit::planet_table(lo, hi);
        std::map<double, size_t> carried_from;
        io::ProgressLine progress(stderr, "tavrolin import", entries.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            const Entry &e = entries[k];
            const double t0 = orbit::epoch_of(e.c);
            if (!e.c.has_epoch) {
                progress.clear();
                std::fprintf(stderr,
                             "%s:%ld: %s has no epoch (an orbit fitted without perturbations); "
                             "its elements are written as they are\n",
                             where.c_str(), e.line, e.desig.c_str());
                body += io::comet_dat_record(e.c, e.desig) + "\n";
                ++written;
            } else if (!carry && t0 == target) {
                body += io::comet_dat_record(e.c, e.desig) + "\n";
                ++written;
            } else if (!orbit::epoch_in_reach(t0) || !orbit::epoch_in_reach(target)) {
                progress.clear();
                std::fprintf(stderr,
                             "%s:%ld: %s: the epoch %s lies outside 1800-2200, the years the "
                             "planets' series serves; the comet is left out\n",
                             where.c_str(), e.line, e.desig.c_str(),
                             io::epoch_word(orbit::epoch_in_reach(t0) ? target : t0).c_str());
                status = STATUS_FAILURE;
            } else {
                const orbit::CarriedComet c =
                    orbit::carry_comet(orbit::values_of(e.c, e.desig), t0, target, *table);
                if (c.status == orbit::IntegrationStatus::ok) {
                    body += io::element_record(c.values);
                    ++written;
                    if (t0 != target) ++carried_from[t0];
                } else {
                    progress.clear();
                    std::fprintf(stderr,
                                 "%s:%ld: %s: the integration failed (a step below 1e-9 day or "
                                 "a value that is not finite); the comet is left out\n",
                                 where.c_str(), e.line, e.desig.c_str());
                    status = STATUS_FAILURE;
                }
            }
            progress.update(k + 1);
        }
        progress.finish();
        // The heading names the new epoch, so that the file can be carried on. An orbit without
        // an epoch (fitted without the planets' pull) is written as it is and was named above;
        // a later advance carries it from the heading's epoch like the others.
        heading_epoch = true;
        heading_jd = target;
        if (!carried_from.empty()) {
            size_t n = 0;
            std::string from;
            for (const auto &[jd, count] : carried_from) {
                n += count;
                from +=
                    (from.empty() ? "" : ", ") + iso_epoch(jd) + " (" + std::to_string(count) + ")";
            }
            std::fprintf(stderr, "tavrolin import: %zu comet%s carried to %s from %s\n", n,
                         n == 1 ? "" : "s", iso_epoch(target).c_str(), from.c_str());
        }
    } else {
        // As the comets stand: the heading names the epoch when every comet shares it.
        for (const Entry &e : entries) {
            body += io::comet_dat_record(e.c, e.desig) + "\n";
            ++written;
        }
        if (epochs.size() == 1 && undated == 0) {
            heading_epoch = true;
            heading_jd = epochs.begin()->first;
        } else if (!epochs.empty()) {
            std::fprintf(
                stderr,
                "tavrolin import: the comets do not share one epoch (comets: %zu, "
                "without an epoch: %zu, different epochs: %zu), so the heading names "
                "none (--keep-epochs; without it, or with --epoch DATE, they are carried to one)\n",
                entries.size(), undated, epochs.size());
        }
    }
    if (written == 0)
        return failure(sub, "no comet of " + where + " to write" +
                                (leftout > 0 ? " (the options left out every one read)" : "") +
                                "; nothing written");
    const std::string text = io::element_heading(heading_epoch, heading_jd) + body;
    if (a.output.empty() || a.output == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            return failure(sub, "cannot write the new element file to standard output");
    } else if (!app::write_whole(a.output, text, &error)) {
        return failure(sub, error);
    }
    std::fprintf(
        stderr,
        "tavrolin import: %zu comets written, %ld lines skipped, %ld left out by the options\n",
        written, skipped, leftout);
    return status;
}

}  // namespace

Command add_import(CLI::App &parent, const GlobalOptions &global) {
    (void)global;
    auto args = std::make_shared<ImportArgs>();
    CLI::App *app = parent.add_subcommand(
        "import",
        "turn the MPC's one-line comet elements (CometEls.txt) into a COMET.DAT; with --epoch "
        "carry every comet from its own epoch to that one with the pull of the planets");
    app->add_option("FILE", args->file, "the MPC's lines (default: standard input)")
        ->check(not_empty())
        ->type_name("FILE");
    app->add_option("--epoch", args->epoch,
                    "carry the elements to this epoch, a date (0h TT): 2027-01-01 or 2027.0101")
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
    return Command{app, [args, app] { return run_import(*args, app); }};
}

}  // namespace tavrolin::cli
