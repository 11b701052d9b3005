#pragma once

// What every stored value must be for a launch to read it: the type of its key in the key
// table, records and record lists that decode, names within the name rules and date-times in
// the stored range. "save import" refuses a document that breaks any of them (nothing written)
// and "save inspect" lists them.

#include "platform/save_store.h"

#include <string>
#include <vector>

namespace bm {

struct SaveValueProblem {
    std::string key;
    std::string reason;  // in words, e.g. "is a float, but the key holds an int64"
};

// The problems of one value; empty when the launch will read it as it is.
std::vector<SaveValueProblem> CheckSaveValue(const StoredValue& value);
// The problems of every value, in the order given.
std::vector<SaveValueProblem> CheckSaveValues(const std::vector<StoredValue>& values);

}  // namespace bm
