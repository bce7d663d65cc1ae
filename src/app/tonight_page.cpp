#include "tonight_page.h"

#include <sstream>

#include "DATAPATH.h"
#include "EPOCHNOTE.h"
#include "FORMAT.h"
#include "NIGHTPAGE.h"
#include "SKYDATA.h"
#include "TONIGHTOUT.h"
#include "chart_case.h"
#include "element_source.h"
#include "night_plan.h"
#include "render.h"

namespace tavrolin::app {

namespace {

// What the page and the plan share: the title, the lines under it, the table as text cells
// and each listed comet's pictures.
struct PageParts {
    std::string title, subtitle;
    PageTable table;
    std::vector<PageComet> pictures;
};

bool page_parts(const sky::TonightTable &table, const std::vector<ORBITELREC> &comets,
                std::optional<double> epoch_jd, bool local, const std::string &elements_label,
                bool for_print, PageParts *parts, std::string *note, std::string *error) {
    // The table's note covers the night; the pictures' dates reach further.
    note->clear();
    if (epoch_jd && !io::epoch_warning(*epoch_jd, table.night.window_start, table.night.window_end,
                                       elements_label))
        if (const auto n = io::epoch_warning(*epoch_jd, table.night.date_jd,
                                             table.night.date_jd + kPageDays, elements_label))
            *note = *n;
    SkyData data;
    if (!load_sky_data(find_sky_files(), &data, error)) {
        *error = data_file_message(*error);
        return false;
    }
    const ChartSky sky = chart_sky(data);

    const out::TonightCells cells = out::tonight_cells(table, local);
    parts->table.headers = cells.head;
    parts->table.rows = cells.rows;
    parts->table.left = cells.left;
    // The times sort as instants (a night runs past midnight): their Julian dates as keys.
    for (const sky::Visibility &v : table.rows) {
        std::vector<std::string> keys(cells.head.size());
        for (size_t c = 0; c < cells.head.size(); ++c) {
            const std::string &h = cells.head[c];
            const double jd = h == "Best"      ? v.best_jd
                              : h == "Up from" ? v.up_from_jd
                              : h == "to"      ? v.up_to_jd
                                               : 0;
            if (jd != 0) keys[c] = out::fixed(jd, 6);
        }
        parts->table.keys.push_back(keys);
    }

    // Each comet's night chart from the table's own night and row, then its 30 days.
    NightWatch watch;
    watch.lat_deg = table.site.lat_deg, watch.lon_deg = table.site.lon_deg;
    watch.height_m = table.site.height_m;
    watch.min_alt_deg = table.options.min_alt_deg;
    watch.twilight_deg = table.night.sun_limit_deg;
    for (size_t k = 0; k < table.rows.size(); ++k) {
        const sky::Visibility &v = table.rows[k];
        for (const ORBITELREC &el : comets)
            if (v.desig == el.DESIG) {
                parts->pictures.push_back(night_page_pictures(el, epoch_jd, watch, table.night, v,
                                                              sky, false, k, for_print));
                break;
            }
    }

    // The heading's first line is the page's title, the others stand under it.
    const std::string heading = out::tonight_heading(table, local);
    const size_t eol = heading.find('\n');
    parts->title = heading.substr(0, eol);
    parts->subtitle = heading.substr(eol + 1);
    while (!parts->subtitle.empty() && parts->subtitle.back() == '\n') parts->subtitle.pop_back();
    parts->subtitle += "\n" + out::left_out_line(table);
    return true;
}

}  // namespace

bool night_page(const sky::TonightTable &table, const std::vector<ORBITELREC> &comets,
                std::optional<double> epoch_jd, bool local, const std::string &elements_label,
                std::string *text, std::string *note, std::string *error) {
    PageParts parts;
    if (!page_parts(table, comets, epoch_jd, local, elements_label, false, &parts, note, error))
        return false;
    std::ostringstream page;
    write_night_page(page, parts.title, parts.subtitle, parts.table, parts.pictures, false);
    *text = page.str();
    return true;
}

bool night_plan(const sky::TonightTable &table, const std::vector<ORBITELREC> &comets,
                std::optional<double> epoch_jd, bool local, const std::string &elements_label,
                std::string *pdf, std::string *note, std::string *error) {
    PageParts parts;
    if (!page_parts(table, comets, epoch_jd, local, elements_label, true, &parts, note, error))
        return false;
    // The notes on the elements' age go on the page the observer takes out.
    std::string subtitle = parts.subtitle;
    if (epoch_jd)
        if (const auto n = io::epoch_warning(*epoch_jd, table.night.window_start,
                                             table.night.window_end, elements_label))
            subtitle += "\n" + *n;
    if (!note->empty()) subtitle += "\n" + *note;
    std::vector<std::string> pages = {plan_table_page(parts.title, subtitle, parts.table, false)};
    for (const PageComet &c : parts.pictures) pages.push_back(plan_comet_page(c, false));
    return svgs_to_pdf(pages, paper_a4(), pdf, error);
}

}  // namespace tavrolin::app
