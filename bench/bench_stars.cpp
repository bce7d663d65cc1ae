// Micro-benchmarks of the star file: reading and checking data/STARS.BIN whole (the bounded
// read, the checksum, every record's range), reading all five chart data files, and the field
// queries the charts make: a 3-degree field to V 10.5 in the Milky Way and far from it, a 30-degree
// field to 9.5 and a 60-degree field to 8.5 (the cap's radius is half the field's width times the
// square's diagonal, as a chart asks).
#include <benchmark/benchmark.h>

#include <string>

#include "SKYDATA.h"
#include "binary_file.h"

namespace {

using tavrolin::chart::StarCatalogue;

const std::string PATH = std::string(TAVROLIN_DATA_DIR) + "/STARS.BIN";

const StarCatalogue &catalogue() {
    static const StarCatalogue cat = [] {
        StarCatalogue c;
        std::string error;
        if (!c.load(PATH, &error)) std::fprintf(stderr, "%s\n", error.c_str());
        return c;
    }();
    return cat;
}

void BM_LoadStarFile(benchmark::State &state) {
    for (auto _ : state) {
        StarCatalogue c;
        std::string error;
        benchmark::DoNotOptimize(c.load(PATH, &error));
    }
}
BENCHMARK(BM_LoadStarFile)->Unit(benchmark::kMillisecond);

void BM_LoadAllSkyData(benchmark::State &state) {
    const std::string dir = std::string(TAVROLIN_DATA_DIR) + "/";
    tavrolin::SkyFiles files;
    files.stars = dir + "STARS.BIN";
    files.constellations = dir + "CONSTELL.DAT";
    files.deepsky = dir + "DEEPSKY.DAT";
    files.boundaries = dir + "CONSTBRD.DAT";
    files.milky_way = dir + "MILKYWAY.DAT";
    for (auto _ : state) {
        tavrolin::SkyData data;
        std::string error;
        benchmark::DoNotOptimize(tavrolin::load_sky_data(files, &data, &error));
    }
}
BENCHMARK(BM_LoadAllSkyData)->Unit(benchmark::kMillisecond);

void BM_Crc32(benchmark::State &state) {
    std::string bytes, reason;
    tavrolin::io::read_binary_file(PATH, size_t(64) << 20, &bytes, &reason);
    for (auto _ : state) benchmark::DoNotOptimize(tavrolin::io::crc32(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

// ra, dec, field width (degrees), magnitude limit
void BM_StarsInField(benchmark::State &state, double ra, double dec, double field, double limit) {
    const StarCatalogue &cat = catalogue();
    size_t n = 0;
    for (auto _ : state) {
        const auto stars = tavrolin::chart::stars_in_circle(cat, ra, dec, field * 0.7072, limit);
        n = stars.size();
        benchmark::DoNotOptimize(stars.data());
    }
    state.counters["stars"] = static_cast<double>(n);
}
BENCHMARK_CAPTURE(BM_StarsInField, milky_way_3deg_10_5, 255.6, -39.7, 3, 10.5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StarsInField, galactic_pole_3deg_10_5, 186.0, 27.0, 3, 10.5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StarsInField, milky_way_30deg_9_5, 255.6, -39.7, 30, 9.5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StarsInField, milky_way_60deg_8_5, 255.6, -39.7, 60, 8.5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StarsInField, milky_way_60deg_10_5, 255.6, -39.7, 60, 10.5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
