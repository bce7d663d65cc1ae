// Exact fixed-point formatting into a buffer (see FMTBUF.h).
#include "FMTBUF.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const double POW10[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Below this the scaled value and its fraction are exact in a double (ulp at most 0.5).
const double EXACTLIMIT = 4503599627370496.0;  // 2^52

char *PAD(char *p, char c, int n) {
    for (; n > 0; --n) *p++ = c;
    return p;
}

// A sign and a body of characters placed in the field as printf places them; the body is
// given last character first.
char *FIELD(char *p, char sign, const char *rev, int len, int width, bool zero) {
    const int full = len + (sign != 0 ? 1 : 0);
    const int pad = width > full ? width - full : 0;
    if (!zero) p = PAD(p, ' ', pad);
    if (sign != 0) *p++ = sign;
    if (zero) p = PAD(p, '0', pad);
    while (len > 0) *p++ = rev[--len];
    return p;
}

}  // namespace

char *PUTFIXED(char *p, double v, int width, int prec, int flags) {
    const bool neg = std::signbit(v);
    const double a = std::fabs(v);
    const double scale = POW10[prec];
    const double y = a * scale;
    if (!(y < EXACTLIMIT)) {
        // NaN, the infinities and very large values: the library's own conversion.
        char fmt[16], *f = fmt;
        *f++ = '%';
        if (flags & FMT_PLUS) *f++ = '+';
        if (flags & FMT_ZERO) *f++ = '0';
        std::strcpy(f, "*.*f");
        const int n = std::snprintf(p, FIXEDMAX, fmt, width, prec, v);
        return p + (n < 0 ? 0 : (n < FIXEDMAX ? n : FIXEDMAX - 1));
    }
    // a * scale = y + err exactly (scale is exact, so the rounding error of the product is a
    // double and fma gives it without rounding).
    const double err = std::fma(a, scale, -y);
    uint64_t n = static_cast<uint64_t>(y);                // floor: y is not negative
    const double d = (y - static_cast<double>(n)) - 0.5;  // exact while y < 2^52
    // d is a multiple of ulp(y), so a non-zero d is at least ulp(y) while |err| <= ulp(y)/2:
    // d alone decides unless it is 0, then err does, and an exact half goes to the even
    // neighbour, as printf rounds in the default rounding mode.
    if (d > 0 || (d == 0 && (err > 0 || (err == 0 && (n & 1) != 0)))) ++n;

    // The digits from the last decimal up, the point after prec of them.
    char rev[40];
    int k = 0;
    for (int i = 0; i < prec; ++i) {
        rev[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (prec > 0) rev[k++] = '.';
    do {
        rev[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    const char sign = neg ? '-' : ((flags & FMT_PLUS) ? '+' : 0);
    return FIELD(p, sign, rev, k, width, (flags & FMT_ZERO) != 0);
}

char *PUTINT(char *p, long v, int width, bool zeropad) {
    char rev[24];
    const bool neg = v < 0;
    // The magnitude in unsigned arithmetic, so the most negative long is no overflow.
    uint64_t m = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    int k = 0;
    do {
        rev[k++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    return FIELD(p, neg ? '-' : 0, rev, k, width, zeropad);
}

char *PUTTEXT(char *p, const char *s) {
    const size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    return p + n;
}
