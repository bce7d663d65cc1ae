// Hostile input to the observer's commands, end to end: option values that are no numbers or
// lie outside what the option takes, element records with values no comet has, names whose
// bytes are not UTF-8, data files that are corrupt. Each row runs the built program in a
// scratch folder and checks the exit status, what standard error says, and that every file
// written is whole and well-formed (JSON that parses, SVG and HTML that are UTF-8).
#include <gtest/gtest.h>

#include <iconv.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "runharness.h"

using harness::kHeading;
using harness::READFILE;
using harness::RunResult;
using harness::Scratch;

namespace {

// A record of TST1 (a comet well placed in March 2026) with one field replaced: the field's
// number (1 to 10) and its text.
std::string ALPHAWITH(int field, const std::string &text) {
    std::vector<std::string> f = {"TST1", "Alpha", "2026.0315", "0.5", "1.0",
                                  "10",   "50",    "30",        "8",   "4"};
    f[field - 1] = text;
    std::string r;
    for (const auto &w : f) r += (r.empty() ? "" : " ") + w;
    return r + "\n";
}

// True when text is valid UTF-8, as glibc's converter judges it.
bool UTF8(const std::string &text) {
    iconv_t cd = iconv_open("UTF-8", "UTF-8");
    std::string in = text;
    std::vector<char> out(text.size() * 2 + 16);
    char *pin = in.data(), *pout = out.data();
    size_t nin = in.size(), nout = out.size();
    const bool ok = iconv(cd, &pin, &nin, &pout, &nout) != static_cast<size_t>(-1);
    iconv_close(cd);
    return ok;
}

// What a written file must be.
enum class Kind { none, json, svg, html, elements };

struct Case {
    const char *what;
    std::string elements;  // COMET.DAT
    std::string args;      // the command line after "tavrolin"
    int status;
    std::vector<std::string> err;         // pieces standard error holds
    Kind output = Kind::none;             // out.* checked: standard output, or the file -o names
    std::string file = "";                // the written file (empty: standard output)
    std::vector<std::string> has = {};    // pieces that output holds
    std::vector<std::string> lacks = {};  // pieces it must not hold
    std::map<std::string, std::string> files = {};  // more files in the folder
};

TEST(HostileCommands, Table) {
    setenv("TAVROLIN_DATA", TAVROLIN_DATA_DIR, 1);
    setenv("TZ", "UTC", 1);
    unsetenv("TAVROLIN_SITE");
    unsetenv("TAVROLIN_THREADS");
    const std::string alpha = kHeading + ALPHAWITH(1, "TST1");
    const std::string site = " --site 52.37,4.89 --date 2026-03-10";
    // An MPC line of 1P whose name holds a vertical tab and a form feed.
    const std::string mpc_vt =
        "0001P         1986 02 22.6950  0.598630  0.966503  112.1408   59.2191  162.1946  2022"
        "0824   4.0  6.0  1P/Hal\vley\fX                                             98, 1083\n";
    // A comet at 10000 AU and one at 3000 AU, whose perihelia lie a long way off, and one near.
    const std::string distant =
        std::string("Desig Name Peri e q i Node Peri H n epoch 2027.0101\n") +
        "FAR1 Far 2027.0101 0.5 10000 10 20 30 5 4\n"
        "NEAR Near 2027.0301 0.5 1.0 10 50 30 8 4\n"
        "MID Mid 2027.0101 0.9 3000 10 20 30 5 4\n";
    // clang-format off
    const Case cases[] = {
        // Numbers of the options: decimal, finite, in range, and said so.
        {"tonight --max-mag nan", alpha, "tonight --max-mag nan" + site, 2,
         {"--max-mag: \"nan\" is not a finite number"}},
        {"tonight --min-alt 0x10", alpha, "tonight --min-alt 0x10" + site, 2,
         {"--min-alt: \"0x10\" is not a decimal number"}},
        {"tonight --max-mag 1e999", alpha, "tonight --max-mag 1e999" + site, 2,
         {"--max-mag: \"1e999\" is beyond the largest number"}},
        {"import --max-q inf", "", "import --max-q inf x.txt", 2,
         {"--max-q: \"inf\" is not a finite number"}},
        {"--threads 0x10", alpha, "--threads 0x10 tonight" + site, 2,
         {"--threads: \"0x10\" is not a whole number from 1 to 1024"}},
        {"site below the normal range", alpha, "tonight --site 1e-308,4 --date 2026-03-10", 2,
         {"the latitude \"1e-308\" is below the normal range"}},
        {"date holding a line end", alpha, "tonight --site 52,4 --date \"$(printf '2026-03-10\\nX')\"", 2,
         {"date \"2026-03-10\\nX\" is not a date"}},
        // Names that are not UTF-8: read as Windows-1252, noted, every output UTF-8.
        {"Latin-1 name, JSON", kHeading + ALPHAWITH(2, "Fran\xE7ois"),
         "tonight --format json --max-mag 40 --min-alt -5" + site, 0,
         {"record 1 (TST1): the name is not UTF-8; its bytes are read as Windows-1252"},
         Kind::json, "", {"Fran\xC3\xA7ois"}},
        {"0xFF in a designation, JSON", kHeading + ALPHAWITH(1, "20\xFFP"),
         "tonight --format json --max-mag 40 --min-alt -5" + site, 0,
         {"the designation is not UTF-8"}, Kind::json, "", {"20\xC3\xBFP"}},
        {"Latin-1 name, chart", kHeading + ALPHAWITH(2, "Fran\xE7ois"),
         "chart TST1 --from 2026-03-01 --to 2026-03-20 -o c.svg --light-curve l.svg", 0,
         {"the name is not UTF-8"}, Kind::svg, "c.svg", {"Fran\xC3\xA7ois"}},
        {"Latin-1 name, light curve", kHeading + ALPHAWITH(2, "Fran\xE7ois"),
         "chart TST1 --from 2026-03-01 --to 2026-03-20 -o c.svg --light-curve l.svg", 0,
         {"the name is not UTF-8"}, Kind::svg, "l.svg", {"Fran\xC3\xA7ois"}},
        // A byte of 0x80-0x9F is Windows-1252's (0x94 a closing quote), a control is U+FFFD.
        {"0x94 and a control in a name, HTML", kHeading + ALPHAWITH(2, "K\x94hler\x01"),
         "tonight --html t.html --max-mag 40 --min-alt -5" + site, 0,
         {"the name is not UTF-8", "the name holds control characters"}, Kind::html, "t.html",
         {"K\xE2\x80\x9Dhler\xEF\xBF\xBD"}},
        // Element values outside the physical ranges: the record is refused with its reason.
        {"H = -1e300", kHeading + ALPHAWITH(9, "-1e300"),
         "chart TST1 --from 2026-03-01 --to 2026-03-20 -o c.svg --light-curve l.svg", 1,
         {"record 1 (TST1): H must lie between -30 and 30; the record is skipped"}},
        {"H = n = 1e300", kHeading + "TST1 Alpha 2026.0315 0.5 1.0 10 50 30 1e300 1e300\n",
         "tonight --html t.html" + site, 1, {"H must lie between -30 and 30"}},
        {"q = 1e20", kHeading + ALPHAWITH(5, "1e20"), "ephem TST1 --from 2026-03-01", 1,
         {"q must lie between 1e-06 and 100000 AU"}},
        {"n = -1", kHeading + ALPHAWITH(10, "-1"), "ephem TST1 --from 2026-03-01", 1,
         {"n must lie between 0 and 30"}},
        {"e = 1e9", kHeading + ALPHAWITH(4, "1e9"), "ephem TST1 --from 2026-03-01", 1,
         {"e must not exceed 100"}},
        // Distant orbits carried: left out with a message and status 1, never a date that no
        // reader can read.
        {"advance of distant orbits", distant, "advance --epoch 2030-01-01 -o OUT.DAT", 1,
         {"record 1 (FAR1): the perihelion falls in the year -9830, outside the years 1583-9999",
          "record 3 (MID): the perihelion falls in the year 1513"},
         Kind::elements, "OUT.DAT", {"NEAR "}, {"FAR1", "MID"}},
        // White space in an imported name becomes '_': the record reads back whole.
        {"vertical tab in an MPC name", "", "import mpc.txt -o OUT.DAT", 0, {}, Kind::elements,
         "OUT.DAT", {"Hal_ley_X"}, {"\v", "\f"}, {{"mpc.txt", mpc_vt}}},
        // The planets' reach is given by its dates.
        {"import --epoch 2200-06-30", "", "import --epoch 2200-06-30 mpc.txt", 2,
         {"--epoch 2200-06-30 lies outside 1800-01-01 to 2200-01-01"}, Kind::none, "", {}, {},
         {{"mpc.txt", mpc_vt}}},
    };
    // clang-format on
    for (const Case &c : cases) {
        std::map<std::string, std::string> files = c.files;
        if (!c.elements.empty()) files["COMET.DAT"] = c.elements;
        Scratch s(files);
        const RunResult r = s.RUNARGS(c.args, "", 30);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        for (const std::string &piece : c.err)
            EXPECT_NE(r.err.find(piece), std::string::npos) << c.what << ": " << piece << "\n"
                                                            << r.err;
        if (c.output == Kind::none) continue;
        const std::string out = c.file.empty() ? r.out : READFILE(s.dir() + "/" + c.file);
        EXPECT_TRUE(UTF8(out)) << c.what;
        if (c.output == Kind::json) {
            EXPECT_TRUE(nlohmann::json::accept(out)) << c.what << "\n" << out;
        } else if (c.output == Kind::svg) {
            EXPECT_NE(out.find("</svg>"), std::string::npos) << c.what;
        } else if (c.output == Kind::html) {
            EXPECT_NE(out.find("</html>"), std::string::npos) << c.what;
        } else if (c.output == Kind::elements) {
            // Every record written is read back by the program's own reader, with no note.
            Scratch back({{"COMET.DAT", out}});
            const RunResult t = back.RUNARGS(
                "tonight --max-mag 40 --min-alt -5 --format csv --site 0,0 --date 2030-01-01", "",
                30);
            EXPECT_EQ(t.status, 0) << c.what << ": " << t.err;
            EXPECT_EQ(t.err.find("skipped"), std::string::npos) << c.what << ": " << t.err;
        }
        for (const std::string &piece : c.has)
            EXPECT_NE(out.find(piece), std::string::npos) << c.what << ": " << piece;
        for (const std::string &piece : c.lacks)
            EXPECT_EQ(out.find(piece), std::string::npos) << c.what << ": " << piece;
    }
}

// advance >> COMET.DAT: the shell has not emptied the file, it adds to it; the message says
// so, and the file is left as it was.
TEST(HostileCommands, AdvanceAddingToItsOwnInput) {
    const std::string elements =
        "Desig Name Peri e q i Node Peri H n epoch 2027.0101\n"
        "NEAR Near 2027.0301 0.5 1.0 10 50 30 8 4\n";
    Scratch s({{"COMET.DAT", elements}});
    const std::string cmd = "cd '" + s.dir() + "' && TAVROLIN_DATA='" + TAVROLIN_DATA_DIR +
                            "' timeout 30 " + TAVROLIN_EXE +
                            " advance --epoch 2030-01-01 >>COMET.DAT 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
    const std::string err = READFILE(s.dir() + "/stderr.txt");
    EXPECT_NE(err.find("standard output is COMET.DAT itself, opened to add to it (>>)"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("emptied"), std::string::npos) << err;
    EXPECT_EQ(READFILE(s.dir() + "/COMET.DAT"), elements);
}

}  // namespace
