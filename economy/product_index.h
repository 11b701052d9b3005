#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace bm {

struct BuildingProperties;
class CityScene;
struct CompanyProperties;

// The questions the production chain asks about the whole city in its ticks (the factories of
// a product, the research departments, the companies' home buildings), answered without
// scanning every building record each time.
//
// The index is built from the records when first asked, and again when the number of records
// changes, when Invalidate is called, or once a second of game time has passed since the last
// build. Every answer is checked against the live records, so a building that changed its kind,
// product or company since the build is never reported wrongly, and records that moved in the
// list (one removed, the list replaced) make it build again at once. A factory that newly took
// up a product is found within a second (at once after Invalidate). Ticks never change what
// the index stores.
class ProductIndex {
public:
    void Invalidate() { built_ = false; }

    // The Factory records making this product, in building order.
    std::vector<BuildingProperties*> FactoriesOfProduct(const CityScene& scene, std::int32_t productId);
    // The ResearchDepartment records, in building order.
    std::vector<const BuildingProperties*> ResearchDepartments(const CityScene& scene);
    // The CompanyHQ and Warehouse records, in building order.
    std::vector<const BuildingProperties*> HomeBuildings(const CityScene& scene);
    // The company's home building (the record whose plotId is its companyHqId), or null when
    // there is none.
    BuildingProperties* CompanyHq(const CityScene& scene, const CompanyProperties& company);

private:
    // Where a record stood in the building list when the index was built.
    struct Entry {
        std::size_t position = 0;
        std::string plotId;
    };

    void Refresh(const CityScene& scene, bool force);
    // The record the entry names, or null when the list has changed under the index.
    static BuildingProperties* Resolve(const CityScene& scene, const Entry& entry);
    template <class Record, class Accept>
    std::vector<Record*> Collect(const CityScene& scene, const std::vector<Entry>* (ProductIndex::*list)(std::int32_t),
                                 std::int32_t key, Accept accept);
    const std::vector<Entry>* FactoriesOf(std::int32_t productId);
    const std::vector<Entry>* Departments(std::int32_t) { return &researchDepartments_; }
    const std::vector<Entry>* Homes(std::int32_t) { return &homeBuildings_; }

    bool built_ = false;
    double builtAt_ = 0.0;  // game clock, seconds
    std::size_t builtWithRecords_ = 0;
    std::unordered_map<std::int32_t, std::vector<Entry>> factoriesByProduct_;
    std::vector<Entry> researchDepartments_;
    std::vector<Entry> homeBuildings_;
    // companyId → the first home building referring to that company.
    std::unordered_map<std::int32_t, Entry> homeByCompany_;
};

}  // namespace bm
