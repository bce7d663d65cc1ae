#include "EPOCHNOTE.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ELEMFILE.h"
#include "JDTOCAL.h"
#include "RECORDS.h"

namespace tavrolin {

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
    const std::string middle = epoch_word(0.5 * (first_jd + last_jd));
    char days[32];
    std::snprintf(days, sizeof days, "%.0f", far);
    // The file to read is named unless it is the default that advance reads anyway.
    const std::string input = file_label == "COMET.DAT" ? "" : " " + file_label;
    return file_label + ": the elements osculate at " + epoch + " and the dates reach " + days +
           " days from it, so the planets' pull may move the comets by arcminutes; renew them "
           "with 'tavrolin advance --epoch " +
           middle + " -o " + file_label + input +
           "' (or import fresh MPC elements with 'tavrolin import --epoch " + middle + " -o " +
           file_label + " CometEls.txt').";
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

}  // namespace tavrolin
