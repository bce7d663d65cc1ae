// Value input and output: token readers for streams and the console, the date and
// sexagesimal decoders, and the writers of dates, hours and degrees.
#include "IO.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CONSTANTS.h"
#include "FMTBUF.h"
#include "GENERAL.h"
#include "TERMINAL.h"

namespace {

// Longest word kept for number parsing. A longer word is read to its end and is not a number:
// no number that this program reads needs anywhere near this many characters.
const size_t NUMWORDSIZE = 512;

// Reads the next white-space delimited word of f. The first size - 1 characters go to buf,
// terminated (nothing is stored when size is 0); the rest of the word is read and dropped.
// The white-space character that ends the word is left pending, so that skipping the rest of
// the line afterwards never swallows the following line.
// Returns the full length of the word, or -1 when the stream ends before a word begins.
long SCANWORD(FILE *f, char *buf, size_t size) {
    int c;
    do {
        c = std::getc(f);
    } while (c != EOF && std::isspace(c));
    if (size > 0) buf[0] = '\0';
    if (c == EOF) return -1;

    long length = 0;
    size_t kept = 0;
    while (c != EOF && !std::isspace(c)) {
        if (size > 0 && kept < size - 1) buf[kept++] = static_cast<char>(c);
        ++length;
        c = std::getc(f);
    }
    if (size > 0) buf[kept] = '\0';
    if (c != EOF) std::ungetc(c, f);
    return length;
}

// The next word of f into word when it can be a number: 1 then, 0 when it cannot (a NUL
// inside, or too long for the buffer), EOF at end of stream.
int SCANNUMBERWORD(FILE *f, char (&word)[NUMWORDSIZE]) {
    const long length = SCANWORD(f, word, sizeof word);
    if (length < 0) return EOF;
    if (static_cast<size_t>(length) >= sizeof word || std::strlen(word) != size_t(length)) return 0;
    return 1;
}

// The next word of f as a number: 1 when it is one, 0 when it is not, EOF at end of stream.
int SCANREALWORD(FILE *f, double *value) {
    char word[NUMWORDSIZE];
    const int status = SCANNUMBERWORD(f, word);
    return status == 1 ? (PARSEREAL(word, value) ? 1 : 0) : status;
}

int SCANINTWORD(FILE *f, int16_t *value) {
    char word[NUMWORDSIZE];
    const int status = SCANNUMBERWORD(f, word);
    return status == 1 ? (PARSEINT(word, value) ? 1 : 0) : status;
}

// A whole number held in a double to a 16-bit integer. Values that the decoders can meet
// only on absurd input (beyond the 16-bit range, NaN) are held at the range ends, or 0 for
// NaN, instead of being converted with undefined behaviour.
int16_t TOINT16(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= INT16_MAX) return INT16_MAX;
    if (whole <= INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(whole);
}

// Shows the prompt and makes sure it (and anything written before) is visible before the
// program waits for the answer.
void PROMPT(const char *prompt) {
    if (prompt != nullptr) std::fputs(prompt, stdout);
    std::fflush(stdout);
}

// Shows the prompt and reads until an answer comes: read() gives 1 for an answer, 0 for a
// word that is none (the rest of its line is dropped and the prompt shown again), EOF at the
// end of input.
template <class Read>
bool ASK(const char *prompt, Read read) {
    for (;;) {
        PROMPT(prompt);
        const int status = read();
        if (status == EOF) return false;
        if (status == 1) return true;
        FSKIPLINE(stdin);
    }
}

}  // namespace

bool DATEFITS(double v) {
    if (!std::isfinite(v)) return false;
    const double year = IP(v);
    return year >= INT16_MIN && year <= INT16_MAX;
}

// ---- Decoders ----

void DECODEDATE(double v, DATEREC *date) {
    date->YEAR = TOINT16(IP(v));
    const double f = std::fabs(v - date->YEAR) * 100.0;
    date->MONTH = TOINT16(std::floor(f));
    // The tenth of a microday keeps a date typed as a whole day above its 0h, so dates reached
    // from it by whole-day steps are not printed (truncated) as the day before.
    date->DAY = (f - date->MONTH) * 100.0 + 0.0000001;
}

double DECODEHMS(double v) {
    // Hours and minutes stay whole doubles rather than ints: the same values for every sane
    // input, and no undefined conversion for an absurd one.
    const double h = std::floor(v);
    const double t = (v - h) * 100.0;
    const double m = std::floor(t);
    const double s = (t - m) * 100.0 + 0.000001;
    return ((h + m / 60.0) + s / 3600.0) * HOURSTORAD;
}

double DECODEDMS(double v) {
    double sign = 1.0;
    if (v < 0) {
        sign = -1.0;
        v = -v;
    }
    const double d = std::floor(v);
    const double t = (v - d) * 100.0;
    const double m = std::floor(t);
    const double s = (t - m) * 100.0 + 0.000001;
    return ((d + m / 60.0) + s / 3600.0) * sign * DEGTORAD;
}

bool PARSEREAL(const char *word, double *value) {
    if (word == nullptr || word[0] == '\0' || std::isspace(static_cast<unsigned char>(word[0])))
        return false;
    char *end = nullptr;
    const double v = std::strtod(word, &end);
    if (end == word || *end != '\0') return false;
    // An overflowing number comes back as an infinity, as formatted input gives it; the
    // callers that need finite values test for them.
    *value = v * READFACTOR;
    return true;
}

bool PARSEINT(const char *word, int16_t *value) {
    if (word == nullptr || word[0] == '\0' || std::isspace(static_cast<unsigned char>(word[0])))
        return false;
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(word, &end, 10);
    if (end == word || *end != '\0' || errno == ERANGE || v < INT16_MIN || v > INT16_MAX)
        return false;
    *value = static_cast<int16_t>(v);
    return true;
}

// ---- Stream readers ----

int FSCANINT(FILE *f, int16_t *value) {
    return SCANINTWORD(f, value);
}

int FSCANREAL(FILE *f, double *value) {
    return SCANREALWORD(f, value);
}

int FSCANDATE(FILE *f, DATEREC *date) {
    double v;
    const int status = SCANREALWORD(f, &v);
    if (status != 1) return status;
    if (!DATEFITS(v)) return 0;
    DECODEDATE(v, date);
    return 1;
}

int16_t FREADINT(FILE *f) {
    int16_t v;
    return FSCANINT(f, &v) == 1 ? v : 0;
}

double FREADREAL(FILE *f) {
    double v;
    return FSCANREAL(f, &v) == 1 ? v : NAN;
}

void FREADDATE(FILE *f, DATEREC *date) {
    FSCANDATE(f, date);
}

double FREADHMS(FILE *f) {
    return DECODEHMS(FREADREAL(f));
}

double FREADDMS(FILE *f) {
    return DECODEDMS(FREADREAL(f));
}

bool FREADWORD(FILE *f, char *word, size_t size) {
    return SCANWORD(f, word, size) >= 0;
}

void FSKIPLINE(FILE *f) {
    int c;
    do {
        c = std::getc(f);
    } while (c != EOF && c != '\n');
}

// ---- Console readers ----

bool READINTOK(const char *prompt, int16_t *value) {
    return ASK(prompt, [value] { return SCANINTWORD(stdin, value); });
}

bool READREALOK(const char *prompt, double *value) {
    return ASK(prompt, [value] {
        double v;
        const int status = SCANREALWORD(stdin, &v);
        if (status != 1) return status;
        // "inf" and "nan" parse, but no question of the dialogue can use them as an answer.
        if (!std::isfinite(v)) return 0;
        *value = v;
        return 1;
    });
}

bool READDATEOK(const char *prompt, DATEREC *date) {
    return ASK(prompt, [date] { return FSCANDATE(stdin, date); });
}

bool READWORDOK(const char *prompt, char *word, size_t size) {
    PROMPT(prompt);
    return SCANWORD(stdin, word, size) >= 0;
}

int16_t READINT(const char *prompt) {
    int16_t v;
    return READINTOK(prompt, &v) ? v : 0;
}

double READREAL(const char *prompt) {
    double v;
    return READREALOK(prompt, &v) ? v : NAN;
}

void READDATE(const char *prompt, DATEREC *date) {
    READDATEOK(prompt, date);
}

double READHMS(const char *prompt) {
    return DECODEHMS(READREAL(prompt));
}

double READDMS(const char *prompt) {
    return DECODEDMS(READREAL(prompt));
}

void CLS() {
    for (int i = 0; i < 25; ++i) std::putchar('\n');
}

void WAITFORKEY() {
    std::fputs("Hit random key to continue.....", stdout);
    std::fflush(stdout);
    TERMWAITKEY(0);
}

// ---- Writers ----

namespace {

// Half a unit of the last place that each precision code shows, in hours or degrees. These
// decimals, not the exact fractions they approximate, are what the report's figures rest on.
const double ROUNDING[8] = {0.5,           0.05,          0.00833333333, 0.0008333333333,
                            0.00013888889, 0.00001388889, 0.00000138889, 0.00000013889};

// A precision code brought to the nearest one that the table holds.
int VALIDCODE(int p) {
    return p < 0 ? 0 : (p > 7 ? 7 : p);
}

// The writers build their text in a buffer (FMTBUF.h) and the stream gets it in one write.
// Every conversion below is the printf conversion named in its comment, byte for byte.

char *WRITEDATETO(char *o, const DATEREC *date, char separator) {
    // "%4d%c%02d%c%02.0f"; the day is truncated, never rounded: 15.9 is still the 15th.
    o = PUTINT(o, date->YEAR, 4, false);
    *o++ = separator;
    o = PUTINT(o, date->MONTH, 2, true);
    *o++ = separator;
    return PUTFIXED(o, std::floor(date->DAY), 2, 0, FMT_ZERO);
}

// The whole minutes of a sexagesimal value and, for codes 4 to 7, its seconds.
//   x      the minutes, with the rounding half unit of code p already added at the top unit
//   p      2, or 4 to 7 (codes 0, 1 and 3 end before the minutes' field)
//   minutemark, secondmark  the characters that close the two fields
// The conversions are "%02.0f" for the minutes and, for the seconds, "%02.0f" (p = 4) or
// "%0*.*f" with p - 1 and p - 4 (p = 5 to 7).
char *MINUTESSECONDS(char *o, double x, int p, char minutemark, char secondmark) {
    o = PUTFIXED(o, std::floor(x), 2, 0, FMT_ZERO);
    *o++ = minutemark;
    if (p == 2) return o;
    x = (x - std::floor(x)) * 60.0;  // seconds
    if (p == 4)
        o = PUTFIXED(o, std::floor(x), 2, 0, FMT_ZERO);
    else
        o = PUTFIXED(o, std::fabs(x - 3600.0 * ROUNDING[p]), p - 1, p - 4, FMT_ZERO);
    *o++ = secondmark;
    return o;
}

// The rounding half unit is added once, at the top unit, before any field is cut off, so
// every carry reaches the fields above (5 h 59.97 min at p = 3 is 6:00.0). A last field with
// decimals has the half unit taken off again, converted to its own unit, and is rounded by the
// formatted output; it is written as an absolute value, so a remainder that the subtraction
// leaves just below zero shows as zero, not as a negative zero.
char *WRITEHMSTO(char *o, double a, int p, char tenthsmark) {
    p = VALIDCODE(p);
    if (a < 0) {
        *o++ = '-';
        a = -a;
    }
    double x = ROUNDING[p] + a * RADTOHOURS;
    if (p == 1) {
        o = PUTFIXED(o, x - ROUNDING[1], 4, 1, 0);  // "%4.1f" and the mark
        *o++ = tenthsmark;
        return o;
    }
    o = PUTFIXED(o, std::floor(x), 2, 0, 0);  // "%2.0f:"
    *o++ = ':';
    if (p == 0) return o;
    x = (x - std::floor(x)) * 60.0;  // minutes
    if (p == 3) {
        const double y = x - 60.0 * ROUNDING[3];
        // The test is made on x: a value that reaches 10 only through the half unit is 10.0.
        if (x >= 10.0) return PUTFIXED(o, y, 4, 1, 0);  // "%4.1f"
        *o++ = '0';
        return PUTFIXED(o, std::fabs(y), 3, 1, 0);  // "0%3.1f"
    }
    return MINUTESSECONDS(o, x, p, 'm', 's');
}

char *WRITEDMSTO(char *o, double a, int p) {
    p = VALIDCODE(p);
    const double sign = a < 0 ? -1.0 : 1.0;
    double x = ROUNDING[p] + std::fabs(a) * RADTODEG;
    if (p == 1) {
        o = PUTFIXED(o, sign * (x - ROUNDING[1]), 3, 1, FMT_PLUS);  // "%+3.1f\xF8"
        *o++ = '\xF8';
        return o;
    }
    const double degrees = IP(x);
    if (sign > 0)
        o = PUTFIXED(o, degrees, 3, 0, FMT_PLUS);  // "%+3.0f\xF8"
    else if (degrees == 0)
        o = PUTTEXT(o, " -0");  // a value between -1 and 0 degrees keeps its sign
    else
        o = PUTFIXED(o, -degrees, 3, 0, FMT_PLUS);
    *o++ = '\xF8';
    if (p == 0) return o;
    x = (x - std::floor(x)) * 60.0;  // arcminutes
    if (p == 3) {
        o = PUTFIXED(o, std::fabs(x - 60.0 * ROUNDING[3]), 4, 1, FMT_ZERO);  // "%04.1f'"
        *o++ = '\'';
        return o;
    }
    return MINUTESSECONDS(o, x, p, '\'', '"');
}

// Room for any writer's text: the date or an angle holds at most two unbounded numbers.
const size_t WRITEROOM = 2 * FIXEDMAX + 16;

void PUTOUT(FILE *f, const char *text, const char *end) {
    std::fwrite(text, 1, static_cast<size_t>(end - text), f);
}

}  // namespace

char *SWRITEDATE(char *p, const DATEREC *date) {
    return WRITEDATETO(p, date, '.');
}

char *SWRITEHMS(char *p, double a, int prec) {
    return WRITEHMSTO(p, a, prec, 'h');
}

char *SWRITEDMS(char *p, double a, int prec) {
    return WRITEDMSTO(p, a, prec);
}

void FWRITEDATE(FILE *f, const DATEREC *date) {
    char text[WRITEROOM];
    PUTOUT(f, text, WRITEDATETO(text, date, '.'));
}

void WRITEDATE(const DATEREC *date) {
    char text[WRITEROOM];
    PUTOUT(stdout, text, WRITEDATETO(text, date, '/'));
}

void FWRITEHMS(FILE *f, double a, int p) {
    char text[WRITEROOM];
    PUTOUT(f, text, WRITEHMSTO(text, a, p, 'h'));
}

void WRITEHMS(double a, int p) {
    char text[WRITEROOM];
    PUTOUT(stdout, text, WRITEHMSTO(text, a, p, ':'));
}

void FWRITEDMS(FILE *f, double a, int p) {
    char text[WRITEROOM];
    PUTOUT(f, text, WRITEDMSTO(text, a, p));
}

void WRITEDMS(double a, int p) {
    char text[WRITEROOM];
    PUTOUT(stdout, text, WRITEDMSTO(text, a, p));
}
