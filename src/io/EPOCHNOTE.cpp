#include "EPOCHNOTE.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ELEMFILE.h"
#include "JDTOCAL.h"
#include "RECORDS.h"

namespace tavrolin::io {

std::string epoch_word(double jd) {
    DATEREC d{};
    JDTOCALENDAR(std::floor(jd - 0.5) + 0.5, &d);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d%02d", static_cast<int>(d.YEAR),
                  static_cast<int>(d.MONTH), static_cast<int>(std::floor(d.DAY)));
    return text;
}

std::optional<std::string> epoch_warning(double epoch_jd, double first_jd, double last_jd,
                                         const std::string &file_label) {
    const double far = std::max(std::fabs(first_jd - epoch_jd), std::fabs(last_jd - epoch_jd));
    if (!(far > kEpochNoteDays)) return std::nullopt;
    const std::string epoch = epoch_word(epoch_jd);
    char days[32];
    std::snprintf(days, sizeof days, "%.0f", far);
    // Arcminutes within a few years of the epoch; beyond, a pass near Jupiter alone can
    // move a comet by degrees.
    const std::string size = far <= kEpochArcminuteDays ? "arcminutes" : "degrees or more";
    const std::string said =
        file_label + ": the elements osculate at " + epoch + " and the dates reach " + days +
        " days from it, so the planets' pull may move the comets by " + size + "; ";
    // The epoch to suggest: the 0h of the middle date, kept within the epochs advance takes.
    const double middle_jd = std::floor(0.5 * (first_jd + last_jd) - 0.5) + 0.5;
    const double target_jd = std::min(std::max(middle_jd, kRenewFirstJd), kRenewLastJd);
    const bool clamped = target_jd != middle_jd;
    const std::string target = epoch_word(target_jd);
    const std::string reach = "renewal carries elements only to epochs of 1800-2200";
    // Renewed at the nearest epoch, dates still this far from it would draw the note again.
    if (clamped &&
        std::max(std::fabs(first_jd - target_jd), std::fabs(last_jd - target_jd)) > kEpochNoteDays)
        return said +
               "these dates lie too far beyond 1800-2200, the epochs that renewal "
               "carries elements to, for any renewal to help.";
    // The file to read is named unless it is the default that advance reads anyway.
    const std::string input = file_label == "COMET.DAT" ? "" : " " + file_label;
    const std::string import =
        "'tavrolin import --epoch " + target + " -o " + file_label + " CometEls.txt'";
    const std::string how =
        clamped ? reach + "; the nearest to the dates is " + target + ": " : std::string();
    if (!(epoch_jd >= kRenewFirstJd && epoch_jd <= kRenewLastJd))
        return said + how + "import fresh MPC elements with " + import + ".";
    return said + how + "renew them with 'tavrolin advance --epoch " + target + " -o " +
           file_label + input + "' (or import fresh MPC elements with " + import + ").";
}

void note_heading_epoch(std::FILE *err, const char *heading, double first_jd, long count,
                        double step_days) {
    if (count < 1) return;
    const ElementFile head = parse_element_text(std::string(heading) + "\n", "COMET.DAT");
    if (!head.has_epoch || head.heading_is_record) return;
    const double last_jd = first_jd + static_cast<double>(count - 1) * step_days;
    if (const auto note = epoch_warning(head.epoch_jd, first_jd, last_jd))
        std::fprintf(err, "%s\n", note->c_str());
}

}  // namespace tavrolin::io
