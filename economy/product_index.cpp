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
// How long a factory that changed its product in place may go unnoticed.
constexpr double kRebuildAfterSeconds = 1.0;
}  // namespace

void ProductIndex::Refresh(const CityScene& scene, bool force) {
    const BuildingPropertiesList& records = scene.Persistence().buildingProperties;
    const double now = scene.GetClock().UnixSecondsPrecise();
    if (!force && built_ && builtWithRecords_ == records.Size() && now - builtAt_ < kRebuildAfterSeconds &&
        now >= builtAt_) {
        return;
    }
    factoriesByProduct_.clear();
    researchDepartments_.clear();
    homeBuildings_.clear();
    homeByCompany_.clear();
    for (std::size_t position = 0; position < records.Size(); ++position) {
        const BuildingProperties& record = records.At(position);
        Entry entry{position, record.plotId};
        switch (record.buildingType) {
            case BuildingType::Factory:
                if (record.productId != 0) factoriesByProduct_[record.productId].push_back(std::move(entry));
                break;
            case BuildingType::ResearchDepartment:
                researchDepartments_.push_back(std::move(entry));
                break;
            case BuildingType::CompanyHQ:
            case BuildingType::Warehouse:
                homeByCompany_.try_emplace(record.companyId, entry);
                homeBuildings_.push_back(std::move(entry));
                break;
            default:
                break;
        }
    }
    built_ = true;
    builtAt_ = now;
    builtWithRecords_ = records.Size();
}

BuildingProperties* ProductIndex::Resolve(const CityScene& scene, const Entry& entry) {
    BuildingPropertiesList& records = scene.Persistence().buildingProperties;
    if (entry.position >= records.Size()) return nullptr;
    BuildingProperties& record = records.At(entry.position);
    return record.plotId == entry.plotId ? &record : nullptr;
}

const std::vector<ProductIndex::Entry>* ProductIndex::FactoriesOf(std::int32_t productId) {
    const auto it = factoriesByProduct_.find(productId);
    return it == factoriesByProduct_.end() ? nullptr : &it->second;
}

template <class Record, class Accept>
std::vector<Record*> ProductIndex::Collect(const CityScene& scene,
                                           const std::vector<Entry>* (ProductIndex::*list)(std::int32_t),
                                           std::int32_t key, Accept accept) {
    Refresh(scene, false);
    // At most two passes: the second after a rebuild, when records moved since the first build.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Record*> found;
        const std::vector<Entry>* entries = (this->*list)(key);
        if (entries == nullptr) return found;
        bool moved = false;
        for (const Entry& entry : *entries) {
            BuildingProperties* record = Resolve(scene, entry);
            if (record == nullptr) {
                moved = true;
                break;
            }
            if (accept(*record)) found.push_back(record);
        }
        if (!moved) return found;
        Refresh(scene, true);
    }
    return {};
}

std::vector<BuildingProperties*> ProductIndex::FactoriesOfProduct(const CityScene& scene, std::int32_t productId) {
    if (productId == 0) {
        // Factories without a product are not indexed; the question is rare and answered by a scan.
        std::vector<BuildingProperties*> idle;
        for (BuildingProperties& record : scene.Persistence().buildingProperties) {
            if (record.buildingType == BuildingType::Factory && record.productId == 0) idle.push_back(&record);
        }
        return idle;
    }
    return Collect<BuildingProperties>(scene, &ProductIndex::FactoriesOf, productId, [&](const BuildingProperties& r) {
        return r.buildingType == BuildingType::Factory && r.productId == productId;
    });
}

std::vector<const BuildingProperties*> ProductIndex::ResearchDepartments(const CityScene& scene) {
    return Collect<const BuildingProperties>(scene, &ProductIndex::Departments, 0, [](const BuildingProperties& r) {
        return r.buildingType == BuildingType::ResearchDepartment;
    });
}

std::vector<const BuildingProperties*> ProductIndex::HomeBuildings(const CityScene& scene) {
    return Collect<const BuildingProperties>(
        scene, &ProductIndex::Homes, 0, [](const BuildingProperties& r) { return IsHomeBuilding(r.buildingType); });
}

BuildingProperties* ProductIndex::CompanyHq(const CityScene& scene, const CompanyProperties& company) {
    // A stale answer is never used (see below), so this question alone needs no fresh index.
    if (!built_) Refresh(scene, true);
    const auto it = homeByCompany_.find(company.id);
    if (it != homeByCompany_.end()) {
        BuildingProperties* record = Resolve(scene, it->second);
        if (record != nullptr && record->plotId == company.companyHqId) return record;
    }
    // Another building, a new company or a moved record: ask the list itself.
    return scene.Persistence().FindBuildingProperties(company.companyHqId);
}

}  // namespace bm
