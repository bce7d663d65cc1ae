// --format ecsv of ephem and tonight, end to end: the built program's table read by astropy
// (Table.read(f, format="ascii.ecsv")) with ra_deg in degrees, and every column and cell equal
// to the same command's CSV as Python's csv module reads it.
#include <gtest/gtest.h>

#include <string>

#include "runharness.h"

namespace {

using harness::Scratch;
using harness::SHIPPED;

struct Case {
    const char *name;
    // Run twice, once with each format appended, so it must not name a format itself.
    std::string args;   // the command without --format
    // Pasted after "assert " at the end of the script, where t is the table read by astropy and u
    // is astropy.units.
    const char *units;  // a Python expression on t that must hold
};

TEST(EcsvCli, AstropyReadsWhatCsvSays) {
    const Case cases[] = {
        {"ephem with a site",
         "ephem 2P --from 2026-12-23 --to 2026-12-24 --step 2h --site 52.37,4.89",
         "t['ra_deg'].unit == u.deg and t['r_au'].unit == u.AU and t['mag'].unit == u.mag and "
         "t['motion_arcsec_min'].unit == u.arcsec / u.min and t['alt_deg'].unit == u.deg"},
        {"ephem without", "ephem encke --from 2026-12-23 --to 2026-12-30",
         "t['ra_deg'].unit == u.deg and 'alt_deg' not in t.colnames"},
        {"tonight", "tonight --site 52.37,4.89 --date 2026-12-23 --max-mag 20",
         "t['mag'].unit == u.mag and t['best_alt'].unit == u.deg and len(t) > 0"},
    };
    // One folder serves all the cases; each case overwrites the tables and script of the one
    // before.
    Scratch s({{"COMET.DAT", SHIPPED("COMET.DAT")}});
    for (const Case &c : cases) {
        harness::RunResult e = s.RUNARGS(c.args + " --format ecsv", "");
        // A failed command ends the whole test, so the cases after it are not run.
        ASSERT_EQ(e.status, 0) << c.name << ": " << e.err;
        harness::WRITEFILE(s.dir() + "/t.ecsv", e.out);
        harness::RunResult v = s.RUNARGS(c.args + " --format csv", "");
        ASSERT_EQ(v.status, 0) << c.name << ": " << v.err;
        harness::WRITEFILE(s.dir() + "/t.csv", v.out);
        // The header and row count are compared first, so that cells can then be paired by
        // position. An empty CSV cell must be masked in the table. Numeric columns are compared as
        // floats with no tolerance, so 1.50 equals 1.5 but a lost digit fails; other columns must
        // match as text.
        const std::string check =
            std::string(
                "import csv, sys\n"
                "import astropy.units as u\n"
                "from astropy.table import Table\n"
                "t = Table.read('t.ecsv', format='ascii.ecsv')\n"
                "rows = list(csv.reader(open('t.csv', encoding='utf-8')))\n"
                "assert rows[0] == t.colnames, (rows[0], t.colnames)\n"
                "assert len(rows) - 1 == len(t)\n"
                "for i, cells in enumerate(rows[1:]):\n"
                "    for k, name in enumerate(t.colnames):\n"
                "        col, cell = t[name], cells[k]\n"
                "        if cell == '':\n"
                "            assert col.mask[i], (name, i)\n"
                "        elif col.dtype.kind in 'fi':\n"
                "            assert float(col[i]) == float(cell), (name, i, col[i], cell)\n"
                "        else:\n"
                "            assert str(col[i]) == cell, (name, i, col[i], cell)\n"
                "assert ") +
            c.units + "\nprint('ok', len(t))\n";
        harness::WRITEFILE(s.dir() + "/check.py", check);
        // The script opens its tables by bare name, so it has to run inside the scratch folder.
        // Both output streams go to py.out, which the check below quotes on failure. A failed
        // assertion or an astropy that cannot be imported gives a non-zero status.
        const int rc = std::system(
            ("cd '" + s.dir() + "' && /usr/bin/python3 check.py > py.out 2>&1").c_str());
        EXPECT_EQ(rc, 0) << c.name << ": " << harness::READFILE(s.dir() + "/py.out");
    }
}

}  // namespace
