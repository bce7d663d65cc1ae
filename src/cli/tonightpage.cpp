// tavrolin tonight --html: the night's table with each comet's finder chart and light curve.
#include "TONIGHTPAGE.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "COMMON.h"
#include "DATAPATH.h"
#include "EPOCHNOTE.h"
#include "FORMAT.h"
#include "NIGHTPAGE.h"
#include "SKYDATA.h"
#include "TONIGHTOUT.h"

namespace tavrolin::cli {

namespace {
// The days a listed comet's chart and light curve cover, from the night's date.
constexpr double PAGE_DAYS = 30;
}  // namespace

int write_tonight_page(const std::string &path, const sky::TonightTable &table,
                       const std::vector<ORBITELREC> &comets, std::optional<double> epoch_jd,
                       bool local, const std::string &elements_label) {
    const char *sub = "tonight";
    // The table's note covers the night; the pictures' dates reach further.
    if (epoch_jd && !io::epoch_warning(*epoch_jd, table.night.window_start, table.night.window_end,
                                       elements_label))
        if (const auto note = io::epoch_warning(*epoch_jd, table.night.date_jd,
                                                table.night.date_jd + PAGE_DAYS, elements_label))
            std::fprintf(stderr, "%s\n", note->c_str());
    SkyData data;
    std::string error;
    if (!load_sky_data(io::find_data_file("STARS.BIN"), io::find_data_file("CONSTELL.DAT"),
                       io::find_data_file("DEEPSKY.DAT"), &data, &error))
        return failure(sub, data_file_message(error));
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
                                                  table.night.date_jd + PAGE_DAYS, sky, false, k));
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
    const std::string text = page.str();
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return failure(sub, path + ": " + std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int err = errno;
    if (std::fclose(f) != 0 || !written)
        return failure(sub, path + ": " + std::strerror(written ? errno : err));
    return STATUS_OK;
}

}  // namespace tavrolin::cli
