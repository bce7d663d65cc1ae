// tavrolin tonight end to end: the built program run in a scratch folder of its own, its exit
// status, standard output and standard error for the shipped data, the three formats, the
// options written every way they may be written, the data search path, and every kind of error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> lines_of(const std::string &s) {
    std::vector<std::string> out;
    std::istringstream is(s);
    for (std::string l; std::getline(is, l);) out.push_back(l);
    return out;
}

std::vector<std::string> split(const std::string &line, char sep) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

struct Ran {
    int status = -1;
    std::string out, err;
};

// A scratch folder with the shipped COMET.DAT (unless told otherwise) where the program runs
// with TAVROLIN_SITE and TAVROLIN_DATA unset unless the environment text sets them.
class Folder {
  public:
    explicit Folder(bool shipped = true) {
        char tmpl[] = "/tmp/tavrolin-tonight-XXXXXX";
        dir_ = mkdtemp(tmpl);
        if (shipped) put("COMET.DAT", slurp(std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT"));
    }
    ~Folder() {
        if (std::getenv("TAVROLIN_KEEP_SCRATCH") == nullptr)
            (void)std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    void put(const std::string &name, const std::string &text) const {
        spit(dir_ + "/" + name, text);
    }
    const std::string &dir() const { return dir_; }

    Ran run(const std::string &args, const std::string &env = "",
            const std::string &out = "stdout.txt") const {
        const std::string cmd =
            "cd '" + dir_ + "' && env -u TAVROLIN_SITE -u TAVROLIN_DATA TZ=UTC " + env +
            " timeout 60 " + TAVROLIN_EXE + " " + args + " </dev/null >" + out + " 2>stderr.txt";
        const int rc = std::system(cmd.c_str());
        Ran r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(dir_ + "/stdout.txt");
        r.err = slurp(dir_ + "/stderr.txt");
        return r;
    }

  private:
    std::string dir_;
};

const char *kNight = "tonight --site 52.37,4.89 --date 2026-12-23";
const char *kHeader =
    "desig,name,mag,best_utc,best_alt,best_az,up_from_utc,up_to_utc,elong,side,moon_illum,"
    "moon_sep,constellation,sky_atlas,uranometria,elements_age_days,moon_alt,up_moonless_h,"
    "moonrise_utc,moonset_utc,moonless_from_utc,moonless_to_utc";

// Julian date of a Gregorian calendar date with a fraction of the day (Meeus, chapter 7).
double julian(int y, int m, double d) {
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100;
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + b - 1524.5;
}

double jd_of_iso(const std::string &iso) {  // "2026-12-23T18:42Z"
    const int y = std::stoi(iso.substr(0, 4)), m = std::stoi(iso.substr(5, 2));
    const double d = std::stoi(iso.substr(8, 2)) +
                     (std::stoi(iso.substr(11, 2)) + std::stoi(iso.substr(14, 2)) / 60.0) / 24;
    return julian(y, m, d);
}

TEST(TonightCli, ShippedDataAsText) {
    const Folder f;
    const Ran r = f.run(kNight);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> l = lines_of(r.out);
    ASSERT_GE(l.size(), 8u) << r.out;
    EXPECT_EQ(l[0], "Comets tonight from 52.370\xC2\xB0 N, 4.890\xC2\xB0 E, 0 m");
    EXPECT_EQ(
        l[1].rfind("Night of 2026-12-23, nautical twilight, Sun below -12\xC2\xB0: dark from ", 0),
        0u);
    EXPECT_EQ(l[2].rfind("Moon ", 0), 0u) << r.out;
    EXPECT_EQ(l[5].rfind("Comet ", 0), 0u);
    EXPECT_NE(l[7].find("161P Hartley-IRAS"), std::string::npos) << r.out;
    EXPECT_NE(l[7].find("evening"), std::string::npos);
    EXPECT_NE(l[8].find("2P Encke"), std::string::npos) << r.out;
    EXPECT_EQ(l.back(), "Left out: 21 comets: 21 fainter than magnitude 12.0.");
    // Near the date line the night of the 23rd lies wholly on the 24th in UTC: its mean noon
    // is 23:59.6 UTC, and dark comes some 6.6 hours later.
    const Ran east = f.run("tonight --site 10,-179.9 --date 2026-12-23");
    ASSERT_EQ(east.status, 0) << east.err;
    const std::string night = lines_of(east.out).at(1);
    EXPECT_NE(night.find(": dark from 2026-12-24 06:3"), std::string::npos) << night;
    EXPECT_EQ(night.find("to 2026-"), std::string::npos) << night;  // the same day
}

// The same night as CSV and JSON: the header, one line per listed comet, the same values in
// both, the left-out line on standard error; the row's altitude and azimuth against PyEphem
// at the printed best time, from the comet's line of the shipped file.
TEST(TonightCli, ShippedDataAsCsvAndJsonAgreeWithPyEphem) {
    const Folder f;
    const Ran csv = f.run(std::string(kNight) + " --format csv --max-mag 13");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> l = lines_of(csv.out);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], kHeader);
    const Ran json = f.run(std::string(kNight) + " --format json --max-mag 13");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.err, csv.err);
    EXPECT_EQ(lines_of(csv.err).size(), 1u);
    EXPECT_EQ(csv.err.rfind("Left out: ", 0), 0u) << csv.err;
    const nlohmann::json j = nlohmann::json::parse(json.out);
    ASSERT_EQ(j.size(), l.size() - 1);
    double last_mag = -99;
    for (std::size_t k = 1; k < l.size(); ++k) {
        const std::vector<std::string> c = split(l[k], ',');
        ASSERT_EQ(c.size(), 22u) << l[k];
        const nlohmann::json &o = j[k - 1];
        EXPECT_EQ(o["desig"], c[0]);
        EXPECT_EQ(o["best_utc"], c[3]);
        EXPECT_NEAR(o["best_alt"].get<double>(), std::stod(c[4]), 1e-9);
        EXPECT_NEAR(o["best_az"].get<double>(), std::stod(c[5]), 1e-9);
        EXPECT_NEAR(o["mag"].get<double>(), std::stod(c[2]), 1e-9);
        EXPECT_GE(std::stod(c[2]), last_mag);  // brightest first
        last_mag = std::stod(c[2]);
        EXPECT_LE(std::stod(c[2]), 13.0);
        EXPECT_TRUE(c[9] == "evening" || c[9] == "morning");
        // The shipped heading names the epoch 2027 January 1: the age is the best time less
        // it, in whole days.
        EXPECT_EQ(o["elements_age_days"].get<double>(), std::stod(c[15]));
        EXPECT_NEAR(std::stod(c[15]), jd_of_iso(c[3]) - 2461406.5, 0.5 + 1e-9);
    }
    // 161P from its line of COMET.DAT, in PyEphem at the printed (minute) best time.
    std::string line161;
    for (const std::string &row : lines_of(slurp(std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT")))
        if (row.rfind("161P ", 0) == 0) line161 = row;
    ASSERT_FALSE(line161.empty());
    std::istringstream w(line161);
    std::string desig, name, peri;
    double e, q, i, node, argp;
    w >> desig >> name >> peri >> e >> q >> i >> node >> argp;
    const double peri_jd = julian(std::stoi(peri.substr(0, 4)), std::stoi(peri.substr(5, 2)),
                                  std::stod(peri.substr(7)) / std::pow(10, peri.size() - 9));
    std::vector<std::string> row;
    for (std::size_t k = 1; k < l.size(); ++k)
        if (l[k].rfind("161P,", 0) == 0) row = split(l[k], ',');
    ASSERT_EQ(row.size(), 22u) << csv.out;
    char in[400];
    std::snprintf(in, sizeof in, "%.8f 52.37 4.89 0 1013.25 10 %.8f %.6f %.6f %.4f %.4f %.4f\n",
                  jd_of_iso(row[3]), peri_jd, e, q, i, node, argp);
    f.put("ref.in", in);
    const std::string ref = f.dir() + "/ref.out";
    ASSERT_EQ(std::system(("/usr/bin/python3 " TAVROLIN_TEST_DIR "/sky/ref_pyephem.py <" + f.dir() +
                           "/ref.in >" + ref)
                              .c_str()),
              0);
    double alt = 0, az = 0;
    ASSERT_EQ(std::sscanf(slurp(ref).c_str(), "%lf %lf", &alt, &az), 2);
    // The printed time is rounded to the minute: the comet is setting (0.15 deg a minute at
    // most at this latitude), and the angles are printed to 0.1 deg.
    EXPECT_NEAR(std::stod(row[4]), alt, 0.15) << in;
    EXPECT_NEAR(std::remainder(std::stod(row[5]) - az, 360.0), 0.0, 0.25) << in;
}

// The site written every way: a value that begins with a minus sign after a blank or after
// '=', and from TAVROLIN_SITE; the option wins over the variable.
TEST(TonightCli, SitesWrittenEveryWayGiveTheSameTable) {
    const Folder f;
    const std::string d = " --date 2026-12-23 --format csv";
    const Ran a = f.run("tonight --site -35.3,149.1" + d);
    const Ran b = f.run("tonight --site=-35.3,149.1" + d);
    const Ran c = f.run("tonight" + d, "TAVROLIN_SITE=-35.3,149.1");
    const Ran e =
        f.run("tonight --site -35.3,149.1 --date 2026.1223 --format csv", "TAVROLIN_SITE=10,10");
    const Ran other = f.run("tonight --site 10,10" + d);
    for (const Ran *r : {&a, &b, &c, &e, &other}) EXPECT_EQ(r->status, 0) << r->err;
    for (const Ran *r : {&b, &c, &e}) {
        EXPECT_EQ(r->out, a.out);
        EXPECT_EQ(r->err, a.err);
    }
    EXPECT_NE(other.out, a.out);  // another site, another night
}

// Usage errors: status 2, nothing on standard output, one line on standard error that says
// what is wrong.
TEST(TonightCli, UsageErrorsGiveStatus2AndOneLine) {
    const Folder f;
    const struct {
        const char *args, *env, *says;
    } cases[] = {
        {"--date 2026-12-23", "", "TAVROLIN_SITE="},
        {"--date 2026-12-23", "TAVROLIN_SITE=here", "TAVROLIN_SITE: site \"here\""},
        {"--site 91,5", "", "latitude"},
        {"--site 0,360", "", "at least -180 and below 360"},
        {"--site 52", "", "site \"52\""},
        {"--site", "", "--site"},
        {"--site 52,5 --date 2026-02-30", "", "2026-02-30"},
        {"--site 52,5 --date 23.12.2026", "", "2026-12-23 or 2026.1223"},
        {"--site 52,4 --date 9999-12-31", "",
         "--date 9999-12-31: the night would run past the year 9999"},
        {"--site 52,4 --date 9999-12-31T23:00", "", "past the year 9999"},
        {"--site 52,4 --date 9999.1231 --twilight civil", "", "past the year 9999"},
        {"--site 52,5 --no-such-option", "", "--no-such-option"},
        {"--site 52,5 --twilight dusk", "", "\"dusk\" is none of civil, nautical, astronomical"},
        {"--site 52,5 --format xml", "", "\"xml\" is none of text, csv, json"},
        {"--site 52,5 --max-mag bright", "", "--max-mag: \"bright\" is not a number"},
        {"--site 52,5 --min-alt 91", "", "--min-alt: 91 is outside -5 to 90"},
        {"--site 52,5 stray", "", "stray"},
        {"--site 52,5 stray more", "", "tonight: not expected: stray more (tavrolin tonight"},
        {"--site 52,5", "TAVROLIN_THREADS=abc",
         "TAVROLIN_THREADS (the default of --threads): \"abc\" is not a whole number"},
        // An empty value is not the option left out.
        {"--site 52,5 --date ''", "", "--date: the value is empty"},
        {"--site '' --date 2026-12-23", "TAVROLIN_SITE=52,5", "--site: the value is empty"},
        {"--site 52,5 --elements ''", "", "--elements: the value is empty"},
        {"--site 52,5 --html ''", "", "--html: the value is empty"},
    };
    for (const auto &c : cases) {
        const Ran r = f.run(std::string("tonight ") + c.args, c.env);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tavrolin tonight: ", 0), 0u) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

// Files: a missing or unreadable element file and one without comets fail (status 1) with the
// file's name; a refused record is named with its file and line, the table of the others is
// written, and the status says that something was skipped.
TEST(TonightCli, FileProblemsNameTheFileAndLine) {
    const Folder f;
    const std::string good = slurp(std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT");
    f.put("BAD.DAT", good + "ZZ1 Broken 2026.0101 0.5 oops 1 1 1 1 1\n");
    f.put("EMPTY.DAT", "Desig Name PeriDate e q i Node Peri H n\n");
    f.put("BIN.DAT", std::string("\0\0\0\0", 4));

    Ran r = f.run(std::string(kNight) + " --elements NOSUCH.DAT");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "tavrolin tonight: cannot read NOSUCH.DAT: No such file or directory (looked for in "
              "the current folder; TAVROLIN_DATA is not set)\n");

    r = f.run(std::string(kNight) + " --elements EMPTY.DAT");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tavrolin tonight: EMPTY.DAT holds no comet that can be used\n");

    r = f.run(std::string(kNight) + " --elements BIN.DAT");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("BIN.DAT is not a text file"), std::string::npos) << r.err;

    r = f.run(std::string(kNight) + " --elements BAD.DAT --format csv");
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> e = lines_of(r.err);
    ASSERT_EQ(e.size(), 3u) << r.err;
    EXPECT_EQ(e[0].rfind("BAD.DAT, line 25, record 24 (ZZ1): ", 0), 0u) << e[0];
    EXPECT_EQ(e[1].rfind("Left out: 21 comets", 0), 0u) << e[1];
    EXPECT_EQ(e[2],
              "tavrolin tonight: BAD.DAT: 1 record was skipped (see above); the table "
              "holds the others");
    EXPECT_EQ(lines_of(r.out).size(), 3u);  // the header, 161P and 2P

    // Standard output that cannot be written.
    r = f.run(std::string(kNight), "", "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tavrolin tonight: cannot write standard output: No space left on device\n");
}

// The element file found as the data files are: the current folder first, then TAVROLIN_DATA.
TEST(TonightCli, ElementsFoundOnTheDataPath) {
    const Folder empty(false);
    const Folder data;
    const Folder here;
    here.put("COMET.DAT", slurp(std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT") +
                              "C2099Z1 Bright 2026.1224 0.9 0.5 10 10 10 -10 4\n");
    const std::string args = std::string(kNight) + " --format csv";
    const Ran viaenv = empty.run(args, "TAVROLIN_DATA=" + data.dir());
    ASSERT_EQ(viaenv.status, 0) << viaenv.err;
    EXPECT_EQ(viaenv.out, data.run(args).out);
    const Ran local = here.run(args, "TAVROLIN_DATA=" + data.dir());
    ASSERT_EQ(local.status, 0) << local.err;
    EXPECT_EQ(viaenv.err, "Left out: 21 comets: 21 fainter than magnitude 12.0.\n");
    EXPECT_EQ(local.err.rfind("Left out: 22 comets", 0), 0u) << local.err;  // this folder's file
}

TEST(TonightCli, PolarDayAndPolarNightAreSaidPlainly) {
    const Folder f;
    Ran r = f.run("tonight --site 78.2,15.6 --date 2026-06-21");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("no dark time (the Sun goes no lower than 11.6\xC2\xB0"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Left out: 23 comets: 23 with no dark time tonight."), std::string::npos);
    r = f.run("tonight --site 78.2,15.6 --date 2026-06-21 --format json");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::array());
    EXPECT_EQ(r.err, "Left out: 23 comets: 23 with no dark time tonight.\n");
    // The Sun rises no higher than -11.6 deg on the solstice: polar night for civil twilight.
    r = f.run("tonight --site 78.2,15.6 --date 2026-12-21 --twilight civil");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("dark all day, from 2026-12-21 10:58 to 2026-12-22 10:58 UTC (polar "
                         "night; the Sun rises "
                         "no higher than -11.6\xC2\xB0)"),
              std::string::npos)
        << r.out;
    // At the pole in polar night a comet is up all the dark time: the text says so, CSV gives
    // the window's ends, from mean noon (12:00 UTC at longitude 0) to the next.
    r = f.run("tonight --site 90,0 --date 2026-12-21 --max-mag 20");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("all dark time"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("12:00  12:00"), std::string::npos) << r.out;
    r = f.run("tonight --site 90,0 --date 2026-12-21 --max-mag 20 --format csv");
    const std::vector<std::string> rows = lines_of(r.out);
    ASSERT_GE(rows.size(), 2u) << r.out;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const std::vector<std::string> cells = split(rows[k], ',');
        ASSERT_EQ(cells.size(), 22u) << rows[k];
        EXPECT_EQ(cells[6], "2026-12-21T12:00Z") << rows[k];
        EXPECT_EQ(cells[7], "2026-12-22T12:00Z") << rows[k];
    }
}

// --local: the text table's times in the zone of TZ with its offset; CSV stays UTC.
TEST(TonightCli, LocalTimesCarryTheOffset) {
    const Folder f;
    const std::string tz = "TZ=CET-1CEST,M3.5.0,M10.5.0/3";
    const Ran utc = f.run(std::string(kNight));
    const Ran local = f.run(std::string(kNight) + " --local", tz);
    ASSERT_EQ(local.status, 0) << local.err;
    const std::string a = lines_of(utc.out)[1], b = lines_of(local.out)[1];
    // "dark from 2026-12-23 16:56 to 2026-12-24 06:24 UTC" against "dark from 2026-12-23
    // 17:56+01:00 to 2026-12-24 07:24+01:00".
    const std::size_t at = a.find("dark from 2026-12-23 ") + 21;
    const int h = std::stoi(a.substr(at, 2));
    char want[16];
    std::snprintf(want, sizeof want, "%02d%s+01:00", (h + 1) % 24, a.substr(at + 2, 3).c_str());
    EXPECT_EQ(b.substr(at, 11), want) << b;
    EXPECT_EQ(f.run(std::string(kNight) + " --format csv --local", tz).out,
              f.run(std::string(kNight) + " --format csv").out);
}

TEST(TonightCli, HelpOnEveryLevel) {
    const Folder f;
    Ran r = f.run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("tonight"), std::string::npos);
    for (const char *args : {"tonight --help", "tonight -h", "--threads 2 tonight --help"}) {
        r = f.run(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.err, "") << args;
        for (const char *opt : {"--site", "--date", "--max-mag", "--min-alt", "--twilight",
                                "--format", "--elements", "--local"})
            EXPECT_NE(r.out.find(opt), std::string::npos) << args << " " << opt;
    }
}

}  // namespace

namespace {

// The last nights before the year 10000: a night whose times stay in 9999 is given, one that
// would reach 10000 is refused (see the usage errors).
TEST(TonightCli, TheLastNightsOfTheYear9999) {
    const Folder f;
    for (const char *args : {"--site 52,4 --date 9999-12-30", "--site 10,170 --date 9999-12-31"}) {
        const Ran r = f.run(std::string("tonight ") + args + " --format csv");
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        EXPECT_EQ(r.out.find("10000-"), std::string::npos) << args << ": " << r.out;
        EXPECT_EQ(lines_of(r.out).at(0), kHeader) << args;
    }
}

}  // namespace
