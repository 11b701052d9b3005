/*
 * Looks up a company's products and adds up figures over the buildings that belong to it.
 * Ownership is never stored in the company: GetBuildingBelongingToCompany walks the city's plots
 * and compares each building record's companyId with this id, and the totals for employees, value
 * and balance sum over its result. Product lookups scan the products vector, with a Find form that
 * gives null and a Get form that throws.
 */
#include "economy/company_properties.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_behavior.h"
#include "economy/building_properties.h"
#include "economy/company_ids.h"
#include "economy/company_properties_list.h"
#include "economy/numeric.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "saving/save_load_manager.h"

#include <algorithm>

namespace bm {

namespace {
// Marked noreturn because both GetProduct overloads end with this call and have no return after
// it.
[[noreturn]] void ProductNotFound(std::int32_t productId) {
    throw GameError("ProductNotFoundException: Could not find product for id " + std::to_string(productId));
}
}  // namespace

// Only draws the id; the new company is not yet listed. The id has to be set before
// CompanyPropertiesList::Add, which indexes the record by it.
CompanyProperties::CompanyProperties(CityScene& scene, std::string companyName) : name(std::move(companyName)) {
    AssignId(scene);
}

// The pointer leads into the products vector, so adding or removing a product can invalidate it.
Product* CompanyProperties::FindProduct(std::int32_t productId) {
    for (Product& product : products) {
        if (product.productId == productId) return &product;
    }
    return nullptr;
}

const Product* CompanyProperties::FindProduct(std::int32_t productId) const {
    for (const Product& product : products) {
        if (product.productId == productId) return &product;
    }
    return nullptr;
}

Product& CompanyProperties::GetProduct(std::int32_t productId) {
    if (Product* product = FindProduct(productId)) return *product;
    ProductNotFound(productId);
}

const Product& CompanyProperties::GetProduct(std::int32_t productId) const {
    if (const Product* product = FindProduct(productId)) return *product;
    ProductNotFound(productId);
}

// Id 0 is refused before the scan, so even a product stored with id 0 would not count as existing.
bool CompanyProperties::ProductExists(std::int32_t productId) const {
    return productId != 0 && FindProduct(productId) != nullptr;
}

void CompanyProperties::AddProduct(Product newProduct) {
    products.push_back(std::move(newProduct));
}

// Compares addresses, so the argument must be a reference obtained from this company's own list; a
// copy with the same id removes nothing. After the erase that reference no longer denotes the
// removed product.
void CompanyProperties::RemoveProduct(const Product& product) {
    const auto it = std::find_if(products.begin(), products.end(), [&](const Product& p) { return &p == &product; });
    if (it != products.end()) products.erase(it);
}

// Asks the product index first and falls back to the lookup by companyHqId. A failure there is
// logged and replaced by the company's own error, so callers meet one message for a missing home.
BuildingProperties& CompanyProperties::GetCompanyHq(CityScene& scene) const {
    if (BuildingProperties* home = scene.Persistence().companyProperties.Index().CompanyHq(scene, *this)) return *home;
    try {
        return scene.Persistence().GetBuildingProperties(companyHqId);
    } catch (const std::exception& error) {
        scene.GetLog().Warning(error.what());
        throw GameError("CompanyHQNotFoundException: Could not find CompanyHQ!");
    }
}

std::vector<BuildingBehavior*> CompanyProperties::GetBuildingBelongingToCompany(const CityScene& scene) const {
    std::vector<BuildingBehavior*> buildings;
    const SaveLoadManager& persistence = scene.Persistence();
    // A company that is no longer listed owns nothing, whatever the records still say.
    if (!persistence.CompanyExists(id)) return buildings;
    for (PlotBehavior* plot : scene.Hub().PlotBehaviors()) {
        // Plots without a building are skipped, since the callers dereference every pointer in the
        // result.
        if (plot == nullptr || plot->buildingBehavior == nullptr) continue;
        const BuildingProperties* record = persistence.FindBuildingProperties(plot->GetPlotId());
        if (record != nullptr && record->companyId == id) buildings.push_back(plot->buildingBehavior);
    }
    return buildings;
}

// Gives 0 for a company that is no longer listed, as the building list is then empty; the value
// and balance sums behave the same way.
std::int64_t CompanyProperties::GetTotalEmployees(const CityScene& scene) const {
    std::int64_t total = 0;
    for (const BuildingBehavior* building : GetBuildingBelongingToCompany(scene)) {
        total += building->GetBuildingProperties().employees;
    }
    return total;
}

std::int64_t CompanyProperties::GetCompanyValue(const CityScene& scene) const {
    std::int64_t total = 0;
    for (const BuildingBehavior* building : GetBuildingBelongingToCompany(scene)) {
        total += building->GetBuildingProperties().GetBuildingValue();
    }
    return total;
}

std::int64_t CompanyProperties::GetFinancialBalance(CityScene& scene) const {
    std::int64_t total = 0;
    for (const BuildingBehavior* building : GetBuildingBelongingToCompany(scene)) {
        total += building->GetBuildingProperties().GetFinancialBalance(scene);
    }
    return total;
}

// Uses the demand passed in, not the demand field. With a budget of 3 and a demand of 0.0125 the
// product is 0.0375, a tenth of it 0.00375, times 3600 gives 13.5, and truncation leaves 13.
std::int64_t CompanyProperties::GetMarketingCostsPerHour(float currentDemand) const {
    const float perHour = static_cast<float>(marketingBudget) * currentDemand / 10.0f * 3600.0f;
    return numeric::TruncateToInt64(static_cast<double>(perHour));
}

void CompanyProperties::AssignId(CityScene& scene) {
    id = DrawCompanyId(scene);
}

std::int64_t CompanyProperties::TotalStock() const {
    std::int64_t total = 0;
    for (const Product& product : products) total += product.stock;
    return total;
}

// A capacity of 100 with 130 units in stock gives -30; the signed 64-bit type keeps that from
// wrapping round.
std::int64_t InventorySpaceLeft(const BuildingProperties& companyHq, const CompanyProperties& company) {
    return static_cast<std::int64_t>(companyHq.GetStorageCapacity()) - company.TotalStock();
}

}  // namespace bm
