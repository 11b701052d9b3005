#pragma once

#include "economy/building_properties.h"
#include "economy/record_list_iterator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bm {

// The city's building records in the order they were added, found by plotId without a scan.
// Each record keeps its address until it is removed (adding, removing others or reassigning
// single records never moves it), so a reference from a lookup stays valid across ticks.
// Assign replaces every record and so ends every reference.
//
// plotId is the key: change it only by removing and adding the record again.
class BuildingPropertiesList {
public:
    using Storage = std::vector<std::unique_ptr<BuildingProperties>>;
    using iterator = RecordListIterator<BuildingProperties>;
    using const_iterator = RecordListIterator<const BuildingProperties>;

    BuildingPropertiesList() = default;
    BuildingPropertiesList(const BuildingPropertiesList&) = delete;
    BuildingPropertiesList& operator=(const BuildingPropertiesList&) = delete;

    // What a caller that looks up the same plot again and again (a building's tick) keeps
    // between lookups: the record found last and the list's generation at that moment.
    struct LookupCache {
        BuildingProperties* record = nullptr;
        std::uint64_t generation = 0;
    };

    // The first record with this plotId, or null.
    BuildingProperties* Find(std::string_view plotId);
    // The same, answered from the cache while no record was removed or replaced since it was
    // filled and the cached record still carries the plotId.
    BuildingProperties* Find(std::string_view plotId, LookupCache& cache);
    const BuildingProperties* Find(std::string_view plotId) const;
    bool Contains(std::string_view plotId) const { return Find(plotId) != nullptr; }

    // Appends the record and returns the stored one.
    BuildingProperties& Add(BuildingProperties record);
    // Removes the first record with this plotId; false when there is none.
    bool Remove(std::string_view plotId);
    void Assign(std::vector<BuildingProperties> records);
    void Clear();
    std::vector<BuildingProperties> ToVector() const;

    // Changes whenever a record may have ended or a plotId may find another record (Remove,
    // Assign, Clear): a reference taken at the same generation is still the plot's record.
    std::uint64_t Generation() const { return generation_; }
    // Changes with the generation, with every Add and with NoteProductionChanged: what the
    // production chain's index was built from is current while it stays the same.
    std::uint64_t Revision() const { return revision_; }
    // A record's kind, company or product was changed in place (a factory took up a product,
    // a building joined a company): the chain's lookups must see it at once.
    void NoteProductionChanged() { ++revision_; }

    std::size_t Size() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    BuildingProperties& At(std::size_t position) { return *records_.at(position); }
    const BuildingProperties& At(std::size_t position) const { return *records_.at(position); }

    iterator begin() { return iterator(records_.cbegin()); }
    iterator end() { return iterator(records_.cend()); }
    const_iterator begin() const { return const_iterator(records_.cbegin()); }
    const_iterator end() const { return const_iterator(records_.cend()); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void RebuildIndex() const;
    std::size_t PositionOf(std::string_view plotId) const;

    Storage records_;
    // Counts the changes that can end a record or change which record a plotId finds first.
    std::uint64_t generation_ = 1;
    std::uint64_t revision_ = 1;
    // plotId → position of its first record. Rebuilt when a record's plotId no longer matches
    // its entry (someone changed the key in place).
    mutable std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace bm
