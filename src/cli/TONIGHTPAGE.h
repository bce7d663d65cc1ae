// The night's page of tavrolin tonight --html: one self-contained HTML5 file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RECORDS.h"
#include "TONIGHT.h"

namespace tavrolin::cli {

// Writes the page: the table's heading and rows (a click on a column heading sorts them), then
// for each listed comet its finder chart for the coming 30 days (a mark a day from the night's
// date) and its light curve, inline.
//   path      the file to write
//   table     the night's table
//   comets    the element records the table was made from (a row's comet is found by its
//             designation)
//   epoch_jd  the elements' epoch, when the element file names one
//   local     the times of the table in the machine's time zone, as the text table shows them
//   elements_label  the element file as the user named it, for the note on the elements' age
// The pictures reach 30 days past the night: when those dates lie far from the epoch but the
// night itself does not (so tonight gave no note), the note is written to standard error.
// Reads STARS.BIN, CONSTELL.DAT and DEEPSKY.DAT (found as every data file is).
// Returns STATUS_OK, or STATUS_FAILURE after a one-line message on standard error when a data
// file cannot be read or the page cannot be written whole.
int write_tonight_page(const std::string &path, const sky::TonightTable &table,
                       const std::vector<ORBITELREC> &comets, std::optional<double> epoch_jd,
                       bool local, const std::string &elements_label);

}  // namespace tavrolin::cli
