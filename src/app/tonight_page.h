// The night's page of tonight --html: one self-contained HTML5 file (private to app; the
// tonight use case writes it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RECORDS.h"
#include "TONIGHT.h"

namespace tavrolin::app {

// The page's text: the table's heading and rows (a click on a column heading sorts them), then
// for each listed comet the chart of the night (hourly marks over the dark time, the best time
// of the table ringed) beside its finder chart for the coming kPageDays days (a mark a day from
// the night's date, the nights it is not up drawn apart), and its light curve, inline.
//   table     the night's table
//   comets    the element records the table was made from (a row's comet is found by its
//             designation)
//   epoch_jd  the elements' epoch, when the element file names one
//   local     the times of the table in local time, as the text table shows them
//   elements_label  the element file as the user named it, for the note on the elements' age
//   text      the page
//   note      the note on the elements' age when the pictures' dates lie far from the epoch
//             but the night itself does not (so the table gave no note); empty otherwise
//   error     when false is returned: a data file that could not be read, with the places it
//             was looked for
// Reads the chart data files (find_sky_files).
bool night_page(const sky::TonightTable &table, const std::vector<ORBITELREC> &comets,
                std::optional<double> epoch_jd, bool local, const std::string &elements_label,
                std::string *text, std::string *note, std::string *error);

// The printable plan of the night as PDF bytes (A4): the table on the first page with the
// heading's lines and the notes on the elements' age, then a page a listed comet with its night
// chart, its 30-day chart and its light curve. The arguments as for night_page.
bool night_plan(const sky::TonightTable &table, const std::vector<ORBITELREC> &comets,
                std::optional<double> epoch_jd, bool local, const std::string &elements_label,
                std::string *pdf, std::string *note, std::string *error);

// The days a listed comet's chart and light curve cover, from the night's date.
constexpr double kPageDays = 30;

}  // namespace tavrolin::app
