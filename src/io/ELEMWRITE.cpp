#include "ELEMWRITE.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "EPOCHNOTE.h"
#include "JDTOCAL.h"
#include "RECORDS.h"

namespace tavrolin::io {

namespace {

// The shortest of %.1f .. %.6f that gives v back to 1e-9 (H and n are typed with one or two
// decimals); at least one decimal.
std::string short_number(double v) {
    char text[400];  // room for %.6f of any double
    for (int digits = 1; digits <= 6; ++digits) {
        std::snprintf(text, sizeof text, "%.*f", digits, v);
        if (std::fabs(std::strtod(text, nullptr) - v) <= 1e-9 * std::fmax(1.0, std::fabs(v))) break;
    }
    return text;
}

double angle_360(double deg) {
    double a = std::fmod(deg, 360.0);
    if (a < 0) a += 360.0;
    // A value that rounds to 360.000000 is written as 0.
    if (a >= 360.0 - 5e-7) a = 0;
    return a;
}

}  // namespace

std::string element_heading(bool has_epoch, double epoch_jd) {
    std::string line = "Desig Name PeriDate(YYYY.MMDDdd) e q(AU) i Node Peri H n";
    if (has_epoch) line += " epoch " + epoch_word(epoch_jd);
    return line + "\n";
}

std::string element_record(const ElementValues &v) {
    // The perihelion time in whole microdays from the day's 0h, carried into the next day
    // when it rounds up to a whole day.
    const double t = v.tp_jd - 0.5;
    double day0 = std::floor(t);
    long long micro = std::llround((t - day0) * 1e6);
    if (micro >= 1000000) {
        micro -= 1000000;
        day0 += 1;
    }
    DATEREC d{};
    JDTOCALENDAR(day0 + 0.5, &d);
    char date[48];
    std::snprintf(date, sizeof date, "%d.%02d%02d%06lld", static_cast<int>(d.YEAR),
                  static_cast<int>(d.MONTH), static_cast<int>(std::floor(d.DAY + 1e-9)), micro);
    char line[512];
    std::snprintf(line, sizeof line,
                  "%-9s %-25s %-17s %10.8f %11.8f %11.6f %11.6f %11.6f %5s %4s\n", v.desig.c_str(),
                  v.name.c_str(), date, v.e, v.q, v.incl_deg, angle_360(v.node_deg),
                  angle_360(v.peri_deg), short_number(v.h).c_str(), short_number(v.n).c_str());
    return line;
}

bool element_record_fits(const ElementValues &v, std::string *why) {
    const double values[] = {v.tp_jd, v.e, v.q, v.incl_deg, v.node_deg, v.peri_deg, v.h, v.n};
    for (double x : values)
        if (!std::isfinite(x)) {
            *why = "a value is not finite";
            return false;
        }
    constexpr double kFirstJd = 2299238.5;  // 1583 January 1, 0h
    constexpr double kEndJd = 5373484.5;    // 10000 January 1, 0h
    if (v.tp_jd < kFirstJd || v.tp_jd >= kEndJd - 1e-6) {
        char year[64];
        std::snprintf(year, sizeof year, "%.0f", 2000 + (v.tp_jd - 2451545.0) / 365.25);
        *why = std::string("the perihelion falls in the year ") + year +
               ", outside the years 1583-9999 an element file's dates hold";
        return false;
    }
    return true;
}

}  // namespace tavrolin::io
