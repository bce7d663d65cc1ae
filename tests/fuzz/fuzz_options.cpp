// Fuzz target: the readers of option values. The first byte picks the reader, the rest is the
// text typed. Whatever a reader takes, written back in the program's own form, must read
// again to the same value; whatever it refuses gets a one-line reason that shows the text's
// control characters as escapes.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "COMMON.h"
#include "EPHEM.h"
#include "FORMAT.h"
#include "element_source.h"
#include "fuzzcommon.h"
#include "numbers.h"

namespace {

namespace io = tavrolin::io;

// A reason must be one line: no control character of the text may reach it.
void ONELINE(const std::string &why) {
    fuzz::CHECK(!why.empty());
    for (char c : why) fuzz::CHECK(c != '\n' && c != '\r' && c != '\0');
}

std::string G17(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void REAL(const std::string &text) {
    double v = 0;
    std::string why;
    if (!io::read_real(text, &v, &why)) return ONELINE(why);
    fuzz::CHECK(std::isfinite(v));
    fuzz::CHECK(v == 0 || std::fabs(v) >= 2.2250738585072014e-308);
    for (const std::string &back : {io::plain_number(v), G17(v)}) {
        double w = 0;
        fuzz::CHECK(io::read_real(back, &w, &why) && w == v);
    }
    // The range readers agree with the plain one about where the value lies.
    double r = 0;
    fuzz::CHECK(io::read_real_from(text, -90, 90, &r, &why) == (v >= -90 && v <= 90));
    fuzz::CHECK(io::read_real_above(text, 0, 3660, &r, &why) == (v > 0 && v <= 3660));
}

void WHOLE(const std::string &text) {
    long long v = 0;
    std::string why;
    if (!io::read_whole(text, 1, 1024, &v, &why)) return ONELINE(why);
    fuzz::CHECK(v >= 1 && v <= 1024);
    long long w = 0;
    fuzz::CHECK(io::read_whole(std::to_string(v), 1, 1024, &w, &why) && w == v);
}

void DATE(const std::string &text) {
    double jd = 0;
    bool has_time = false;
    std::string why;
    if (!tavrolin::cli::parse_date(text, &jd, &has_time, &why)) return ONELINE(why);
    // 1583 January 1 to the end of 9999.
    fuzz::CHECK(jd >= 2298883.5 && jd < tavrolin::cli::kYear10000Jd);
    const std::string back = tavrolin::out::iso_utc_minute(jd);  // "2026-12-23T18:42Z"
    double again = 0;
    fuzz::CHECK(tavrolin::cli::parse_date(back, &again, nullptr, &why));
    fuzz::CHECK(std::fabs(again - jd) < 1e-9);
}

void SITE(const std::string &text) {
    tavrolin::cli::SiteOption s;
    std::string why;
    if (!tavrolin::cli::parse_site(text, &s, &why)) return ONELINE(why);
    fuzz::CHECK(s.lat_deg >= -90 && s.lat_deg <= 90 && s.lon_deg >= -180 && s.lon_deg < 360);
    const std::string back = G17(s.lat_deg) + "," + G17(s.lon_deg) + "," + G17(s.height_m);
    tavrolin::cli::SiteOption t;
    fuzz::CHECK(tavrolin::cli::parse_site(back, &t, &why));
    fuzz::CHECK(t.lat_deg == s.lat_deg && t.lon_deg == s.lon_deg && t.height_m == s.height_m);
}

void STEP(const std::string &text) {
    long minutes = 0;
    std::string why;
    if (!tavrolin::sky::parse_step(text, &minutes, &why)) return ONELINE(why);
    fuzz::CHECK(minutes > 0 && minutes <= 100L * 366 * 1440);
    long again = 0;
    fuzz::CHECK(tavrolin::sky::parse_step(std::to_string(minutes) + "m", &again, &why));
    fuzz::CHECK(again == minutes);
}

// The text holds an element file's records after its first line (the designation typed); the
// comet chosen must be one the typed text names, and choosing it by its own designation
// again must find it.
void SELECT(const std::string &text) {
    const size_t nl = text.find('\n');
    if (nl == std::string::npos) return;
    const std::string desig = text.substr(0, nl);
    tavrolin::app::ElementSource src;
    src.path = "COMET.DAT";
    src.file = tavrolin::io::parse_element_text("D N P e q i N P H n\n" + text.substr(nl + 1),
                                                "COMET.DAT", tavrolin::io::kObserverRules);
    for (size_t k = 0; k < src.file.comets.size(); ++k) src.usable.push_back(k);
    const tavrolin::app::Selection sel = tavrolin::app::select_comet(src, desig);
    if (sel.status != tavrolin::app::Status::ok) return ONELINE(sel.error);
    fuzz::CHECK(sel.index < src.usable.size());
    const ORBITELREC &el = src.comet(sel.index).el;
    // Only a designation that no other record shares (without regard to case) names one comet.
    const auto lower = [](std::string s) {
        for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (size_t k = 0; k < src.usable.size(); ++k)
        if (k != sel.index && lower(src.comet(k).el.DESIG) == lower(el.DESIG)) return;
    const tavrolin::app::Selection again = tavrolin::app::select_comet(src, el.DESIG);
    fuzz::CHECK(again.status == tavrolin::app::Status::ok && again.index == sel.index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            REAL(text);
            break;
        case 1:
            WHOLE(text);
            break;
        case 2:
            DATE(text);
            break;
        case 3:
            SITE(text);
            break;
        case 4:
            STEP(text);
            break;
        default:
            SELECT(text);
            break;
    }
    return 0;
}
