/*
 * Answers which factories make a product and which research departments, home buildings and
 * headquarters exist, mostly without walking the building list. Refresh sorts the records into
 * groups and does so again only when the list's revision has changed. The groups hold pointers
 * into the list, so callers get the live records and not copies. Since a record's fields can
 * change after grouping, the queries check them again before handing a record out.
 */
#include "economy/product_index.h"

#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "saving/save_load_manager.h"

namespace bm {

namespace {
bool IsHomeBuilding(BuildingType type) {
    return type == BuildingType::CompanyHQ || type == BuildingType::Warehouse;
}
}  // namespace

void ProductIndex::Refresh(const CityScene& scene) {
    BuildingPropertiesList& records = scene.Persistence().buildingProperties;
    // built_ is needed beside the revision: before the first build, a list whose revision equals
    // the initial builtRevision_ would pass for indexed.
    if (built_ && builtRevision_ == records.Revision()) return;
    factoriesByProduct_.clear();
    researchDepartments_.clear();
    homeBuildings_.clear();
    homeByCompany_.clear();
    for (BuildingProperties& record : records) {
        switch (record.buildingType) {
            case BuildingType::Factory:
                // Id 0 means no product here; FactoriesOfProduct finds those factories by its own
                // scan.
                if (record.productId != 0) factoriesByProduct_[record.productId].push_back(&record);
                break;
            case BuildingType::ResearchDepartment:
                researchDepartments_.push_back(&record);
                break;
            case BuildingType::CompanyHQ:
            case BuildingType::Warehouse:
                // try_emplace keeps the first home building of a company in list order. Later ones
                // are reachable only through homeBuildings_, which takes them all.
                homeByCompany_.try_emplace(record.companyId, &record);
                homeBuildings_.push_back(&record);
                break;
            default:
                break;
        }
    }
    built_ = true;
    builtRevision_ = records.Revision();
    // Counts real rebuilds; calls that found the index current returned above.
    ++builds_;
}

std::vector<BuildingProperties*> ProductIndex::FactoriesOfProduct(const CityScene& scene, std::int32_t productId) {
    std::vector<BuildingProperties*> found;
    // This path skips Refresh, so it reads the list as it stands and neither needs nor updates the
    // index.
    if (productId == 0) {
        // Factories without a product are not indexed; the question is rare and answered by a scan.
        for (BuildingProperties& record : scene.Persistence().buildingProperties) {
            if (record.buildingType == BuildingType::Factory && record.productId == 0) found.push_back(&record);
        }
        return found;
    }
    Refresh(scene);
    const auto it = factoriesByProduct_.find(productId);
    if (it == factoriesByProduct_.end()) return found;
    for (BuildingProperties* record : it->second) {
        // Drops a factory that has switched product since the build. The check can only remove: a
        // factory that has gained this product is found once the revision changes and the groups
        // are rebuilt.
        if (record->buildingType == BuildingType::Factory && record->productId == productId) found.push_back(record);
    }
    return found;
}

std::vector<const BuildingProperties*> ProductIndex::ResearchDepartments(const CityScene& scene) {
    Refresh(scene);
    std::vector<const BuildingProperties*> found;
    for (const BuildingProperties* record : researchDepartments_) {
        if (record->buildingType == BuildingType::ResearchDepartment) found.push_back(record);
    }
    return found;
}

std::vector<const BuildingProperties*> ProductIndex::HomeBuildings(const CityScene& scene) {
    Refresh(scene);
    std::vector<const BuildingProperties*> found;
    for (const BuildingProperties* record : homeBuildings_) {
        // Either home type passes, so a warehouse that became a headquarters since the build is
        // still returned.
        if (IsHomeBuilding(record->buildingType)) found.push_back(record);
    }
    return found;
}

BuildingProperties* ProductIndex::CompanyHq(const CityScene& scene, const CompanyProperties& company) {
    Refresh(scene);
    const auto it = homeByCompany_.find(company.id);
    // The map holds one building per company, perhaps a warehouse, so it counts as the
    // headquarters only when its plotId matches companyHqId.
    if (it != homeByCompany_.end() && it->second->plotId == company.companyHqId) return it->second;
    // Another building, a new company or a change not noted: ask the list itself.
    return scene.Persistence().FindBuildingProperties(company.companyHqId);
}

}  // namespace bm
