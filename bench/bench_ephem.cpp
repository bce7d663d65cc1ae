// The ephemeris of one comet over a year at 10-minute steps (52,560 rows), as `tavrolin ephem`
// computes and writes it: the rows without and with a site, and each writer over the rows.
// The comet is 2P/Encke as data/COMET.DAT has it, from 2026 January 1, 0h UTC.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <vector>

#include "ELEMFILE.h"
#include "EPHEM.h"
#include "EPHEMOUT.h"

namespace {

using namespace tavrolin;
using namespace tavrolin::io;

const char *const kEncke =
    "2P        Encke                    2023.10219963  0.847971  0.337456   11.4366 334.2307 "
    "187.0986  11.5  6.0\n";

ORBITELREC encke() {
    const ElementFile file = parse_element_text(kEncke, "bench");
    if (file.comets.empty()) std::abort();
    return file.comets[0].el;
}

sky::EphemTimes year() {
    sky::EphemTimes t;
    t.from_jd_utc = 2461041.5;  // 2026 January 1, 0h UTC
    t.step_minutes = 10;
    t.count = 52560;
    return t;
}

const sky::Site kSite = {52.37, 4.89, 0, -1, 10};

void BM_EphemYearRows(benchmark::State &state) {
    const ORBITELREC el = encke();
    const bool site = state.range(0) != 0;
    std::vector<sky::EphemRow> rows;
    for (auto _ : state) {
        sky::ephemeris(el, year(), site ? &kSite : nullptr, &rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
    state.SetLabel(site ? "with a site" : "without a site");
}
BENCHMARK(BM_EphemYearRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A stream that counts and drops what it is given.
class NullBuf : public std::streambuf {
  protected:
    std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
};

void BM_EphemYearWrite(benchmark::State &state) {
    out::EphemTable t;
    t.desig = "2P";
    t.name = "Encke";
    t.site = kSite;
    sky::ephemeris(encke(), year(), &kSite, &t.rows);
    NullBuf buf;
    std::ostream os(&buf);
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0:
                out::write_ephem_csv(os, t);
                break;
            case 1:
                out::write_ephem_json(os, t);
                break;
            default:
                out::write_ephem_text(os, t);
                break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.rows.size()));
    state.SetLabel(state.range(0) == 0 ? "csv" : state.range(0) == 1 ? "json" : "text");
}
BENCHMARK(BM_EphemYearWrite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
