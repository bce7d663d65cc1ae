// The classic run's two stores: a comet's ephemeris positions, reused by its encounter rows,
// and the Sun of each row, reused only for the very same instant (the table holds the cases
// that must not be served from the store).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "POSSTORE.h"
#include "SUNCACHE.h"
#include "SUNPOSHI.h"
#include "TAVROLIN.h"

namespace {

ORBITELREC BaseElements() {
    ORBITELREC el{};
    el.PERITIME = 0.262;
    el.MEANANOM = 0.0;
    el.SEMIAXIS = 2.2;
    el.PERIDIST = 0.34;
    el.DAILYMOTION = 0.0052;
    el.ECCENTR = 0.847;
    el.ARGPERI = 3.9;
    el.NODE = 5.8;
    el.INCL = 0.2;
    el.ABSMAG = 11.5;
    el.SLOPE = 4.0;
    std::strcpy(el.DESIG, "2P");
    std::strcpy(el.NAME, "Encke");
    return el;
}

double NextUp(double x) {
    return std::nextafter(x, INFINITY);
}

// A comet's rows come back bit for bit as kept, in order only; the next comet starts empty,
// and each thread keeps its own comet (the workers compute different comets at once).
TEST(PositionStore, KeepsTheCurrentCometsRows) {
    POSSTORERESET();
    NOINTERVALS = 3;
    ORBITEL = BaseElements();
    KEEPCOMET();
    for (int row = 1; row <= 3; ++row) {
        SGEO.RA = NextUp(0.1 * row);
        SGEO.DEC = -0.2 * row;
        MAGNITUDE = 7.0 + row;
        KEEPROW(row);
    }
    KEEPROW(5);  // out of order: not kept
    const struct {
        int row;
        bool kept;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const auto &c : cases) {
        double ra = -1, dec = -1, mag = -1;
        EXPECT_EQ(KEPTROW(c.row, &ra, &dec, &mag), c.kept) << "row " << c.row;
        if (c.kept) {
            EXPECT_EQ(ra, NextUp(0.1 * c.row));
            EXPECT_EQ(dec, -0.2 * c.row);
            EXPECT_EQ(mag, 7.0 + c.row);
        }
    }
    KEEPCOMET();  // the next comet
    double ra, dec, mag;
    EXPECT_FALSE(KEPTROW(1, &ra, &dec, &mag));

    // Another thread keeps rows of its own meanwhile; this thread's stay as they are.
    SGEO.RA = 1.5;
    KEEPROW(1);
    std::thread other([] {
        KEEPCOMET();
        SGEO.RA = 2.5;
        KEEPROW(1);
        double r, d, m;
        EXPECT_TRUE(KEPTROW(1, &r, &d, &m));
        EXPECT_EQ(r, 2.5);
        POSSTORERESET();
    });
    other.join();
    EXPECT_TRUE(KEPTROW(1, &ra, &dec, &mag));
    EXPECT_EQ(ra, 1.5);
    POSSTORERESET();
    EXPECT_FALSE(KEPTROW(1, &ra, &dec, &mag));
}

// Row 1 is first asked for at T0; each case then asks for a row at another instant (or at the
// same one), and must get the Sun of that instant, bit for bit as SUNRECTCO gives it.
struct SunCase {
    const char *what;
    int row;
    double T;
};

const double T0 = 0.26;  // 2026 January

const SunCase kSunCases[] = {
    {"the same instant", 1, T0},
    {"one day later", 1, T0 + 1 / 36525.0},
    {"one day earlier", 1, T0 - 1 / 36525.0},
    {"a second later", 1, T0 + 1 / 86400.0 / 36525.0},
    {"ten years later", 1, T0 + 0.1},
    {"another row, same instant", 2, T0},
    {"another row, another instant", 7, T0 + 6 / 36525.0},
    {"row 0, outside the store", 0, T0 + 2 / 36525.0},
    {"row 32768, outside the store", 32768, T0 + 3 / 36525.0},
};

TEST(SunStore, ReusedOnlyForTheSameInstant) {
    for (const SunCase &c : kSunCases) {
        SUNCACHERESET();
        double first[3], got[3], want[3], again[3];
        SUNOFROW(1, T0, first);
        SUNOFROW(c.row, c.T, got);
        SUNRECTCO(c.T, 0, 0.0, want);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], want[k]) << c.what << ", component " << k;
        // And the entry now holds the new instant: asked again, the same Sun.
        SUNOFROW(c.row, c.T, again);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(again[k], want[k]) << c.what << ", again " << k;
    }
    SUNCACHERESET();
}

// Filled before the workers start, the store is only read: several threads asking for the
// stored rows get them, and a row asked for at another instant is computed, not stored.
TEST(SunStore, PrefilledStoreIsOnlyRead) {
    const size_t rows = 40;
    std::vector<double> instants(rows);
    for (size_t k = 0; k < rows; ++k) instants[k] = T0 + static_cast<double>(k) / 36525.0;
    SUNPREFILL(instants.data(), rows, 4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (size_t k = 0; k < rows; ++k) {
                const int row = static_cast<int>(k) + 1;
                // Thread 3 asks for every row a day late: not what is stored.
                const double T = t == 3 ? instants[k] + 1 / 36525.0 : instants[k];
                double got[3], want[3];
                SUNOFROW(row, T, got);
                SUNRECTCO(T, 0, 0.0, want);
                for (int c = 0; c < 3; ++c) EXPECT_EQ(got[c], want[c]) << "row " << row;
            }
        });
    for (std::thread &th : threads) th.join();
    // The late instants were not stored: the stored Sun is still the prefilled one.
    double got[3], want[3];
    SUNOFROW(2, instants[1], got);
    SUNRECTCO(instants[1], 0, 0.0, want);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(got[c], want[c]);
    SUNPREFILL(nullptr, 0, 1);
}

}  // namespace
