// One comet's H and n replaced in an element file: the file reads back with the new values
// for that comet, and every other byte is as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ELEMFILE.h"
#include "elem_patch.h"

namespace {

std::string slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(ElemPatch, ReplacesOneComet) {
    const std::string shipped = slurp(TAVROLIN_DATA_DIR "/COMET.DAT");
    // A record spread over two lines with a comment between, CRLF, and a BOM.
    const std::string spread =
        "\xEF\xBB\xBFheading\r\n2P Encke 2027.0210234284 0.84733393\r\n# note\r\n"
        "0.33857951 11.348059 334.020245 187.288382 11.5 6.0\r\n";
    struct Case {
        const char *what;
        std::string text;
        const char *desig, *h, *n;
        const char *line_after;  // the changed line as expected, "" to skip the check
    };
    const Case cases[] = {
        {"aligned columns", shipped, "2P", "11.23", "5.41",
         "2P        Encke                     2027.0210234284   0.84733393  0.33857951   "
         "11.348059  334.020245  187.288382 11.23 5.41"},
        {"a negative H", shipped, "C1995O1", "-1.75", "3.62", ""},
        {"the last record", shipped, "2I", "10.9", "4.0", ""},
        {"spread over lines", spread, "2P", "10.75", "12.5", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const tavrolin::io::ElementFile before = tavrolin::io::parse_element_text(c.text, "T");
        long line = 0;
        for (const auto &r : before.comets)
            if (std::string(r.el.DESIG) == c.desig) line = r.line;
        ASSERT_GT(line, 0);
        std::string out, reason;
        ASSERT_TRUE(tavrolin::io::replace_magnitude_law(c.text, line, c.h, c.n, &out, &reason))
            << reason;
        const tavrolin::io::ElementFile after = tavrolin::io::parse_element_text(out, "T");
        ASSERT_EQ(after.comets.size(), before.comets.size());
        EXPECT_EQ(after.refused, before.refused);
        for (size_t k = 0; k < after.comets.size(); ++k) {
            const ORBITELREC &a = after.comets[k].el, &b = before.comets[k].el;
            const bool it = std::string(a.DESIG) == c.desig;
            EXPECT_NEAR(a.ABSMAG, it ? std::stod(c.h) : b.ABSMAG, 1e-12) << a.DESIG;
            EXPECT_NEAR(a.SLOPE, it ? std::stod(c.n) : b.SLOPE, 1e-12) << a.DESIG;
            EXPECT_EQ(a.PERITIME, b.PERITIME);
            EXPECT_EQ(a.ECCENTR, b.ECCENTR);
            EXPECT_EQ(a.PERIDIST, b.PERIDIST);
        }
        // Every other line byte for byte: the text differs only within the record's lines.
        std::string a = c.text, b = out;
        const size_t first = [&] {
            size_t k = 0;
            while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
            return k;
        }();
        size_t ea = a.size(), eb = b.size();
        while (ea > first && eb > first && a[ea - 1] == b[eb - 1]) --ea, --eb;
        const std::string changed = b.substr(first, eb - first);
        EXPECT_EQ(changed.find('\n'), std::string::npos) << changed;
        if (*c.line_after) {
            const size_t start = out.rfind('\n', first) + 1;
            EXPECT_EQ(out.substr(start, out.find('\n', start) - start), c.line_after);
            EXPECT_EQ(out.size(), c.text.size());  // the columns kept their width
        }
    }
    std::string out, reason;
    EXPECT_FALSE(tavrolin::io::replace_magnitude_law(shipped, 9999, "1", "2", &out, &reason));
    EXPECT_FALSE(
        tavrolin::io::replace_magnitude_law("h\n2P Encke 1 2\n", 2, "1", "2", &out, &reason));
    EXPECT_NE(reason.find("fewer than ten"), std::string::npos);
}

}  // namespace
