#include "tonight_page.h"

#include <sstream>

#include "DATAPATH.h"
#include "EPOCHNOTE.h"
#include "FORMAT.h"
#include "NIGHTPAGE.h"
#include "SKYDATA.h"
#include "TONIGHTOUT.h"
#include "element_source.h"

namespace tavrolin::app {

bool night_page(const sky::TonightTable &table, const std::vector<ORBITELREC> &comets,
                std::optional<double> epoch_jd, bool local, const std::string &elements_label,
                std::string *text, std::string *note, std::string *error) {
    // The table's note covers the night; the pictures' dates reach further.
    note->clear();
    if (epoch_jd && !io::epoch_warning(*epoch_jd, table.night.window_start, table.night.window_end,
                                       elements_label))
        if (const auto n = io::epoch_warning(*epoch_jd, table.night.date_jd,
                                             table.night.date_jd + kPageDays, elements_label))
            *note = *n;
    SkyData data;
    if (!load_sky_data(io::find_data_file("STARS.BIN"), io::find_data_file("CONSTELL.DAT"),
                       io::find_data_file("DEEPSKY.DAT"), &data, error)) {
        *error = data_file_message(*error);
        return false;
    }
    const ChartSky sky = chart_sky(data);

    const out::TonightCells cells = out::tonight_cells(table, local);
    PageTable page_table;
    page_table.headers = cells.head;
    page_table.rows = cells.rows;
    page_table.left = cells.left;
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
        page_table.keys.push_back(keys);
    }

    std::vector<PageComet> pictures;
    for (size_t k = 0; k < table.rows.size(); ++k) {
        const sky::Visibility &v = table.rows[k];
        for (const ORBITELREC &el : comets)
            if (v.desig == el.DESIG) {
                pictures.push_back(night_pictures(el, epoch_jd.value_or(0), table.night.date_jd,
                                                  table.night.date_jd + kPageDays, sky, false, k));
                break;
            }
    }

    // The heading's first line is the page's title, the others stand under it.
    const std::string heading = out::tonight_heading(table, local);
    const size_t eol = heading.find('\n');
    std::string subtitle = heading.substr(eol + 1);
    while (!subtitle.empty() && subtitle.back() == '\n') subtitle.pop_back();
    subtitle += "\n" + out::left_out_line(table);

    std::ostringstream page;
    write_night_page(page, heading.substr(0, eol), subtitle, page_table, pictures, false);
    *text = page.str();
    return true;
}

}  // namespace tavrolin::app
