// The shipped data files COMET.DAT and MESSIER.DAT: their structure as the run reads it
// (white-space separated tokens, fixed field counts and widths) and a few positions
// against published values.  The files are parsed here on their own, not through the
// program's readers, so a fault in either shows up as a disagreement (the orbit layer only
// carries 2I back to the epoch of its published elements).
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CARRY.h"

namespace {

const std::string kDataDir = TAVROLIN_DATA_DIR;

// Julian date of a Gregorian calendar date (day with its fraction), Meeus's rule.
double Julian(int y, int m, double d) {
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + 2 - a + a / 4 -
           1524.5;
}

std::vector<std::string> Tokens(const std::string &text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole token as a decimal real (no trailing characters, finite).
bool ParseReal(const std::string &s, double *out) {
    char *end = nullptr;
    errno = 0;
    *out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && errno == 0 && std::isfinite(*out);
}

// A whole token as a decimal integer with an optional sign.
bool ParseInt(const std::string &s, long *out) {
    char *end = nullptr;
    errno = 0;
    *out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno == 0;
}

// ---------------------------------------------------------------- COMET.DAT

struct Comet {
    std::string desig, name, date;
    double e, q, i, node, peri, h, n;
};

std::vector<Comet> LoadComets(std::string *heading) {
    const std::string text = ReadFile(kDataDir + "/COMET.DAT");
    const size_t eol = text.find('\n');
    EXPECT_NE(eol, std::string::npos);
    *heading = text.substr(0, eol);
    std::vector<Comet> comets;
    const std::vector<std::string> tok = Tokens(text.substr(eol + 1));
    EXPECT_EQ(tok.size() % 10, 0u) << "COMET.DAT: not a whole number of 10-field records";
    for (size_t k = 0; k + 10 <= tok.size(); k += 10) {
        Comet c;
        c.desig = tok[k];
        c.name = tok[k + 1];
        c.date = tok[k + 2];
        double *num[] = {&c.e, &c.q, &c.i, &c.node, &c.peri, &c.h, &c.n};
        for (int f = 0; f < 7; ++f)
            EXPECT_TRUE(ParseReal(tok[k + 3 + f], num[f]))
                << c.desig << ": field " << f + 4 << " '" << tok[k + 3 + f] << "'";
        comets.push_back(c);
    }
    return comets;
}

TEST(CometDat, HeadingAndRecords) {
    std::string heading;
    const std::vector<Comet> comets = LoadComets(&heading);
    // The run reads the heading with a line read of 79 characters at most.
    EXPECT_LT(heading.size(), 80u);
    EXPECT_FALSE(heading.empty());
    EXPECT_GE(comets.size(), 10u);
    EXPECT_LE(comets.size(), 30u);

    std::set<std::string> seen;
    for (const Comet &c : comets) {
        SCOPED_TRACE(c.desig);
        EXPECT_LE(c.desig.size(), 9u);
        EXPECT_NE(c.desig[0], '/');
        EXPECT_TRUE(c.desig.size() < 2 || c.desig[1] != '/');
        EXPECT_TRUE(seen.insert(c.desig).second) << "designation twice";
        EXPECT_LE(c.name.size(), 35u);

        // Perihelion date YYYY.MMDD with the day's fraction after it.
        const size_t dot = c.date.find('.');
        ASSERT_NE(dot, std::string::npos);
        ASSERT_GE(c.date.size() - dot - 1, 4u);
        long year = 0, month = 0, day = 0;
        EXPECT_TRUE(ParseInt(c.date.substr(0, dot), &year));
        EXPECT_TRUE(ParseInt(c.date.substr(dot + 1, 2), &month));
        EXPECT_TRUE(ParseInt(c.date.substr(dot + 3, 2), &day));
        EXPECT_GE(year, 1900);
        EXPECT_LE(year, 2100);
        EXPECT_GE(month, 1);
        EXPECT_LE(month, 12);
        EXPECT_GE(day, 1);
        EXPECT_LE(day, 31);
        for (char ch : c.date.substr(dot + 1)) EXPECT_TRUE(ch >= '0' && ch <= '9') << c.date;

        EXPECT_GT(c.q, 0.0);
        EXPECT_GE(c.e, 0.0);
        EXPECT_GE(c.i, 0.0);
        EXPECT_LE(c.i, 180.0);
        EXPECT_GE(c.node, 0.0);
        EXPECT_LT(c.node, 360.0);
        EXPECT_GE(c.peri, 0.0);
        EXPECT_LT(c.peri, 360.0);
        EXPECT_GT(c.n, 0.0);
    }
}

// The set exercises every path of the orbit computation: elliptic with small e,
// elliptic near 1, just above 1 and strongly hyperbolic.
TEST(CometDat, CoversEveryKindOfOrbit) {
    std::string heading;
    const std::vector<Comet> comets = LoadComets(&heading);
    struct Kind {
        const char *what;
        double lo, hi;  // lo <= e < hi
    };
    const Kind kKinds[] = {
        {"elliptic, e < 0.5", 0.0, 0.5},
        {"elliptic, 0.97 <= e < 1", 0.97, 1.0},
        {"just hyperbolic, 1 < e <= 1.001", 1.0000001, 1.001},
        {"strongly hyperbolic, e > 1.05", 1.05, 100.0},
    };
    for (const Kind &k : kKinds) {
        int count = 0;
        for (const Comet &c : comets) count += (c.e >= k.lo && c.e < k.hi) ? 1 : 0;
        EXPECT_GE(count, 1) << k.what;
    }
}

// 2I/Borisov: perihelion 2019 Dec 8.55 TT, q = 2.0065 AU, e = 3.3565, i = 44.05 deg
// (MPC MPEC 2019-Y, JPL solution), osculating elements of 2019 December. The shipped file
// osculates at its heading's epoch, 2027 January 1, when 2I is some 40 AU out and its heliocentric
// elements answer to the Sun's own swing about the barycentre (i 44.28 deg there); carried
// back to 2019 December 23 with the planets' pull, they give the published values again.
TEST(CometDat, BorisovMatchesPublishedElements) {
    std::string heading;
    const std::vector<Comet> comets = LoadComets(&heading);
    EXPECT_EQ(heading.substr(heading.size() - 15), "epoch 2027.0101");
    const Comet *b = nullptr;
    for (const Comet &c : comets)
        if (c.desig == "2I") b = &c;
    ASSERT_NE(b, nullptr);
    tavrolin::io::ElementValues v;
    v.desig = b->desig;
    const double frac = std::stod("0." + b->date.substr(9));
    v.tp_jd = Julian(std::stoi(b->date.substr(0, 4)), std::stoi(b->date.substr(5, 2)),
                     std::stoi(b->date.substr(7, 2)) + frac);
    v.q = b->q;
    v.e = b->e;
    v.incl_deg = b->i;
    v.node_deg = b->node;
    v.peri_deg = b->peri;
    const double epoch = 2461406.5, then = 2458840.5;  // 2027 Jan 1.0, 2019 Dec 23.0
    const tavrolin::orbit::CarriedComet back =
        tavrolin::orbit::carry_comet(v, epoch, then, tavrolin::orbit::planet_table(then, epoch));
    ASSERT_EQ(back.status, tavrolin::orbit::IntegrationStatus::ok);
    EXPECT_NEAR(back.values.tp_jd, Julian(2019, 12, 8.55), 0.01);
    EXPECT_NEAR(back.values.q, 2.0065, 0.001);
    EXPECT_NEAR(back.values.e, 3.3565, 0.002);
    EXPECT_NEAR(back.values.incl_deg, 44.05, 0.01);
}

// ---------------------------------------------------------------- MESSIER.DAT

struct DeepSky {
    std::string name, degText, minText;
    long raH, decD, decM;
    double raM, mag;
};

std::vector<DeepSky> LoadObjects() {
    const std::vector<std::string> tok = Tokens(ReadFile(kDataDir + "/MESSIER.DAT"));
    EXPECT_EQ(tok.size() % 6, 0u) << "MESSIER.DAT: not a whole number of 6-field records";
    std::vector<DeepSky> objs;
    for (size_t k = 0; k + 6 <= tok.size(); k += 6) {
        DeepSky o;
        o.name = tok[k];
        o.degText = tok[k + 3];
        o.minText = tok[k + 4];
        EXPECT_TRUE(ParseInt(tok[k + 1], &o.raH)) << o.name;
        EXPECT_TRUE(ParseReal(tok[k + 2], &o.raM)) << o.name;
        EXPECT_TRUE(ParseInt(tok[k + 3], &o.decD)) << o.name;
        EXPECT_TRUE(ParseInt(tok[k + 4], &o.decM)) << o.name;
        EXPECT_TRUE(ParseReal(tok[k + 5], &o.mag)) << o.name;
        objs.push_back(o);
    }
    return objs;
}

// Declination in degrees as the run decodes it: a degrees field that begins with '-'
// makes the whole value southern, whatever the sign of the minutes.
double DecDegrees(const DeepSky &o) {
    const double m = std::fabs(static_cast<double>(o.decM)) / 60.0;
    if (o.degText[0] == '-') return -(std::fabs(static_cast<double>(o.decD)) + m);
    return static_cast<double>(o.decD) + static_cast<double>(o.decM) / 60.0;
}

TEST(MessierDat, RecordsAndFields) {
    const std::vector<DeepSky> objs = LoadObjects();
    EXPECT_EQ(objs.size(), 150u);
    std::set<std::string> seen;
    for (const DeepSky &o : objs) {
        SCOPED_TRACE(o.name);
        EXPECT_LE(o.name.size(), 5u);
        EXPECT_TRUE(seen.insert(o.name).second) << "name twice";
        EXPECT_GE(o.raH, 0);
        EXPECT_LE(o.raH, 23);
        EXPECT_GE(o.raM, 0.0);
        EXPECT_LT(o.raM, 60.0);
        EXPECT_LE(std::labs(o.decD), 90);
        EXPECT_LT(std::labs(o.decM), 60);
        // Sign rule: southern minutes carry the minus sign, northern ones none; a
        // declination between 0 and -1 degree is "-0" with negative minutes.
        if (o.degText[0] == '-') {
            EXPECT_LE(o.decM, 0);
            if (o.decD == 0) {
                EXPECT_LT(o.decM, 0);
            }
        } else {
            EXPECT_GE(o.decM, 0);
        }
        EXPECT_LE(std::fabs(DecDegrees(o)), 90.0);
        EXPECT_GT(o.mag, -2.0);
        EXPECT_LT(o.mag, 16.0);
    }
    // Every Messier number once, and the rest NGC objects.
    for (int n = 1; n <= 110; ++n) EXPECT_EQ(seen.count("M" + std::to_string(n)), 1u) << "M" << n;
    int ngc = 0;
    for (const DeepSky &o : objs) ngc += o.name[0] == 'N' ? 1 : 0;
    EXPECT_EQ(ngc, 40);
}

// Positions (J2000.0) from the SEDS Messier catalogue and the Sky Catalogue 2000.0,
// within 2 arcminutes on the sky.  M77 and M2 lie just south of the equator and check
// the "-0 -m" form; M102 is NGC 5866.
TEST(MessierDat, PublishedPositions) {
    struct Spot {
        const char *name;
        int raH;
        double raM;
        int sign, decD, decM;
    };
    const Spot kSpots[] = {
        {"M1", 5, 34.5, +1, 22, 1},    {"M2", 21, 33.5, -1, 0, 49},
        {"M13", 16, 41.7, +1, 36, 28}, {"M31", 0, 42.7, +1, 41, 16},
        {"M42", 5, 35.3, -1, 5, 23},   {"M77", 2, 42.7, -1, 0, 1},
        {"M102", 15, 6.5, +1, 55, 46}, {"M104", 12, 40.0, -1, 11, 37},
        {"N869", 2, 19.0, +1, 57, 8},  {"N5139", 13, 26.8, -1, 47, 29},
    };
    std::map<std::string, DeepSky> byName;
    for (const DeepSky &o : LoadObjects()) byName[o.name] = o;
    const double d2r = 0.017453292519943295;
    for (const Spot &s : kSpots) {
        SCOPED_TRACE(s.name);
        auto it = byName.find(s.name);
        ASSERT_NE(it, byName.end());
        const DeepSky &o = it->second;
        const double ra1 = (o.raH + o.raM / 60.0) * 15.0 * d2r;
        const double de1 = DecDegrees(o) * d2r;
        const double ra2 = (s.raH + s.raM / 60.0) * 15.0 * d2r;
        const double de2 = s.sign * (s.decD + s.decM / 60.0) * d2r;
        const double c =
            std::sin(de1) * std::sin(de2) + std::cos(de1) * std::cos(de2) * std::cos(ra1 - ra2);
        const double sepArcmin = std::acos(std::fmin(1.0, c)) / d2r * 60.0;
        EXPECT_LT(sepArcmin, 2.0);
    }
}

}  // namespace
