// Shared helpers of the observer's tests: element records built from the numbers of an
// element file line, and running a Python reference.
#pragma once

#include <erfa.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "RECORDS.h"

namespace skytest {

// TT Julian date of a UTC Julian date by ERFA's own conversion (eraUtctai, eraTaitt), so that
// a reference never takes the program's time scale (sky's tt_from_utc) from the code under
// test.
inline double tt_by_erfa(double jd_utc) {
    double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0;
    eraUtctai(2400000.5, jd_utc - 2400000.5, &tai1, &tai2);
    eraTaitt(tai1, tai2, &tt1, &tt2);
    return tt1 + tt2;
}

constexpr double kDeg = 0.017453292519943295;

// An element record as the element reader makes it: perihelion time as a Julian date (TT),
// angles in degrees referred to the ecliptic and equinox J2000.0.
inline ORBITELREC elements(const char *desig, const char *name, double peri_jd, double e, double q,
                           double incl, double node, double argperi, double H = 8, double n = 4) {
    ORBITELREC el{};
    std::snprintf(el.DESIG, sizeof el.DESIG, "%s", desig);
    std::snprintf(el.NAME, sizeof el.NAME, "%s", name);
    el.PERITIME = (peri_jd - 2451545.0) / 36525;
    el.MEANANOM = 0;
    el.ECCENTR = e;
    el.PERIDIST = q;
    if (e < 1) {
        el.SEMIAXIS = q / (1 - e);
        el.DAILYMOTION = 0.01720209895 / (el.SEMIAXIS * std::sqrt(el.SEMIAXIS));
    }
    el.INCL = incl * kDeg;
    el.NODE = node * kDeg;
    el.ARGPERI = argperi * kDeg;
    el.ABSMAG = H;
    el.SLOPE = n;
    return el;
}

// The elements' numbers back in degrees and a Julian date, for a reference script.
inline std::string element_words(const ORBITELREC &el) {
    char b[200];
    std::snprintf(b, sizeof b, "%.9f %.9f %.9f %.9f %.9f %.9f", el.PERITIME * 36525 + 2451545.0,
                  el.ECCENTR, el.PERIDIST, el.INCL / kDeg, el.NODE / kDeg, el.ARGPERI / kDeg);
    return b;
}

// Runs a command with the given standard input and returns its standard output; sets *status.
inline std::string run_with_input(const std::string &cmd, const std::string &input, int *status) {
    char inpath[] = "/tmp/skytest_in_XXXXXX";
    const int fd = mkstemp(inpath);
    if (fd < 0) {
        *status = -1;
        return "";
    }
    FILE *in = fdopen(fd, "w");
    std::fwrite(input.data(), 1, input.size(), in);
    std::fclose(in);
    const std::string full = cmd + " < " + inpath;
    FILE *p = popen(full.c_str(), "r");
    std::string out;
    if (p) {
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
        *status = pclose(p);
    } else {
        *status = -1;
    }
    std::remove(inpath);
    return out;
}

}  // namespace skytest
