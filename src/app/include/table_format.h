// The formats of the subcommands' tables.
#pragma once

namespace tavrolin::app {

// text: for people (UTF-8); csv: RFC 4180; json: one document; ecsv: ECSV 1.0, the CSV with a
// header of each column's datatype and unit (ecsv.h), for ephem and tonight.
enum class TableFormat { text, csv, json, ecsv };

}  // namespace tavrolin::app
