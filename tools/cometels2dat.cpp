// cometels2dat: turns the Minor Planet Center's comet elements in their one-line layout
// (the file CometEls.txt) into a COMET.DAT for tavrolin.
//
//   cometels2dat [--since YYYY.MMDD] [--until YYYY.MMDD] [--max-q AU] [--max-h MAG]
//                [--keep-epochs] [FILE]
//
// Reads FILE (standard input when it is absent or "-") and writes to standard output a
// heading line and one record a line: designation, name, perihelion date YYYY.MMDDdddd,
// e, q, i, node, argument of perihelion (degrees, ecliptic and equinox J2000.0), H, n.
// Numbers are copied with the digits the input gives, so nothing is rounded on the way.
// The heading ends in "epoch YYYY.MMDD", the osculation epoch (columns 82-89) that most
// comets share; the comets of other epochs are carried to it with the planets' pull (as
// 'tavrolin import' does) and standard error says how many from which epochs. Comets without
// an epoch are written as they stand, each named. With --keep-epochs every comet is written
// as it stands, and the heading names an epoch only when all share it.
// The lines are read by the library's reader of the layout (MPCLINE.h); CR, LF and CRLF
// end a line, a byte-order mark at the start is ignored.
//
// Exit status: 0 when every line was converted or left out by an option; 1 when a line
// could not be read and was skipped (each is reported on standard error with its line
// number), when the input cannot be opened or read (a folder, no permission, NUL bytes),
// or when the output cannot be written (a full disk); 2 for a usage error.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CALDATE.h"
#include "CALTOJD.h"
#include "CARRY.h"
#include "ELEMWRITE.h"
#include "JDTOCAL.h"
#include "MPCLINE.h"

namespace tavrolin::tools {
namespace {

using tavrolin::io::parse_decimal;
using tavrolin::io::parse_integer;

const char *const kProgram = "cometels2dat";

struct Options {
    bool since = false, until = false, maxq = false, maxh = false, keep_epochs = false;
    double sincekey = 0, untilkey = 0;  // YYYYMMDD.d... sort keys, see date_key
    double maxqau = 0, maxhmag = 0;
    std::string file = "-";
};

// A calendar date as one number that sorts like the date itself.
//   y  year; m  month 1-12; d  day of the month with its fraction
// Returns y*10000 + m*100 + d.
double date_key(long y, int m, double d) {
    return static_cast<double>(y) * 10000.0 + m * 100.0 + d;
}

// True when the record passes every limit given on the command line. The --until day is
// included whole: a perihelion at 2026.0131 18h is within --until 2026.0131.
bool wanted(const tavrolin::io::MpcComet &c, const Options &opt) {
    const double key = date_key(c.peridate.YEAR, c.peridate.MONTH, c.peridate.DAY);
    if (opt.since && key < opt.sincekey) return false;
    if (opt.until && key >= opt.untilkey + 1.0) return false;
    if (opt.maxq && c.q > opt.maxqau) return false;
    if (opt.maxh && c.h > opt.maxhmag) return false;
    return true;
}

void usage(std::ostream &out) {
    out << "usage: " << kProgram
        << " [--since YYYY.MMDD] [--until YYYY.MMDD] [--max-q AU] [--max-h MAG]\n"
           "       [--keep-epochs] [FILE]\n"
           "Converts the Minor Planet Center's one-line comet elements (CometEls.txt) from\n"
           "FILE or standard input into a COMET.DAT on standard output.\n"
           "  --since YYYY.MMDD  keep comets whose perihelion is on or after that date\n"
           "  --until YYYY.MMDD  keep comets whose perihelion is on or before that date\n"
           "  --max-q AU         keep comets whose perihelion distance is at most AU\n"
           "  --max-h MAG        keep comets whose absolute magnitude H is at most MAG\n"
           "  --keep-epochs      write every comet with its own epoch's elements (default:\n"
           "                     those of other epochs are carried to the one most share)\n";
}

// A command-line date YYYY.MMDD (exactly four digits after the point) as its date_key.
bool parse_option_date(const std::string &s, double *key) {
    size_t point = s.find('.');
    if (point == std::string::npos || s.size() != point + 5) return false;
    long y = 0, md = 0;
    if (!parse_integer(s.substr(0, point), &y)) return false;
    std::string mmdd = s.substr(point + 1);
    if (mmdd[0] == '+' || mmdd[0] == '-' || !parse_integer(mmdd, &md)) return false;
    int m = static_cast<int>(md / 100), d = static_cast<int>(md % 100);
    const DATEREC date{static_cast<int16_t>(y), static_cast<int16_t>(m), double(d), 0, 0, 0};
    if (y < -32768 || y > 32767 || !ISCALENDARDATE(&date)) return false;
    *key = date_key(y, m, d);
    return true;
}

// Reads the command line into opt; false (after a message on standard error) for a usage
// error. --help is answered here and ends the program.
bool parse_args(int argc, char **argv, Options *opt) {
    bool havefile = false;
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            std::exit(0);
        }
        if (arg == "--keep-epochs") {
            opt->keep_epochs = true;
            continue;
        }
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            std::string key = arg, value;
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                key = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            } else if (key == "--since" || key == "--until" || key == "--max-q" ||
                       key == "--max-h") {
                if (k + 1 >= argc) {
                    std::cerr << kProgram << ": " << key << " needs a value\n";
                    return false;
                }
                value = argv[++k];
            }
            double v = 0;
            if (key == "--since" || key == "--until") {
                if (!parse_option_date(value, &v)) {
                    std::cerr << kProgram << ": " << key << " wants a date YYYY.MMDD, not \""
                              << value << "\"\n";
                    return false;
                }
                if (key == "--since") {
                    opt->since = true;
                    opt->sincekey = v;
                } else {
                    opt->until = true;
                    opt->untilkey = v;
                }
            } else if (key == "--max-q") {
                if (!parse_decimal(value, &v, nullptr) || v <= 0) {
                    std::cerr << kProgram << ": --max-q wants a positive distance in AU, not \""
                              << value << "\"\n";
                    return false;
                }
                opt->maxq = true;
                opt->maxqau = v;
            } else if (key == "--max-h") {
                if (!parse_decimal(value, &v, nullptr)) {
                    std::cerr << kProgram << ": --max-h wants a magnitude, not \"" << value
                              << "\"\n";
                    return false;
                }
                opt->maxh = true;
                opt->maxhmag = v;
            } else {
                std::cerr << kProgram << ": unknown option " << key << "\n";
                return false;
            }
        } else if (!havefile) {
            opt->file = arg;
            havefile = true;
        } else {
            std::cerr << kProgram << ": more than one input file: " << opt->file << ", " << arg
                      << "\n";
            return false;
        }
    }
    return true;
}

// The reason of the first failed write to standard output.
// "2022-08-24"
std::string iso_epoch(double jd) {
    DATEREC d{};
    JDTOCALENDAR(jd, &d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.YEAR, d.MONTH, static_cast<int>(d.DAY));
    return buf;
}

// The records of the comets whose epoch is not the one most share (the later of equal
// counts) carried to it, as tavrolin import carries them; a comet without an epoch is named
// and kept as it stands, one that cannot be carried is named and dropped (*failed set).
// Returns the epoch (Julian date).
double carry_to_shared_epoch(const std::string &where,
                             const std::vector<tavrolin::io::MpcComet> &comets,
                             const std::vector<std::string> &desigs, const std::vector<long> &lines,
                             const std::map<double, size_t> &epochs,
                             std::vector<std::string> *records, bool *failed) {
    namespace orbit = tavrolin::orbit;
    double target = 0, lo = 0, hi = 0;
    size_t most = 0;
    for (const auto &[jd, count] : epochs)
        if (count >= most) {
            most = count;
            target = jd;
        }
    lo = hi = target;
    for (const auto &[jd, count] : epochs)
        if (orbit::epoch_in_reach(jd)) {
            lo = std::min(lo, jd);
            hi = std::max(hi, jd);
        }
    std::optional<orbit::PlanetTable> table;
    if (orbit::epoch_in_reach(target)) table = orbit::planet_table(lo, hi);
    std::vector<std::string> out;
    std::map<double, size_t> from;
    for (size_t k = 0; k < comets.size(); ++k) {
        const tavrolin::io::MpcComet &c = comets[k];
        const std::string at = where + ":" + std::to_string(lines[k]) + ": " + desigs[k];
        const double t0 = orbit::epoch_of(c);
        if (!c.has_epoch) {
            std::cerr << at
                      << " has no epoch (an orbit fitted without perturbations); its elements "
                         "are written as they are\n";
            out.push_back((*records)[k]);
        } else if (t0 == target) {
            out.push_back((*records)[k]);
        } else if (!table || !orbit::epoch_in_reach(t0)) {
            std::cerr << at << ": the epoch " << iso_epoch(table ? t0 : target)
                      << " lies outside 1800-2200, the years the planets' series serves; the "
                         "comet is left out\n";
            *failed = true;
        } else {
            const orbit::CarriedComet cc =
                orbit::carry_comet(orbit::values_of(c, desigs[k]), t0, target, *table);
            if (cc.status != orbit::IntegrationStatus::ok) {
                std::cerr << at
                          << ": the integration failed (a step below 1e-9 day or a value that "
                             "is not finite); the comet is left out\n";
                *failed = true;
                continue;
            }
            std::string why;
            if (!tavrolin::io::element_record_fits(cc.values, &why)) {
                std::cerr << at << ": " << why << "; the comet is left out\n";
                *failed = true;
                continue;
            }
            std::string rec = tavrolin::io::element_record(cc.values);
            rec.pop_back();  // put() adds the line end
            out.push_back(rec);
            ++from[t0];
        }
    }
    if (!from.empty()) {
        size_t n = 0;
        std::string list;
        for (const auto &[jd, count] : from) {
            n += count;
            list += (list.empty() ? "" : ", ") + iso_epoch(jd) + " (" + std::to_string(count) + ")";
        }
        std::cerr << kProgram << ": " << n << " comet" << (n == 1 ? "" : "s") << " carried to "
                  << iso_epoch(target) << " from " << list << "\n";
    }
    *records = out;
    return target;
}

int write_errno = 0;

// Writes a line to standard output; false once a write has failed.
bool put(const std::string &text) {
    errno = 0;
    const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                    std::fputc('\n', stdout) != EOF;
    if (!ok && write_errno == 0) write_errno = errno != 0 ? errno : EIO;
    return ok;
}

}  // namespace
}  // namespace tavrolin::tools

int main(int argc, char **argv) {
    using namespace tavrolin::tools;
    Options opt;
    if (!parse_args(argc, argv, &opt)) {
        usage(std::cerr);
        return 2;
    }
    FILE *in = stdin;
    std::string where = "<stdin>";
    if (opt.file != "-") {
        in = std::fopen(opt.file.c_str(), "rb");
        if (in == nullptr) {
            std::cerr << kProgram << ": cannot open " << opt.file << ": " << std::strerror(errno)
                      << "\n";
            return 1;
        }
        where = opt.file;
    }

    // The output is buffered in large blocks; every write is checked, and the last ones show
    // at the final flush.
    // The records are kept until the end: the heading names the epoch only when every comet
    // shares it.
    bool writing = true;
    std::vector<std::string> records;
    std::vector<tavrolin::io::MpcComet> comets;
    std::vector<std::string> desigs;
    std::vector<long> lines;
    std::map<double, size_t> epochs;
    long undated = 0;

    std::set<std::string> used;
    std::string line;
    long lineno = 0, written = 0, skipped = 0, leftout = 0;
    bool nul = false;
    for (tavrolin::io::MpcLineReader reader(in); writing;) {
        const tavrolin::io::MpcLineReader::Got got = reader.next(&line);
        if (got == tavrolin::io::MpcLineReader::Got::end) break;
        ++lineno;
        if (got == tavrolin::io::MpcLineReader::Got::nul) {
            nul = true;
            break;
        }
        if (got == tavrolin::io::MpcLineReader::Got::too_long) {
            std::cerr << where << ":" << lineno << ": skipped: line longer than "
                      << tavrolin::io::kMpcLineMax << " characters\n";
            ++skipped;
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        tavrolin::io::MpcComet c;
        std::string why;
        if (!tavrolin::io::parse_mpc_line(line, &c, &why)) {
            std::cerr << where << ":" << lineno << ": skipped: " << why << "\n";
            ++skipped;
            continue;
        }
        if (!wanted(c, opt)) {
            ++leftout;
            continue;
        }
        const std::string desig = tavrolin::io::unique_designation(c.desig, &used);
        if (desig != c.desig)
            std::cerr << where << ":" << lineno << ": designation " << c.desig
                      << " already written; this one is " << desig << "\n";
        if (c.h_blank || c.g_blank)
            std::cerr << where << ":" << lineno << ": " << desig << ": "
                      << (c.h_blank && c.g_blank ? "H and G blank, H = 10 and n = 4 used"
                          : c.h_blank            ? "H blank, H = 10 used"
                                                 : "G blank, n = 4 used")
                      << "\n";
        records.push_back(tavrolin::io::comet_dat_record(c, desig));
        comets.push_back(c);
        desigs.push_back(desig);
        lines.push_back(lineno);
        if (c.has_epoch)
            ++epochs[CALENDARTOJD(&c.epoch)];
        else
            ++undated;
    }
    const int readerror = std::ferror(in) ? (errno != 0 ? errno : EIO) : 0;
    bool shared = epochs.size() == 1 && undated == 0;
    double heading_jd = shared ? epochs.begin()->first : 0;
    bool carry_failed = false;
    if (!shared && !epochs.empty() && !opt.keep_epochs) {
        shared = true;
        heading_jd =
            carry_to_shared_epoch(where, comets, desigs, lines, epochs, &records, &carry_failed);
    } else if (!shared && !epochs.empty()) {
        std::cerr << kProgram << ": the comets do not share one epoch (comets: " << records.size()
                  << ", without an epoch: " << undated << ", different epochs: " << epochs.size()
                  << "), so the heading names none (--keep-epochs); 'tavrolin import --epoch "
                     "DATE' carries them to one epoch\n";
    }
    std::string heading = tavrolin::io::element_heading(shared, heading_jd);
    heading.pop_back();
    writing = put(heading);
    for (size_t k = 0; writing && k < records.size(); ++k)
        if ((writing = put(records[k]))) ++written;
    if (in != stdin) std::fclose(in);
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        if (write_errno == 0) write_errno = errno != 0 ? errno : EIO;
        writing = false;
    }
    if (!writing) {
        std::cerr << kProgram << ": cannot write the output: " << std::strerror(write_errno)
                  << "\n";
        return 1;
    }
    if (readerror != 0) {
        std::cerr << kProgram << ": cannot read " << where << ": " << std::strerror(readerror)
                  << "\n";
        return 1;
    }
    if (nul) {
        std::cerr << where << ":" << lineno << ": a NUL byte: " << where
                  << " is not a text file; the conversion stops\n";
        return 1;
    }
    std::cerr << kProgram << ": " << written << (written == 1 ? " comet" : " comets")
              << " written, " << skipped << (skipped == 1 ? " line" : " lines") << " skipped, "
              << leftout << " left out by the options\n";
    if (written == 0) {
        std::cerr << kProgram << ": no comet to write; the output holds the heading alone\n";
        return 1;
    }
    return skipped > 0 || carry_failed ? 1 : 0;
}
