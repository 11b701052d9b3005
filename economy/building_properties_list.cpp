/*
 * Keeps building records in insertion order and answers plotId lookups through a hash index of
 * positions. Records live behind unique pointers, so the vector can grow or shift while their
 * addresses hold. Removing or replacing records raises the generation, which ends cached lookups,
 * and rebuilds or clears the index.
 */
#include "economy/building_properties_list.h"

namespace bm {

namespace {
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}

// The index is only a hint: a hit counts if the record there still carries the plotId, otherwise
// one rebuild settles it. An id absent from the index is answered without a rebuild.
std::size_t BuildingPropertiesList::PositionOf(std::string_view plotId) const {
    auto it = index_.find(plotId);
    if (it == index_.end()) return kNone;
    if (it->second < records_.size() && records_[it->second]->plotId == plotId) return it->second;
    RebuildIndex();
    it = index_.find(plotId);
    return it == index_.end() ? kNone : it->second;
}

BuildingProperties* BuildingPropertiesList::Find(std::string_view plotId) {
    const std::size_t position = PositionOf(plotId);
    return position == kNone ? nullptr : records_[position].get();
}

BuildingProperties* BuildingPropertiesList::Find(std::string_view plotId, LookupCache& cache) {
    // The generation must be compared before the record is read, since a removed record's pointer
    // dangles. A cached null is searched again each time.
    if (cache.record != nullptr && cache.generation == generation_ && cache.record->plotId == plotId)
        return cache.record;
    cache.record = Find(plotId);
    cache.generation = generation_;
    return cache.record;
}

const BuildingProperties* BuildingPropertiesList::Find(std::string_view plotId) const {
    const std::size_t position = PositionOf(plotId);
    return position == kNone ? nullptr : records_[position].get();
}

BuildingProperties& BuildingPropertiesList::Add(BuildingProperties record) {
    records_.push_back(std::make_unique<BuildingProperties>(std::move(record)));
    BuildingProperties& stored = *records_.back();
    // Only the revision rises: appending neither ends a record nor changes which one a plotId
    // finds.
    ++revision_;
    // An earlier record with the same plotId stays the one lookups find.
    index_.try_emplace(stored.plotId, records_.size() - 1);
    return stored;
}

bool BuildingPropertiesList::Remove(std::string_view plotId) {
    const std::size_t position = PositionOf(plotId);
    if (position == kNone) return false;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(position));
    ++generation_;
    ++revision_;
    // Every record behind the removed one moved down a position, and a later duplicate may now be
    // the first.
    RebuildIndex();
    return true;
}

void BuildingPropertiesList::Assign(std::vector<BuildingProperties> records) {
    ++generation_;
    ++revision_;
    records_.clear();
    records_.reserve(records.size());
    for (BuildingProperties& record : records)
        records_.push_back(std::make_unique<BuildingProperties>(std::move(record)));
    RebuildIndex();
}

void BuildingPropertiesList::Clear() {
    ++generation_;
    ++revision_;
    records_.clear();
    index_.clear();
}

std::vector<BuildingProperties> BuildingPropertiesList::ToVector() const {
    std::vector<BuildingProperties> copy;
    copy.reserve(records_.size());
    for (const auto& record : records_) copy.push_back(*record);
    return copy;
}

void BuildingPropertiesList::RebuildIndex() const {
    index_.clear();
    index_.reserve(records_.size());
    // Going from front to back, try_emplace keeps the first position of a duplicated plotId.
    for (std::size_t i = 0; i < records_.size(); ++i) index_.try_emplace(records_[i]->plotId, i);
}

}  // namespace bm
