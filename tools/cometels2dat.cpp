// cometels2dat: turns the Minor Planet Center's comet elements in their one-line layout
// (the file CometEls.txt) into a COMET.DAT for tavrolin.
//
//   cometels2dat [--since YYYY.MMDD] [--until YYYY.MMDD] [--max-q AU] [--max-h MAG] [FILE]
//
// Reads FILE (standard input when it is absent or "-") and writes to standard output a
// heading line and one record a line: designation, name, perihelion date YYYY.MMDDdddd,
// e, q, i, node, argument of perihelion (degrees, ecliptic and equinox J2000.0), H, n.
// Numbers are copied with the digits the input gives, so nothing is rounded on the way.
//
// Exit status: 0 when every line was converted or left out by an option, 1 when a line
// could not be read and was skipped (each is reported on standard error with its line
// number), 2 for a usage error or an input file that cannot be opened.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {

const char *const PROGRAM = "cometels2dat";

// Longest designation and name that a COMET.DAT record can hold.
constexpr size_t DESIGMAX = 9;
constexpr size_t NAMEMAX = 35;

// Stand-ins for a blank absolute magnitude and slope: n = 4 is the classic comet law
// (brightness as r^-4), H = 10 a faint default that keeps the comet in the report.
const char *const DEFAULTH = "10.0";
const char *const DEFAULTN = "4.0";

// The last column that a line must reach: the inclination ends in column 79.
constexpr size_t LASTELEMENTCOLUMN = 79;

struct Options {
    bool since = false, until = false, maxq = false, maxh = false;
    double sincekey = 0, untilkey = 0;  // YYYYMMDD.d... sort keys, see DATEKEY
    double maxqau = 0, maxhmag = 0;
    std::string file = "-";
};

// One converted record; the numbers are kept as text, as the input spells them.
struct Record {
    std::string desig, name, date, e, q, i, node, peri, h, n;
    double qau = 0, hmag = 0, datekey = 0;
    bool hblank = false, nblank = false;
};

// A calendar date as one number that sorts like the date itself.
//   y  year; m  month 1-12; d  day of the month with its fraction
// Returns y*10000 + m*100 + d.
double DATEKEY(long y, int m, double d) {
    return static_cast<double>(y) * 10000.0 + m * 100.0 + d;
}

std::string TRIM(const std::string &s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Columns first..last (1-based, inclusive) of a line; what lies beyond its end is absent.
std::string COLUMNS(const std::string &line, size_t first, size_t last) {
    if (line.size() < first) return "";
    return line.substr(first - 1, last - first + 1);
}

// A plain decimal number: optional sign, digits with at most one point, at least one digit,
// no exponent. Gives its value and its text in the form the run's reader takes (no '+',
// a 0 before a leading point: "-.598" becomes "-0.598").
bool PARSEDECIMAL(const std::string &text, double *value, std::string *canon) {
    std::string s = TRIM(text);
    std::string out;
    size_t k = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
        if (s[k] == '-') out += '-';
        ++k;
    }
    bool digits = false, point = false;
    for (; k < s.size(); ++k) {
        char c = s[k];
        if (c >= '0' && c <= '9') {
            digits = true;
            out += c;
        } else if (c == '.' && !point) {
            point = true;
            if (!digits) out += '0';
            out += c;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    *value = std::strtod(out.c_str(), nullptr);
    if (!std::isfinite(*value)) return false;
    if (canon) *canon = out;
    return true;
}

bool PARSEINTEGER(const std::string &text, long *value) {
    std::string s = TRIM(text);
    if (s.empty()) return false;
    size_t k = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (k == s.size()) return false;
    for (size_t j = k; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return false;
    *value = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

int DAYSINMONTH(long y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Splits the designation-and-name field (columns 103-158) into its designation and name.
//   field   e.g. "C/1995 O1 (Hale-Bopp)", "1P/Halley", "73P-B/Schwassmann-Wachmann",
//           "P/2013 EW90"
//   desig   the designation as the MPC writes it ("C/1995 O1", "1P", "73P-B")
//   name    the name, empty when there is none
// The name is in parentheses after a provisional designation, and after the '/' of a
// numbered one (digits, the orbit type, perhaps "-" and fragment letters).
void SPLITNAME(const std::string &field, std::string *desig, std::string *name) {
    size_t open = field.find('(');
    if (open != std::string::npos) {
        size_t close = field.rfind(')');
        if (close == std::string::npos || close < open) close = field.size();
        *desig = TRIM(field.substr(0, open));
        *name = TRIM(field.substr(open + 1, close - open - 1));
        return;
    }
    size_t slash = field.find('/');
    size_t k = 0;
    while (k < field.size() && field[k] >= '0' && field[k] <= '9') ++k;
    if (slash != std::string::npos && k > 0 && k < slash) {
        *desig = TRIM(field.substr(0, slash));
        *name = TRIM(field.substr(slash + 1));
        return;
    }
    *desig = TRIM(field);
    name->clear();
}

// The designation as one word of at most 9 characters.
//   desig  the MPC's designation, e.g. "C/2014 UN271"
// Returns it without '/' and blanks ("C2014UN271"). A provisional designation that is
// still longer than 9 characters loses the century digits of its year ("C14UN271"); what
// is longer even then is cut to 9 characters. Uniqueness is the caller's.
std::string COMPACTDESIG(const std::string &desig) {
    std::string s;
    for (char c : desig)
        if (c != '/' && c != ' ' && c != '\t') s += c;
    bool provisional = s.size() >= 5 && s[0] >= 'A' && s[0] <= 'Z' &&
                       std::isdigit(static_cast<unsigned char>(s[1])) &&
                       std::isdigit(static_cast<unsigned char>(s[2])) &&
                       std::isdigit(static_cast<unsigned char>(s[3])) &&
                       std::isdigit(static_cast<unsigned char>(s[4]));
    if (s.size() > DESIGMAX && provisional) s.erase(1, 2);
    if (s.size() > DESIGMAX) s.resize(DESIGMAX);
    return s;
}

// The name as one word of at most 35 characters: blanks and tabs become '_'.
std::string NAMEWORD(const std::string &name) {
    std::string s = name;
    for (char &c : s)
        if (c == ' ' || c == '\t') c = '_';
    if (s.size() > NAMEMAX) s.resize(NAMEMAX);
    return s;
}

// Reads one line of the MPC layout.
//   line  the line without its line end
//   rec   filled when the line could be read
//   why   what is wrong when it could not
// Returns true when the line holds a usable comet.
bool READELEMENTLINE(const std::string &line, Record *rec, std::string *why) {
    if (line.size() < LASTELEMENTCOLUMN) {
        *why = "line too short (" + std::to_string(line.size()) +
               " characters; the elements end in column 79)";
        return false;
    }
    // A number cut by the end of the line means the line itself was cut.
    const struct {
        size_t first, last;
        const char *what;
    } tail[] = {{92, 95, "H"}, {97, 100, "G"}};
    for (const auto &t : tail)
        if (line.size() >= t.first && line.size() < t.last) {
            *why = std::string("line too short: it ends inside ") + t.what + " (columns " +
                   std::to_string(t.first) + "-" + std::to_string(t.last) + ")";
            return false;
        }

    long year = 0, month = 0;
    double day = 0;
    std::string daytext;
    if (!PARSEINTEGER(COLUMNS(line, 15, 18), &year)) {
        *why = "perihelion year (columns 15-18) is not a number: \"" + COLUMNS(line, 15, 18) + "\"";
        return false;
    }
    if (!PARSEINTEGER(COLUMNS(line, 20, 21), &month) || month < 1 || month > 12) {
        *why = "perihelion month (columns 20-21) is not a month: \"" + COLUMNS(line, 20, 21) + "\"";
        return false;
    }
    if (!PARSEDECIMAL(COLUMNS(line, 23, 29), &day, &daytext) || day < 1.0 ||
        day >= DAYSINMONTH(year, static_cast<int>(month)) + 1.0) {
        *why = "perihelion day (columns 23-29) is not a day of the month: \"" +
               COLUMNS(line, 23, 29) + "\"";
        return false;
    }
    // YYYY.MMDD then the day's fraction with the digits the line gives.
    size_t point = daytext.find('.');
    std::string whole = daytext.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : daytext.substr(point + 1);
    if (whole.size() < 2) whole.insert(0, 2 - whole.size(), '0');
    char head[32];
    std::snprintf(head, sizeof head, "%ld.%02ld", year, month);
    rec->date = head + whole + fraction;
    rec->datekey = DATEKEY(year, static_cast<int>(month), day);

    const struct {
        size_t first, last;
        const char *what;
        std::string *text;
        double *value;
    } fields[] = {
        {31, 39, "q", &rec->q, &rec->qau},
        {42, 49, "e", &rec->e, nullptr},
        {52, 59, "the argument of perihelion", &rec->peri, nullptr},
        {62, 69, "the node", &rec->node, nullptr},
        {72, 79, "i", &rec->i, nullptr},
    };
    double ecc = 0;
    for (const auto &f : fields) {
        double v = 0;
        std::string text = COLUMNS(line, f.first, f.last);
        if (!PARSEDECIMAL(text, &v, f.text)) {
            *why = std::string(f.what) + " (columns " + std::to_string(f.first) + "-" +
                   std::to_string(f.last) + ") is not a number: \"" + text + "\"";
            return false;
        }
        if (f.value) *f.value = v;
        if (f.text == &rec->e) ecc = v;
    }
    if (rec->qau <= 0) {
        *why = "q = " + rec->q + " AU; the perihelion distance must be positive";
        return false;
    }
    if (ecc < 0) {
        *why = "e = " + rec->e + " is negative";
        return false;
    }

    // H and G: blank is allowed (the defaults stand in), anything else must be a number.
    // The MPC's G is the slope n of H + 5 log(delta) + 2.5 n log(r) as it stands.
    const struct {
        size_t first, last;
        const char *what;
        std::string *text;
        bool *blank;
        const char *dflt;
    } mags[] = {{92, 95, "H", &rec->h, &rec->hblank, DEFAULTH},
                {97, 100, "G", &rec->n, &rec->nblank, DEFAULTN}};
    for (const auto &m : mags) {
        std::string text = COLUMNS(line, m.first, m.last);
        double v = 0;
        *m.blank = TRIM(text).empty();
        if (*m.blank) {
            *m.text = m.dflt;
        } else if (!PARSEDECIMAL(text, &v, m.text)) {
            *why = std::string(m.what) + " (columns " + std::to_string(m.first) + "-" +
                   std::to_string(m.last) + ") is not a number: \"" + text + "\"";
            return false;
        }
    }
    double hv = 0;
    PARSEDECIMAL(rec->h, &hv, nullptr);
    rec->hmag = hv;

    std::string desig, name;
    SPLITNAME(TRIM(COLUMNS(line, 103, 158)), &desig, &name);
    rec->desig = COMPACTDESIG(desig);
    if (rec->desig.empty()) {
        *why = "no designation in columns 103-158";
        return false;
    }
    rec->name = name.empty() ? rec->desig : NAMEWORD(name);
    return true;
}

// True when the record passes every limit given on the command line. The --until day is
// included whole: a perihelion at 2026.0131 18h is within --until 2026.0131.
bool WANTED(const Record &rec, const Options &opt) {
    if (opt.since && rec.datekey < opt.sincekey) return false;
    if (opt.until && rec.datekey >= opt.untilkey + 1.0) return false;
    if (opt.maxq && rec.qau > opt.maxqau) return false;
    if (opt.maxh && rec.hmag > opt.maxhmag) return false;
    return true;
}

// The designation made unique within the output: a repeat gets "_2", "_3", ... on a base
// cut so that the whole stays within 9 characters.
std::string UNIQUEDESIG(const std::string &desig, std::set<std::string> *used) {
    std::string d = desig;
    for (int k = 2; used->count(d) != 0; ++k) {
        std::string suffix = "_" + std::to_string(k);
        d = desig.substr(0, DESIGMAX - suffix.size()) + suffix;
    }
    used->insert(d);
    return d;
}

void USAGE(std::ostream &out) {
    out << "usage: " << PROGRAM
        << " [--since YYYY.MMDD] [--until YYYY.MMDD] [--max-q AU] [--max-h MAG] [FILE]\n"
           "Converts the Minor Planet Center's one-line comet elements (CometEls.txt) from\n"
           "FILE or standard input into a COMET.DAT on standard output.\n"
           "  --since YYYY.MMDD  keep comets whose perihelion is on or after that date\n"
           "  --until YYYY.MMDD  keep comets whose perihelion is on or before that date\n"
           "  --max-q AU         keep comets whose perihelion distance is at most AU\n"
           "  --max-h MAG        keep comets whose absolute magnitude H is at most MAG\n";
}

// A command-line date YYYY.MMDD (exactly four digits after the point) as its DATEKEY.
bool PARSEOPTDATE(const std::string &s, double *key) {
    size_t point = s.find('.');
    if (point == std::string::npos || s.size() != point + 5) return false;
    long y = 0, md = 0;
    if (!PARSEINTEGER(s.substr(0, point), &y)) return false;
    std::string mmdd = s.substr(point + 1);
    if (mmdd[0] == '+' || mmdd[0] == '-' || !PARSEINTEGER(mmdd, &md)) return false;
    int m = static_cast<int>(md / 100), d = static_cast<int>(md % 100);
    if (m < 1 || m > 12 || d < 1 || d > DAYSINMONTH(y, m)) return false;
    *key = DATEKEY(y, m, d);
    return true;
}

// Reads the command line into opt; false (after a message on standard error) for a usage
// error. --help is answered here and ends the program.
bool PARSEARGS(int argc, char **argv, Options *opt) {
    bool havefile = false;
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            USAGE(std::cout);
            std::exit(0);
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
                    std::cerr << PROGRAM << ": " << key << " needs a value\n";
                    return false;
                }
                value = argv[++k];
            }
            double v = 0;
            if (key == "--since" || key == "--until") {
                if (!PARSEOPTDATE(value, &v)) {
                    std::cerr << PROGRAM << ": " << key << " wants a date YYYY.MMDD, not \""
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
                if (!PARSEDECIMAL(value, &v, nullptr) || v <= 0) {
                    std::cerr << PROGRAM << ": --max-q wants a positive distance in AU, not \""
                              << value << "\"\n";
                    return false;
                }
                opt->maxq = true;
                opt->maxqau = v;
            } else if (key == "--max-h") {
                if (!PARSEDECIMAL(value, &v, nullptr)) {
                    std::cerr << PROGRAM << ": --max-h wants a magnitude, not \"" << value
                              << "\"\n";
                    return false;
                }
                opt->maxh = true;
                opt->maxhmag = v;
            } else {
                std::cerr << PROGRAM << ": unknown option " << key << "\n";
                return false;
            }
        } else if (!havefile) {
            opt->file = arg;
            havefile = true;
        } else {
            std::cerr << PROGRAM << ": more than one input file: " << opt->file << ", " << arg
                      << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    Options opt;
    if (!PARSEARGS(argc, argv, &opt)) {
        USAGE(std::cerr);
        return 2;
    }
    std::ifstream file;
    std::istream *in = &std::cin;
    std::string where = "<stdin>";
    if (opt.file != "-") {
        file.open(opt.file);
        if (!file) {
            std::cerr << PROGRAM << ": cannot open " << opt.file << ": " << std::strerror(errno)
                      << "\n";
            return 2;
        }
        in = &file;
        where = opt.file;
    }

    // The run reads at most 79 characters of the heading line and takes the rest of a longer
    // one for the first record, so the heading stays short.
    std::printf("Desig Name Perihelion(YYYY.MMDD) e q(AU) i Node Peri(deg, J2000.0) H n\n");

    std::set<std::string> used;
    std::string line;
    long lineno = 0, written = 0, skipped = 0, leftout = 0;
    while (std::getline(*in, line)) {
        ++lineno;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (TRIM(line).empty()) continue;
        Record rec;
        std::string why;
        if (!READELEMENTLINE(line, &rec, &why)) {
            std::cerr << where << ":" << lineno << ": skipped: " << why << "\n";
            ++skipped;
            continue;
        }
        if (!WANTED(rec, opt)) {
            ++leftout;
            continue;
        }
        std::string desig = UNIQUEDESIG(rec.desig, &used);
        if (desig != rec.desig)
            std::cerr << where << ":" << lineno << ": designation " << rec.desig
                      << " already written; this one is " << desig << "\n";
        if (rec.name == rec.desig) rec.name = desig;
        if (rec.hblank || rec.nblank)
            std::cerr << where << ":" << lineno << ": " << desig << ": "
                      << (rec.hblank && rec.nblank ? "H and G blank, H = 10 and n = 4 used"
                          : rec.hblank             ? "H blank, H = 10 used"
                                                   : "G blank, n = 4 used")
                      << "\n";
        std::printf("%-9s %-24s %-14s %9s %10s %9s %9s %9s %5s %4s\n", desig.c_str(),
                    rec.name.c_str(), rec.date.c_str(), rec.e.c_str(), rec.q.c_str(), rec.i.c_str(),
                    rec.node.c_str(), rec.peri.c_str(), rec.h.c_str(), rec.n.c_str());
        ++written;
    }
    std::fflush(stdout);
    std::cerr << PROGRAM << ": " << written << " comets written, " << skipped << " lines skipped, "
              << leftout << " left out by the options\n";
    return skipped > 0 ? 1 : 0;
}
