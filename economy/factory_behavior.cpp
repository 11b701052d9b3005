/*
 * Turns elapsed seconds into product stock and charges the production cost and the wages. Each
 * BackgroundProcess call books the whole units at once and carries the fraction in
 * stockWaitingToBeAdded until enough has gathered for a second booking. Both bookings go through
 * IncreaseStock, which returns the cost, and the sum is then charged in one go.
 */
#include "economy/factory_behavior.h"

#include "cityview/city_scene.h"
#include "economy/building_behavior_factory.h"
#include "economy/building_properties.h"
#include "economy/ceo_static.h"
#include "economy/company_properties.h"
#include "economy/money_manager.h"
#include "economy/numeric.h"
#include "economy/production_problems.h"
#include "engine/node.h"
#include "saving/save_load_manager.h"

namespace bm {

namespace {
constexpr float kCollectedUnitsAdded = 5.0f;
}

// All or nothing: a batch larger than the space left adds no units at all. The cost is only
// returned; charging it is the caller's task.
std::int32_t FactoryBehavior::IncreaseStock(BuildingProperties& buildingProperties,
                                            const CompanyProperties& companyProperties,
                                            const BuildingProperties& companyHq, Product& product,
                                            std::int64_t newStock) {
    if (InventorySpaceLeft(companyHq, companyProperties) < newStock) {
        problems_.Raise(City(), *this, buildingProperties, ProblemType::FullInventory, companyProperties.name);
        // The producing factory is the one offered for the upgrade, not the warehouse.
        if (CeoStatic* ceo = CeoStatic::Find(City())) ceo->UpgradeWarehouse(buildingProperties);
        return 0;
    }
    product.IncreaseStock(newStock);
    ClearProblem(*this, buildingProperties, ProblemType::FullInventory);
    return numeric::nearest(product.productionCost * static_cast<float>(newStock));
}

// A factory without a listed company does nothing, not even pay wages. The product and home
// lookups can throw, so they come before any change to stock or money.
void FactoryBehavior::BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) {
    BuildingProperties& record = buildingProperties;
    SaveLoadManager& persistence = City().Persistence();
    CompanyProperties* company = persistence.companyProperties.Find(record.companyId);
    if (company == nullptr) return;

    if (record.productId != 0) {
        Product& product = company->GetProduct(record.productId);
        const BuildingProperties& home = company->GetCompanyHq(City());

        const std::int64_t perHour = record.GetProducedProductsPerHour();
        // Integer division drops the fraction: 50 seconds at 100 units per hour is 5000 / 3600, so
        // 1 unit is booked now and about 0.39 is carried over.
        const std::int64_t wholeUnits = time * perHour / 3600;
        stockWaitingToBeAdded += static_cast<float>(time * perHour) / 3600.0f - static_cast<float>(wholeUnits);

        const std::int64_t cost = IncreaseStock(record, *company, home, product, wholeUnits);
        std::int64_t collectedCost = 0;
        // The test is strict, so exactly 5 keeps waiting. At 5.3, 5 units are booked and about 0.3
        // stays.
        if (stockWaitingToBeAdded > kCollectedUnitsAdded) {
            const std::int64_t collected = numeric::TruncateToInt64(static_cast<double>(stockWaitingToBeAdded));
            collectedCost = IncreaseStock(record, *company, home, product, collected);
            // The collected units are gone even when the inventory had no room for them.
            stockWaitingToBeAdded -= static_cast<float>(collected);
        }
        City().MoneyLedger().SubtractMoney(cost + collectedCost, true, MoneySource::Production);
    }
    // Outside the product branch, so a factory with a company but no product still pays its wages.
    EmployeeWageBackgroundProcess(record, time);
}

BuildingBehavior* AddFactoryBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<FactoryBehavior>(scene);
}

}  // namespace bm
