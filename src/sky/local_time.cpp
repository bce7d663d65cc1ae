// Local time in a zone (see local_time.h).
#include "local_time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tavrolin::sky {

namespace {

// Turns a UTC Julian date into the offset, daylight flag and abbreviation of a zone, and checks
// rules and prints offsets. zone_offset converts the date to whole seconds since 1970 and looks it
// up in the zone's transitions; from the last transition on it reads the POSIX rule into a Rule
// and works out that year's two change instants. The calendar helpers count days from 1970, so
// that comparisons are made in UTC seconds. No state is kept between calls: the rule is parsed
// anew each time it is needed.
constexpr double kUnixJd = 2440587.5;  // 1970 January 1, 0h UTC

// Days from 1970-01-01 of a Gregorian date.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before. 1970 January 1 becomes year 1969, day 306, and the result is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes days_from_civil as far as the year: day -1 falls in December of March-based year 1969 and
// gives 1969. January and February get the year back at the end.
std::int64_t year_of(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool leap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// A POSIX rule, read.
struct Rule {
    long std_off = 0, dst_off = 0;  // seconds east of UTC
    std::string std_abbr, dst_abbr;
    bool has_dst = false;
    struct Date {
        char kind = 'M';  // 'J' (1..365, no Feb 29), 'n' (0..365), 'M' (month.week.day)
        int n = 0, m = 0, w = 0, d = 0;
        long time = 7200;  // local seconds after 0h
    } start, end;
};

// Reads left to right and records failure in ok without stopping. After a failure at may pass the
// end of s, so each read must test it against the size first. The string must outlive the parser.
struct Parser {
    const std::string &s;
    std::size_t at = 0;
    bool ok = true;
    bool peek(char c) const { return at < s.size() && s[at] == c; }
    int digits(int max_len) {
        int v = 0, n = 0;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9' && n < max_len) {
            v = v * 10 + (s[at++] - '0');
            ++n;
        }
        if (n == 0) ok = false;
        return v;
    }
    std::string abbr() {
        std::string a;
        // Angle brackets allow names with digits and signs, such as <+03>; a bare name ends at the
        // first non-letter.
        if (peek('<')) {
            ++at;
            while (at < s.size() && s[at] != '>') a += s[at++];
            if (!peek('>')) ok = false;
            ++at;
        } else {
            while (at < s.size() &&
                   ((s[at] >= 'A' && s[at] <= 'Z') || (s[at] >= 'a' && s[at] <= 'z')))
                a += s[at++];
        }
        if (a.size() < 3) ok = false;
        return a;
    }
    // [+-]hh[:mm[:ss]], seconds; hours up to 167 (times of the rule's dates).
    long hms() {
        long sign = 1;
        if (peek('+') || peek('-')) sign = s[at++] == '-' ? -1 : 1;
        long v = digits(3) * 3600L;
        if (peek(':')) {
            ++at;
            v += digits(2) * 60L;
            if (peek(':')) {
                ++at;
                v += digits(2);
            }
        }
        return sign * v;
    }
    Rule::Date date() {
        Rule::Date d;
        if (peek('M')) {
            ++at;
            d.m = digits(2);
            if (!peek('.')) ok = false;
            ++at;
            d.w = digits(1);
            if (!peek('.')) ok = false;
            ++at;
            d.d = digits(1);
            if (d.m < 1 || d.m > 12 || d.w < 1 || d.w > 5 || d.d > 6) ok = false;
        } else if (peek('J')) {
            ++at;
            d.kind = 'J';
            d.n = digits(3);
            if (d.n < 1 || d.n > 365) ok = false;
        } else {
            d.kind = 'n';
            d.n = digits(3);
            if (d.n > 365) ok = false;
        }
        if (peek('/')) {
            ++at;
            d.time = hms();
        }
        return d;
    }
};

bool parse_rule(const std::string &text, Rule *r) {
    Parser p{text};
    r->std_abbr = p.abbr();
    r->std_off = -p.hms();  // POSIX offsets are west positive
    if (p.ok && p.at < text.size()) {
        r->has_dst = true;
        r->dst_abbr = p.abbr();
        // Without an offset of its own, daylight time is one hour ahead of standard: EST5EDT gives
        // -18000 and -14400 seconds.
        r->dst_off = r->std_off + 3600;
        if (p.at < text.size() && !p.peek(',')) r->dst_off = -p.hms();
        if (p.peek(',')) {
            ++p.at;
            r->start = p.date();
            if (!p.peek(',')) p.ok = false;
            ++p.at;
            r->end = p.date();
        } else {
            // No dates: the US rules of 2007, as POSIX leaves it to the implementation.
            r->start = {'M', 0, 3, 2, 0, 7200};
            r->end = {'M', 0, 11, 1, 0, 7200};
        }
    }
    // Text left over after a readable rule makes the whole rule unreadable.
    return p.ok && p.at == text.size();
}

// The UTC instant (seconds since 1970) of a rule date in a year, its time local with offset.
std::int64_t rule_instant(const Rule::Date &d, std::int64_t year, long offset) {
    std::int64_t day = 0;
    const std::int64_t jan1 = days_from_civil(year, 1, 1);
    if (d.kind == 'J') {
        // Jn never counts February 29, so J60 is March 1 in every year; a leap year needs one day
        // more from there on.
        day = jan1 + d.n - 1 + (leap(year) && d.n >= 60 ? 1 : 0);
    } else if (d.kind == 'n') {
        day = jan1 + d.n;
    } else {
        const std::int64_t first = days_from_civil(year, static_cast<unsigned>(d.m), 1);
        // 0 is Sunday; the second remainder keeps the weekday positive for days before 1970.
        const int wday = static_cast<int>(((first + 4) % 7 + 7) % 7);  // 1970-01-01 a Thursday
        // First such weekday of the month, then whole weeks on. M3.2.0 in 2024: March 1 is a
        // Friday (5), so 2 days lead to March 3 and one week to March 10. Week 5 means the last
        // one, so a date past the month's end steps back a week.
        std::int64_t x = first + (d.d - wday + 7) % 7 + 7 * (d.w - 1);
        static const int kLen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int len = kLen[d.m - 1] + (d.m == 2 && leap(year) ? 1 : 0);
        while (x >= first + len) x -= 7;
        day = x;
    }
    return day * 86400 + d.time - offset;
}

LocalOffset from_type(const io::ZoneType &t) {
    return {t.utoff_s, t.is_dst, t.abbr};
}

}  // namespace

bool posix_rule_ok(const std::string &rule) {
    Rule r;
    return !rule.empty() && parse_rule(rule, &r);
}

LocalOffset zone_offset(const io::TimeZone &zone, double jd_utc) {
    if (zone.types.empty()) return {};
    // Rounded to the nearest second because a Julian date in a double resolves about 40
    // microseconds, and truncation could put a transition's own instant one second early. The
    // clamp keeps the integer conversion in range.
    const double secs = std::floor((jd_utc - kUnixJd) * 86400 + 0.5);
    const auto t = static_cast<std::int64_t>(std::clamp(secs, -1e15, 1e15));
    const auto &tr = zone.transitions;
    if (tr.empty() || t < tr.front()) {
        if (tr.empty() && !zone.rule.empty()) {
            // A file with only a rule (some fixed zones): fall through to it.
        } else {
            for (const io::ZoneType &ty : zone.types)
                if (!ty.is_dst) return from_type(ty);
            return from_type(zone.types[0]);
        }
    }
    if (!tr.empty() && t < tr.back()) {
        // Finds the first transition later than t, so the one before it is in force, including
        // when t equals it. The earlier test against the first transition keeps k from going below
        // zero.
        const auto it = std::upper_bound(tr.begin(), tr.end(), t);
        const auto k = static_cast<std::size_t>(it - tr.begin()) - 1;
        return from_type(zone.types[zone.type_of[k]]);
    }
    Rule r;
    if (zone.rule.empty() || !parse_rule(zone.rule, &r)) {
        if (tr.empty()) return from_type(zone.types[0]);
        return from_type(zone.types[zone.type_of.back()]);
    }
    if (!r.has_dst) return {r.std_off, false, r.std_abbr};
    // The rule's year is that of the local standard date, which can differ from the UTC year
    // around New Year.
    const std::int64_t year = year_of(
        static_cast<std::int64_t>(std::floor(static_cast<double>(t + r.std_off) / 86400.0)));
    // The start is given in standard time and the end in daylight time, the clock in force just
    // before each change.
    const std::int64_t s = rule_instant(r.start, year, r.std_off);
    const std::int64_t e = rule_instant(r.end, year, r.dst_off);
    // In the south the start falls later in the year than the end, so daylight time is everything
    // outside the stretch from end to start.
    const bool dst = s < e ? (t >= s && t < e) : !(t >= e && t < s);
    return dst ? LocalOffset{r.dst_off, true, r.dst_abbr}
               : LocalOffset{r.std_off, false, r.std_abbr};
}

std::string offset_text(long utoff_s) {
    // Rounding comes before the sign is chosen, so -20 seconds prints as +00:00; 20700 seconds is
    // 345 minutes, +05:45.
    const long minutes = std::lround(static_cast<double>(utoff_s) / 60.0);
    const long a = minutes < 0 ? -minutes : minutes;
    char b[48];
    std::snprintf(b, sizeof b, "%c%02ld:%02ld", minutes < 0 ? '-' : '+', a / 60, a % 60);
    return b;
}

}  // namespace tavrolin::sky
