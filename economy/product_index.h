#pragma once

#include <cstddef>
#include <cstdint>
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
// The index holds the records themselves and is built again when the building list's revision
// moves on: a record added, removed or replaced, or a kind, company or product changed in place
// and noted with BuildingPropertiesList::NoteProductionChanged (the game's operations that
// change them do). So every answer is the current one; nothing goes stale with time. Each
// answer is still checked against the live record, so a change that was not noted never
// reports a building wrongly (it is only missed until the next note). Ticks never change
// what the index stores.
class ProductIndex {
public:
    // Builds again at the next question.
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
    // How often the index was built (tests and benchmarks).
    std::uint64_t Builds() const { return builds_; }

private:
    void Refresh(const CityScene& scene);

    bool built_ = false;
    std::uint64_t builtRevision_ = 0;
    std::uint64_t builds_ = 0;
    std::unordered_map<std::int32_t, std::vector<BuildingProperties*>> factoriesByProduct_;
    std::vector<BuildingProperties*> researchDepartments_;
    std::vector<BuildingProperties*> homeBuildings_;
    // companyId → the first home building referring to that company.
    std::unordered_map<std::int32_t, BuildingProperties*> homeByCompany_;
};

}  // namespace bm
