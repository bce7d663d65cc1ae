// The apparent motion between rows and the field test of the encounter search, driven through
// the run's globals as the passes drive them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "TAVROLIN.h"

namespace {

// Radians in one degree; the encounter tests give positions in radians and the field in degrees.
const double kDeg = 0.017453292519943295;

// Reads the whole file from its start, so the result holds everything written to it so far.
std::string CAPTURED(FILE *f) {
    std::fflush(f);
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

}  // namespace

// CALCMOTION gets only the new position. It takes the old one from FRAPREV and FDECPREV, leaves
// its results in FMOTION and FPOSANGLE, and then stores the new position as the next call's old
// one.
TEST(Motion, DirectionsAndSpeed) {
    struct Case {
        const char *what;
        double ra0, dec0, ra1, dec1;  // hours, degrees
        double motion, angle;
    };
    // One degree of movement counts as 2.5, and 1/15 h of right ascension is one degree. The angle
    // runs from north through east.
    const Case cases[] = {
        {"north", 5, 10, 5, 11, 2.5, 0},
        {"east", 5, 10, 5 + 1.0 / 15, 10, 2.5, 90},
        {"south", 5, 10, 5, 9, 2.5, 180},
        {"west", 5, 10, 5 - 1.0 / 15, 10, 2.5, 270},
        {"north-east", 5, 10, 5 + 1.0 / 15, 11, 2.5 * std::sqrt(2.0), 45},
        {"south-west", 5, 10, 5 - 1.0 / 15, 9, 2.5 * std::sqrt(2.0), 225},
        {"standing still", 5, 10, 5, 10, 0, 0},
        // Across 0h the short way: 0.1 h east and west, not 23.9 h.
        {"east across 0h", 23.95, 0, 0.05, 0, 0.1 * 15 * 2.5, 90},
        {"west across 0h", 0.05, 0, 23.95, 0, 0.1 * 15 * 2.5, 270},
    };
    for (const Case &c : cases) {
        // Set anew for each case, because the call before has overwritten both.
        FRAPREV = c.ra0;
        FDECPREV = c.dec0;
        CALCMOTION(c.ra1, c.dec1);
        EXPECT_NEAR(FMOTION, c.motion, 1e-9) << c.what;
        EXPECT_NEAR(FPOSANGLE, c.angle, 1e-9) << c.what;
        EXPECT_GE(FPOSANGLE, 0) << c.what;
        EXPECT_LT(FPOSANGLE, 360) << c.what;
        EXPECT_EQ(FRAPREV, c.ra1);
        EXPECT_EQ(FDECPREV, c.dec1);
    }
}

// No time interval is passed in, so FMOTION follows the distance between rows alone: twice the
// step gives twice the value.
TEST(Motion, TwoDayStepShowsTwiceTheValue) {
    FRAPREV = 3;
    FDECPREV = 20;
    CALCMOTION(3.01, 20.2);
    const double one = FMOTION;
    // Without this reset the second call would start at 3.01 h and measure only the second half of
    // the step.
    FRAPREV = 3;
    FDECPREV = 20;
    CALCMOTION(3.02, 20.4);
    EXPECT_NEAR(FMOTION, 2 * one, 1e-12);
}

// Sets up the globals that CALCOPPS works from: the output file, the comet's name and perihelion
// date, and an empty object list. Each test starts from this state.
class Encounters : public ::testing::Test {
  protected:
    void SetUp() override {
        OFP = std::tmpfile();
        ASSERT_NE(OFP, nullptr);
        std::strcpy(ORBITEL.NAME, "Alpha");
        std::strcpy(ORBITEL.DESIG, "TST1");
        PERIDATE = DATEREC{2026, 3, 15.0000001, 0, 0, 0};
        DATE = DATEREC{2026, 1, 1.0000001, 0, 0, 0};
        FOV = 1;
        FOUNDOBJS = 0;
        NSCOUNT = 0;
    }
    void TearDown() override { std::fclose(OFP); }
    // Appends one object, its position in radians; NSCOUNT is both the next free slot and the
    // number in use.
    void ADD(const char *name, double ra, double dec) {
        std::strcpy(NSOBJS[NSCOUNT].NAME, name);
        NSOBJS[NSCOUNT].RA = ra;
        NSOBJS[NSCOUNT].DEC = dec;
        ++NSCOUNT;
    }
};

TEST_F(Encounters, WhichObjectsAreInTheField) {
    struct Case {
        const char *what;
        double ra, dec;    // comet, radians
        double ora, odec;  // object, radians
        double fov;        // degrees
        bool found;
    };
    // The edge itself is outside. 0.25 and 0.5 are exact in binary, so that case meets the limit
    // with no rounding. The weight of right ascension changes in a step between 0.86 and 0.88 rad:
    // one degree counts as 0.5 above it, inside a field of 0.6, and as 1 below it, outside. Across
    // 0h the separation is 0.004 rad, about 0.23 degrees.
    const Case cases[] = {
        {"0.5 degrees away", 1.0, 0.2, 1.0, 0.2 + 0.5 * kDeg, 1, true},
        {"exactly at the field's edge", 1.0, 0.25, 1.0, 0.25 + 0.5, 0.5 / kDeg, false},
        {"just inside the edge", 1.0, 0.25, 1.0, 0.25 + 0.4999999, 0.5 / kDeg, true},
        {"1 degree in R.A. at 0.88 rad counts half", 1.0, 0.88, 1.0 + kDeg, 0.88, 0.6, true},
        {"1 degree in R.A. at 0.86 rad counts whole", 1.0, 0.86, 1.0 + kDeg, 0.86, 0.6, false},
        {"across 0h", 0.002, 0.1, 2 * M_PI - 0.002, 0.1, 1, true},
        {"across 0h the other way", 2 * M_PI - 0.002, -0.1, 0.002, -0.1, 1, true},
        {"2 degrees away", 1.0, 0.2, 1.0, 0.2 + 2 * kDeg, 1, false},
    };
    for (const Case &c : cases) {
        NSCOUNT = 0;
        FOUNDOBJS = 0;
        ADD("M1", c.ora, c.odec);
        EXPECT_EQ(CALCOPPS(DATE, c.ra, c.dec, 7.5, c.fov), c.found ? 1 : 0) << c.what;
    }
}

// Four of the five objects are in the field. The first three in list order are written, so M4 is
// left out although it lies at the comet's own position, and FAR does not use up a place.
TEST_F(Encounters, RowLayoutAndTheLimitOfThree) {
    ADD("M1", 1.0, 0.2 + 0.2 * kDeg);
    ADD("N869", 1.0, 0.2 - 0.3 * kDeg);
    ADD("FAR", 3.0, 0.2);
    ADD("M3", 1.0 + 0.1 * kDeg, 0.2);
    ADD("M4", 1.0, 0.2);
    EXPECT_EQ(CALCOPPS(DATE, 1.0, 0.2, 7.54, 1), 3);
    const double ra_h = 1.0 * 3.819718634205488;
    // The comet's 1.0 rad is 3.8197 h, or 3:49.2, and 0.2 rad is 11.459 deg, or 11 deg 28'. The
    // row's literal is split after \xF8 so that the digits 28 do not join the escape.
    EXPECT_EQ(CAPTURED(OFP),
              "\n\nEncounters with Comet: Alpha (TST1).   Perihelion: 2026.03.15\n"
              "Date 0h UT     Epoch 2000         SA Uran                   \n"
              "YYYY/MM/DD    R.A.      DEC   Mag 2K chrt  OBJECTS Within 1.0\xF8 of Comet.\n"
              "-------------------------------------------------------------------------------\n"
              "2026.01.01   3:49.2  +11\xF8"
              "28'  7.5 11  177  M1(0.2) N869(0.3) M3(0.1)\n")
        << ra_h;
}

TEST_F(Encounters, TitleOnlyBeforeTheFirstEncounter) {
    ADD("M1", 1.0, 0.2);
    // A count above zero suppresses the title and column heads, so the row must be the very first
    // text in the file.
    FOUNDOBJS = 2;  // the comet had encounters on earlier dates
    EXPECT_EQ(CALCOPPS(DATE, 1.0, 0.2, 7.5, 1), 1);
    const std::string text = CAPTURED(OFP);
    EXPECT_EQ(text.find("Encounters with Comet"), std::string::npos);
    EXPECT_EQ(text.rfind("2026.01.01", 0), 0u) << text;
}

// The object is one radian away; with no row to write, the title must stay out as well.
TEST_F(Encounters, NothingInTheFieldWritesNothing) {
    ADD("M1", 2.0, 0.2);
    EXPECT_EQ(CALCOPPS(DATE, 1.0, 0.2, 7.5, 1), 0);
    EXPECT_EQ(CAPTURED(OFP), "");
}
