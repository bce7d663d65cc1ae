// The ECSV tables read back by astropy (Debian's python3-astropy, Table.read with
// format="ascii.ecsv"): every column's unit as astropy's own unit object (deg, AU, mag,
// arcsec / min, h, d), floats and integers as numbers, times as strings, the empty air mass as
// a masked value, and every cell equal to the CSV that follows the header as Python's csv
// module reads it; the YAML quoting of names with commas and quotes.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "EPHEMOUT.h"
#include "FORMAT.h"
#include "TONIGHTOUT.h"
#include "ecsv.h"

using namespace tavrolin;
using namespace tavrolin::out;

namespace {

// Calendar date and clock time to one Julian Date. eraCal2jd gives it in two parts, which are
// summed here; near 2.46 million days a double still resolves well under a millisecond, so the
// minutes in the fixtures survive.
double jd(int y, int m, int d, int hh, int mm) {
    double j1, j2;
    eraCal2jd(y, m, d, &j1, &j2);
    return j1 + j2 + (hh + mm / 60.0) / 24.0;
}

// Two rows that differ in time, altitude and air mass. The altitude, Sun and Moon fields are
// filled even when site is false, so the 15 columns expected for that case also show that they
// stay out of the table.
EphemTable ephem_fixture(bool site) {
    EphemTable t;
    t.desig = "24P";
    t.name = "Schaumasse";
    t.elements_file = "COMET.DAT";
    t.epoch_jd = jd(2026, 11, 21, 0, 0);
    if (site) t.site = sky::Site{52.37, 4.89, 0, -1, 10};
    sky::EphemRow a;
    a.jd_utc = jd(2026, 12, 23, 18, 40);
    a.ra_rad = 12.345678 * ERFA_DD2R;
    a.dec_rad = -5.4321 * ERFA_DD2R;
    a.r_au = 1.3583614;
    a.delta_au = 0.6324255;
    a.mag = 10.25;
    a.elong_deg = 111.66;
    a.phase_deg = 42.71;
    a.motion_arcsec_min = 0.48349;
    a.motion_pa_deg = 359.97;
    a.constellation = "Psc";
    a.sky_atlas = 10;
    a.uranometria = 217;
    a.has_site = site;
    a.alt_deg = -2.04;
    a.az_deg = 270.76;
    // No air mass at an altitude of -2.04 degrees. NaN has to become an empty cell, which the
    // Python side then requires to be masked.
    a.airmass = std::numeric_limits<double>::quiet_NaN();
    a.sun_alt_deg = -28.46;
    a.moon_alt_deg = 33.44;
    sky::EphemRow b = a;
    // Ten minutes as a fraction of a day: the second row is at 18:50.
    b.jd_utc += 10.0 / 1440;
    b.alt_deg = 30.0;
    // Written with two decimals, so the check compares with 1.99 and not with 1.99429.
    b.airmass = 1.99429;
    t.rows = {a, b};
    return t;
}

// Two comets alike but for designation, name and age of the elements, so that a difference in how
// astropy reads the rows comes from the quoting or from the empty cell.
sky::TonightTable tonight_fixture() {
    sky::TonightTable t;
    t.site = {52.37, 4.89, 0, -1, 10};
    t.night.date_jd = jd(2026, 12, 23, 0, 0);
    t.night.sun_limit_deg = sky::kNauticalTwilight;
    t.night.dark_start = jd(2026, 12, 23, 17, 21);
    t.night.dark_end = jd(2026, 12, 24, 6, 55);
    t.moon.moonless_found = true;
    t.moon.moonless = {jd(2026, 12, 23, 19, 40), jd(2026, 12, 24, 4, 10)};
    sky::Visibility a;
    a.desig = "24P";
    a.name = "Schaumasse";
    a.mag = 8.96;
    a.best_jd = jd(2026, 12, 24, 5, 12);
    a.best_alt = 41.04;
    a.best_az = 151.26;
    a.up_from_jd = jd(2026, 12, 24, 0, 3);
    a.up_to_jd = jd(2026, 12, 24, 6, 55);
    a.elong = 71.25;
    a.moon_illum = 0.994;
    a.moon_sep = 102.36;
    a.constellation = "Vir";
    a.sky_atlas = 14;
    a.uranometria = 239;
    // Negative on purpose: the sign has to survive in an integer column that also holds a masked
    // value.
    a.elements_age_days = -12;
    sky::Visibility b = a;
    b.desig = "C2025A1";
    // A comma, double quotes and single quotes in one cell: the comma forces CSV quoting and the
    // double quotes must be escaped within it.
    b.name = "Odd, \"quoted\" 'name'";
    // Without a value the cell is written empty, which makes the second row's entry masked.
    b.elements_age_days.reset();
    t.rows = {a, b};
    return t;
}

// Runs the Python check on the file; its standard output and whether it ended with status 0.
std::pair<std::string, bool> astropy_check(const std::string &path, const std::string &checks) {
    // The comparison of the cells runs first and the caller's checks follow at the top level, so
    // they can use t and u. A failed assert ends Python with a non-zero status before the final
    // line, so "ok" is printed only after the checks have passed. Floats are compared exactly,
    // since both sides parse the same text.
    const std::string script = R"PY(
import csv, io, math, sys
import astropy.units as u
from astropy.table import Table
path = sys.argv[1]
t = Table.read(path, format="ascii.ecsv")
text = open(path, encoding="utf-8").read()
body = "".join(l for l in io.StringIO(text) if not l.startswith("#"))
rows = list(csv.reader(io.StringIO(body)))
assert rows[0] == t.colnames, (rows[0], t.colnames)
assert len(rows) - 1 == len(t), (len(rows), len(t))
worst = 0.0
for k, name in enumerate(t.colnames):
    col = t[name]
    for i, cells in enumerate(rows[1:]):
        cell = cells[k]
        masked = hasattr(col, "mask") and bool(col.mask[i])
        if cell == "":
            assert masked, (name, i, "an empty cell is not masked")
            continue
        assert not masked, (name, i)
        v = col[i]
        if col.dtype.kind == "f":
            worst = max(worst, abs(float(v) - float(cell)))
            assert float(v) == float(cell), (name, i, v, cell)
        elif col.dtype.kind == "i":
            assert int(v) == int(cell), (name, i, v, cell)
        else:
            assert str(v) == cell, (name, i, v, cell)
)PY" + checks + "\nprint('ok', len(t), 'rows', len(t.colnames), 'columns')\n";
    const std::string py = path + ".py";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Python starts.
    std::ofstream(py) << script;
    // 2>&1 puts the traceback of a failed assert into the returned text, which the tests print
    // when they fail.
    const std::string cmd = "/usr/bin/python3 '" + py + "' '" + path + "' 2>&1";
    FILE *p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    // The output is read to its end before pclose waits for Python. If popen failed, rc is -1 and
    // the result is false with an empty text.
    const int rc = p != nullptr ? ::pclose(p) : -1;
    // Only the script is removed here; the table's file is left to the caller.
    std::remove(py.c_str());
    return {out, rc == 0};
}

// The process number keeps test processes that run at the same time from writing over each other's
// files.
std::string scratch_file(const std::string &name) {
    return std::string(::testing::TempDir()) + "/ecsv_" + std::to_string(::getpid()) + "_" + name;
}

TEST(Ecsv, EphemReadByAstropyWithUnits) {
    for (const bool site : {false, true}) {
        std::ostringstream os;
        write_ephem_ecsv(os, ephem_fixture(site));
        const std::string path = scratch_file(site ? "site.ecsv" : "nosite.ecsv");
        std::ofstream(path) << os.str();
        // The right ascension is tested through a unit conversion: 12.345678 degrees is 0.823045
        // h. The cell holds 12.34568, off by 2e-6 degrees or 1.3e-7 h, well inside 1e-5.
        std::string checks = R"PY(
assert t["ra_deg"].unit == u.deg and t["dec_deg"].unit == u.deg
assert t["r_au"].unit == u.AU and t["delta_au"].unit == u.AU
assert t["mag"].unit == u.mag
assert t["motion_arcsec_min"].unit == u.arcsec / u.min
assert t["elong_deg"].unit == u.deg and t["motion_pa_deg"].unit == u.deg
assert t["ra_deg"].dtype.kind == "f" and t["sky_atlas"].dtype.kind == "i"
assert t["time_utc"].dtype.kind in "UO" and t["time_utc"][0] == "2026-12-23T18:40Z"
assert abs(t["ra_deg"].quantity[0].to(u.hourangle).value - 12.345678 / 15) < 1e-5
assert t.meta["comet"] == "24P" and t.meta["elements_epoch"] == "2026-11-21"
)PY";
        // These columns exist only with a site; asking for them in the other table would raise a
        // KeyError.
        if (site)
            checks += R"PY(
assert t["alt_deg"].unit == u.deg and t["airmass"].unit is None
assert bool(t["airmass"].mask[0]) and not bool(t["airmass"].mask[1])
assert abs(t["airmass"][1] - 1.99) < 1e-12
assert t.meta["site_lat_deg"] == "52.3700"
)PY";
        const auto [out, ok] = astropy_check(path, checks);
        EXPECT_TRUE(ok) << out;
        // 15 columns without a site and six more with one. The count catches a column added to the
        // writer but not looked at here.
        EXPECT_NE(out.find(site ? "ok 2 rows 21 columns" : "ok 2 rows 15 columns"),
                  std::string::npos)
            << out;
        // After a failure the table stays on disk to be looked at.
        if (ok) std::remove(path.c_str());
    }
}

TEST(Ecsv, TonightReadByAstropyWithUnits) {
    std::ostringstream os;
    write_tonight_ecsv(os, tonight_fixture());
    const std::string path = scratch_file("tonight.ecsv");
    std::ofstream(path) << os.str();
    const auto [out, ok] = astropy_check(path, R"PY(
assert t["mag"].unit == u.mag and t["best_alt"].unit == u.deg and t["elong"].unit == u.deg
assert t["up_moonless_h"].unit == u.h and t["elements_age_days"].unit == u.d
assert t["name"][1] == "Odd, \"quoted\" 'name'"
assert bool(t["elements_age_days"].mask[1]) and t["elements_age_days"][0] == -12
assert t.meta["twilight"] == "nautical twilight, Sun below -12\u00b0"
assert t.meta["night"] == "2026-12-23"
)PY");
    EXPECT_TRUE(ok) << out;
    EXPECT_NE(out.find("ok 2 rows"), std::string::npos) << out;
    std::remove(path.c_str());
}

// Every column the CSV writers write has its own datatype (a new column needs a line in
// ecsv.cpp's table, or it would reach astropy as a string).
TEST(Ecsv, EveryColumnHasItsType) {
    for (const char *name : kEphemColumnNames) EXPECT_TRUE(ecsv_column_known(name)) << name;
    for (const char *name : kTonightColumns) EXPECT_TRUE(ecsv_column_known(name)) << name;
    // The observed columns are not read through astropy in this file, so this loop is their check
    // here.
    for (const char *name : kObservedColumns) EXPECT_TRUE(ecsv_column_known(name)) << name;
}

TEST(Ecsv, HeaderQuoting) {
    // Each entry tries one rule. A space alone needs no quotes; a comma or a colon with a space
    // does, and an apostrophe inside is doubled. The date is quoted because YAML would otherwise
    // read it as a date and not as a string. An empty unit or description leaves its key out.
    const std::string h =
        ecsv_header({{"a b", "string", "", "it's, so"}, {"x", "float64", "deg", ""}},
                    {{"k", "v: w"}, {"n", "2026-12-23"}});
    EXPECT_EQ(h,
              "# %ECSV 1.0\n# ---\n# delimiter: ','\n# datatype:\n"
              "# - {name: a b, datatype: string, description: 'it''s, so'}\n"
              "# - {name: x, unit: deg, datatype: float64}\n"
              "# meta: !!omap\n# - {k: 'v: w'}\n# - {n: '2026-12-23'}\n# schema: astropy-2.0\n");
}

}  // namespace
