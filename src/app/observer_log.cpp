// tavrolin log: the use case.
#include "observer_log.h"

#include <cmath>
#include <cstdio>

#include <sys/stat.h>

#include "FORMAT.h"
#include "TEXTFILE.h"
#include "JDTOCAL.h"
#include "icq_write.h"
#include "magfit.h"
#include "magpoints.h"
#include "output_sink.h"

namespace tavrolin::app {

// Everything that can refuse the request runs before the append, so a refusal leaves the log
// untouched. The prediction comes after it and can only add a note.
LogResult run_log(const LogRequest &q) {
    LogResult res;
    const auto fail = [&](Status s, const std::string &why) {
        res.status = s;
        res.error = why;
        return res;
    };
    const std::string elements_file = element_path(q.elements);
    const std::string bad = check_target(q.output, "-o", {{elements_file, "the element file"}});
    if (!bad.empty()) return fail(Status::usage, bad);
    ElementRequest er;
    er.given = q.elements;
    const ElementSource src = read_elements(er);
    res.notes = src.notes;
    if (src.status != Status::ok) return fail(src.status, src.error);
    const Selection pick = select_comet(src, q.desig);
    if (pick.status != Status::ok) return fail(pick.status, pick.error);
    const ORBITELREC &el = src.comet(pick.index).el;

    // The comet and date in the caller's fields are overwritten: the designation comes from the
    // element record, the date from q.jd_utc.
    io::IcqRecord r = q.fields;
    r.comet = el.DESIG;
    // The calendar date of the moment, the day rounded to two decimals (14.4 minutes) before
    // the conversion, so that 23:59 carries into the next day rather than to day 32.00.
    DATEREC d{};
    // Taking off 0.5 makes whole numbers fall at 0h. 19:40 is 0.8194 of a day and becomes .82;
    // 23:59 is 0.9993 and becomes 1.00, which is 0h of the next day.
    JDTOCALENDAR(std::round((q.jd_utc - 0.5) * 100) / 100 + 0.5, &d);
    r.year = d.YEAR;
    r.month = d.MONTH;
    r.day = d.DAY;
    std::string line, why;
    if (!io::format_icq_line(r, &line, &why)) return fail(Status::usage, why);
    // A log whose last line has no line end gets one first, so the new line stands alone.
    std::string reason, old;
    std::string bytes = line + "\n";
    struct stat st {};
    // The tests run left to right, so only a regular, non-empty file is read, never standard
    // output or a pipe. If that read fails, no line end is added and the append is still tried.
    if (!is_standard_output(q.output) && ::stat(q.output.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode) && st.st_size > 0 &&
        io::read_text_file(q.output, size_t{256} << 20, &old, &reason) && !old.empty() &&
        old.back() != '\n' && old.back() != '\r')
        bytes.insert(0, "\n");
    if (!append_whole(q.output, bytes, &reason)) return fail(Status::failure, reason);
    res.line = line;

    double rr = 0, dd = 0;
    char buf[512];
    // The prediction uses the exact moment, not the day rounded for the log line.
    if (phot::comet_distances(el, q.jd_utc, &rr, &dd)) {
        const double pred = phot::predicted_mag(el.ABSMAG, el.SLOPE, rr, dd);
        std::string tail;
        if (r.has_mag) {
            // Both magnitudes are rounded to the tenths the note prints, so its numbers agree:
            // 8.44 against 8.96 is shown as 8.4 and 9.0 and gives -0.6, not -0.5.
            const double diff = std::round(r.mag * 10) / 10 - std::round(pred * 10) / 10;
            char t[128];
            // The difference is a multiple of 0.1 but for floating-point noise, so below 0.05
            // means equal tenths.
            if (std::fabs(diff) < 0.05) {
                std::snprintf(t, sizeof t, "; the estimate %.1f is as predicted", r.mag);
            } else {
                // A nonzero qualifier marks a limit and is printed before the magnitude. Smaller
                // magnitudes are brighter, hence a negative difference reads "brighter".
                if (r.mag_qualifier != 0) {
                    std::snprintf(
                        t, sizeof t, "; the limit %c%.1f lies %.1f mag %s than the prediction",
                        r.mag_qualifier, r.mag, std::fabs(diff), diff < 0 ? "brighter" : "fainter");
                } else {
                    std::snprintf(t, sizeof t, "; the estimate %.1f is %.1f mag %s", r.mag,
                                  std::fabs(diff), diff < 0 ? "brighter" : "fainter");
                }
            }
            tail = t;
        }
        std::string when = out::iso_utc_minute(q.jd_utc);  // 2026-12-23T19:40Z
        when = when.substr(0, 10) + " " + when.substr(11, 5);
        std::snprintf(buf, sizeof buf,
                      "%s %s at %s UTC: predicted %.1f (r %.3f AU, \xCE\x94 %.3f AU, H %.1f, "
                      "n %.1f)%s",
                      el.DESIG, el.NAME, when.c_str(), pred, rr, dd, el.ABSMAG, el.SLOPE,
                      tail.c_str());
        res.notes.push_back(buf);
    } else {
        // The status stays ok here, as the line is already in the log.
        res.notes.push_back(std::string(el.DESIG) +
                            ": the elements give no position at that moment; no prediction");
    }
    return res;
}

}  // namespace tavrolin::app
