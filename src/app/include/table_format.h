// The formats of the subcommands' tables.
#pragma once

namespace tavrolin::app {

// text: for people (UTF-8); csv: RFC 4180; json: one document.
enum class TableFormat { text, csv, json };

}  // namespace tavrolin::app
