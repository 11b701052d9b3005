#pragma once

#include "platform/save_value_table.h"

#include <vector>

namespace bm {

// Which of two copies of one value a merge keeps.
enum class MergeChoice { Local, Cloud };

// Decides between the device's and the cloud's copy of one key. The device copy's policy
// rules (the game declares it); Latest keeps the later write (the device copy on a tie);
// Highest keeps the larger value: true over false, the later date-time, texts compared byte by
// byte, a number over NaN. Copies of different types fall back to the later write.
MergeChoice ChooseCopy(const SaveEntry& local, const SaveEntry& cloud);

// Merges the two copies key by key; a key found in one copy only is kept as it is.
// The result is ordered by key.
std::vector<SaveEntry> MergeCopies(const std::vector<SaveEntry>& local, const std::vector<SaveEntry>& cloud);

}  // namespace bm
