// ephem --horizon: the above_horizon column against the horizon interpolated by Python on its
// own from the same file, at the altitude and azimuth of each row; and the refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// not as an error.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// mkdtemp writes the finished name over the X's, so the template has to be a writable array. The
// folder lives as long as the object, and a failed removal does not fail the test.
struct Scratch {
    std::string dir;
    Scratch() {
        char tmpl[] = "/tmp/tavrolin-ephemhor-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Scratch() { (void)std::system(("rm -rf '" + dir + "'").c_str()); }
    void put(const std::string &name, const std::string &text) const {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the next command reads it.
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    int run(const std::string &args, std::string *out, std::string *err) const {
        // TAVROLIN_SITE is removed from the environment so that only --site can give a site; the
        // refusal of --horizon without one depends on it. The element file is named in full
        // because the folder holds no COMET.DAT.
        const std::string cmd = "cd '" + dir + "' && env -u TAVROLIN_SITE TZ=UTC " +
                                std::string(TAVROLIN_EXE) + " " + args +
                                " --elements '" TAVROLIN_DATA_DIR
                                "/COMET.DAT' </dev/null "
                                ">out.txt 2>err.txt";
        const int rc = std::system(cmd.c_str());
        *out = slurp(dir + "/out.txt");
        *err = slurp(dir + "/err.txt");
        // std::system returns a wait status, not an exit code. -1 matches none of the expected
        // statuses.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

}  // namespace

TEST(EphemHorizon, AboveHorizonAgreesWithAnIndependentInterpolation) {
    const Scratch s;
    // The file mixes a comment line, blanks and a comma as separators. No point lies between 300
    // and 360, so those azimuths test the wrap to the first point: at 330 the horizon is 6 + (4 -
    // 6) * 30 / 60 = 5.
    s.put("hor.txt",
          "# trees to the east, a house in the west\n0 4\n80 20\n110 20\n200 2\n"
          "260 30\n290 30\n300,6\n");
    std::string out, err;
    ASSERT_EQ(s.run("ephem 2P --site 52.37,4.89 --from 2027-01-05 --to 2027-01-08 --step 10m "
                    "--format csv --horizon hor.txt -o eph.csv",
                    &out, &err),
              0)
        << err;
    // ext repeats the last point 360 degrees lower and the first 360 higher, so each azimuth from
    // 0 to 360 lies between two points. Three days in steps of 10 minutes are 432 steps, which
    // leaves room to drop close calls and still pass n > 300. The test on above demands rows on
    // both sides of the horizon, so a constant column cannot pass.
    s.put("check.py",
          "import csv\n"
          "pts = []\n"
          "for line in open('hor.txt'):\n"
          "    w = line.split('#')[0].replace(',', ' ').split()\n"
          "    if w: pts.append((float(w[0]), float(w[1])))\n"
          "pts.sort()\n"
          "ext = [(pts[-1][0] - 360, pts[-1][1])] + pts + [(pts[0][0] + 360, pts[0][1])]\n"
          "def hor(az):\n"
          "    for (a0, h0), (a1, h1) in zip(ext, ext[1:]):\n"
          "        if a0 <= az <= a1 and a1 > a0: return h0 + (h1 - h0) * (az - a0) / (a1 - a0)\n"
          "n = bad = above = 0\n"
          "for r in csv.DictReader(open('eph.csv')):\n"
          "    alt, az = float(r['alt_deg']), float(r['az_deg'])\n"
          "    margin = alt - hor(az)\n"
          "    if abs(margin) < 0.1: continue  # the printed digits cannot tell\n"
          "    n += 1\n"
          "    above += margin > 0\n"
          "    bad += (margin > 0) != (r['above_horizon'] == '1')\n"
          "print(n, above, bad)\n"
          "assert n > 300 and 0 < above < n and bad == 0\n");
    const std::string cmd = "cd '" + s.dir + "' && /usr/bin/python3 check.py > check.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(s.dir + "/check.txt");
}

TEST(EphemHorizon, Refusals) {
    const Scratch s;
    s.put("bad.txt", "0 5\n90 95\n");
    struct Case {
        const char *args;
        int status;
        const char *says;
    };
    const Case cases[] = {
        {"ephem 2P --site 52,4 --horizon bad.txt", 1, "bad.txt, line 2: altitude 95 is outside"},
        {"ephem 2P --site 52,4 --horizon none.txt", 1, "none.txt: "},
        {"ephem 2P --horizon bad.txt", 2, "--horizon needs a site"},
    };
    // Status 1 stands for a horizon file that is refused or cannot be read, 2 for options that do
    // not fit together. In each case standard output must stay empty.
    for (const Case &c : cases) {
        std::string out, err;
        EXPECT_EQ(s.run(c.args, &out, &err), c.status) << c.args << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
        EXPECT_EQ(out, "") << c.args;
    }
}
