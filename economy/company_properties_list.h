#pragma once

#include "economy/company_properties.h"
#include "economy/product_index.h"
#include "economy/record_list_iterator.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

namespace bm {

// The city's companies in the order they were founded, found by id without a scan. Each record
// keeps its address until it is removed, so a reference from a lookup stays valid across
// ticks; Assign replaces every record and so ends every reference.
//
// id is the key: give a company its id (AssignId) before adding it, or remove and add it again.
//
// The list also keeps the city's ProductIndex, the lookups over building records the
// production chain needs in every tick (they depend on the building records only).
class CompanyPropertiesList {
public:
    using iterator = RecordListIterator<CompanyProperties>;
    using const_iterator = RecordListIterator<const CompanyProperties>;

    CompanyPropertiesList() = default;
    CompanyPropertiesList(const CompanyPropertiesList&) = delete;
    CompanyPropertiesList& operator=(const CompanyPropertiesList&) = delete;

    // The first company with this id, or null.
    CompanyProperties* Find(std::int32_t id);
    const CompanyProperties* Find(std::int32_t id) const;
    bool Contains(std::int32_t id) const { return Find(id) != nullptr; }

    CompanyProperties& Add(CompanyProperties record);
    // Removes the first company with this id; false when there is none.
    bool Remove(std::int32_t id);
    void Assign(std::vector<CompanyProperties> records);
    void Clear();
    std::vector<CompanyProperties> ToVector() const;

    std::size_t Size() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    CompanyProperties& At(std::size_t position) { return *records_.at(position); }
    const CompanyProperties& At(std::size_t position) const { return *records_.at(position); }

    iterator begin() { return iterator(records_.cbegin()); }
    iterator end() { return iterator(records_.cend()); }
    const_iterator begin() const { return const_iterator(records_.cbegin()); }
    const_iterator end() const { return const_iterator(records_.cend()); }

    ProductIndex& Index() const { return index_; }

private:
    void RebuildIndex() const;
    std::size_t PositionOf(std::int32_t id) const;

    std::vector<std::unique_ptr<CompanyProperties>> records_;
    mutable std::unordered_map<std::int32_t, std::size_t> positions_;
    mutable ProductIndex index_;
};

}  // namespace bm
