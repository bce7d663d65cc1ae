// Fuzz target: the finder charts' three data readers on the same bytes (the star file's
// decoder, the constellation and the deep-sky parsers), then a chart drawn from what they
// accepted, so that no record they let through can upset the drawing.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FINDERCHART.h"
#include "SKYDATA.h"
#include "fuzzcommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::string error;
    tavrolin::chart::StarCatalogue catalogue;
    if (catalogue.decode(bytes, &error)) {
        const std::vector<tavrolin::chart::FieldStar> stars =
            tavrolin::chart::stars_in_circle(catalogue, 0, 0, 180, 99);
        fuzz::CHECK(stars.size() == catalogue.size());
        for (const tavrolin::chart::FieldStar &s : stars)
            fuzz::CHECK(s.ra_deg >= 0 && s.ra_deg < 360 && s.dec_deg >= -90 && s.dec_deg <= 90 &&
                        s.mag >= -2 && s.mag <= 10.5 && s.mag <= catalogue.faint_limit() &&
                        (!s.has_bv || (s.bv >= -0.5 && s.bv <= 3.5)) && s.label.size() <= 16);
    } else {
        fuzz::CHECK(!error.empty() && catalogue.size() == 0);
    }
    tavrolin::Constellations figures;
    if (!tavrolin::parse_constellations(bytes, &figures, &error)) {
        fuzz::CHECK(!error.empty());
        figures = {};
    }
    for (const tavrolin::FigureLine &f : figures.lines)
        fuzz::CHECK(f.ra.size() == f.dec.size() && f.ra.size() >= 2);
    std::vector<tavrolin::DeepSky> objects;
    if (!tavrolin::parse_deepsky(bytes, &objects, &error)) {
        fuzz::CHECK(!error.empty());
        objects.clear();
    }
    // A short track near the first object (or a fixed place) over what was read.
    tavrolin::TrackPoint p;
    p.jd = 2461100.5;
    p.ra_deg = objects.empty() ? 120 : objects[0].ra_deg;
    p.dec_deg = objects.empty() ? 30 : objects[0].dec_deg;
    p.ra_deg = p.ra_deg >= 360 ? 0 : p.ra_deg;
    p.sun_ra_deg = std::fmod(p.ra_deg + 90, 360.0);
    p.r = p.delta = 1;
    p.ok = true;
    tavrolin::TrackPoint q = p;
    q.jd += 1;
    q.dec_deg = p.dec_deg > 0 ? p.dec_deg - 1 : p.dec_deg + 1;
    const tavrolin::ChartSky sky{&catalogue, &figures, &objects};
    const tavrolin::ChartResult res =
        tavrolin::draw_finder_chart({"F", "F", 10, 4, 0, ""}, {p, q}, {p, q}, sky, {});
    fuzz::CHECK(res.svg.size() > 100 && res.svg.compare(res.svg.size() - 7, 7, "</svg>\n") == 0);
    return 0;
}
