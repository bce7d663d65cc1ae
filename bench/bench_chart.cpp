// Micro-benchmarks of the finder chart: the layout of a scene (the stars of the field, the
// Milky Way, boundaries, objects, labels placed clear of each other) and its SVG, at 3 degrees
// (stars to 10.5), 30 (9.5) and 60 (8.5) in the Milky Way of Scorpius and Sagittarius, and the
// 30-degree chart drawn into PNG and PDF with librsvg and cairo. The sky data are read once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "FINDERCHART.h"
#include "PROJECTION.h"
#include "SKYDATA.h"
#include "render.h"

namespace {

using namespace tavrolin;

const SkyData &sky_data() {
    static const SkyData *data = [] {
        auto *d = new SkyData;
        const std::string dir = TAVROLIN_DATA_DIR;
        SkyFiles f{dir + "/STARS.BIN", dir + "/CONSTELL.DAT", dir + "/DEEPSKY.DAT",
                   dir + "/CONSTBRD.DAT", dir + "/MILKYWAY.DAT"};
        std::string error;
        if (!load_sky_data(f, d, &error)) std::fprintf(stderr, "%s\n", error.c_str());
        return d;
    }();
    return *data;
}

// A month's daily track from (ra, dec), a third of the field long.
std::vector<TrackPoint> track(double ra, double dec, double field) {
    std::vector<TrackPoint> pts;
    for (int k = 0; k <= 30; ++k) {
        TrackPoint p;
        p.jd = 2461300.5 + k;
        offset_point(ra, dec, 60, field / 3 * k / 30.0, &p.ra_deg, &p.dec_deg);
        p.sun_ra_deg = std::fmod(p.ra_deg + 100, 360);
        p.r = 1.5, p.delta = 1, p.mag = 11;
        p.sa2000 = 22, p.uran = 377;
        p.ok = true;
        pts.push_back(p);
    }
    return pts;
}

void BM_Chart(benchmark::State &state, double field) {
    const ChartSky sky = chart_sky(sky_data());
    const std::vector<TrackPoint> t = track(268, -28, field);
    ChartOptions opt;
    opt.field_deg = field;
    size_t stars = 0, bytes = 0;
    for (auto _ : state) {
        const ChartResult res = draw_finder_chart({"342P", "SOHO", 9, 4, 0, ""}, t, t, sky, opt);
        stars = res.stars_drawn;
        bytes = res.svg.size();
        benchmark::DoNotOptimize(res.svg.data());
    }
    state.counters["stars"] = static_cast<double>(stars);
    state.counters["svg_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK_CAPTURE(BM_Chart, field_3deg, 3.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, field_30deg, 30.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chart, field_60deg, 60.0)->Unit(benchmark::kMillisecond);

void BM_Render(benchmark::State &state, ImageFormat format) {
    const std::vector<TrackPoint> t = track(268, -28, 30);
    ChartOptions opt;
    opt.field_deg = 30;
    const std::string svg =
        draw_finder_chart({"342P", "SOHO", 9, 4, 0, ""}, t, t, chart_sky(sky_data()), opt).svg;
    std::string out, error;
    for (auto _ : state) {
        render_as(format, svg, paper_a4(), &out, &error);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["kB"] = static_cast<double>(out.size()) / 1024;
}
BENCHMARK_CAPTURE(BM_Render, png_30deg, ImageFormat::png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, pdf_30deg, ImageFormat::pdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
