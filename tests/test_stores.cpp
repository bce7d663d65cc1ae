// The classic run's two stores: the ephemeris pass's positions, reused by the encounter pass
// only for a record with the very same elements, and the Sun of each row, reused only for the
// very same instant. Each table holds the cases that must not be served from the store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

// The ephemeris pass keeps three rows of the base comet; the encounter pass then reads the
// record that the case makes of it.
struct ElementCase {
    const char *what;
    void (*change)(ORBITELREC *);
    bool reused;
};

const ElementCase kElementCases[] = {
    {"the same record", [](ORBITELREC *) {}, true},
    {"another designation: not part of the chain", [](ORBITELREC *e) { e->DESIG[0] = 'X'; }, true},
    {"another name: not part of the chain", [](ORBITELREC *e) { e->NAME[0] = 'X'; }, true},
    {"perihelion time one ulp later", [](ORBITELREC *e) { e->PERITIME = NextUp(e->PERITIME); },
     false},
    {"mean anomaly -0 (other bits)", [](ORBITELREC *e) { e->MEANANOM = -0.0; }, false},
    {"semi-axis", [](ORBITELREC *e) { e->SEMIAXIS = NextUp(e->SEMIAXIS); }, false},
    {"perihelion distance", [](ORBITELREC *e) { e->PERIDIST = NextUp(e->PERIDIST); }, false},
    {"daily motion", [](ORBITELREC *e) { e->DAILYMOTION = NextUp(e->DAILYMOTION); }, false},
    {"eccentricity", [](ORBITELREC *e) { e->ECCENTR = NextUp(e->ECCENTR); }, false},
    {"argument of perihelion", [](ORBITELREC *e) { e->ARGPERI = NextUp(e->ARGPERI); }, false},
    {"node", [](ORBITELREC *e) { e->NODE = NextUp(e->NODE); }, false},
    {"inclination", [](ORBITELREC *e) { e->INCL = NextUp(e->INCL); }, false},
    {"absolute magnitude", [](ORBITELREC *e) { e->ABSMAG = NextUp(e->ABSMAG); }, false},
    {"slope", [](ORBITELREC *e) { e->SLOPE = NextUp(e->SLOPE); }, false},
};

TEST(PositionStore, ReusedOnlyForTheSameElements) {
    for (const ElementCase &c : kElementCases) {
        POSSTORERESET();
        ORBITEL = BaseElements();
        KEEPCOMET();
        for (int row = 1; row <= 3; ++row) {
            SGEO.RA = 0.1 * row;
            SGEO.DEC = -0.2 * row;
            MAGNITUDE = 7.0 + row;
            KEEPROW(row);
        }
        ORBITEL = BaseElements();
        c.change(&ORBITEL);
        EXPECT_EQ(FINDCOMET(), c.reused) << c.what;
        double ra = -1, dec = -1, mag = -1;
        EXPECT_EQ(KEPTROW(2, &ra, &dec, &mag), c.reused) << c.what;
        if (c.reused) {
            EXPECT_EQ(ra, 0.2) << c.what;
            EXPECT_EQ(dec, -0.4) << c.what;
            EXPECT_EQ(mag, 9.0) << c.what;
        }
    }
    POSSTORERESET();
}

// The comets are looked up in the order they were kept: the second lookup is the second
// comet, whatever the first one's outcome.
TEST(PositionStore, CometsLookedUpInOrder) {
    POSSTORERESET();
    ORBITELREC second = BaseElements();
    second.ECCENTR = 0.5;
    ORBITEL = BaseElements();
    KEEPCOMET();
    ORBITEL = second;
    KEEPCOMET();
    ORBITEL = BaseElements();
    ORBITEL.NODE = 1.0;
    EXPECT_FALSE(FINDCOMET());
    ORBITEL = second;
    EXPECT_TRUE(FINDCOMET());
    EXPECT_FALSE(FINDCOMET());  // no third comet was kept
    POSSTORERESET();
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

}  // namespace
