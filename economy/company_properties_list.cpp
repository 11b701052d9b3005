/*
 * Keeps companies in insertion order and finds them by id through a hash map from id to position.
 * Lookups and Remove go through PositionOf, which checks the map entry against the record and
 * rebuilds the map when the two disagree. Operations that shift or replace records rebuild the map
 * as well.
 */
#include "economy/company_properties_list.h"

namespace bm {

namespace {
// The largest size_t value, which no position in the vector can reach.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}

std::size_t CompanyPropertiesList::PositionOf(std::int32_t id) const {
    auto it = positions_.find(id);
    if (it == positions_.end()) return kNone;
    // The bounds test must come first, as a stale position may lie past the end.
    if (it->second < records_.size() && records_[it->second]->id == id) return it->second;
    RebuildIndex();
    it = positions_.find(id);
    return it == positions_.end() ? kNone : it->second;
}

CompanyProperties* CompanyPropertiesList::Find(std::int32_t id) {
    const std::size_t position = PositionOf(id);
    return position == kNone ? nullptr : records_[position].get();
}

const CompanyProperties* CompanyPropertiesList::Find(std::int32_t id) const {
    const std::size_t position = PositionOf(id);
    return position == kNone ? nullptr : records_[position].get();
}

// Growing the vector moves only the owning pointers, so references to earlier companies survive.
CompanyProperties& CompanyPropertiesList::Add(CompanyProperties record) {
    records_.push_back(std::make_unique<CompanyProperties>(std::move(record)));
    CompanyProperties& stored = *records_.back();
    // An earlier company with the same id stays the one lookups find.
    positions_.try_emplace(stored.id, records_.size() - 1);
    return stored;
}

bool CompanyPropertiesList::Remove(std::int32_t id) {
    const std::size_t position = PositionOf(id);
    if (position == kNone) return false;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(position));
    // Erasing position 1 of three moves the last record from 2 to 1, so the map must follow. A
    // later company with the same id becomes the one found.
    RebuildIndex();
    return true;
}

void CompanyPropertiesList::Assign(std::vector<CompanyProperties> records) {
    records_.clear();
    records_.reserve(records.size());
    for (CompanyProperties& record : records)
        records_.push_back(std::make_unique<CompanyProperties>(std::move(record)));
    RebuildIndex();
}

void CompanyPropertiesList::Clear() {
    records_.clear();
    positions_.clear();
}

std::vector<CompanyProperties> CompanyPropertiesList::ToVector() const {
    std::vector<CompanyProperties> copy;
    copy.reserve(records_.size());
    for (const auto& record : records_) copy.push_back(*record);
    return copy;
}

// Const because lookups call it; it changes only the mutable map. try_emplace keeps the first of
// several records sharing an id.
void CompanyPropertiesList::RebuildIndex() const {
    positions_.clear();
    positions_.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) positions_.try_emplace(records_[i]->id, i);
}

}  // namespace bm
