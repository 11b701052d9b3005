#pragma once

#include "economy/building_type.h"
#include "economy/problem.h"
#include "engine/math_types.h"
#include "saving/record_fields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace bm {

struct BuildingPrefabProperties;
class CityScene;
struct CompanyProperties;
struct Product;
class PlotBehavior;

// The record of one building standing in the city, keyed by plotId. Saved with the fields
// listed in Fields(), in this order; currentProblem and upgradeTimeTotal live in memory only.
struct BuildingProperties {
    // The members are not in the saved order (Fields() is): the key and the fields every pass
    // over the city reads (the ticks, the balance, the statistics) come first, side by side,
    // so a pass reads one or two cache lines of each record; the names and the problem follow.
    std::string plotId;
    std::int32_t level = 0;
    std::int32_t buildingPrefabVariantIndex = 0;
    BuildingType buildingType = BuildingType::RealEstate;
    float tenants = 0.0f;
    std::int64_t originalBuildingPrice = 0;
    std::int64_t employees = 0;
    std::int32_t companyId = 0;
    std::int32_t productId = 0;
    std::int64_t upgradeTimeRemaining = 0;
    std::int64_t productResearchTimeRemaining = 0;
    std::string plotName;
    std::string name;
    std::string buildingPropertiesId;
    std::optional<Problem> currentProblem;
    // The length of the running upgrade: the longest remaining time the game has seen for it,
    // kept beside the record in the save store (saving/save_keys.h), 0 when none is known.
    std::int64_t upgradeTimeTotal = 0;

    static constexpr auto Fields() {
        using B = BuildingProperties;
        return std::make_tuple(
            Field("plotId", &B::plotId), Field("plotName", &B::plotName), Field("name", &B::name),
            Field("level", &B::level), Field("upgradeTimeRemaining", &B::upgradeTimeRemaining),
            Field("buildingPrefabVariantIndex", &B::buildingPrefabVariantIndex),
            Field("buildingType", &B::buildingType), Field("buildingPropertiesId", &B::buildingPropertiesId),
            Field("originalBuildingPrice", &B::originalBuildingPrice), Field("tenants", &B::tenants),
            Field("productId", &B::productId), Field("employees", &B::employees), Field("companyId", &B::companyId),
            Field("productResearchTimeRemaining", &B::productResearchTimeRemaining));
    }

    BuildingProperties() = default;
    // A constructed building: kind and catalogue id from the entry, price its effective price now.
    BuildingProperties(std::string plotId, std::string name, std::int32_t level, const BuildingPrefabProperties& entry,
                       CityScene& scene);
    // A building without catalogue entry (the default buildings plots start with).
    BuildingProperties(std::string plotId, std::string name, std::int32_t level, std::int64_t originalBuildingPrice,
                       BuildingType buildingType);

    // Catalogue entry of the record; GameError "BuildingPrefabPropertiesNotFoundException: ..."
    const BuildingPrefabProperties& GetBuildingPrefabProperties(const CityScene& scene) const;
    std::int32_t GetMaxBuildingLevel(const CityScene& scene) const;
    bool BelowMaxLevel(const CityScene& scene) const;
    // The airport's number of stands: the most airplanes the fleet may hold (0 without an airport).
    std::int32_t GetMaxAirplanes(CityScene& scene) const;
    bool GetInUpgrade() const { return upgradeTimeRemaining > 0; }
    // The running upgrade's length: upgradeTimeTotal, never below the time still remaining.
    std::int64_t GetUpgradeTimeTotal() const;
    // How much of the running upgrade has passed, 0 to 1 (1 when none runs).
    double GetUpgradeProgress() const;
    // Remembers the remaining time as the upgrade's length when it is the longest seen yet.
    void NoteUpgradeTime();
    bool ProductDevelopmentRunning() const { return productResearchTimeRemaining > 0; }

    std::int32_t GetTenantsAsInt() const;
    std::int32_t GetMaxTenants() const;
    std::int32_t GetRentPerHour(std::int32_t tenantCount) const;
    std::int32_t GetRentPerHour() const { return GetRentPerHour(GetTenantsAsInt()); }
    std::int32_t GetRentIncome() const { return GetRentPerHour(); }

    static std::int32_t GetMaxEmployees(std::int32_t atLevel);
    std::int32_t GetMaxEmployees() const { return GetMaxEmployees(level); }
    // Against the limit of the entry's highest level, not of the current one.
    bool MaxEmployeesReachedForBuilding(const CityScene& scene) const;
    std::int64_t GetEmployeeWagePerHour() const { return employees * 20; }
    std::int64_t GetProducedProductsPerHour() const {
        return buildingType == BuildingType::Factory ? employees * 100 : 0;
    }
    static std::int64_t ProducedProductsPerHourPerEmployee() { return 100; }
    std::int64_t GetMaxEarningsWithEmployees() const { return employees * 100000; }
    static std::int64_t GetMaxEarningsPerEmployee() { return 100000; }
    float GetCompanyDemandMet() const { return static_cast<float>(employees * 10); }
    static std::int64_t GetCompanyDemandMetPerEmployee() { return 10; }
    std::int32_t GetStorageCapacity() const;
    // Storage of the company's home building minus everything the company has in stock (may be
    // negative).
    static std::int64_t GetInventorySpaceLeft(const BuildingProperties& companyHq, const CompanyProperties& company);
    // The same for this record's company and its home building; fails like the lookups do.
    std::int64_t GetInventorySpaceLeft(CityScene& scene) const;

    // The price of going from currentLevel to the next; 0 outside levels 1 to 9.
    std::int64_t GetUpgradePrice(std::int32_t currentLevel) const;
    std::int64_t GetUpgradePrice() const { return GetUpgradePrice(level); }
    bool CanAffordUpgrade(const CityScene& scene) const;
    // The price paid plus every upgrade that led to the current level.
    std::int64_t GetBuildingValue() const;

    // The company whose id is companyId; GameError "CompanyPropertiesNotFoundException: ...".
    CompanyProperties& GetCompanyProperties(CityScene& scene) const;
    bool CompanyPropertiesExist(const CityScene& scene) const;

    // The plot the record stands on, or null.
    PlotBehavior* GetPlotBehavior(const CityScene& scene) const;
    std::string GetListName(CityScene& scene) const;
    std::string GetBuildingTypeTranslated(const CityScene& scene) const;
    // Earnings per hour as the building windows show them (no earnings multiplier).
    std::int64_t GetFinancialBalance(CityScene& scene) const;
    // The balances per kind. A missing company or product is logged and gives 0.
    // Shop: what the employees can sell of the company's products, less wages.
    std::int64_t GetCommercialIncome(CityScene& scene) const;
    // Shop: the company's products at their sale price and demand, per hour (before wages).
    std::int64_t GetCommercialSalesPerHour(const CompanyProperties& companyProperties) const;
    // Factory: wages and production costs of its product, as a negative amount.
    std::int64_t GetFactoryIncome(CityScene& scene) const;
    // Factory: what producing the product costs per hour (positive).
    std::int64_t GetFactoryProductionCostPerHour(const Product& product) const;
    // Headquarters: earning less service cost less marketing.
    std::int64_t GetServiceCompIncome(CityScene& scene) const;
    // Per hour, on the demand the employees can serve: min(demand, employees × 10).
    std::int64_t GetServiceCompEarning(const CompanyProperties& companyProperties) const;
    std::int64_t GetServiceCompServiceCost(const CompanyProperties& companyProperties) const;

    // One level up: stage model, rebuilt model, achievement, notification, effect. Moves no
    // money; callers pay first.
    void UpgradeBuilding(CityScene& scene);
    // Footprints (x, z used) of the next level's models on the plot, in model order.
    std::vector<Vec3> PotentialUpgradesSize(CityScene& scene) const;
    bool UpgradeFitsPlot(CityScene& scene) const;
    void IncreaseEmployeesCeo(CityScene& scene, std::int64_t increase);
    void DecreaseEmployeesCeo(std::int64_t decrease);
};

}  // namespace bm
