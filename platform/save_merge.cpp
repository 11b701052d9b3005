/*
 * Settles two copies of the save into one list, key by key. The device entries go into a map
 * first, then each cloud entry is either added or, when its key is already there, judged by
 * ChooseCopy. That choice looks at the types, then the policy, then the values, and falls back to
 * the write times when the types differ, the policy is Latest or the values are equal.
 */
#include "platform/save_merge.h"

#include <cmath>
#include <map>
#include <string>

namespace bm {

namespace {

// The comparison is strict, so equal stamps, such as 0 and 0, keep the device copy.
MergeChoice Later(const SaveEntry& local, const SaveEntry& cloud) {
    return cloud.writtenAtMs > local.writtenAtMs ? MergeChoice::Cloud : MergeChoice::Local;
}

// -1, 0 or 1 as the local value is below, equal to or above the cloud value.
int CompareValues(const SaveValueData& local, const SaveValueData& cloud) {
    const auto order = [](const auto& a, const auto& b) { return a < b ? -1 : (b < a ? 1 : 0); };
    switch (TypeOf(local)) {
        case SaveValueType::Text:
            // Texts rank by their bytes, not as numbers: "9" is above "10".
            return order(std::get<std::string>(local), std::get<std::string>(cloud));
        case SaveValueType::Int32:
            return order(std::get<std::int32_t>(local), std::get<std::int32_t>(cloud));
        case SaveValueType::Int64:
            return order(std::get<std::int64_t>(local), std::get<std::int64_t>(cloud));
        case SaveValueType::Float: {
            const float a = std::get<float>(local);
            const float b = std::get<float>(cloud);
            // NaN is neither below nor above a number, so order would call them equal. It is
            // ranked here instead: a local NaN against 3.0 gives -1, two NaNs give 0.
            if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : (std::isnan(a) ? -1 : 1);
            return order(a, b);
        }
        case SaveValueType::Bool:
            return order(std::get<bool>(local), std::get<bool>(cloud));
        case SaveValueType::DateTime:
            return order(std::get<DateTime>(local).unixSeconds, std::get<DateTime>(cloud).unixSeconds);
    }
    return 0;
}

}  // namespace

MergeChoice ChooseCopy(const SaveEntry& local, const SaveEntry& cloud) {
    // CompareValues reads both variants as the local one's alternative, so a mismatch has to leave
    // here or std::get would throw.
    if (local.stored.type != cloud.stored.type || local.stored.value.index() != cloud.stored.value.index()) {
        return Later(local, cloud);
    }
    if (local.stored.policy == ConflictPolicy::Latest) return Later(local, cloud);
    const int comparison = CompareValues(local.stored.value, cloud.stored.value);
    if (comparison == 0) return Later(local, cloud);
    return comparison > 0 ? MergeChoice::Local : MergeChoice::Cloud;
}

std::vector<SaveEntry> MergeCopies(const std::vector<SaveEntry>& local, const std::vector<SaveEntry>& cloud) {
    std::map<std::string, SaveEntry, std::less<>> merged;
    for (const SaveEntry& entry : local) merged.insert_or_assign(entry.stored.key, entry);
    for (const SaveEntry& entry : cloud) {
        const auto found = merged.find(entry.stored.key);
        if (found == merged.end()) {
            merged.emplace(entry.stored.key, entry);
            continue;
        }
        if (ChooseCopy(found->second, entry) == MergeChoice::Cloud) {
            // The game's declared policy stays with the key.
            const ConflictPolicy policy = found->second.stored.policy;
            // The whole entry is taken, so the cloud's writtenAtMs comes along with its value.
            found->second = entry;
            found->second.stored.policy = policy;
        }
    }
    std::vector<SaveEntry> result;
    result.reserve(merged.size());
    for (auto& [key, entry] : merged) result.push_back(std::move(entry));
    return result;
}

}  // namespace bm
