// tavrolin chart: the finder chart of one comet's track as SVG, and on request its light curve.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "COMMANDS.h"
#include "COMMON.h"
#include "DATAPATH.h"
#include "ELEMFILE.h"
#include "EPOCHNOTE.h"
#include "FINDERCHART.h"
#include "LIGHTCURVE.h"
#include "SKYDATA.h"
#include "TRACK.h"

namespace tavrolin::cli {

namespace {

const char *const SUB = "chart";
// The most marks a chart takes; beyond it the ticks could not be told apart anyway.
constexpr double MAX_MARKS = 5000;

struct ChartArgs {
    std::string desig;
    std::string from, to;
    double step = 1;
    double star_limit = 9;
    double field = 0;
    bool dark = false;
    std::string light_curve;
    std::string output;
    std::string elements = "COMET.DAT";
};

// Writes text to the named file, or to standard output for an empty name. False with the
// reason when it could not be written whole.
bool write_text(const std::string &path, const std::string &text, std::string *reason) {
    FILE *f = path.empty() ? stdout : std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *reason = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool flushed = std::fflush(f) == 0;
    const int err = errno;
    const bool closed = path.empty() || std::fclose(f) == 0;
    if (!(written && flushed && closed)) {
        *reason = (path.empty() ? std::string("standard output") : path) + ": " +
                  std::strerror(err != 0 ? err : EIO);
        return false;
    }
    return true;
}

int run_chart(const ChartArgs &a) {
    // The light curve written over the chart would lose the chart without a word.
    if (!a.light_curve.empty() && !a.output.empty() && same_file(a.output, a.light_curve))
        return usage_error(SUB, "-o and --light-curve name the same file (" + a.output + ")");

    // The dates.
    double jd0 = 0, jd1 = 0;
    std::string error;
    if (a.from.empty()) {
        jd0 = std::floor(now_jd_utc() - 0.5) + 0.5;  // today, 0h UT
    } else if (!parse_date(a.from, &jd0, nullptr, &error)) {
        return usage_error(SUB, "--from: " + error);
    }
    if (a.to.empty()) {
        jd1 = jd0 + 30;
    } else if (!parse_date(a.to, &jd1, nullptr, &error)) {
        return usage_error(SUB, "--to: " + error);
    }
    if (jd1 < jd0) return usage_error(SUB, "--to is before --from");
    if (jd1 - jd0 > 100 * 365.25)
        return usage_error(SUB, "--to is more than 100 years after --from");
    if ((jd1 - jd0) / a.step + 1 > MAX_MARKS)
        return usage_error(SUB,
                           "the dates and --step give more than 5000 marks; take a larger step");

    // The comet.
    ElementFile file;
    const std::string epath = elements_path(a.elements);
    // Neither picture may be written over the elements it is drawn from.
    if (!a.output.empty() && same_file(a.output, epath))
        return usage_error(SUB, "-o must not name the element file (" + a.output + ")");
    if (!a.light_curve.empty() && same_file(a.light_curve, epath))
        return usage_error(SUB,
                           "--light-curve must not name the element file (" + a.light_curve + ")");
    if (!read_element_file(epath, a.elements.c_str(), &file, &error, nullptr, kObserverRules))
        return failure(SUB, epath + ": " + error);
    for (const ElementMessage &m : file.messages) std::fputs(m.text.c_str(), stderr);
    if (file.not_text) return failure(SUB, epath + ": not a text file");
    std::vector<std::pair<std::string, std::string>> names;
    std::vector<const CometRecord *> records;
    for (const CometRecord &c : file.comets) {
        // As in the classic run, a designation beginning with '/' in its first two characters
        // marks a record that is kept in the file but not worked.
        if (c.el.DESIG[0] == '/' || (c.el.DESIG[0] != '\0' && c.el.DESIG[1] == '/')) continue;
        names.emplace_back(c.el.DESIG, c.el.NAME);
        records.push_back(&c);
    }
    const int which = select_comet(names, a.desig, &error);
    // A comet that is not in the file, or a name that several share: the command line cannot
    // be carried out as written.
    if (which < 0) return usage_error(SUB, error);
    const CometRecord &rec = *records[static_cast<size_t>(which)];

    const ChartComet comet = chart_comet(rec.el, file.has_epoch ? file.epoch_jd : 0);
    const ChartTrack track = chart_track(rec.el, jd0, jd1, a.step);
    if (track.missing > 0)
        return failure(SUB, comet.desig + ": the elements give no position at " +
                                std::to_string(track.missing) + " of the dates");

    if (!a.light_curve.empty() && track.marks.size() < 2)
        return usage_error(SUB, "--light-curve needs two dates or more (--to after --from)");
    if (file.has_epoch)
        if (const auto note = epoch_warning(file.epoch_jd, jd0, track.marks.back().jd, a.elements))
            std::fprintf(stderr, "%s\n", note->c_str());

    SkyData data;
    if (!load_sky_data(find_data_file("STARS.BIN"), find_data_file("CONSTELL.DAT"),
                       find_data_file("DEEPSKY.DAT"), &data, &error))
        return failure(SUB, data_file_message(error));
    const ChartSky sky = chart_sky(data);

    ChartOptions opt;
    opt.star_limit = a.star_limit;
    opt.field_deg = a.field;
    opt.dark = a.dark;
    const ChartResult chart = draw_finder_chart(comet, track.marks, track.line, sky, opt);
    if (!write_text(a.output, chart.svg, &error)) return failure(SUB, error);
    if (!a.light_curve.empty()) {
        if (!write_text(a.light_curve, draw_light_curve(comet, track.line, a.dark), &error))
            return failure(SUB, error);
    }
    return STATUS_OK;
}

}  // namespace

Command add_chart(CLI::App &parent, const GlobalOptions &global) {
    (void)global;
    auto args = std::make_shared<ChartArgs>();
    CLI::App *app = parent.add_subcommand(
        "chart",
        "finder chart of a comet's track among the stars, as SVG (standard output or -o), "
        "with the atlas charts it crosses; --light-curve adds its magnitude against date");
    app->add_option("DESIG", args->desig,
                    "designation or name of the comet in the element file (without regard to "
                    "case)")
        ->required()
        ->check(not_empty());
    app->add_option("--from", args->from, "first date, e.g. 2026-12-23 (default: today)")
        ->check(not_empty())
        ->type_name("DATE");
    app->add_option("--to", args->to, "last date (default: 30 days after --from)")
        ->check(not_empty())
        ->type_name("DATE");
    app->add_option("--step", args->step, "days between the marks on the track (default 1)")
        ->check(CLI::Range(0.01, 3660.0))
        ->type_name("DAYS");
    app->add_option("--star-limit", args->star_limit,
                    "faintest star drawn, magnitude (default 9, the star file's limit)")
        ->check(CLI::Range(-2.0, 9.0))
        ->type_name("MAG");
    app->add_option("--field", args->field,
                    "width of the field, degrees (default: fitted to the track, at least 5)")
        ->check(CLI::Range(0.5, 180.0))
        ->type_name("DEG");
    app->add_flag("--dark", args->dark, "red on black, for use at the telescope");
    app->add_option("--light-curve", args->light_curve,
                    "also write the predicted magnitude against date to this SVG file")
        ->check(not_empty())
        ->type_name("FILE.svg");
    app->add_option("-o,--output", args->output, "write the chart to this file")
        ->check(not_empty())
        ->type_name("FILE.svg");
    add_elements_option(app, &args->elements);
    return {app, [args]() { return run_chart(*args); }};
}

}  // namespace tavrolin::cli
