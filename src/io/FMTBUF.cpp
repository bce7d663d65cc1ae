// Exact fixed-point formatting into a buffer (see FMTBUF.h).
#include "FMTBUF.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const double POW10[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
const uint64_t IPOW10[10] = {1,      10,      100,      1000,      10000,
                             100000, 1000000, 10000000, 100000000, 1000000000};

// Below this the scaled value and its fraction are exact in a double (ulp at most 0.5).
const double EXACTLIMIT = 4503599627370496.0;  // 2^52

char *PAD(char *p, char c, int n) {
    for (; n > 0; --n) *p++ = c;
    return p;
}

// The digits of n, most significant first, into p; returns the end.
char *DIGITS(char *p, uint64_t n) {
    char tmp[24];
    int k = 0;
    do {
        tmp[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (k > 0) *p++ = tmp[--k];
    return p;
}

// A sign and a body of digits placed in the field as printf places them.
char *FIELD(char *p, char sign, const char *body, int bodylen, int width, bool zero) {
    const int len = bodylen + (sign != 0 ? 1 : 0);
    const int pad = width > len ? width - len : 0;
    if (!zero) p = PAD(p, ' ', pad);
    if (sign != 0) *p++ = sign;
    if (zero) p = PAD(p, '0', pad);
    std::memcpy(p, body, static_cast<size_t>(bodylen));
    return p + bodylen;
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
    const double whole = std::floor(y);
    const double d = (y - whole) - 0.5;  // exact while y < 2^52 (see EXACTLIMIT)
    uint64_t n = static_cast<uint64_t>(whole);
    // d is a multiple of ulp(y), so a non-zero d is at least ulp(y) while |err| <= ulp(y)/2:
    // d alone decides unless it is 0, then err does, and an exact half goes to the even
    // neighbour, as printf rounds in the default rounding mode.
    if (d > 0 || (d == 0 && (err > 0 || (err == 0 && (n & 1) != 0)))) ++n;

    char body[40];
    char *b = DIGITS(body, n / IPOW10[prec]);
    if (prec > 0) {
        *b++ = '.';
        uint64_t frac = n % IPOW10[prec];
        for (int k = prec - 1; k >= 0; --k) {
            b[k] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        b += prec;
    }
    const char sign = neg ? '-' : ((flags & FMT_PLUS) ? '+' : 0);
    return FIELD(p, sign, body, static_cast<int>(b - body), width, (flags & FMT_ZERO) != 0);
}

char *PUTINT(char *p, long v, int width, bool zeropad) {
    char body[24];
    const bool neg = v < 0;
    // The magnitude in unsigned arithmetic, so the most negative long is no overflow.
    const uint64_t m = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char *b = DIGITS(body, m);
    return FIELD(p, neg ? '-' : 0, body, static_cast<int>(b - body), width, zeropad);
}

char *PUTTEXT(char *p, const char *s) {
    const size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    return p + n;
}
