#pragma once

#include "cli/cli.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bm::cli {

// `brightmill l10n check` and `brightmill l10n format KIND VALUE`.
struct L10nOptions {
    CommonOptions common;
    std::string kind;             // money, money2, number, suffix, moneysuffix, percent, duration, distance, date
    std::string value;            // the number (Unix seconds for date)
    int digits = -1;              // --digits: decimals for percent and number (number: N0 when not given)
    bool sign = false;            // --sign: "+" in front of values >= 0 (money, money2, percent)
    bool abbrev = false;          // --abbrev: abbreviated time units
    std::int64_t maxMinutes = 0;  // --max-minutes: hide seconds from this many minutes on
};

// The KIND names of `l10n format`.
inline std::vector<std::string> L10nFormatKinds() {
    return {"money", "money2", "number", "suffix", "moneysuffix", "percent", "duration", "distance", "date"};
}

// Lists per language the keys without a text. Exit code 1 when the fallback column lacks a
// key the game uses (or the table has no languages), else 0.
int RunL10nCheck(const L10nOptions& options);
// Prints the value in the culture's form, one line. Exit code 2 for a value that is not a
// number of the kind's type.
int RunL10nFormat(const L10nOptions& options);

}  // namespace bm::cli
