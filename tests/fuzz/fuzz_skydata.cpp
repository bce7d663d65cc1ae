// Fuzz target: the finder charts' data readers on the same bytes (the star file's decoder,
// also with its checksum made right so that the checks behind it are reached, and the
// readers of the constellations, the deep-sky objects, the boundaries and the Milky Way),
// the star file read back through the bounded loader, the field queries against a plain
// filter of every star, then a chart drawn from what the readers accepted, so that no record
// they let through can upset the drawing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FINDERCHART.h"
#include "PROJECTION.h"
#include "SKYDATA.h"
#include "binary_file.h"
#include "fuzzcommon.h"

namespace {

using tavrolin::chart::FieldStar;
using tavrolin::chart::StarCatalogue;

// The input with the star heading's CRC (bytes 28-31) made right for the rest of it.
std::string with_checksum(const std::string &bytes) {
    if (bytes.size() < 32) return bytes;
    std::string b = bytes;
    uint32_t crc = tavrolin::io::crc32(b.data(), 28);
    crc = tavrolin::io::crc32(b.data() + 32, b.size() - 32, crc);
    for (int k = 0; k < 4; ++k) b[28 + static_cast<size_t>(k)] = static_cast<char>(crc >> (8 * k));
    return b;
}

// A field from the input's last bytes, so that the fuzzer moves it too.
void field_of(const std::string &bytes, double *ra, double *dec, double *r, double *limit) {
    auto byte = [&](size_t k) {
        return bytes.size() > k ? static_cast<unsigned char>(bytes[bytes.size() - 1 - k]) : 0;
    };
    *ra = byte(0) * (360.0 / 256) + byte(1) / 256.0;
    *dec = byte(2) * (180.0 / 255) - 90;
    *r = 0.01 + byte(3) * (100.0 / 255);
    *limit = byte(4) * (14.0 / 255) - 2;
}

// Every query agrees with a plain filter of the whole sky.
void check_queries(const StarCatalogue &cat, const std::string &bytes) {
    const std::vector<FieldStar> all = tavrolin::chart::stars_in_circle(cat, 0, 0, 180, 99);
    fuzz::CHECK(all.size() == cat.size());
    for (size_t k = 0; k < all.size(); ++k) {
        const FieldStar &s = all[k];
        fuzz::CHECK(s.ra_deg >= 0 && s.ra_deg < 360 && s.dec_deg >= -90 && s.dec_deg <= 90 &&
                    s.mag >= -2 && s.mag <= 10.5 && s.mag <= cat.faint_limit() &&
                    (!s.has_bv || (s.bv >= -0.5 && s.bv <= 3.5)) && s.label.size() <= 16);
        if (k > 0) fuzz::CHECK(all[k - 1].mag <= s.mag);
    }
    double ra, dec, r, limit;
    field_of(bytes, &ra, &dec, &r, &limit);
    const std::vector<FieldStar> got = tavrolin::chart::stars_in_circle(cat, ra, dec, r, limit);
    size_t want = 0, doubtful = 0;
    for (const FieldStar &s : all) {
        if (s.mag > limit) continue;
        const double d = tavrolin::separation_deg(ra, dec, s.ra_deg, s.dec_deg);
        if (d < r - 1e-7) ++want;
        if (std::fabs(d - r) <= 1e-7) ++doubtful;
    }
    fuzz::CHECK(got.size() >= want && got.size() <= want + doubtful);
    for (const FieldStar &s : got)
        fuzz::CHECK(s.mag <= limit &&
                    tavrolin::separation_deg(ra, dec, s.ra_deg, s.dec_deg) <= r + 1e-7);
    // A box of the same centre.
    const double lo = std::max(-90.0, dec - r), hi = std::min(90.0, dec + r);
    const std::vector<FieldStar> box =
        tavrolin::chart::stars_in_box(cat, ra - r, ra + r, lo, hi, limit);
    size_t in_box = 0;
    for (const FieldStar &s : all) {
        const double east = std::fmod(s.ra_deg - (ra - r) + 720.0, 360.0);
        if (s.mag <= limit && s.dec_deg >= lo && s.dec_deg <= hi && (2 * r >= 360 || east <= 2 * r))
            ++in_box;
    }
    fuzz::CHECK(box.size() == in_box);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::string error;
    StarCatalogue catalogue;
    const bool decoded = catalogue.decode(bytes, &error);
    if (decoded) {
        check_queries(catalogue, bytes);
    } else {
        fuzz::CHECK(!error.empty() && catalogue.size() == 0);
        // Past the checksum: the checks of the counts, cells and records.
        StarCatalogue fixed;
        if (fixed.decode(with_checksum(bytes), &error)) check_queries(fixed, bytes);
        // Counts in a message are whole ("holds 3 bytes of records", never "0.125000").
        const size_t holds = error.find("holds");
        fuzz::CHECK(holds == std::string::npos || error.find('.', holds) == std::string::npos);
    }
    // The same bytes as a file, through the bounded loader: the same verdict.
    {
        fuzz::InScratch here;
        fuzz::WRITEINPUT("STARS.BIN", data, size);
        {
            StarCatalogue loaded;
            std::string e2;
            const bool ok = loaded.load("STARS.BIN", &e2);
            fuzz::CHECK(ok == decoded && loaded.size() == catalogue.size());
            if (!ok) fuzz::CHECK(e2.rfind("STARS.BIN: ", 0) == 0);
        }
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
    for (const tavrolin::DeepSky &d : objects)
        fuzz::CHECK(d.minor_arcmin <= d.major_arcmin && d.major_arcmin <= 1200 && !d.name.empty());
    std::vector<tavrolin::chart::BoundaryLine> boundaries;
    if (!tavrolin::chart::parse_boundaries(bytes, &boundaries, &error)) {
        fuzz::CHECK(!error.empty());
        boundaries.clear();
    }
    for (const tavrolin::chart::BoundaryLine &b : boundaries)
        fuzz::CHECK(b.first < b.second && b.path.ra_deg.size() == b.path.dec_deg.size() &&
                    b.path.ra_deg.size() >= 2);
    tavrolin::chart::MilkyWay milky_way;
    if (!tavrolin::chart::parse_milky_way(bytes, &milky_way, &error)) {
        fuzz::CHECK(!error.empty());
        milky_way = {};
    }
    for (size_t k = 0; k < milky_way.areas.size(); ++k) {
        fuzz::CHECK(milky_way.areas[k].level >= 1 && milky_way.areas[k].level <= 5);
        if (k > 0) fuzz::CHECK(milky_way.areas[k - 1].level < milky_way.areas[k].level);
        for (const tavrolin::chart::SkyPath &ring : milky_way.areas[k].rings)
            fuzz::CHECK(ring.ra_deg.size() >= 3 && ring.ra_deg.size() == ring.dec_deg.size());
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
    const tavrolin::ChartSky sky{&catalogue, &figures, &objects, &boundaries, &milky_way};
    const tavrolin::ChartResult res =
        tavrolin::draw_finder_chart({"F", "F", 10, 4, 0, ""}, {p, q}, {p, q}, sky, {});
    fuzz::CHECK(res.svg.size() > 100 && res.svg.compare(res.svg.size() - 7, 7, "</svg>\n") == 0);
    return 0;
}
