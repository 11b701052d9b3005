#pragma once

#include "cli/cli.h"
#include "platform/save_store.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace bm::cli {

// "brightmill save inspect": the saved game decoded, as one JSON document. Records appear with
// their saved fields by name; every other stored value as its typed value; values that cannot
// be decoded are listed under "problems" (exit code 1) instead of stopping the report.
int RunSaveInspect(const CommonOptions& options);
int RunSaveInspect(const CommonOptions& options, std::ostream& out, std::ostream& err);

// The document for these stored values and settings; problems found while decoding are
// appended to problems (and listed in the document).
std::string InspectDocument(const std::vector<StoredValue>& values, const std::vector<StoredSetting>& settings,
                            std::vector<std::string>& problems);

}  // namespace bm::cli
