// The config file end to end: the built program run with a config file of the test's own (a
// scratch XDG_CONFIG_HOME per case) and the environment the case sets: which place wins, named
// sites and their further keys, `tavrolin config`, and every kind of broken file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the bytes as they are. A file that cannot be opened comes back as an empty string, not as
// an error.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The status stays -1 unless a normal exit was seen, so it can match neither 0 nor 2.
struct Ran {
    int status = -1;
    std::string out, err;
};

const char *const kSites =
    "# the observer's sites\n"
    "site = \"home\"\n"
    "max_mag = 9\n"
    "\n"
    "[sites.home]\n"
    "site = \"52.37,4.89,0\"\n"
    "tz = \"Europe/Amsterdam\"\n"
    "[sites.lapalma]\n"
    "site = \"28.76,-17.88,2400\"  # the observatory\n";

// A scratch folder holding XDG/tavrolin/config.toml (none when text is null), where the program
// runs with the shipped data and the environment assignments given.
class Folder {
  public:
    // mkdtemp writes the finished name over the X's, so the template must be a writable array and
    // not a string literal. mkdir makes one level at a time, hence the two calls in this order.
    explicit Folder(const char *config) {
        char tmpl[] = "/tmp/tavrolin-config-XXXXXX";
        dir_ = mkdtemp(tmpl);
        ::mkdir((dir_ + "/xdg").c_str(), 0755);
        ::mkdir((dir_ + "/xdg/tavrolin").c_str(), 0755);
        // Null leaves the file out, while "" writes an empty one; the program answers these
        // differently, as the broken-file cases show. The temporary stream closes at the end of
        // the statement, so the text is on disk before a run.
        if (config != nullptr) std::ofstream(file()) << config;
    }
    // The folder goes with the object, so anything needed from it must be read before then; run()
    // hands back copies for that reason.
    ~Folder() { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string file() const { return dir_ + "/xdg/tavrolin/config.toml"; }
    Ran run(const std::string &env, const std::string &args) const {
        // The two variables are unset first, so a setting in the tester's own shell cannot leak
        // in, and the case's assignments come after that and hold. Both env and args go in
        // unquoted for the shell to split into words, and an empty env adds nothing. The cd puts
        // out.txt and err.txt in the scratch folder.
        const std::string cmd = "cd '" + dir_ + "' && env -u TAVROLIN_SITE -u TAVROLIN_THREADS " +
                                "XDG_CONFIG_HOME='" + dir_ + "/xdg' TAVROLIN_DATA='" +
                                TAVROLIN_DATA_DIR + "' " + env + " '" + TAVROLIN_EXE + "' " + args +
                                " >out.txt 2>err.txt";
        Ran r;
        const int raw = std::system(cmd.c_str());
        // system() returns a wait status, not the exit code, so it has to be unpacked before it is
        // compared.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir_ + "/out.txt");
        r.err = slurp(dir_ + "/err.txt");
        return r;
    }

  private:
    std::string dir_;
};

// The line of `tavrolin config` for a key.
std::string line_of(const std::string &text, const std::string &key) {
    // The space after the key is part of the match, so "site" does not pick up the "sites"
    // heading. The result is empty when no line fits, which then fails the comparison.
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.compare(0, key.size() + 1, key + " ") == 0) return l;
    return "";
}

TEST(Config, TheCommandLineThenTheEnvironmentThenTheFileThenTheDefault) {
    // Each case checks one row of the listing: the value and the place it came from. An empty
    // TAVROLIN_SITE counts as not set, so the file's site wins. A name resolved from the
    // environment or the file is shown in brackets after its coordinates, but one given on the
    // command line is not.
    struct Case {
        const char *config;
        std::string env, args, key, line;
    } cases[] = {
        {kSites, "", "config", "site", "52.37,4.89,0 (home)          config file FILE, line 2"},
        {kSites, "TAVROLIN_SITE=1,2", "config", "site",
         "1,2                          environment TAVROLIN_SITE"},
        {kSites, "TAVROLIN_SITE=lapalma", "config", "site",
         "28.76,-17.88,2400 (lapalma)  environment TAVROLIN_SITE"},
        {kSites, "TAVROLIN_SITE=1,2", "config --site lapalma", "site",
         "28.76,-17.88,2400            command line"},
        {kSites, "TAVROLIN_SITE=", "config", "site",
         "52.37,4.89,0 (home)          config file FILE, line 2"},
        {nullptr, "", "config", "site", "-                            not set"},
        {kSites, "", "config", "max_mag", "9                            config file FILE, line 3"},
        {kSites, "", "config", "min_alt", "10                           built-in"},
        {"threads = 3\n", "", "config", "threads",
         "3                            config file FILE, line 1"},
        {"threads = 3\n", "TAVROLIN_THREADS=2", "config", "threads",
         "2                            environment TAVROLIN_THREADS"},
        {"threads = 3\n", "TAVROLIN_THREADS=2", "--threads 5 config", "threads",
         "5                            command line"},
        {nullptr, "", "config", "threads", "every core                   built-in"},
    };
    for (const Case &c : cases) {
        const Folder f(c.config);
        const Ran r = f.run(c.env, c.args);
        EXPECT_EQ(r.status, 0) << c.env << " " << c.args << "\n" << r.err;
        // Rebuilds the row as printed, with the key padded to 13 columns: "site" gets 9 spaces. A
        // key longer than 13 characters would make the subtraction wrap round.
        std::string want = std::string(c.key) + std::string(13 - c.key.size(), ' ') + c.line;
        // FILE stands for the config file's path, which is known only now because each folder has
        // a random name. One occurrence is replaced, so a row may hold it once.
        const size_t at = want.find("FILE");
        if (at != std::string::npos) want.replace(at, 4, f.file());
        EXPECT_EQ(line_of(r.out, c.key), want) << c.env << " " << c.args;
    }
}

// A setting of the file does what its option does, and the option on the command line beats
// it: each run's table is the same as the one of the options written out.
TEST(Config, TheFileActsAsItsOptions) {
    // The file's settings apply one by one: replacing the site by an option or the environment
    // still leaves max_mag = 9 in force. The first case gives --tz UTC on both sides, as the zone
    // of the home site would otherwise be used. NONE.DAT is set in the file only to be overridden
    // by --elements.
    struct Case {
        const char *config;
        std::string env, args, same_as;
    } cases[] = {
        {kSites, "", "tonight --date 2026-12-23 --tz UTC",
         "tonight --date 2026-12-23 --tz UTC --site 52.37,4.89,0 --max-mag 9"},
        {kSites, "", "tonight --date 2026-12-23 --site lapalma --max-mag 11",
         "tonight --date 2026-12-23 --site 28.76,-17.88,2400 --max-mag 11"},
        // A named site's zone is the default of --tz.
        {kSites, "", "tonight --date 2026-12-23 --site home",
         "tonight --date 2026-12-23 --site 52.37,4.89 --tz Europe/Amsterdam --max-mag 9"},
        {kSites, "TAVROLIN_SITE=-33.9,18.4", "tonight --date 2026-12-23 --format csv",
         "tonight --date 2026-12-23 --format csv --site -33.9,18.4 --max-mag 9"},
        {"twilight = \"astronomical\"\nmin_alt = 20\nsite = \"-33.9,18.4\"\n", "",
         "tonight --date 2026-12-23 --format csv",
         "tonight --date 2026-12-23 --format csv --site -33.9,18.4 --twilight -18 --min-alt 20"},
        {"elements = \"NONE.DAT\"\n", "",
         "ephem 2P --from 2026-12-23 --to 2026-12-24 --elements COMET.DAT",
         "ephem 2P --from 2026-12-23 --to 2026-12-24"},
        {kSites, "", "ephem 2P --from 2026-12-23 --to 2026-12-24 --format csv",
         "ephem 2P --from 2026-12-23 --to 2026-12-24 --format csv --site 52.37,4.89"},
    };
    for (const Case &c : cases) {
        // The second folder has no config file and runs without assignments, so its table comes
        // from the written-out options and the built-in defaults.
        const Folder f(c.config), plain(nullptr);
        const Ran a = f.run(c.env, c.args), b = plain.run("", c.same_as);
        EXPECT_EQ(a.status, 0) << c.args << "\n" << a.err;
        EXPECT_EQ(b.status, 0) << c.same_as << "\n" << b.err;
        // Two empty outputs would compare equal, so the match below means something only when
        // there is a table.
        EXPECT_FALSE(a.out.empty()) << c.args;
        EXPECT_EQ(a.out, b.out) << c.args << " vs " << c.same_as;
    }
}

TEST(Config, ShowsEverySettingAndTheSites) {
    const Folder f(kSites);
    const Ran r = f.run("", "config");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string p = f.file();
    // The whole text is compared, so the order of the settings, the column widths and the sites
    // list are all fixed here. A new setting needs its row in this string.
    EXPECT_EQ(r.out, "config file  " + p + "\n" +
                         "site         52.37,4.89,0 (home)          config file " + p +
                         ", line 2\n"
                         "twilight     nautical (-12)               built-in\n"
                         "max_mag      9                            config file " +
                         p +
                         ", line 3\n"
                         "min_alt      10                           built-in\n"
                         "elements     COMET.DAT                    built-in\n"
                         "threads      every core                   built-in\n"
                         "sites\n"
                         "  home       52.37,4.89,0  tz Europe/Amsterdam\n"
                         "  lapalma    28.76,-17.88,2400\n");
    // The unnamed folder is removed at the end of this statement, after its output has been copied
    // into the result.
    const Ran none = Folder(nullptr).run("", "config");
    EXPECT_NE(none.out.find("(none there)"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("sites        (none)"), std::string::npos) << none.out;
}

// Each fault is one line naming the file and the line, status 2, for every command.
TEST(Config, ABrokenFileIsOneLineWithItsLine) {
    struct Case {
        const char *config;
        std::string env, args, where, what;  // where: ", line N" after the file
    } cases[] = {
        {kSites, "", "tonight --site nowhere", "",
         "no site named \"nowhere\" in FILE; the sites are home, lapalma"},
        {kSites, "TAVROLIN_SITE=nowhere", "tonight", "",
         "TAVROLIN_SITE: --site: no site named \"nowhere\""},
        {nullptr, "", "tonight --site home", "", "site \"home\" is not LAT,LON[,HEIGHT]"},
        {"", "TAVROLIN_SITE=home", "tonight", "",
         "no site named \"home\" in FILE (it has no [sites.NAME] table)"},
        {"# mine\nmax_mag = \"9\"\n", "", "tonight", ", line 2", "max_mag: a number is expected"},
        {"\n\ncolour = 1\n", "", "config", ", line 3", "unknown key \"colour\""},
        {"[sites.a]\nsite = \"1,2\"\nheight = 3\n", "", "ephem 2P", ", line 3",
         "unknown key \"height\" in [sites.a]"},
        {"[observer]\n", "", "tonight", ", line 1", "unknown table [observer]"},
        {"site = \"52.37\"\n", "", "tonight", ", line 1",
         "site: site \"52.37\" is not LAT,LON[,HEIGHT]"},
        {"site = \"home\"\n[sites.lapalma]\nsite = \"28.76,-17.88\"\n", "", "config", ", line 1",
         "site: no site named \"home\"; the sites are lapalma"},
        {"[sites.a]\ntz = \"UTC\"\n", "", "config", ", line 1", "[sites.a] has no site"},
        {"threads = 0\n", "", "advance COMET.DAT --epoch 2027-01-01", ", line 1",
         "threads: 0 is not a whole number from 1 to 1024"},
        {"max_mag = 9\nmax_mag = 10\n", "", "tonight", ", line 2",
         "max_mag is given twice (first on line 1)"},
        {"site = \"home\n", "", "tonight", ", line 1", "site: the text is not closed"},
        {"max_mag\n", "", "", ", line 1", "not KEY = VALUE"},
        {"[sites.a]\nsite = \"1,2\"\nhorizon = \"a#b.hor\"\n", "", "config", ", line 3",
         "horizon: the text \"a#b.hor\" would be read as"},
        {"twilight = \"dusk\"\n", "", "tonight", ", line 1", "twilight: \"dusk\" is none of civil"},
        {"[sites.a]\nsite = \"1,2\"\n[sites.a]\n", "", "config", ", line 3",
         "[sites.a] is given twice"},
        {"[sites.a]\nsite = \"1,2\"\ntz = \"Europe/Atlantis\"\n", "", "tonight --site a",
         ", line 3", "tz: unknown time zone Europe/Atlantis"},
    };
    // Help and the version still answer.
    for (const char *args : {"--help", "tonight --help", "--version"}) {
        // The same unknown key makes other commands stop with status 2, but help must stay within
        // reach while the file is broken.
        const Ran r = Folder("colour = 1\n").run("", args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
        EXPECT_FALSE(r.out.empty()) << args;
    }
    for (const Case &c : cases) {
        const Folder f(c.config);
        const Ran r = f.run(c.env, c.args);
        EXPECT_EQ(r.status, 2) << c.args << " " << c.what << "\n" << r.err;
        std::string what = c.what;
        const size_t at = what.find("FILE");
        if (at != std::string::npos) what.replace(at, 4, f.file());
        if (!c.where.empty()) what = f.file() + c.where + ": " + what;
        // Looked for anywhere in the message, as several cases give only its beginning and the
        // text before it is left open.
        EXPECT_NE(r.err.find(what), std::string::npos) << what << "\n" << r.err;
        // One newline means one complete line, with no second message following from the first.
        // Together with the empty standard output it shows that the command printed no results
        // before it refused the file.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
