// The element file as the programs write it: records and headings read back by the element
// file's reader, the epoch in the heading, and a file written whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "CALTOJD.h"
#include "CONSTANTS.h"
#include "ELEMFILE.h"
#include "ELEMWRITE.h"
#include "WHOLEFILE.h"
#include "runharness.h"

using namespace tavrolin;
using namespace harness;

namespace {

// Writes the values, reads them back with the reader and compares within the writer's
// roundings (1e-6 day, 1e-8 in e and q, 1e-6 degree).
TEST(ElemWrite, RecordsReadBack) {
    struct Case {
        const char *desig, *name;
        double tp, e, q, i, node, peri, h, n;
        double node_back, peri_back;  // the angles as they come back, 0 to 360
    };
    const Case cases[] = {
        {"2P", "Encke", 2460239.4963, 0.847971, 0.337456, 11.4366, 334.2307, 187.0986, 11.5, 6,
         334.2307, 187.0986},
        {"C1995O1", "Hale-Bopp", 2450539.6393427, 0.99510001, 0.9141, 89.4, -10.25, 370.5, -0.5, 4,
         349.75, 10.5},
        {"1I", "Oumuamua", 2458006.0073, 1.2011, 0.2553, 122.7, 24.6, 241.7, 22.1, 16.25, 24.6,
         241.7},
        {"C2022E3", "ZTF", 2459957.7, 1.0, 1.1122, 109.17, 302.55, 145.81, 10.25, 2.75, 302.55,
         145.81},
        {"X", "NearMidnight", 2461000.4999999996, 0.5, 1, 0, 359.99999999, 0.0000001, 10, 4, 0, 0},
        {"Y", "Ancient", 2374000.8333333, 0.9, 0.5, 170, 1, 2, 8, 4, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.desig);
        ElementValues v;
        v.desig = c.desig;
        v.name = c.name;
        v.tp_jd = c.tp;
        v.e = c.e;
        v.q = c.q;
        v.incl_deg = c.i;
        v.node_deg = c.node;
        v.peri_deg = c.peri;
        v.h = c.h;
        v.n = c.n;
        const std::string line = element_record(v);
        EXPECT_EQ(COUNT(line, "\n"), 1);
        EXPECT_EQ(line.back(), '\n');
        const ElementFile f = parse_element_text(element_heading(false, 0) + line, "T");
        ASSERT_EQ(f.comets.size(), 1u) << line;
        EXPECT_TRUE(f.messages.empty()) << line;
        const CometRecord &r = f.comets[0];
        DATEREC d = r.peridate;
        EXPECT_NEAR(CALENDARTOJD(&d), c.tp, 6e-7) << line;
        EXPECT_STREQ(r.el.DESIG, c.desig);
        EXPECT_STREQ(r.el.NAME, c.name);
        EXPECT_NEAR(r.el.ECCENTR, c.e, 5.1e-9) << line;
        EXPECT_NEAR(r.el.PERIDIST, c.q, 5.1e-9) << line;
        EXPECT_NEAR(r.el.INCL / DEGTORAD, c.i, 5.1e-7) << line;
        EXPECT_NEAR(r.el.NODE / DEGTORAD, c.node_back, 5.1e-7) << line;
        EXPECT_NEAR(r.el.ARGPERI / DEGTORAD, c.peri_back, 5.1e-7) << line;
        EXPECT_NEAR(r.el.ABSMAG, c.h, 1e-12) << line;
        EXPECT_NEAR(r.el.SLOPE, c.n, 1e-12) << line;
    }
    // A perihelion 0.04 s before midnight is written as 0h of the next day.
    ElementValues v;
    v.desig = v.name = "X";
    v.tp_jd = 2461000.4999999996;
    v.q = 1;
    EXPECT_NE(element_record(v).find(" 2025.1121000000 "), std::string::npos) << element_record(v);
    v.h = 4;
    v.n = 16.25;
    EXPECT_NE(element_record(v).find("  4.0 16.25\n"), std::string::npos) << element_record(v);
}

TEST(ElemWrite, HeadingNamesTheEpoch) {
    const std::string with = element_heading(true, 2461406.5);
    EXPECT_EQ(with, "Desig Name PeriDate(YYYY.MMDDdd) e q(AU) i Node Peri H n epoch 2027.0101\n");
    EXPECT_LT(with.size(), 80u);  // the line end included
    const ElementFile f = parse_element_text(with, "T");
    EXPECT_TRUE(f.has_epoch);
    EXPECT_NEAR(f.epoch_jd, 2461406.5, 1e-6);
    EXPECT_FALSE(f.heading_is_record);
    const ElementFile g = parse_element_text(element_heading(false, 0), "T");
    EXPECT_FALSE(g.has_epoch);
    EXPECT_TRUE(g.epoch_problem.empty());
    // A fraction of the day is dropped: the heading names the day.
    EXPECT_EQ(element_heading(true, 2461407.4), with);
}

TEST(WholeFile, WrittenWholeOrNotAtAll) {
    Scratch s({});
    const std::string path = s.dir() + "/COMET.DAT";
    std::string reason;
    ASSERT_TRUE(write_file_whole(path, "first\n", &reason)) << reason;
    EXPECT_EQ(READFILE(path), "first\n");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(write_file_whole(path, "second\n", &reason)) << reason;
    EXPECT_EQ(READFILE(path), "second\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A folder that does not exist, and a folder in the file's place: nothing is written and
    // no temporary file stays behind.
    EXPECT_FALSE(write_file_whole(s.dir() + "/none/COMET.DAT", "x", &reason));
    EXPECT_NE(reason.find("none/COMET.DAT"), std::string::npos) << reason;
    mkdir((s.dir() + "/dir").c_str(), 0755);
    EXPECT_FALSE(write_file_whole(s.dir() + "/dir", "x", &reason));
    EXPECT_NE(reason.find("dir"), std::string::npos) << reason;
    EXPECT_EQ(std::system(("test \"$(ls '" + s.dir() + "' | grep -c tmp)\" = 0").c_str()), 0);
    EXPECT_EQ(READFILE(path), "second\n");
}

// What is not a plain file is written in place, never replaced by one: a link's file is
// replaced and the link stays; devices are made in the scratch folder (the null and the full
// device), so a fault here cannot harm the machine's own /dev.
TEST(WholeFile, LinksAndDevicesKeepWhatTheyAre) {
    Scratch s({});
    WRITEFILE(s.dir() + "/target", "old\n");
    const std::string link = s.dir() + "/link";
    ASSERT_EQ(symlink("target", link.c_str()), 0);
    std::string reason;
    ASSERT_TRUE(write_file_whole(link, "new\n", &reason)) << reason;
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(READFILE(s.dir() + "/target"), "new\n");

    const std::string null = s.dir() + "/null", full = s.dir() + "/full";
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "devices cannot be made here (not root)";
    EXPECT_TRUE(write_file_whole(null, "x\n", &reason)) << reason;
    ASSERT_EQ(stat(null.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_FALSE(write_file_whole(full, "x\n", &reason));
    EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    ASSERT_EQ(stat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    const std::string fifo = s.dir() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    std::string got;
    std::thread reader([&] { got = READFILE(fifo); });
    EXPECT_TRUE(write_file_whole(fifo, "through\n", &reason)) << reason;
    reader.join();
    EXPECT_EQ(got, "through\n");
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
