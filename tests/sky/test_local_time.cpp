// Time zones: the TZif reader and the offset at an instant, against Python's zoneinfo (its
// own reader of the same tz database); the reader's refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "local_time.h"
#include "skyfixtures.h"
#include "tzif.h"

using namespace tavrolin;

namespace {

const std::string kRef = std::string("/usr/bin/python3 ") + TAVROLIN_TEST_DIR + "/sky/ref_zone.py";
// The Julian Date of the Unix epoch, 1970-01-01 00:00 UTC.
constexpr double kUnixJd = 2440587.5;

// The system's tz database, whatever TZDIR the user has set.
struct SystemZones : ::testing::Test {
    void SetUp() override { unsetenv("TZDIR"); }
};

}  // namespace

TEST_F(SystemZones, OffsetsAgreeWithZoneinfo) {
    // The zones include offsets that aren't whole hours, such as +05:45 in Kathmandu, summer time
    // on both hemispheres, and UTC, which has no changes.
    const char *zones[] = {
        "Europe/Amsterdam",  "Pacific/Honolulu", "Australia/Sydney",   "Asia/Kathmandu",
        "America/St_Johns",  "America/Santiago", "Atlantic/Reykjavik", "UTC",
        "Africa/Casablanca", "Asia/Tehran"};
    // Cases of one zone stay together, so the loop below can read each zone once. Amsterdam goes
    // from 3600 to 7200 seconds exactly at 1806195600, and one second earlier it still has 3600.
    // The regular steps add 697 instants per zone; the odd 5 hours shift the time of day at each
    // step. The last ones exceed 32 bits, hence long long.
    std::vector<std::pair<std::string, long long>> cases;
    // Both sides of Amsterdam's changes of 2027 (01:00 UTC on March 28 and October 31).
    for (long long t : {1806195599LL, 1806195600LL, 1806195601LL, 1806184800LL, 1806213600LL,
                        1824944399LL, 1824944400LL})
        cases.push_back({"Europe/Amsterdam", t});
    // Every zone every 47 days and 5 hours from 1975 to 2065 (beyond the files' transitions).
    for (const char *z : zones)
        for (long long t = 157766400LL; t < 3000000000LL; t += 47LL * 86400 + 5 * 3600)
            cases.push_back({z, t});
    std::string input;
    for (const auto &[z, t] : cases) input += z + " " + std::to_string(t) + "\n";
    int status = 0;
    std::istringstream ref(skytest::run_with_input(kRef, input, &status));
    ASSERT_EQ(status, 0);
    std::string last;
    io::TimeZone zone;
    int checked = 0;
    for (const auto &[z, t] : cases) {
        // The same zone object is filled again for each new name, so a successful read must
        // replace everything from the zone before.
        if (z != last) {
            std::string error;
            ASSERT_TRUE(io::read_zone(z, &zone, &error)) << error;
            last = z;
        }
        long off = 0;
        int dst = 0;
        std::string abbr;
        ASSERT_TRUE(ref >> off >> dst >> abbr);
        // A double near 2.46 million resolves about 40 microseconds in days, so instants one
        // second apart remain distinct. The instant of a change is generally not exact in this
        // form, yet it must get the new offset.
        const sky::LocalOffset o = sky::zone_offset(zone, kUnixJd + static_cast<double>(t) / 86400);
        // A wrong offset stops the test at once, rather than repeating the failure for thousands
        // of instants.
        ASSERT_EQ(o.utoff_s, off) << z << " at " << t;
        EXPECT_EQ(o.is_dst ? 1 : 0, dst) << z << " at " << t;
        EXPECT_EQ(o.abbr, abbr) << z << " at " << t;
        ++checked;
    }
    std::printf("Time zones: %d instants agree with zoneinfo\n", checked);
}

TEST_F(SystemZones, UnknownAndMalformedZonesAreRefused) {
    struct Case {
        const char *name;
        const char *says;
    };
    // A name must be refused even where something exists under it: "Europe" is a directory of the
    // database, and an absolute path or one with ".." leads outside it. The trailing space shows
    // that names aren't trimmed.
    const Case cases[] = {
        {"Europe/Atlantis", "unknown time zone Europe/Atlantis"},
        {"../../etc/passwd", "unknown time zone"},
        {"/etc/localtime", "unknown time zone"},
        {"Europe", "unknown time zone Europe"},
        {"", "unknown time zone"},
        {"Europe/Amsterdam ", "unknown time zone"},
    };
    for (const Case &c : cases) {
        io::TimeZone z;
        std::string error;
        EXPECT_FALSE(io::read_zone(c.name, &z, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(TimeZoneFile, DamagedFilesAreRefused) {
    std::string good;
    {
        std::ifstream in("/usr/share/zoneinfo/Europe/Amsterdam", std::ios::binary);
        ASSERT_TRUE(in);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    io::TimeZone z;
    std::string error;
    ASSERT_TRUE(io::parse_tzif(good, &z, &error)) << error;
    // POSIX counts offsets westward, so CET-1 is one hour east of UTC. Summer time starts on the
    // last Sunday of March at 02:00, the default hour, and ends on the last Sunday of October at
    // 03:00 summer time; both are 01:00 UTC.
    EXPECT_EQ(z.rule, "CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        const char *what;
        std::string bytes;
    };
    std::string bad_type = good;
    bad_type[44 + 4 * 10] = '\x7f';  // a type index far beyond the types of the v1 block
    // The header takes 44 bytes, so 30 bytes end inside it. The wrong magic keeps the length and
    // the rest of the bytes.
    const Case cases[] = {
        {"empty", ""},
        {"not TZif", "TZxf" + good.substr(4)},
        {"cut in its header", good.substr(0, 30)},
        {"cut in its data", good.substr(0, 200)},
        {"cut before its second block", good.substr(0, good.size() / 3)},
        {"bad type index", bad_type},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(io::parse_tzif(c.bytes, &z, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(TimeZoneRule, OffsetsText) {
    struct Case {
        long s;
        const char *text;
    };
    // 20700 seconds are 5 hours and 45 minutes. For -12600 the hours and minutes come from the
    // absolute value, 3:30, with the sign in front; zero takes a plus.
    const Case cases[] = {
        {3600, "+01:00"}, {-36000, "-10:00"}, {20700, "+05:45"}, {-12600, "-03:30"}, {0, "+00:00"}};
    for (const Case &c : cases) EXPECT_EQ(sky::offset_text(c.s), c.text);
    // Angle brackets allow digits and signs in an abbreviation, and an hour of 24 means the end of
    // that day. Month 13 is out of range, and "C" is too short for an abbreviation and lacks an
    // offset.
    EXPECT_TRUE(sky::posix_rule_ok("CET-1CEST,M3.5.0,M10.5.0/3"));
    EXPECT_TRUE(sky::posix_rule_ok("<+0545>-5:45"));
    EXPECT_TRUE(sky::posix_rule_ok("<-03>3<-02>,M9.1.6/24,M4.1.6/24"));
    EXPECT_FALSE(sky::posix_rule_ok("CET-1CEST,M13.5.0,M10.5.0/3"));
    EXPECT_FALSE(sky::posix_rule_ok("C"));
}
