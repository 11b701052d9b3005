#pragma once

#include "cli/cli.h"

#include <iosfwd>
#include <string>

namespace bm::cli {

// "brightmill stocks refresh [--url URL]" and "brightmill stocks list".
struct StocksOptions {
    CommonOptions common;
    std::string url;  // refresh: this table instead of the configured one
};

// Downloads the stock table into the saved copy now and prints the rows loaded and the lines
// skipped. A failed request, or an answer that is not the table, exits with 1 and leaves the
// store as it was.
int RunStocksRefresh(const StocksOptions& options);
int RunStocksRefresh(const StocksOptions& options, std::ostream& out, std::ostream& err);

// Prints the saved table with each holding as JSON (an empty list when none is saved).
int RunStocksList(const StocksOptions& options);
int RunStocksList(const StocksOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bm::cli
