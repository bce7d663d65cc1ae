// The start-up check of the planets' series built into the program: whole, with as many
// terms as data/PLANETS.DAT holds lines of three numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PLANETS.h"

namespace {

TEST(Planets, ShippedSeriesWhole) {
    std::string why = "not set";
    EXPECT_TRUE(tavrolin::orbit::shipped_planets_whole(&why)) << why;
    EXPECT_EQ(why, "");
    // The file's term lines, counted here by their shape alone (three numbers a line).
    std::ifstream in(std::string(TAVROLIN_SOURCE_DIR) + "/data/PLANETS.DAT");
    size_t triples = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string w;
        int n = 0;
        while (words >> w) ++n;
        if (n == 3) ++triples;
    }
    EXPECT_EQ(triples, 1436u);
    EXPECT_EQ(tavrolin::orbit::shipped_planets().term_count(), triples);
}

}  // namespace
