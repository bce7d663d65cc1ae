/*
 * Draws a comet's finder chart and, on request, its light curve, and makes similar pictures for a
 * page about one night. make_chart refuses bad dates and targets first, then reads the elements,
 * picks the comet, computes its track, flags the hidden stretches, lays the marks out on pages and
 * writes the files; a failing step returns at once with its status and text. The
 * night_page_pictures overloads write no file: they hand back SVG text through pictures_of. On
 * both paths the points are flagged before anything is drawn, as flags set later would not reach
 * the picture.
 */
#include "chart_case.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "EPOCHNOTE.h"
#include "FINDERCHART.h"
#include "LIGHTCURVE.h"
#include "SKYDATA.h"
#include "TRACK.h"
#include "output_sink.h"
#include "render.h"
#include "chart_night.h"

namespace tavrolin::app {

namespace {

// Closer to the Sun than this the comet is not looked for (a bright comet low in twilight is
// the exception, not the rule), degrees.
constexpr double kMinElongationDeg = 15;
// A night chart's field: about a finder's view, degrees.
constexpr double kNightFieldDeg = 5;

// Notes reach the user of a failed run only when the caller passes them on here, so every failure
// after the element file is read hands over what was noted so far.
ChartOutcome fail(Status s, std::string error, std::vector<std::string> notes = {}) {
    ChartOutcome out;
    out.status = s;
    out.error = std::move(error);
    out.notes = std::move(notes);
    return out;
}

// The targets are checked before any work: neither may be an input, nor both one file (a
// usage error), and each must be writable (a failure).
ChartOutcome check_targets(const ChartRequest &r, const std::string &element_path) {
    const std::vector<InputFile> inputs = {{element_path, "the element file"}};
    // Standard output is left out of this comparison, as it is not a path that same_file could
    // compare.
    if (!r.light_curve.empty() && !is_standard_output(r.output) &&
        same_file(r.output, r.light_curve))
        return fail(Status::usage, "-o and --light-curve name the same file (" + r.output + ")");
    for (const auto &[target, option] :
         {std::pair<std::string, const char *>{r.output, "-o"}, {r.light_curve, "--light-curve"}}) {
        // The second character tells the options apart: "--light-curve" has '-' there, "-o" has
        // 'o'. An empty light curve target means none was asked for, while an empty -o still goes
        // to check_target.
        if (option[1] == '-' && target.empty()) continue;
        const std::string why = check_target(target, option, inputs);
        if (why.empty()) continue;
        // check_target gives a text and no kind of fault, so the clash with the element file is
        // tested again here to choose between a usage error and a failure.
        const bool input = !is_standard_output(target) && same_file(target, element_path);
        return fail(input ? Status::usage : Status::failure, why);
    }
    return {};
}

// The track's marks cut into r.pages consecutive runs of nearly equal counts, each page sharing
// its last mark with the next so that the track runs on; each page's line holds the finer
// samples of its dates.
std::vector<Scene> chart_pages(const ChartRequest &r, const ChartOptions &base,
                               const ChartComet &comet, const ChartTrack &track,
                               const ChartSky &sky) {
    // The marks must not be empty, or n - 1 below would wrap round; make_chart refuses such a
    // track first.
    const size_t n = track.marks.size();
    // A page needs two marks and shares one with its neighbour, so n marks fill at most n - 1
    // pages: 3 marks with 5 pages asked for give 2. A single mark still gets one page.
    const size_t pages =
        std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(r.pages), n > 1 ? n - 1 : 1));
    std::vector<Scene> out;
    for (size_t p = 0; p < pages; ++p) {
        // Integer division spreads the n - 1 intervals: 11 marks on 3 pages cut at 0, 3, 6 and 10,
        // so the pages hold marks 0-3, 3-6 and 6-10. As pages is at most n - 1, each page of
        // several spans at least one interval.
        const size_t i0 = pages == 1 ? 0 : p * (n - 1) / pages;
        const size_t i1 = pages == 1 ? n - 1 : (p + 1) * (n - 1) / pages;
        const std::vector<TrackPoint> marks(track.marks.begin() + static_cast<long>(i0),
                                            track.marks.begin() + static_cast<long>(i1) + 1);
        std::vector<TrackPoint> line;
        // The slack of 1e-9 day (about 0.1 ms) keeps a sample that rounding has put just past a
        // page's first or last mark, so the line reaches both. A sample at a shared mark goes on
        // both pages.
        for (const TrackPoint &q : track.line)
            if (q.jd >= marks.front().jd - 1e-9 && q.jd <= marks.back().jd + 1e-9)
                line.push_back(q);
        ChartOptions opt = base;
        opt.star_limit = r.star_limit;
        opt.field_deg = r.field_deg;
        opt.dark = r.dark;
        // The pages may end up stacked in one SVG, where ids must differ: "fc1", "fc2" and so on,
        // or plain "fc" for a single page.
        opt.id = pages == 1 ? "fc" : "fc" + std::to_string(p + 1);
        out.push_back(layout_finder_chart(comet, marks, line, sky, opt).scene);
    }
    return out;
}

// The pages in the target's format: a PDF page each, or one SVG (PNG) of them all.
bool picture(const std::string &target, const std::vector<Scene> &pages, const Paper &paper,
             std::string *bytes, std::string *error) {
    // Standard output has no file name to tell the format from, so it gets SVG.
    const ImageFormat format =
        is_standard_output(target) ? ImageFormat::svg : format_for_path(target);
    if (format != ImageFormat::pdf)
        return render_as(format, render_svg_stack(pages), paper, bytes, error);
    std::vector<std::string> svgs;
    for (const Scene &s : pages) svgs.push_back(render_svg(s));
    return svgs_to_pdf(svgs, paper, bytes, error);
}

}  // namespace

ChartOutcome make_chart(const ChartRequest &r) {
    const double step_days = static_cast<double>(r.step_minutes) / 1440.0;
    // Written as a negation so that a date that is not a number is refused too.
    if (!(r.to_jd >= r.from_jd)) return fail(Status::usage, "--to is before --from");
    // The + 1 counts the mark at the start: 30 days at a step of 1440 minutes make 31 marks. The
    // test uses the dates as requested, before a night chart replaces them.
    if ((r.to_jd - r.from_jd) / step_days + 1 > kMaxChartMarks)
        return fail(Status::usage,
                    "the dates and --step give more than 5000 marks; take a larger step");
    if (r.night_jd > 0 && !r.has_site)
        return fail(Status::usage, "--night needs a site: --site LAT,LON or TAVROLIN_SITE");
    // The path is resolved by the same function that read_elements uses, so the file guarded
    // against overwriting is the one that is read.
    if (ChartOutcome c = check_targets(r, element_path(r.elements.given, r.elements.search));
        c.status != Status::ok)
        return c;

    Paper paper;
    if (!paper_by_name(r.paper, &paper))
        return fail(Status::usage, "--paper: \"" + r.paper + "\" is neither a4 nor letter");
    ElementSource src = read_elements(r.elements);
    if (src.status != Status::ok) return fail(src.status, src.error, src.notes);
    const Selection sel = select_comet(src, r.desig);
    if (sel.status != Status::ok) return fail(sel.status, sel.error, src.notes);
    const ORBITELREC &el = src.comet(sel.index).el;
    ChartOutcome out;
    out.notes = src.notes;

    const ChartComet comet = chart_comet(el, src.epoch_jd ? *src.epoch_jd : 0);
    Watch watch;
    watch.site.lat_deg = r.lat_deg, watch.site.lon_deg = r.lon_deg;
    watch.site.height_m = r.height_m;
    watch.min_alt_deg = r.min_alt_deg, watch.twilight_deg = r.twilight_deg;
    // The working copy takes the night's dates, step, field and page count, while r keeps what the
    // user asked for.
    ChartRequest req = r;
    NightChart night;
    if (r.night_jd > 0) {
        night = night_chart(el, watch, r.night_jd, src.epoch_jd);
        // Hourly steps from night.from_jd put the marks on whole UT hours whenever the dark time
        // holds one.
        req.from_jd = night.from_jd, req.to_jd = night.to_jd, req.step_minutes = 60;
        // A field given by the user wins; one that is zero or less counts as not given.
        if (!(req.field_deg > 0)) req.field_deg = kNightFieldDeg;
        req.pages = 1;
    }
    ChartTrack track =
        chart_track(el, req.from_jd, req.to_jd, static_cast<double>(req.step_minutes) / 1440.0);
    // Three rules decide what is hidden: a night chart tests each instant, a chart with a site
    // asks whether the comet is up in the night that belongs to the point, and one without a site
    // goes by the distance from the Sun. Marks and line get the same rule so that they agree.
    // mark_up_window must follow mark_not_up, whose flags it overwrites when the comet has an up
    // window and leaves standing when it has none.
    if (r.night_jd > 0) {
        mark_not_up(el, watch, &track.marks);
        mark_not_up(el, watch, &track.line);
        mark_up_window(el, night, &track.line);
    } else if (r.has_site) {
        mark_not_seen_at_night(el, watch, src.epoch_jd, &track.marks);
        mark_not_seen_at_night(el, watch, src.epoch_jd, &track.line);
    } else {
        mark_near_sun(&track.marks, kMinElongationDeg);
        mark_near_sun(&track.line, kMinElongationDeg);
    }
    // One date without a position fails the whole chart. An empty track may have no missing dates
    // counted, hence the minimum of 1 in the message.
    if (track.missing > 0 || track.marks.empty())
        return fail(Status::failure,
                    comet.desig + ": the elements give no position at " +
                        std::to_string(std::max<size_t>(track.missing, 1)) + " of the dates",
                    out.notes);
    if (!r.light_curve.empty() && track.marks.size() < 2)
        return fail(Status::usage, "--light-curve needs two dates or more (--to after --from)",
                    out.notes);
    if (src.epoch_jd)
        if (const auto note =
                io::epoch_warning(*src.epoch_jd, r.from_jd, track.marks.back().jd, src.given))
            out.notes.push_back(*note);

    SkyData data;
    std::string error;
    if (!load_sky_data(find_sky_files(), &data, &error))
        return fail(Status::failure, data_file_message(error), out.notes);
    ChartOptions base;
    if (r.has_site) base.hidden_reason = watch_reason(watch);
    if (r.night_jd > 0) {
        base.best = night.best;
        base.best_label = night.best_label;
        base.caption_lines = {night.caption};
    }
    const std::vector<Scene> pages = chart_pages(req, base, comet, track, chart_sky(data));
    // Reached when chart_pages had to cut the count, for example 5 pages asked for and 3 marks
    // giving 2. A night chart asks for one page and so cannot get here.
    if (pages.size() < static_cast<size_t>(req.pages))
        out.notes.push_back("tavrolin chart: " + std::to_string(pages.size()) +
                            (pages.size() == 1 ? " page" : " pages") + ", not " +
                            std::to_string(req.pages) + ": a page spans two marks or more, and " +
                            "the dates give " + std::to_string(track.marks.size()) +
                            (track.marks.size() == 1 ? " mark" : " marks") +
                            " (a shorter --step gives more)");
    std::string bytes;
    // The order matters: the target is written only after the whole picture has been made, so a
    // failed rendering does not touch it.
    if (!picture(r.output, pages, paper, &bytes, &error) || !write_whole(r.output, bytes, &error))
        return fail(Status::failure, error, out.notes);
    // The chart is already written by now and stays in place if the light curve fails, though the
    // outcome is then a failure.
    if (!r.light_curve.empty()) {
        const std::string lc = draw_light_curve(comet, track.line, r.dark, false, r.today_jd);
        if (!render_as(format_for_path(r.light_curve), lc, paper, &bytes, &error) ||
            !write_whole(r.light_curve, bytes, &error))
            return fail(Status::failure, error, out.notes);
    }
    return out;
}

namespace {

Watch watch_of(const NightWatch &nw) {
    Watch w;
    w.site.lat_deg = nw.lat_deg, w.site.lon_deg = nw.lon_deg;
    w.site.height_m = nw.height_m;
    w.min_alt_deg = nw.min_alt_deg, w.twilight_deg = nw.twilight_deg;
    return w;
}

// Builds two independent parts: the night's chart, then the 30-day chart with its light curve.
// When the night has no positions a note takes its chart's place; when the 30 days have none,
// their fields stay as they were. index must differ for each comet on a page, as it keeps the ids
// of the inline SVGs ("nc3", "fc3") apart.
PageComet pictures_of(const ORBITELREC &el, std::optional<double> epoch_jd, const Watch &watch,
                      const NightChart &night, const ChartSky &sky, bool dark, size_t index,
                      bool for_print) {
    PageComet out;
    const ChartComet comet = chart_comet(el, epoch_jd ? *epoch_jd : 0);
    out.heading =
        comet.desig +
        (comet.name.empty() || comet.name == comet.desig ? std::string() : " (" + comet.name + ")");
    // The night.
    ChartTrack nt = chart_track(el, night.from_jd, night.to_jd, 1.0 / 24);
    if (nt.missing == 0 && !nt.marks.empty()) {
        mark_not_up(el, watch, &nt.marks);
        mark_not_up(el, watch, &nt.line);
        mark_up_window(el, night, &nt.line);
        ChartOptions opt;
        opt.field_deg = kNightFieldDeg;
        opt.dark = dark;
        opt.inline_svg = true;
        opt.id = "nc" + std::to_string(index);
        opt.best = night.best;
        opt.best_label = night.best_label;
        opt.caption_lines = {night.caption};
        opt.hidden_reason = watch_reason(watch);
        // The caption appears in one place: drawn inside the picture for the screen, or returned
        // as separate text for print.
        opt.caption = !for_print;
        const ChartResult res = draw_finder_chart(comet, nt.marks, nt.line, sky, opt);
        out.night_svg = res.svg;
        if (for_print) out.night_caption = res.caption;
    } else {
        out.night_note = "No night chart: the elements give no position that night.";
    }
    // The 30 days from the night's date.
    const double day0 = night.night.date_jd;
    ChartTrack track = chart_track(el, day0, day0 + 30, 1);
    // The night's part is already filled in and is returned without the longer chart.
    if (track.missing > 0 || track.marks.empty()) return out;
    mark_not_seen_at_night(el, watch, epoch_jd, &track.marks);
    mark_not_seen_at_night(el, watch, epoch_jd, &track.line);
    ChartOptions opt;
    opt.dark = dark;
    opt.inline_svg = true;
    opt.id = "fc" + std::to_string(index);
    opt.hidden_reason = watch_reason(watch);
    opt.caption = !for_print;
    const ChartResult res = draw_finder_chart(comet, track.marks, track.line, sky, opt);
    out.chart_svg = res.svg;
    if (for_print) out.chart_caption = res.caption;
    out.light_curve_svg =
        draw_light_curve(comet, track.line, dark, true, night.night.dark_start, "this night");
    return out;
}

}  // namespace

// Computes the night and the comet's best time itself, for a caller that has just a date.
PageComet night_page_pictures(const ORBITELREC &el, std::optional<double> epoch_jd,
                              const NightWatch &nw, double night_jd, const ChartSky &sky, bool dark,
                              size_t index, bool for_print) {
    const Watch watch = watch_of(nw);
    return pictures_of(el, epoch_jd, watch, night_chart(el, watch, night_jd, epoch_jd), sky, dark,
                       index, for_print);
}

// Takes the night and row already computed, so the times on the pictures match the caller's. There
// is a row by reference, so the comet counts as up.
PageComet night_page_pictures(const ORBITELREC &el, std::optional<double> epoch_jd,
                              const NightWatch &nw, const sky::Night &night,
                              const sky::Visibility &row, const ChartSky &sky, bool dark,
                              size_t index, bool for_print) {
    const Watch watch = watch_of(nw);
    return pictures_of(el, epoch_jd, watch, night_chart_of(night, &row, el, watch), sky, dark,
                       index, for_print);
}

}  // namespace tavrolin::app
