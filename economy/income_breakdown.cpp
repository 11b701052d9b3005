/*
 * Splits a building's hourly balance into the parts it is made of, using the record's and
 * company's own rate functions. ExplainIncome chooses by building type: homes get their rent
 * figures, businesses a list of signed terms, and other types just a total. The total is computed
 * beside the terms, not summed from them, so a change to one side must be made on the other too.
 */
#include "economy/income_breakdown.h"

#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "economy/numeric.h"
#include "saving/save_load_manager.h"

#include <algorithm>

namespace bm {

std::int64_t RentEarned(float multiplier, std::int32_t rentPerHour, float seconds) {
    // The fraction is dropped on every call: at multiplier 1.5 and a rent of 3,600, one second
    // earns 1.5 and returns 1, while ten seconds return 15.
    const float earned = multiplier * static_cast<float>(rentPerHour) * seconds / 3600.0f;
    return numeric::TruncateToInt64(static_cast<double>(earned));
}

namespace {

// The wages of the staff as a count times the wage of one, both from the tick's function.
IncomeTerm WagesTerm(const BuildingProperties& record) {
    // Changing a copy to one employee gets the single wage from the same function as the full sum,
    // and leaves the caller's record untouched.
    BuildingProperties one = record;
    one.employees = 1;
    return {"IncomeWages", -record.GetEmployeeWagePerHour(), "IncomeEmployeesOne", "IncomeEmployeesMany",
            record.employees, one.GetEmployeeWagePerHour()};
}

}  // namespace

IncomeBreakdown ExplainIncome(CityScene& scene, const BuildingProperties& record) {
    IncomeBreakdown breakdown;
    breakdown.type = record.buildingType;
    breakdown.level = record.level;
    switch (record.buildingType) {
        case BuildingType::RealEstate: {
            breakdown.tenants = record.GetTenantsAsInt();
            breakdown.multiplier = scene.Persistence().EarningsMultiplier();
            breakdown.rentPerHour = record.GetRentPerHour(breakdown.tenants);
            // Level 1 with one tenant gives the base rent, free of the level's effect; the copy
            // keeps the real record's level.
            BuildingProperties first = record;
            first.level = 1;
            breakdown.rentPerTenant = first.GetRentPerHour(1);
            breakdown.earnedPerHour =
                RentEarned(breakdown.multiplier, static_cast<std::int32_t>(breakdown.rentPerHour), 3600.0f);
            // The total leaves out the city's multiplier: with a rent of 7,200 and a multiplier of
            // 1.5, total is 7,200 and earnedPerHour 10,800.
            breakdown.total = breakdown.rentPerHour;
            break;
        }
        case BuildingType::Commercial: {
            const CompanyProperties& company = record.GetCompanyProperties(scene);
            const std::int64_t sales = record.GetCommercialSalesPerHour(company);
            const std::int64_t wages = record.GetEmployeeWagePerHour();
            breakdown.terms = {{"IncomeSales", sales}, WagesTerm(record)};
            breakdown.cap = record.GetMaxEarningsWithEmployees();
            // Sales of 500, wages of 100 and a cap of 300 set capped and give a total of 300,
            // although the terms add up to 400. A result equal to the cap does not count as
            // capped.
            breakdown.capped = sales - wages > breakdown.cap;
            breakdown.total = std::min(breakdown.cap, sales - wages);
            break;
        }
        case BuildingType::Factory: {
            const Product& product = record.GetCompanyProperties(scene).GetProduct(record.productId);
            const std::int64_t wages = record.GetEmployeeWagePerHour();
            const std::int64_t production = record.GetFactoryProductionCostPerHour(product);
            breakdown.terms = {WagesTerm(record), {"IncomeProduction", -production}};
            breakdown.total = -wages - production;
            break;
        }
        case BuildingType::CompanyHQ: {
            const CompanyProperties& company = record.GetCompanyProperties(scene);
            const std::int64_t earning = record.GetServiceCompEarning(company);
            const std::int64_t service = record.GetServiceCompServiceCost(company);
            const std::int64_t marketing = company.GetMarketingCostsPerHour(company.demand);
            breakdown.terms = {{"IncomeServices", earning}, {"IncomeServiceCosts", -service},
                               {"IncomeMarketing", -marketing}};
            breakdown.total = earning - service - marketing;
            break;
        }
        // Types without a case keep an empty term list, so a reader of the breakdown must cope
        // with a total alone.
        default:
            breakdown.total = record.GetFinancialBalance(scene);
            break;
    }
    return breakdown;
}

}  // namespace bm
