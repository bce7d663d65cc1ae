// The lines and areas of the charts' sky: the constellation boundaries (CONSTBRD.DAT) against
// the constellation lookup on either side of every stretch, and the Milky Way's tiles
// (MILKYWAY.DAT) against the levels that d3-celestial's own rings give for 400 points
// (tests/fixtures/milkyway_points.txt, made by tools/make_mwpoints.py from mw.json), and both
// readers' refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CONSTANTS.h"
#include "CONSTELLATION.h"
#include "PROJECTION.h"
#include "SKYDATA.h"

namespace {

using tavrolin::chart::BoundaryLine;
using tavrolin::chart::MilkyWay;
using tavrolin::chart::SkyPath;

// Parses the constellation boundaries and the Milky Way's rings and tests their geometry on the
// sphere. Stretches of boundary are probed a little to both sides with the constellation lookup.
// The rings are turned back into levels for single points by levels_at, and the result is compared
// with a fixture of known answers. Both tests also bound the longest step between neighbouring
// points with max_step_deg. The last test gives the two parsers short texts and compares the start
// of their messages.
std::string shipped(const std::string &name) {
    std::string bytes, error;
    EXPECT_TRUE(tavrolin::read_file(std::string(TAVROLIN_DATA_DIR) + "/" + name, &bytes, &error))
        << error;
    return bytes;
}

// For a closed path the loop runs one further and k % n joins the last point to the first: with 3
// points, k = 3 measures from point 2 to point 0. An empty path or a single point gives 0.
double max_step_deg(const SkyPath &p, bool closed) {
    double worst = 0;
    const size_t n = p.ra_deg.size();
    for (size_t k = 1; k < n + (closed ? 1 : 0); ++k)
        worst = std::max(worst, tavrolin::separation_deg(p.ra_deg[k - 1], p.dec_deg[k - 1],
                                                         p.ra_deg[k % n], p.dec_deg[k % n]));
    return worst;
}

TEST(Boundaries, EachSideIsItsConstellation) {
    std::vector<BoundaryLine> lines;
    std::string error;
    ASSERT_TRUE(tavrolin::chart::parse_boundaries(shipped("CONSTBRD.DAT"), &lines, &error))
        << error;
    std::set<std::string> names;
    std::set<std::pair<std::string, std::string>> pairs;
    double worst_step = 0;
    size_t checked = 0;
    for (const BoundaryLine &b : lines) {
        names.insert(b.first);
        names.insert(b.second);
        pairs.insert({b.first, b.second});
        worst_step = std::max(worst_step, max_step_deg(b.path, false));
        // Either side of each stretch's middle, 0.02 degrees off the line: the two
        // constellations the line names, one on each side.
        for (size_t k = 1; k < b.path.ra_deg.size(); ++k) {
            const double ra1 = b.path.ra_deg[k - 1], dec1 = b.path.dec_deg[k - 1];
            const double ra2 = b.path.ra_deg[k], dec2 = b.path.dec_deg[k];
            const double len = tavrolin::separation_deg(ra1, dec1, ra2, dec2);
            // The probes stand 0.02 degrees from the middle, and a stretch of 0.05 has its ends
            // 0.025 from it. In a shorter one a corner could be closer than the probes, and a
            // probe might land in a third constellation.
            if (len < 0.05) continue;
            const double pa = tavrolin::position_angle_deg(ra1, dec1, ra2, dec2);
            double ram, decm, ra_l, dec_l, ra_r, dec_r;
            tavrolin::offset_point(ra1, dec1, pa, len / 2, &ram, &decm);
            // pa was measured at the first point but is used at the middle. Close to a pole the
            // direction of north turns quickly along the line, so pa + 90 would no longer be
            // square to it.
            if (std::fabs(decm) > 89.9) continue;
            tavrolin::offset_point(ram, decm, pa + 90, 0.02, &ra_l, &dec_l);
            tavrolin::offset_point(ram, decm, pa - 90, 0.02, &ra_r, &dec_r);
            const std::string left =
                tavrolin::sky::constellation(ra_l * DEGTORAD, dec_l * DEGTORAD);
            const std::string right =
                tavrolin::sky::constellation(ra_r * DEGTORAD, dec_r * DEGTORAD);
            // The order of the two names does not say which lies on which side, so both
            // arrangements pass.
            EXPECT_TRUE((left == b.first && right == b.second) ||
                        (left == b.second && right == b.first))
                << b.first << "-" << b.second << " at " << ram << " " << decm << ": " << left
                << " | " << right;
            ++checked;
        }
    }
    EXPECT_EQ(names.size(), 88u);
    // Without this floor the two skips above could leave almost nothing compared and the test
    // would still pass.
    EXPECT_GT(checked, 3000u);
    EXPECT_LE(worst_step, 1.0);
    std::printf("%zu lines, %zu pairs, %zu stretches checked, longest step %.3f deg\n",
                lines.size(), pairs.size(), checked, worst_step);
}

// The levels of a point from the tiles: a ray from the point, in a stereographic projection
// centred on it (written here, apart from the chart's), crosses each level's rings that may
// reach it an odd number of times when the point lies inside.
std::string levels_at(const MilkyWay &mw, double ra, double dec) {
    // One character for each area in the order of mw.areas: 11100 means inside levels 1 to 3,
    // outside 4 and 5.
    std::string bits;
    const double r0 = ra * DEGTORAD, d0 = dec * DEGTORAD;
    for (const auto &area : mw.areas) {
        // The rings of a level share this flag, so they combine by the even-odd rule: a point
        // inside two of them comes out as outside.
        bool inside = false;
        for (const SkyPath &ring : area.rings) {
            // A radius of 0 asks about the point alone. Leaving out far rings also matters below:
            // c is the cosine of the distance, and towards the opposite point of the sky 1 + c
            // goes to 0 and s grows without bound.
            if (!tavrolin::chart::ring_may_meet_field(ring, ra, dec, 0)) continue;
            const size_t n = ring.ra_deg.size();
            std::vector<double> x(n), y(n);
            for (size_t k = 0; k < n; ++k) {
                const double r = ring.ra_deg[k] * DEGTORAD, d = ring.dec_deg[k] * DEGTORAD;
                const double c =
                    std::sin(d0) * std::sin(d) + std::cos(d0) * std::cos(d) * std::cos(r - r0);
                const double s = 2 / (1 + c);
                x[k] = s * std::cos(d) * std::sin(r - r0);
                y[k] = s *
                       (std::cos(d0) * std::sin(d) - std::sin(d0) * std::cos(d) * std::cos(r - r0));
            }
            for (size_t k = 0; k < n; ++k) {
                const size_t j = (k + n - 1) % n;
                // Counts the edges that cross the positive x axis. An edge from (1, -1) to (3, 1)
                // meets it at 1 + 2 * 1 / 2 = 2 and flips the flag. A vertex exactly on the axis
                // counts as below it, so a crossing there is not counted twice, and an edge with
                // equal y is passed over before the division by their difference.
                if ((y[k] > 0) != (y[j] > 0) &&
                    0 < x[j] + (x[k] - x[j]) * (0 - y[j]) / (y[k] - y[j]))
                    inside = !inside;
            }
        }
        bits += inside ? '1' : '0';
    }
    return bits;
}

TEST(MilkyWay, TilesGiveTheSourceLevels) {
    MilkyWay mw;
    std::string error;
    ASSERT_TRUE(tavrolin::chart::parse_milky_way(shipped("MILKYWAY.DAT"), &mw, &error)) << error;
    ASSERT_EQ(mw.areas.size(), 5u);
    double worst_step = 0, worst_span = 0;
    for (size_t k = 0; k < mw.areas.size(); ++k) {
        EXPECT_EQ(mw.areas[k].level, static_cast<int>(k) + 1);
        for (const SkyPath &ring : mw.areas[k].rings) {
            worst_step = std::max(worst_step, max_step_deg(ring, true));
            for (size_t j = 0; j < ring.ra_deg.size(); ++j)
                worst_span =
                    std::max(worst_span, tavrolin::separation_deg(ring.ra_deg[0], ring.dec_deg[0],
                                                                  ring.ra_deg[j], ring.dec_deg[j]));
        }
    }
    EXPECT_LE(worst_step, 1.0);
    EXPECT_LE(worst_span, tavrolin::chart::MILKY_WAY_RING_SPAN_DEG);
    std::ifstream in(std::string(TAVROLIN_TEST_DIR) + "/fixtures/milkyway_points.txt");
    std::string line;
    int points = 0, inside = 0;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string tag, bits;
        double ra = 0, dec = 0;
        // Lines of another form are passed over silently, so the exact total of 400 below is what
        // notices a fixture line that no longer reads.
        if (!(w >> tag >> ra >> dec >> bits) || tag != "P") continue;
        EXPECT_EQ(levels_at(mw, ra, dec), bits) << ra << " " << dec;
        ++points;
        inside += bits[0] == '1';
    }
    EXPECT_EQ(points, 400);
    // If nearly all points lay outside level 1, the comparison could agree on 00000 without
    // testing the rings.
    EXPECT_GT(inside, 80);
    // By the galactic centre (1.5 degrees from it: the centre itself lies on a tile's edge)
    // the Milky Way is bright; the galactic poles are outside it.
    EXPECT_EQ(levels_at(mw, 268.0, -28.0), "11100");
    EXPECT_EQ(levels_at(mw, 192.859, 27.128), "00000");
    EXPECT_EQ(levels_at(mw, 12.859, -27.128), "00000");
    std::printf("longest step %.3f deg, widest ring %.1f deg\n", worst_step, worst_span);
}

TEST(SkyLines, RefuseBadFiles) {
    struct Case {
        bool boundary;  // else the Milky Way
        std::string text;
        const char *message;
    };
    // An R record is a whole level from 1 to 5 and then pairs of R.A. and declination. The row R 1
    // 1 2 3 4 is refused for having two points, too few for a ring.
    const Case cases[] = {
        {true, "B And Lac 1 2 3 4\nEND 1\n", ""},  // the good line, for the table's sake
        {true, "", "the file is empty"},
        {true, "B And Lac 1 2 3 4\n", "the file ends without its end mark"},
        {true, "B And Lac 1 2 3 4\nEND 1\nB And Lac 1 2 3 4\nEND 1\n", "line 3: a record after"},
        {true, "B Lac And 1 2 3 4\nEND 1\n", "line 1: a boundary is B"},
        {true, "B And Lac 1 2\nEND 1\n", "line 1: a boundary is B"},
        {true, "B And Lac 1 2 3 91\nEND 1\n", "line 1: a boundary is B"},
        {true, "B And Lac 1 2 3 inf\nEND 1\n", "line 1: a boundary is B"},
        {true, "B And Lac 1 2 3 4\nEND 2\n", "line 2: the end mark counts 2"},
        {false, "R 1 1 2 3 4 5 6\nEND 1\n", ""},
        {false, "", "the file is empty"},
        {false, "R 1 1 2 3 4 5 6\nR 2 1 2 3 4 5 6\n", "the file ends without its end mark"},
        {false, "R 2 1 2 3 4 5 6\nR 1 1 2 3 4 5 6\nEND 2\n", "line 2: the rings are not in order"},
        {false, "R 6 1 2 3 4 5 6\nEND 1\n", "line 1: a ring is R"},
        {false, "R 1.5 1 2 3 4 5 6\nEND 1\n", "line 1: a ring is R"},
        {false, "R 1 1 2 3 4\nEND 1\n", "line 1: a ring is R"},
        {false, "R 1 1 2 3 4 5 -95\nEND 1\n", "line 1: a ring is R"},
    };
    for (const Case &c : cases) {
        std::string error;
        bool ok;
        if (c.boundary) {
            std::vector<BoundaryLine> lines;
            ok = tavrolin::chart::parse_boundaries(c.text, &lines, &error);
        } else {
            MilkyWay mw;
            ok = tavrolin::chart::parse_milky_way(c.text, &mw, &error);
        }
        // A row with an empty message must be accepted. Its prefix check below holds for any error
        // text, so this line alone judges it.
        EXPECT_EQ(ok, *c.message == '\0') << c.text << ": " << error;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << ": " << error;
    }
}

}  // namespace
