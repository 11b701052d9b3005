#pragma once

#include "cli/cli.h"

#include <iosfwd>
#include <string>

namespace bm::cli {

// "brightmill save export" and "brightmill save import FILE": the whole save store and the
// stored settings of the data folder as one JSON document (see platform/save_document.h).
struct SaveOptions {
    CommonOptions common;
    std::string importFile;  // "-" reads standard input
};

// Prints the document; 1 with a message when the save cannot be read.
int RunSaveExport(const SaveOptions& options);
int RunSaveExport(const SaveOptions& options, std::ostream& out, std::ostream& err);

// Checks the whole document first, then replaces the values and the settings in one
// transaction; anything wrong is refused (exit code 1) and the stores stay as they were.
int RunSaveImport(const SaveOptions& options);
int RunSaveImport(const SaveOptions& options, std::istream& standardInput, std::ostream& out, std::ostream& err);

}  // namespace bm::cli
