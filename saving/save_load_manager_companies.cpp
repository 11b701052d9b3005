// The persistence owner's company records and the lists derived from them.
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "engine/game_error.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <unordered_map>

namespace bm {

namespace {
// Finds, adds and removes company records by id and derives lists and totals from them. A lookup
// or removal that finds no record ends in the one GameError thrown here. The derived lists start
// from the buildings that house a company, while the employee total walks the hub's plots and
// joins each to its building record by plot id.
[[noreturn]] void CompanyNotFound(std::int32_t id) {
    throw GameError("CompanyPropertiesNotFoundException: Could not find CompanyProperties with id " +
                    std::to_string(id) + "!");
}

// The pointers refer to records inside the list passed in, which is why it is taken non-const
// beside a const scene.
std::vector<CompanyProperties*> CompaniesOfHomes(const CityScene& scene, CompanyPropertiesList& companies,
                                                 bool warehousesOnly) {
    std::vector<CompanyProperties*> listed;
    for (const BuildingProperties* home : companies.Index().HomeBuildings(scene)) {
        if (warehousesOnly && home->buildingType != BuildingType::Warehouse) continue;
        if (CompanyProperties* company = companies.Find(home->companyId)) listed.push_back(company);
    }
    return listed;
}
}  // namespace

CompanyProperties& SaveLoadManager::GetCompanyProperties(std::int32_t id) {
    if (CompanyProperties* company = companyProperties.Find(id)) return *company;
    CompanyNotFound(id);
}

const CompanyProperties& SaveLoadManager::GetCompanyProperties(std::int32_t id) const {
    if (const CompanyProperties* company = companyProperties.Find(id)) return *company;
    CompanyNotFound(id);
}

CompanyProperties& SaveLoadManager::AddCompanyProperties(CompanyProperties newCompanyProperties) {
    return companyProperties.Add(std::move(newCompanyProperties));
}

void SaveLoadManager::RemoveCompanyProperties(std::int32_t companyId) {
    if (!companyProperties.Remove(companyId)) CompanyNotFound(companyId);
}

std::vector<CompanyProperties*> SaveLoadManager::GetAllCompanyProperties() {
    return CompaniesOfHomes(scene_, companyProperties, false);
}

std::vector<CompanyProperties*> SaveLoadManager::GetAllProductionCompanyProperties() {
    return CompaniesOfHomes(scene_, companyProperties, true);
}

std::optional<std::int64_t> SaveLoadManager::GetBiggestCompany() const {
    if (companyProperties.Empty()) return std::nullopt;
    // Every company's GetTotalEmployees in one pass over the plots instead of one per company.
    std::unordered_map<std::int32_t, std::int64_t> employeesByCompany;
    for (const PlotBehavior* plot : scene_.Hub().PlotBehaviors()) {
        // A plot without a building behavior adds nothing, even if a record for it exists.
        if (plot == nullptr || plot->buildingBehavior == nullptr) continue;
        const BuildingProperties* record = FindBuildingProperties(plot->GetPlotId());
        if (record == nullptr || !CompanyExists(record->companyId)) continue;
        // operator[] starts a new company at 0, so records with 20 and 15 employees for one
        // company add up to 35.
        employeesByCompany[record->companyId] += record->employees;
    }
    // Starting at 0 answers the case where companies exist but none has a counted building.
    std::int64_t biggest = 0;
    for (const auto& [id, employees] : employeesByCompany) biggest = std::max(biggest, employees);
    return biggest;
}

}  // namespace bm
