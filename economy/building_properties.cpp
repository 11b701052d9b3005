/*
 * Derives what one building record earns, costs, holds and is worth, and carries out its
 * level-ups. Rent, staff limits, wages and prices are worked out on demand from level, tenants,
 * employees and the stored purchase price, so changing those fields needs no further update here.
 * Catalogue entry, company and plot are not held but looked up through the scene by id.
 * GetFinancialBalance chooses a balance by kind, and the balances that need a company log a failed
 * lookup and give 0. On the CEO's path, IncreaseEmployeesCeo checks money, level and plot fit,
 * pays, then calls UpgradeBuilding.
 */
#include "economy/building_properties.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_prefab_properties.h"
#include "economy/company_properties.h"
#include "economy/money_manager.h"
#include "economy/numeric.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/model_library.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bm {

namespace {
constexpr std::int64_t kSecondsPerHour = 3600;

// The demand the employees can serve, in single precision (as the headquarters' tick serves it).
float ServedDemand(float demand, float capacity) {
    return demand > capacity ? capacity : demand;
}

// Limits the value before narrowing, because a plain cast would not preserve an out-of-range
// number. GetMaxTenants reaches the upper limit from level 1291 on, whose cube is 2,151,685,171.
std::int32_t ClampToInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}
}  // namespace

BuildingProperties::BuildingProperties(std::string plotIdValue, std::string nameValue, std::int32_t levelValue,
                                       const BuildingPrefabProperties& entry, CityScene& scene)
    : plotId(std::move(plotIdValue)),
      level(levelValue),
      buildingType(entry.buildingType),
      originalBuildingPrice(entry.GetEffectivePrice(scene)),
      name(std::move(nameValue)),
      buildingPropertiesId(entry.id) {}

// Leaves buildingPropertiesId at its default, although GetBuildingPrefabProperties and the limits
// built on it search by that id.
BuildingProperties::BuildingProperties(std::string plotIdValue, std::string nameValue, std::int32_t levelValue,
                                       std::int64_t originalBuildingPriceValue, BuildingType buildingTypeValue)
    : plotId(std::move(plotIdValue)),
      level(levelValue),
      buildingType(buildingTypeValue),
      originalBuildingPrice(originalBuildingPriceValue),
      name(std::move(nameValue)) {}

// The exception passes through GetMaxBuildingLevel, BelowMaxLevel and
// MaxEmployeesReachedForBuilding to their callers; PotentialUpgradesSize catches it.
const BuildingPrefabProperties& BuildingProperties::GetBuildingPrefabProperties(const CityScene& scene) const {
    if (const BuildingPrefabProperties* entry = scene.Hub().Catalogue().Find(buildingPropertiesId)) return *entry;
    throw GameError("BuildingPrefabPropertiesNotFoundException: Could not find BuildingPrefabProperties with id " +
                    buildingPropertiesId + "!");
}

std::int32_t BuildingProperties::GetMaxBuildingLevel(const CityScene& scene) const {
    return GetBuildingPrefabProperties(scene).maxBuildingLevel;
}

bool BuildingProperties::BelowMaxLevel(const CityScene& scene) const {
    return level < GetMaxBuildingLevel(scene);
}

// Tenants accumulate as a fraction, but only whole ones count for rent: 3.9 tenants give 3.
std::int32_t BuildingProperties::GetTenantsAsInt() const {
    return numeric::TruncateToInt32(tenants);
}

// The limit is the level cubed, so level 3 allows 27 tenants.
std::int32_t BuildingProperties::GetMaxTenants() const {
    const auto single = static_cast<double>(level);
    const double cube = single * single * single;
    return ClampToInt32(numeric::TruncateToInt64(cube));
}

std::int32_t BuildingProperties::GetRentPerHour(std::int32_t tenantCount) const {
    // Root and product in double precision; the product is narrowed before the hour.
    const double product = std::sqrt(static_cast<double>(level)) * static_cast<double>(tenantCount);
    // For example, level 4 with 10 tenants gives 2 × 10 = 20 per second, hence 72,000 per hour.
    return numeric::nearest(static_cast<float>(product) * 3600.0f);
}

// Ten times the square of the level: 10 at level 1, 90 at level 3, 1000 at level 10.
std::int32_t BuildingProperties::GetMaxEmployees(std::int32_t atLevel) {
    const auto single = static_cast<float>(atLevel);
    return numeric::nearest(single * single * 10.0f);
}

// With a highest level of 3 this stays false until 90 employees, even while a level 1 building is
// already full at 10.
bool BuildingProperties::MaxEmployeesReachedForBuilding(const CityScene& scene) const {
    return employees >= GetMaxEmployees(GetMaxBuildingLevel(scene));
}

std::int32_t BuildingProperties::GetStorageCapacity() const {
    switch (level) {
        case 1:
            return 100;
        case 2:
            return 500;
        case 3:
            return 1000;
        case 4:
            return 5000;
        case 5:
            return 10000;
        case 6:
            return 100000;
        case 7:
            return 500000;
        case 8:
            return 1000000;
        case 9:
            return 5000000;
        case 10:
            return 10000000;
        default:
            // Levels above 10, and also 0 or below, get the largest 32-bit number, which acts as
            // practically unlimited storage.
            return std::numeric_limits<std::int32_t>::max();
    }
}

// The factor multiplies the stored purchase price, not the price of the previous step: a building
// bought for 20,000 costs 200,000 to take from level 4 to 5.
std::int64_t BuildingProperties::GetUpgradePrice(std::int32_t currentLevel) const {
    std::int64_t factor = 0;
    switch (currentLevel) {
        case 1:
            factor = 1;
            break;
        case 2:
            factor = 3;
            break;
        case 3:
            factor = 5;
            break;
        case 4:
            factor = 10;
            break;
        case 5:
            factor = 30;
            break;
        case 6:
            factor = 50;
            break;
        case 7:
            factor = 100;
            break;
        case 8:
            factor = 500;
            break;
        case 9:
            factor = 1000;
            break;
        default:
            // A price of 0 does not say that an upgrade is possible. Any balance of 0 or more
            // covers it, so CanAffordUpgrade alone is no test for the highest level; callers check
            // the level separately.
            factor = 0;
            break;
    }
    return originalBuildingPrice * factor;
}

bool BuildingProperties::CanAffordUpgrade(const CityScene& scene) const {
    return scene.MoneyLedger().Money() >= GetUpgradePrice();
}

std::int64_t BuildingProperties::GetBuildingValue() const {
    std::int64_t value = originalBuildingPrice;
    // Stops before the current level, whose upgrade is not yet bought. Bought for 1000 and now at
    // level 4, a building is worth 1000 + 1000 + 3000 + 5000 = 10,000.
    for (std::int32_t i = 1; i < level; ++i) value += GetUpgradePrice(i);
    return value;
}

PlotBehavior* BuildingProperties::GetPlotBehavior(const CityScene& scene) const {
    return scene.Hub().GetPlotById(plotId);
}

std::string BuildingProperties::GetBuildingTypeTranslated(const CityScene& scene) const {
    return scene.Translate(BuildingTypeName(buildingType));
}

// Company buildings show their own name with the company's in parentheses, while the kinds in the
// second group show the translated kind instead of their name.
std::string BuildingProperties::GetListName(CityScene& scene) const {
    switch (buildingType) {
        case BuildingType::Commercial:
        case BuildingType::Factory:
        case BuildingType::CompanyHQ:
            try {
                return name + "(" + scene.Persistence().GetCompanyName(companyId) + ")";
            } catch (const std::exception& error) {
                // A failed company lookup must not break the whole list, so the entry falls back
                // to the bare name.
                scene.GetLog().Error(error);
                return name;
            }
        case BuildingType::StockExchange:
        case BuildingType::ClickerBuilding:
        case BuildingType::Airport:
        case BuildingType::MayorMansion:
            return GetBuildingTypeTranslated(scene);
        default:
            return name;
    }
}

std::int64_t BuildingProperties::GetInventorySpaceLeft(const BuildingProperties& companyHq,
                                                       const CompanyProperties& company) {
    return InventorySpaceLeft(companyHq, company);
}

std::int64_t BuildingProperties::GetInventorySpaceLeft(CityScene& scene) const {
    const CompanyProperties& company = GetCompanyProperties(scene);
    return InventorySpaceLeft(company.GetCompanyHq(scene), company);
}

CompanyProperties& BuildingProperties::GetCompanyProperties(CityScene& scene) const {
    return scene.Persistence().GetCompanyProperties(companyId);
}

bool BuildingProperties::CompanyPropertiesExist(const CityScene& scene) const {
    return scene.Persistence().CompanyExists(companyId);
}

// Kinds without a case, such as parks and warehouses, count as 0. A factory's figure is a pure
// cost, since its products bring in money through the shops' balances.
std::int64_t BuildingProperties::GetFinancialBalance(CityScene& scene) const {
    switch (buildingType) {
        case BuildingType::RealEstate:
            return GetRentPerHour();
        case BuildingType::Commercial:
            return GetCommercialIncome(scene);
        case BuildingType::Factory:
            return GetFactoryIncome(scene);
        case BuildingType::CompanyHQ:
            return GetServiceCompIncome(scene);
        default:
            return 0;
    }
}

std::int64_t BuildingProperties::GetCommercialIncome(CityScene& scene) const {
    try {
        const CompanyProperties& company = GetCompanyProperties(scene);
        // Wages come off before the cap is applied. With 5 employees the cap is 500,000 and wages
        // are 100, so sales of 600,000 give 599,900 and then 500,000; sales of 300,000 give
        // 299,900.
        return std::min(GetMaxEarningsWithEmployees(), GetCommercialSalesPerHour(company) - GetEmployeeWagePerHour());
    } catch (const std::exception& error) {
        scene.GetLog().Error(error);
        return 0;
    }
}

std::int64_t BuildingProperties::GetCommercialSalesPerHour(const CompanyProperties& company) const {
    std::int64_t sales = 0;
    for (const Product& each : company.products) {
        // By id, as the shop sells them: of two products sharing an id the first counts twice.
        const Product& product = company.GetProduct(each.productId);
        // Each product is rounded per second before the hour is applied: 2.4 per second becomes 2
        // and yields 7200, not 8640. Widening to 64 bits first keeps the hourly product from
        // overflowing 32 bits.
        sales += static_cast<std::int64_t>(numeric::nearest(product.salePrice * product.demand)) * kSecondsPerHour;
    }
    return sales;
}

// The produced quantity is already hourly, so no factor of 3600 appears. Three employees make 300
// units, which at a cost of 0.5 each come to 150; a building that is not a factory gives 0.
std::int64_t BuildingProperties::GetFactoryProductionCostPerHour(const Product& product) const {
    const float production = product.productionCost * static_cast<float>(GetProducedProductsPerHour());
    return static_cast<std::int64_t>(numeric::nearest(production));
}

std::int64_t BuildingProperties::GetFactoryIncome(CityScene& scene) const {
    try {
        const Product& product = GetCompanyProperties(scene).GetProduct(productId);
        // Continuing with three employees, wages of 60 and production of 150 give -210.
        return -GetEmployeeWagePerHour() - GetFactoryProductionCostPerHour(product);
    } catch (const std::exception& error) {
        scene.GetLog().Error(error);
        return 0;
    }
}

std::int64_t BuildingProperties::GetServiceCompIncome(CityScene& scene) const {
    try {
        const CompanyProperties& company = GetCompanyProperties(scene);
        // Marketing is charged on the company's full demand, whereas earning and service cost
        // count only the part the employees can serve. An understaffed headquarters therefore pays
        // for demand that earns nothing.
        return GetServiceCompEarning(company) - GetServiceCompServiceCost(company) -
               company.GetMarketingCostsPerHour(company.demand);
    } catch (const std::exception& error) {
        scene.GetLog().Error(error);
        return 0;
    }
}

std::int64_t BuildingProperties::GetServiceCompEarning(const CompanyProperties& companyProperties) const {
    const float served = ServedDemand(companyProperties.demand, GetCompanyDemandMet());
    // The price is widened before 1 is added, so the addition cannot overflow a 32-bit price. With
    // demand 50, 3 employees and price 4, 30 are served at 5 each: 150 per second, 540,000 per
    // hour.
    const auto price = static_cast<float>(static_cast<std::int64_t>(companyProperties.price) + 1);
    return static_cast<std::int64_t>(numeric::nearest(served * price)) * kSecondsPerHour;
}

// Uses the same served demand as the earning, so the two stay comparable; 30 served at quality 2
// cost 60 per second, or 216,000 per hour.
std::int64_t BuildingProperties::GetServiceCompServiceCost(const CompanyProperties& companyProperties) const {
    const float served = ServedDemand(companyProperties.demand, GetCompanyDemandMet());
    const auto quality = static_cast<float>(companyProperties.serviceQuality);
    return static_cast<std::int64_t>(numeric::nearest(served * quality)) * kSecondsPerHour;
}

std::int64_t BuildingProperties::GetUpgradeTimeTotal() const {
    // The stored total may still be 0 or shorter than the remaining time until NoteUpgradeTime has
    // run; taking the larger keeps progress from going negative.
    return std::max(upgradeTimeTotal, upgradeTimeRemaining);
}

double BuildingProperties::GetUpgradeProgress() const {
    if (!GetInUpgrade()) return 1.0;
    // A running upgrade has a remaining time above 0, so the total is at least 1 and the division
    // is defined. A total of 200 with 50 remaining gives 0.75.
    const auto total = static_cast<double>(GetUpgradeTimeTotal());
    return std::clamp((total - static_cast<double>(upgradeTimeRemaining)) / total, 0.0, 1.0);
}

// Needs to run while the time counts down, since it can only remember lengths it sees. With no
// upgrade running it resets to 0, so the next upgrade does not inherit an old length.
void BuildingProperties::NoteUpgradeTime() {
    upgradeTimeTotal = GetInUpgrade() ? GetUpgradeTimeTotal() : 0;
}

void BuildingProperties::UpgradeBuilding(CityScene& scene) {
    upgradeTimeRemaining = 0;
    upgradeTimeTotal = 0;
    // The level rises before anything else is consulted, because the variant choice, the plot's
    // rebuild and the achievement test all work with the new level.
    level += 1;
    const BuildingPrefabProperties& entry = GetBuildingPrefabProperties(scene);
    CityViewManager& hub = scene.Hub();
    PlotBehavior* plot = GetPlotBehavior(scene);
    // Without a plot the record still advances, and the achievement and notification steps still
    // run; only the model and the effect are skipped.
    if (plot != nullptr) {
        if (entry.AssignNewVariantIndex(level)) {
            // The new variant has to be stored before UpdatePlot receives this record.
            buildingPrefabVariantIndex = plot->GetAnyBuildingFittingOnPlot(entry, level).first;
        }
        plot->UpdatePlot(this);
    }
    // Equality makes this fire on the step that reaches the highest level, not on levels beyond
    // it.
    if (level == entry.maxBuildingLevel) hub.UnlockAndRevealAchievement("RealEstateDeveloper");
    hub.CancelUpgradeNotification(plotId);
    if (plot != nullptr) hub.PlayBuildingUpgradeFinishedEffect(*plot);
}

// Measures models until the first one that is missing or cannot be measured, so the result may
// cover only the first few. A missing plot, catalogue entry or next stage leaves it empty.
std::vector<Vec3> BuildingProperties::PotentialUpgradesSize(CityScene& scene) const {
    std::vector<Vec3> sizes;
    try {
        const BuildingUpgradeLevel& stage = GetBuildingPrefabProperties(scene).GetBuildingUpgradeLevel(level + 1);
        const PlotBehavior* plot = GetPlotBehavior(scene);
        for (const std::string& path : stage.assetPath) {
            if (!scene.Models().Has(path)) {
                scene.GetLog().Warning("No prefab found for " + path);
                break;
            }
            if (plot == nullptr) break;
            const auto size = plot->GetBuildingSizeFromPrefab(path, plot->GetNode().WorldRotation());
            if (!size) break;
            sizes.push_back(size->size);
        }
    } catch (const std::exception&) {
        // Whatever was measured before the failure still counts.
    }
    return sizes;
}

bool BuildingProperties::UpgradeFitsPlot(CityScene& scene) const {
    const PlotBehavior* plot = GetPlotBehavior(scene);
    if (plot == nullptr) return false;
    return plot->AnyBuildingFitsOnPlot(PotentialUpgradesSize(scene));
}

void BuildingProperties::IncreaseEmployeesCeo(CityScene& scene, std::int64_t increase) {
    // Hiring is all or nothing. At level 2 the limit is 40, so with 35 employees a request for 5
    // is met in full, while a request for 6 adds nobody and goes on to the upgrade attempt.
    if (GetMaxEmployees(level) >= employees + increase) {
        employees += increase;
        return;
    }
    MoneyManager& money = scene.MoneyLedger();
    const std::int64_t price = GetUpgradePrice(level);
    // The plot test comes last because it has to measure models. A successful upgrade only raises
    // the limit; the refused employees are not added and must be requested again.
    if (scene.Persistence().AutoUpgrade() && money.Money() >= price && level < GetMaxBuildingLevel(scene) &&
        UpgradeFitsPlot(scene)) {
        money.SubtractMoney(price, true, MoneySource::ChiefExecutive);
        UpgradeBuilding(scene);
    }
}

void BuildingProperties::DecreaseEmployeesCeo(std::int64_t decrease) {
    // The strict comparison keeps at least one employee: of 5, a decrease of 4 leaves 1, while a
    // decrease of 5 changes nothing.
    if (decrease < employees) employees -= decrease;
}

}  // namespace bm
