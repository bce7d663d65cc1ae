// Formatting shared by the table writers (see FORMAT.h).
#include "FORMAT.h"

#include "local_time.h"

#include "FMTBUF.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>

#include "CONSTANTS.h"

namespace tavrolin::out {

namespace {

constexpr double kUnixEpochJd = 2440587.5;  // 1970-01-01 0h UTC

// Whole minutes since 1970-01-01 0h UTC, the half minute rounded up.
long long minutes_of(double jd_utc) {
    return static_cast<long long>(std::floor((jd_utc - kUnixEpochJd) * 1440.0 + 0.5));
}

long long floor_div(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Gregorian calendar date of a day count from 1970-01-01 (H. Hinnant's civil_from_days).
void civil(long long days, int *y, int *m, int *d) {
    days += 719468;
    const long long era = floor_div(days, 146097);
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2 ? 1 : 0));
}

}  // namespace

std::string csv_field(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

namespace {

template <class Fields>
std::string join_csv(const Fields &fields) {
    std::string line;
    bool first = true;
    for (const std::string &f : fields) {
        if (!first) line += ',';
        line += csv_field(f);
        first = false;
    }
    return line;
}

}  // namespace

std::string csv_line(const std::initializer_list<std::string> &fields) {
    return join_csv(fields);
}

std::string csv_line(const std::vector<std::string> &fields) {
    return join_csv(fields);
}

std::string iso_utc_minute(double jd_utc) {
    const long long min = minutes_of(jd_utc);
    int y, m, d;
    civil(floor_div(min, 1440), &y, &m, &d);
    const long long in_day = min - floor_div(min, 1440) * 1440;
    char b[48];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02lld:%02lldZ", y, m, d, in_day / 60, in_day % 60);
    return b;
}

std::string iso_date(double jd_utc) {
    int y, m, d;
    civil(static_cast<long long>(std::floor(jd_utc - kUnixEpochJd)), &y, &m, &d);
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return b;
}

std::string hhmm_utc(double jd_utc) {
    const long long min = minutes_of(jd_utc);
    const long long in_day = min - floor_div(min, 1440) * 1440;
    char b[48];
    std::snprintf(b, sizeof b, "%02lld:%02lld", in_day / 60, in_day % 60);
    return b;
}

std::string hhmm_local(double jd_utc) {
    const std::time_t t = static_cast<std::time_t>(minutes_of(jd_utc) * 60);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return hhmm_utc(jd_utc) + "+00:00";
    const long off = tm.tm_gmtoff / 60;
    const long a = off < 0 ? -off : off;
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d%c%02ld:%02ld", tm.tm_hour, tm.tm_min, off < 0 ? '-' : '+',
                  a / 60, a % 60);
    return b;
}

std::string date_of_minute(double jd_utc, bool local) {
    if (local) {
        const std::time_t t = static_cast<std::time_t>(minutes_of(jd_utc) * 60);
        std::tm tm{};
        if (localtime_r(&t, &tm) != nullptr) {
            char b[32];
            std::snprintf(b, sizeof b, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                          tm.tm_mday);
            return b;
        }
    }
    return iso_utc_minute(jd_utc).substr(0, 10);
}

std::string hhmm_local(double jd_utc, const io::TimeZone &zone) {
    if (zone.types.empty()) return hhmm_local(jd_utc);
    const long long min = minutes_of(jd_utc);
    const long off = sky::zone_offset(zone, kUnixEpochJd + static_cast<double>(min) / 1440).utoff_s;
    const long long local = min + off / 60;
    const long long in_day = local - floor_div(local, 1440) * 1440;
    char b[48];
    std::snprintf(b, sizeof b, "%02lld:%02lld%s", in_day / 60, in_day % 60,
                  sky::offset_text(off).c_str());
    return b;
}

std::string date_of_minute(double jd_utc, bool local, const io::TimeZone &zone) {
    if (!local || zone.types.empty()) return date_of_minute(jd_utc, local);
    const long long min = minutes_of(jd_utc);
    const long off = sky::zone_offset(zone, kUnixEpochJd + static_cast<double>(min) / 1440).utoff_s;
    int y, m, d;
    civil(floor_div(min + off / 60, 1440), &y, &m, &d);
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return b;
}

std::string fixed(double value, int decimals) {
    // Rounded first, as rounded() does, so a text and a JSON number of the same value agree
    // (printf alone rounds the binary value, 0.25 to "0.2").
    const double v = std::isfinite(value) ? rounded(value, decimals) : value;
    std::string s;
    if (decimals >= 0 && decimals <= 9) {
        // The same bytes as "%.*f" (FMTBUF.h), without the C library's slow path.
        char b[FIXEDMAX];
        s.assign(b, PUTFIXED(b, v, 0, decimals, 0));
    } else {
        char b[400];
        std::snprintf(b, sizeof b, "%.*f", decimals, v);
        s = b;
    }
    // A value that rounds to zero from below is written without its sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

double rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double azimuth_value(double deg, int decimals) {
    double r = std::fmod(rounded(deg, decimals), 360.0);
    if (r < 0) r += 360.0;
    r = rounded(r, decimals);
    return r >= 360.0 ? 0.0 : r;
}

std::string azimuth(double deg, int decimals) {
    return fixed(azimuth_value(deg, decimals), decimals);
}

std::size_t display_width(const std::string &text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string pad(const std::string &text, std::size_t width, bool left) {
    const std::size_t w = display_width(text);
    if (w >= width) return text;
    const std::string fill(width - w, ' ');
    return left ? text + fill : fill + text;
}

std::string ra_hms(double ra_rad) {
    // Tenths of a second of time in a day: 864000.
    const double turns = ra_rad / (2 * PI);
    long long t = static_cast<long long>(std::floor((turns - std::floor(turns)) * 864000 + 0.5));
    if (t >= 864000) t -= 864000;
    char b[32];
    std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld.%lld", t / 36000, t / 600 % 60, t / 10 % 60,
                  t % 10);
    return b;
}

std::string dec_dms(double dec_rad) {
    const double arcsec = std::fabs(dec_rad) * (180 * 3600 / PI);
    const long long s = static_cast<long long>(std::floor(arcsec + 0.5));
    char b[32];
    std::snprintf(b, sizeof b, "%c%02lld:%02lld:%02lld", dec_rad < 0 && s > 0 ? '-' : '+', s / 3600,
                  s / 60 % 60, s % 60);
    return b;
}

std::string site_text(double lat_deg, double lon_deg, double height_m) {
    const double lon = std::remainder(lon_deg, 360.0);
    return fixed(std::fabs(lat_deg), 3) + kDegreeSign + (lat_deg < 0 ? " S, " : " N, ") +
           fixed(std::fabs(lon), 3) + kDegreeSign + (lon < 0 ? " W, " : " E, ") +
           fixed(height_m, 0) + " m";
}

std::string aligned_table(const std::vector<std::vector<std::string>> &cells,
                          const std::vector<bool> &left) {
    std::vector<std::size_t> width(left.size(), 0);
    for (const auto &row : cells)
        for (std::size_t c = 0; c < row.size() && c < width.size(); ++c)
            width[c] = std::max(width[c], display_width(row[c]));
    std::string out;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < cells[r].size() && c < width.size(); ++c) {
            if (c) line += "  ";
            line += pad(cells[r][c], width[c], left[c]);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
        if (r == 0) {
            std::size_t total = 0;
            for (std::size_t c = 0; c < width.size(); ++c) total += width[c] + (c ? 2 : 0);
            out += std::string(total, '-') + "\n";
        }
    }
    return out;
}

}  // namespace tavrolin::out
