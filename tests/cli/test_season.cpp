// tavrolin season end to end: the built program in a scratch folder; each night against
// tonight's row for that night, local times against Python's zoneinfo across a change of
// daylight saving time, a numeric twilight in Reykjavik's white nights, and the errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A missing file reads as empty text, so output that was not written shows up as a failed
// comparison in the test that looks for it.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A newline at the end adds no empty line: "a\nb\n" gives two entries. The line counts in the
// tests rely on this.
std::vector<std::string> lines_of(const std::string &s) {
    std::vector<std::string> out;
    std::istringstream is(s);
    for (std::string l; std::getline(is, l);) out.push_back(l);
    return out;
}

// It starts with one cell, so "a,,b" gives three cells and an empty cell keeps its place in the
// row. Quotes have no special meaning: a comma inside them would still split.
std::vector<std::string> split(const std::string &line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == ',')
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

// Each test has a folder of its own. Runs in one folder overwrite the same stdout.txt and
// stderr.txt, but run() copies both into its result before it returns, so earlier results stay
// valid.
class Folder {
  public:
    Folder() {
        char tmpl[] = "/tmp/tavrolin-season-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // The runs name no --elements, so the program reads this copy from the current folder. The
        // test that aims -o at COMET.DAT can thus put only the copy at risk.
        put("COMET.DAT", slurp(std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT"));
    }
    ~Folder() { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }
    void put(const std::string &name, const std::string &text) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    const std::string &dir() const { return dir_; }
    Ran run(const std::string &args) const {
        // The caller's site, data folder and zone database are unset and TZ is fixed, so the
        // results do not depend on the caller's settings for these. timeout ends a hanging run
        // after 120 seconds with status 124, which fails the status check instead of blocking the
        // suite.
        const std::string cmd = "cd '" + dir_ +
                                "' && env -u TAVROLIN_SITE -u TAVROLIN_DATA -u TZDIR TZ=UTC "
                                "TAVROLIN_THREADS=3 timeout 120 " +
                                TAVROLIN_EXE + " " + args + " </dev/null >stdout.txt 2>stderr.txt";
        const int rc = std::system(cmd.c_str());
        Ran r;
        // -1 marks a shell that did not exit normally; no test expects it.
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(dir_ + "/stdout.txt");
        r.err = slurp(dir_ + "/stderr.txt");
        return r;
    }

  private:
    std::string dir_;
};

// Cells are paired with the header by position, up to the shorter of the two. A column that is
// missing is absent from the map, so at() throws and the test fails instead of comparing an empty
// string.
std::map<std::string, std::string> row_of(const std::vector<std::string> &head,
                                          const std::string &line) {
    std::map<std::string, std::string> m;
    const std::vector<std::string> c = split(line);
    for (std::size_t k = 0; k < head.size() && k < c.size(); ++k) m[head[k]] = c[k];
    return m;
}

}  // namespace

TEST(SeasonCli, EachNightAgreesWithTonight) {
    const Folder f;
    const char *site = "--site 52.37,4.89";
    const Ran s =
        f.run(std::string("season 2P ") + site + " --from 2027-01-05 --to 2027-01-12 --format csv");
    ASSERT_EQ(s.status, 0) << s.err;
    const std::vector<std::string> l = lines_of(s.out);
    // The header and eight nights: --from and --to are both included, the 5th to the 12th.
    ASSERT_EQ(l.size(), 9u) << s.out;
    const std::vector<std::string> head = split(l[0]);
    for (std::size_t k = 1; k < l.size(); ++k) {
        const auto row = row_of(head, l[k]);
        // The limit of 40 is far fainter than the comet, so magnitude does not keep 2P out of
        // tonight's table.
        const Ran t = f.run("tonight " + std::string(site) + " --date " + row.at("date") +
                            " --max-mag 40 --format csv");
        ASSERT_EQ(t.status, 0) << t.err;
        const std::vector<std::string> tl = lines_of(t.out);
        const std::vector<std::string> th = split(tl[0]);
        bool found = false;
        for (std::size_t j = 1; j < tl.size(); ++j) {
            const auto tr = row_of(th, tl[j]);
            if (tr.at("desig") != "2P") continue;
            found = true;
            // The cells are compared as text, so both commands must also round and format alike.
            for (const char *key : {"best_utc", "best_alt", "best_az", "up_from_utc", "up_to_utc",
                                    "mag", "elong", "moon_illum", "moon_sep", "moon_alt",
                                    "up_moonless_h", "moonless_from_utc", "moonless_to_utc"})
                EXPECT_EQ(row.at(key), tr.at(key)) << row.at("date") << " " << key;
        }
        // The comparison above does nothing when tonight has no row for 2P. This line closes that
        // gap: the row must be there exactly when season left the note empty.
        EXPECT_EQ(found, row.at("note").empty()) << l[k];
    }
}

// --max-mag with one comet: a night on which it is fainter is left out as tonight leaves it out
// with the same limit (2P is 7.7 on the 20th, 7.4 on the 21st), and a line counts them.
TEST(SeasonCli, OneCometTakesTheMagnitudeLimit) {
    const Folder f;
    struct Case {
        const char *limit;
        const char *notes;  // the note column of the two nights
        const char *err;
    };
    // The two notes are joined by a comma, so "," means that both are empty. With 7.5 the first
    // night (7.7) is left out and the second (7.4) stays, which gives "fainter,". The messages
    // also fix the singular and plural and the one decimal: 5 is printed as 5.0.
    const Case cases[] = {
        {"", ",", ""},
        {" --max-mag 7.5", "fainter,", "Left out: 1 night fainter than magnitude 7.5.\n"},
        {" --max-mag 5", "fainter,fainter", "Left out: 2 nights fainter than magnitude 5.0.\n"},
        {" --max-mag 12", ",", "Left out: none.\n"},
    };
    // The option's help names every picture format it writes.
    EXPECT_NE(f.run("season --help").out.find("(.svg, .png or .pdf)"), std::string::npos);
    for (const Case &c : cases) {
        // Adds the limit to the message of each failure inside this pass of the loop.
        SCOPED_TRACE(c.limit);
        const Ran s = f.run(std::string("season 2P --site 52.37,4.89 --from 2027-01-20 --to "
                                        "2027-01-21 --format csv") +
                            c.limit);
        ASSERT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(s.err, c.err);
        const std::vector<std::string> l = lines_of(s.out);
        ASSERT_EQ(l.size(), 3u) << s.out;
        const std::vector<std::string> head = split(l[0]);
        const std::string notes =
            row_of(head, l[1]).at("note") + "," + row_of(head, l[2]).at("note");
        EXPECT_EQ(notes, c.notes);
        // The first case has no limit to hand on, and tonight without --max-mag would apply its
        // own default.
        if (*c.limit == 0) continue;
        for (std::size_t k = 1; k < l.size(); ++k) {
            const auto row = row_of(head, l[k]);
            const Ran t = f.run("tonight --site 52.37,4.89 --date " + row.at("date") + c.limit +
                                " --format csv");
            ASSERT_EQ(t.status, 0) << t.err;
            // The newline before 2P ties the match to the start of a row; without it a designation
            // such as 12P would match too.
            EXPECT_EQ(t.out.find("\n2P,") != std::string::npos, row.at("note").empty()) << t.out;
        }
    }
}

// Amsterdam's clocks go forward at 01:00 UTC on 2027 March 28: the evening of the 27th is
// +01:00, the morning of the 28th +02:00; every time against zoneinfo's conversion.
TEST(SeasonCli, LocalTimesAcrossTheChangeOfClock) {
    const Folder f;
    const std::string args = "season 2P --site 52.37,4.89 --from 2027-03-26 --to 2027-03-30";
    // The CSV gives the times in UTC and the text table gives them in the zone. Both runs need the
    // same twilight, or they would describe different dark times.
    const Ran csv = f.run(args + " --format csv --twilight civil");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const Ran text = f.run(args + " --tz Europe/Amsterdam --twilight civil");
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> l = lines_of(csv.out);
    const std::vector<std::string> head = split(l[0]);
    std::string input;
    for (std::size_t k = 1; k < l.size(); ++k) {
        const auto row = row_of(head, l[k]);
        input += row.at("dark_from_utc") + " " + row.at("dark_to_utc") + "\n";
    }
    // The offset is taken in minutes and split again for printing: 120 gives 120 // 60 = 2 and 120
    // % 60 = 0, so "+02:00", the form used in the table.
    const std::string script =
        "import sys, datetime, zoneinfo\n"
        "z = zoneinfo.ZoneInfo('Europe/Amsterdam')\n"
        "for line in sys.stdin:\n"
        "    out = []\n"
        "    for w in line.split():\n"
        "        t = datetime.datetime.strptime(w, '%Y-%m-%dT%H:%MZ').replace(\n"
        "            tzinfo=datetime.timezone.utc).astimezone(z)\n"
        "        o = int(t.utcoffset().total_seconds() // 60)\n"
        "        out.append('%s%+03d:%02d' % (t.strftime('%H:%M'), o // 60, o % 60))\n"
        "    print(' '.join(out))\n";
    f.put("zone.py", script);
    f.put("times.txt", input);
    const std::string cmd = "cd '" + f.dir() + "' && /usr/bin/python3 zone.py < times.txt";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string want;
    char buf[4096];
    // fread may return less than a full buffer, so the loop appends what came until nothing is
    // left. Only then does pclose give the script's exit status, which must be 0 before its output
    // is used.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) want.append(buf, n);
    ASSERT_EQ(pclose(p), 0);
    const std::vector<std::string> expected = lines_of(want);
    ASSERT_EQ(expected.size(), 5u);
    const std::vector<std::string> t = lines_of(text.out);
    // Five lines of heading and then one for each of the five nights, so night k stands at t[5 +
    // k].
    ASSERT_EQ(t.size(), 10u) << text.out;
    EXPECT_NE(t[1].find("local times"), std::string::npos);
    for (std::size_t k = 0; k < 5; ++k) {
        std::istringstream w(expected[k]);
        std::string from, to;
        w >> from >> to;
        EXPECT_NE(t[5 + k].find(from), std::string::npos) << t[5 + k] << " wants " << from;
        EXPECT_NE(t[5 + k].find(to), std::string::npos) << t[5 + k] << " wants " << to;
    }
    EXPECT_EQ(t[5].find("+02:00"), std::string::npos) << t[5];       // the 26th: winter time
    // A literal time, so this check does not depend on the script: 18:40 UTC is 19:40+01:00, and
    // the same row must end the night in +02:00.
    EXPECT_NE(t[6].find("19:40+01:00"), std::string::npos) << t[6];  // the 27th's evening
    EXPECT_NE(t[6].find("+02:00"), std::string::npos) << t[6];       // and its morning
    EXPECT_EQ(t[7].find("+01:00"), std::string::npos) << t[7];       // the 28th: summer time
}

// At 64 degrees north in late May the Sun stays above -12 but goes below -3; at midsummer it
// stays above -3 too (its lowest is about -2.4).
TEST(SeasonCli, NumericTwilightInTheWhiteNights) {
    const Folder f;
    const Ran june = f.run(
        "season 29P --site 64.15,-21.94 --from 2027-06-21 --to 2027-06-21 "
        "--format csv --twilight -3");
    ASSERT_EQ(june.status, 0) << june.err;
    // Without a dark time all cells between the date and the note must be empty, not zero.
    EXPECT_NE(june.out.find("2027-06-21,,,,,,,,,,,,,,,,,no_dark"), std::string::npos) << june.out;
    const std::string args = "season 29P --site 64.15,-21.94 --from 2027-05-20 --to 2027-05-22";
    const Ran naut = f.run(args + " --format csv");
    ASSERT_EQ(naut.status, 0) << naut.err;
    for (const std::string &line : lines_of(naut.out)) {
        // Rows of nights begin with the year, which tells them from the header. This run has no
        // --twilight, and none of its nights may have a dark time.
        if (line.rfind("2027", 0) == 0) {
            EXPECT_NE(line.find(",no_dark"), std::string::npos) << line;
        }
    }
    const Ran three = f.run(args + " --format csv --twilight -3");
    ASSERT_EQ(three.status, 0) << three.err;
    int dark = 0;
    for (const std::string &line : lines_of(three.out))
        if (line.rfind("2027", 0) == 0 && line.find(",no_dark") == std::string::npos) ++dark;
    // The same three nights, the 20th to the 22nd, each get a dark time once the limit is -3.
    EXPECT_EQ(dark, 3) << three.out;
    const Ran text = f.run(args + " --twilight -3");
    EXPECT_NE(text.out.find("Sun below -3.0"), std::string::npos) << text.out;
}

TEST(SeasonCli, ErrorsAreNamed) {
    const Folder f;
    f.put("bad.hor", "0 5\n90 five\n");
    struct Case {
        const char *args;
        int status;
        const char *says;
    };
    // The horizon files that cannot be read or parsed give status 1; the other cases are wrong
    // options or arguments and give 2. The text is searched for within the message, so the wording
    // around it may change.
    const Case cases[] = {
        {"season 2P --site 52,4 --tz Europe/Atlantis", 2, "unknown time zone Europe/Atlantis"},
        {"season 2P --site 52,4 --horizon bad.hor", 1, "bad.hor, line 2: not two numbers"},
        {"season 2P --site 52,4 --horizon nothere.hor", 1, "nothere.hor: "},
        {"season --site 52,4 --svg x.svg", 2, "--svg draws one comet's season"},
        {"season 2P --site 52,4 --twilight 1", 2, "--twilight"},
        {"season 2P --site 52,4 --twilight dusk", 2, "none of civil, nautical, astronomical"},
        {"season 2P --site 52,4 --from 2027-02-01 --to 2027-01-01", 2, "is before --from"},
        {"season 2P --site 52,4 --format xml", 2, "--format xml"},
        {"season 9999X --site 52,4", 2, "9999X"},
        {"season 2P --site 52,4 -o COMET.DAT", 2, "element file"},
    };
    for (const Case &c : cases) {
        const Ran r = f.run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    // Refusing -o COMET.DAT is not enough: the element file must still hold the shipped bytes
    // after all the cases.
    EXPECT_EQ(slurp(f.dir() + "/COMET.DAT"), slurp(std::string(TAVROLIN_DATA_DIR) + "/COMET.DAT"));
}

TEST(SeasonCli, EveryCometAndTheChart) {
    const Folder f;
    const Ran r = f.run("season --site 52.37,4.89 --from 2027-01-01 --to 2027-03-31 --max-mag 13");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> l = lines_of(r.out);
    ASSERT_GE(l.size(), 8u) << r.out;
    // In the text format the count of comets left out is the last line of standard output. The
    // JSON run below must put it on standard error, so that it does not mix with the data.
    EXPECT_EQ(l.back().rfind("Left out: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("2P Encke"), std::string::npos) << r.out;
    const Ran c = f.run(
        "season --site 52.37,4.89 --from 2027-01-01 --to 2027-03-31 --max-mag 13 "
        "--format json");
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.err.rfind("Left out: ", 0), 0u) << c.err;
    // One run writes both files: the chart to --svg and the table to -o.
    const Ran s = f.run(
        "season 2P --site 52.37,4.89 --from 2027-01-01 --to 2027-02-28 --svg "
        "2P.svg -o 2P.txt");
    ASSERT_EQ(s.status, 0) << s.err;
    const std::string svg = slurp(f.dir() + "/2P.svg");
    // The closing tag shows that the chart was written to its end.
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(slurp(f.dir() + "/2P.txt").find("Season of 2P Encke"), std::string::npos);
    // The same chart as PNG and PDF, by the names' extensions.
    for (const char *name : {"2P.png", "2P.pdf"}) {
        const Ran p = f.run(std::string("season 2P --site 52.37,4.89 --from 2027-01-01 --to "
                                        "2027-02-28 -o /dev/null --svg ") +
                            name);
        ASSERT_EQ(p.status, 0) << p.err;
        const std::string bytes = slurp(f.dir() + "/" + name);
        // The fifth character tells the names apart: 'n' in 2P.png, 'd' in 2P.pdf. The first four
        // bytes then show that the content follows the extension and is not SVG under another
        // name.
        EXPECT_EQ(bytes.substr(0, 4), name[4] == 'n' ? "\x89PNG" : "%PDF") << name;
    }
    // Runs only where rsvg-convert is installed. It overwrites the 2P.png of the loop above, which
    // has been checked by then.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") == 0) {
        const std::string cmd =
            "cd '" + f.dir() + "' && rsvg-convert 2P.svg -o 2P.png 2>render.txt && test -s 2P.png";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(f.dir() + "/render.txt");
    }
}

// ECSV: astropy reads the nights with their units, a night the comet is not up as masked cells,
// and the summary's counts as integers.
TEST(SeasonCli, EcsvReadsInAstropy) {
    const Folder f;
    // The dates must take in nights with the comet up and nights with it not up; the script fails
    // if either kind is missing.
    const Ran one = f.run(
        "season 2P --site 52.37,4.89 --from 2027-01-24 --to 2027-02-02 "
        "--format ecsv -o one.ecsv");
    ASSERT_EQ(one.status, 0) << one.err;
    const Ran all = f.run(
        "season --site 52.37,4.89 --from 2027-01-01 --to 2027-03-31 "
        "--max-mag 13 --format ecsv -o all.ecsv");
    ASSERT_EQ(all.status, 0) << all.err;
    // An empty note may reach Python as None, as an empty string or as a masked cell printed "--",
    // so all three count as up. In the same way a missing altitude is recognised by its mask or by
    // "--".
    f.put("check.py",
          "from astropy.table import Table\n"
          "t = Table.read('one.ecsv', format='ascii.ecsv')\n"
          "assert len(t.colnames) == 18, t.colnames\n"
          "assert str(t['best_alt'].unit) == 'deg' and str(t['up_h'].unit) == 'h'\n"
          "assert t.meta['comet'] == '2P'\n"
          "up = [r for r in t if r['note'] is None or str(r['note']) in ('', '--')]\n"
          "down = [r for r in t if str(r['note']) == 'not_up']\n"
          "assert up and down, list(t['note'])\n"
          "assert all(getattr(r['best_alt'], 'mask', False) or str(r['best_alt']) == '--'\n"
          "           for r in down)\n"
          "s = Table.read('all.ecsv', format='ascii.ecsv')\n"
          "assert s['nights'].dtype.kind == 'i' and len(s) >= 2\n"
          "print('ok')\n");
    // The output goes to check.txt so that a failed assertion in the script can be shown in the
    // test's message.
    const std::string cmd = "cd '" + f.dir() + "' && /usr/bin/python3 check.py > check.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(f.dir() + "/check.txt");
}

// tonight takes the same options: a numeric twilight whose limit the Sun never reaches at
// midsummer in Reykjavik (the heading says so and suggests one that gives a dark time), the
// site's zone across Amsterdam's change of clock, a horizon, and their refusals.
TEST(SeasonCli, TonightTakesTheSameOptions) {
    const Folder f;
    Ran r = f.run("tonight --site 64.15,-21.94 --date 2027-06-21 --twilight -3");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> l = lines_of(r.out);
    ASSERT_GE(l.size(), 3u) << r.out;
    // The degree sign is spelled as its two UTF-8 bytes. The text stops after the hour, so the
    // minute of the lowest Sun is left open.
    EXPECT_NE(l[1].find("Sun below -3.0\xC2\xB0: no dark time (the Sun goes no lower than "
                        "-2.4\xC2\xB0, at 2027-06-22 01:"),
              std::string::npos)
        << l[1];
    // The Sun reaches -2.4, so -3 is out of reach but -2 is passed, and that is the limit to be
    // suggested.
    EXPECT_NE(l[1].find("; --twilight -2 gives 1 h 2"), std::string::npos) << l[1];
    EXPECT_EQ(l[2].rfind("Moon ", 0), 0u) << l[2];
    r = f.run("tonight --site 52.37,4.89 --date 2027-03-27 --tz Europe/Amsterdam");
    ASSERT_EQ(r.status, 0) << r.err;
    // The offsets matter for the length of the night: 20:21+01:00 is 19:21 UTC and 06:10+02:00 is
    // 04:10 UTC, so it lasts 8 h 49 min, although the clock times are 9 h 49 min apart.
    EXPECT_NE(lines_of(r.out).at(1).find("dark from 2027-03-27 20:21+01:00 to 2027-03-28 "
                                         "06:10+02:00"),
              std::string::npos)
        << r.out;
    // A wall 80 degrees high all round; the degree between 359 and 0 is bridged by the wrap. The
    // reason given must still name the 10 degree minimum.
    f.put("wall.hor", "0 80\n359 80\n");
    r = f.run("tonight --site 52.37,4.89 --date 2027-01-10 --horizon wall.hor");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("not 10\xC2\xB0 up while dark"), std::string::npos) << r.out;
    f.put("bad.hor", "0 5\n\n90 100\n");
    struct Case {
        const char *args;
        int status;
        const char *says;
    };
    // The two refused twilights lie on either side of what is accepted: -19 is too low and 0.5 is
    // above the horizon.
    const Case cases[] = {
        {"tonight --site 52,4 --tz Mars/Olympus", 2, "unknown time zone Mars/Olympus"},
        {"tonight --site 52,4 --horizon bad.hor", 1, "bad.hor, line 3: altitude 100 is outside"},
        {"tonight --site 52,4 --twilight -19", 2, "--twilight"},
        {"tonight --site 52,4 --twilight 0.5", 2, "--twilight"},
    };
    for (const Case &c : cases) {
        const Ran e = f.run(c.args);
        EXPECT_EQ(e.status, c.status) << c.args << ": " << e.err;
        EXPECT_NE(e.err.find(c.says), std::string::npos) << c.args << ": " << e.err;
    }
}
