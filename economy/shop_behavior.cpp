/*
 * Turns the demand for a company's products into sales, income and staffing. A tick sells each
 * product's whole units, gathers the fractions in one shared collector, and then compares the
 * sales per second with what the employees handle. That comparison decides on hiring, firing, the
 * problem shown and the cap on regular income. The income is booked once for all products, and
 * wages follow last. A catch-up takes the same path but raises no problems and asks no factories
 * to hire.
 */
#include "economy/shop_behavior.h"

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

#include <algorithm>

namespace bm {

namespace {
// The collector must exceed this before it sells; exactly 5 still waits.
constexpr float kCollectedUnitsSold = 5.0f;
// Units of unmet demand per new factory employee asked for.
constexpr std::int64_t kUnitsPerHireRequest = 100;
}  // namespace

// Reads the multiplier for a single sale; the tick reads it once and hands it to Sell for all
// products.
std::int64_t ShopBehavior::SellProduct(BuildingProperties& buildingProperties, Product& product, std::int64_t toSell) {
    return Sell(buildingProperties, product, toSell, City().Persistence().EarningsMultiplier());
}

std::int64_t ShopBehavior::Sell(BuildingProperties& buildingProperties, Product& product, std::int64_t toSell,
                                float earningsMultiplier) {
    const std::int64_t inStock = product.stock;
    // Problems and requests to the factories belong to live ticks; a catch-up only sells.
    if (!catchUpTimeOfflineRunning) {
        if (inStock > 0) {
            ClearProblem(*this, buildingProperties, ProblemType::ShopOutOfStock);
        } else {
            problems_.Raise(City(), *this, buildingProperties, ProblemType::ShopOutOfStock, product.nameId);
            if (CeoStatic* ceo = CeoStatic::Find(City())) {
                // The product's factories (GetAllFactoriesWhereProductIsProduced), as records.
                const std::vector<BuildingProperties*> factories =
                    City().Persistence().companyProperties.Index().FactoriesOfProduct(City(), product.productId);
                if (!factories.empty()) {
                    // Both divisions drop the remainder: 250 units and two factories give 250 /
                    // 100 = 2, then 1 each, while three factories give 0 each.
                    const std::int64_t perFactory =
                        toSell / kUnitsPerHireRequest / static_cast<std::int64_t>(factories.size());
                    for (BuildingProperties* factory : factories) ceo->HireEmployees(*factory, perFactory);
                }
            }
        }
    }
    // Never a negative sale: a damaged record with negative demand or stock must not turn
    // selling into making stock and losing money.
    const std::int64_t sold = std::max<std::int64_t>(0, std::min(toSell, inStock));
    product.DecreaseStock(sold);
    // Rounded once per sale, not per unit: 3 units at 2.4 with a multiplier of 1 earn 7.2, booked
    // as 7.
    return numeric::nearest(product.salePrice * static_cast<float>(sold) * earningsMultiplier);
}

void ShopBehavior::BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) {
    BuildingProperties& record = buildingProperties;
    CompanyProperties* company = City().Persistence().companyProperties.Find(record.companyId);
    // This return skips the wages below as well as the sales.
    if (company == nullptr) return;

    const float multiplier = City().Persistence().EarningsMultiplier();
    std::int64_t regular = 0;
    std::int64_t collected = 0;
    for (Product& product : company->products) {
        if (product.productId == 0) continue;
        // A demand of 7.6 offers 7 units now and leaves 0.6 to the collector.
        const std::int64_t offered = numeric::TruncateToInt64(static_cast<double>(product.demand));
        stockWaitingToBeSold += product.demand - static_cast<float>(offered);
        regular += Sell(record, product, offered, multiplier);
        if (stockWaitingToBeSold > kCollectedUnitsSold) {
            // With 5.4 collected, 5 units are sold from the product whose turn it is, at its
            // price, and 0.4 stays for later. The units leave the collector whether or not the
            // stock covered them.
            const std::int64_t units = numeric::TruncateToInt64(static_cast<double>(stockWaitingToBeSold));
            collected += Sell(record, product, units, multiplier);
            stockWaitingToBeSold -= static_cast<float>(units);
        }
    }

    // Sales per second beyond what the employees handle, in whole units.
    const std::int64_t salesPerSecond = time != 0 ? (regular + collected) / time : 0;
    // The hourly amounts are each cut to whole units per second, so a limit of 200000 an hour
    // counts as 55.
    const std::int64_t over =
        salesPerSecond - record.GetEmployeeWagePerHour() / 3600 - record.GetMaxEarningsWithEmployees() / 3600;
    // Division truncates toward zero, so a difference smaller than one employee's maximum gives 0
    // and neither hires nor fires.
    const std::int64_t employeeDifference = over / BuildingProperties::GetMaxEarningsPerEmployee();
    CeoStatic* ceo = CeoStatic::Find(City());

    if (over <= 0) {
        ClearProblem(*this, record, ProblemType::MoreThanMaxEarningsForEmployees);
        hasToFewEmployees = false;
        // The difference is negative here; FireEmployees gets the count as a positive number.
        if (employeeDifference < 0 && ceo != nullptr) ceo->FireEmployees(record, -employeeDifference);
    } else {
        const bool maxReached = record.MaxEmployeesReachedForBuilding(City());
        // Only a second tick in a row over the limit shows the problem.
        if (!catchUpTimeOfflineRunning && hasToFewEmployees && !maxReached) {
            problems_.Raise(City(), *this, record, ProblemType::MoreThanMaxEarningsForEmployees, std::nullopt);
        }
        if (!maxReached && employeeDifference > 0 && ceo != nullptr) ceo->HireEmployees(record, employeeDifference);
        // Set only after the check above has read the previous tick's value; set earlier, the
        // first tick over the limit would already show the problem.
        hasToFewEmployees = true;
        // The stock sold stays sold; the regular sales earn only what the employees handle.
        regular = time * record.GetMaxEarningsWithEmployees() / 3600;
    }

    City().MoneyLedger().AddMoney(regular + collected, false, MoneySource::ShopSales);
    EmployeeWageBackgroundProcess(record, time);
}

BuildingBehavior* AddShopBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<ShopBehavior>(scene);
}

}  // namespace bm
