/*
 * Runs the economy of a service company's headquarters for a span of seconds. A tick first moves
 * the company's demand, then compares it with what the staff can serve, lets the chief executive
 * adjust the staff by one, and finally books income, costs and wages. Live ticks and catch-ups
 * after time away share this path but differ in how demand grows and which demand is served.
 */
#include "economy/company_hq_behavior.h"

#include "cityview/city_scene.h"
#include "economy/building_behavior_factory.h"
#include "economy/building_properties.h"
#include "economy/ceo_static.h"
#include "economy/company_properties.h"
#include "economy/money_manager.h"
#include "economy/numeric.h"
#include "economy/warehouse_behavior.h"
#include "engine/node.h"
#include "saving/save_load_manager.h"

namespace bm {

void CompanyHqBehavior::CompanyDemandBackgroundProcess(CompanyProperties& companyProperties, std::int64_t time) {
    CompanyProperties& company = companyProperties;
    // The floor is applied before any growth, so both branches start from at least 1.
    if (company.demand < 1.0f) company.demand = 1.0f;
    const auto seconds = static_cast<float>(time);
    if (catchUpTimeOfflineRunning) {
        // Marketing 2, quality 4 and price 7 give 6 / 7 / 1.5 × 100, about 57 percent; a higher
        // price lowers it.
        const float percent = static_cast<float>(company.marketingBudget + company.serviceQuality) /
                              static_cast<float>(company.price) / 1.5f * 100.0f;
        company.demand = GrowDemandNormalized(company.demand, CatchUpGrowthSteps(percent, seconds));
    } else {
        company.demand += GetDemandChange(company.demand) * seconds;
    }
}

void CompanyHqBehavior::BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) {
    BuildingProperties& record = buildingProperties;
    CompanyProperties* company = City().Persistence().companyProperties.Find(record.companyId);
    // Without its company the building does nothing in this tick, and no wages are booked either.
    if (company == nullptr) return;

    const float demandBefore = company->demand;
    CompanyDemandBackgroundProcess(*company, time);
    const float demandNow = company->demand;
    // A catch-up serves the mean of the demand before and after the time away.
    float demand = catchUpTimeOfflineRunning ? (demandBefore + demandNow) * 0.5f : demandNow;

    // Taken before the staff decision, so someone hired or dismissed below does not change what is
    // served in this tick.
    const float capacity = record.GetCompanyDemandMet();
    CeoStatic* ceo = CeoStatic::Find(City());
    float served = 0.0f;
    if (demand > capacity) {
        served = capacity;
        if (ceo != nullptr) ceo->HireEmployees(record, 1);
        // Marketing is then paid on twice the capacity, not on the whole demand.
        if (2.0f * demand > capacity) demand = 2.0f * capacity;
    } else {
        served = demand;
        // Dismisses one only when the others could still serve everyone at 10 each: with 5
        // employees that means demand below 40, so 45 keeps them all.
        if (demand < static_cast<float>(10 * (record.employees - 1)) && ceo != nullptr) ceo->FireEmployees(record, 1);
    }

    // Rounded per second and then multiplied by the time. Serving 50 at price 7 brings 50 × 8 =
    // 400 a second.
    const std::int64_t incomePerSecond = numeric::nearest(served * static_cast<float>(company->price + 1));
    const std::int64_t serviceCostPerSecond = numeric::nearest(served * static_cast<float>(company->serviceQuality));
    const std::int64_t marketingPerHour = numeric::TruncateToInt64(
        static_cast<double>(demand * static_cast<float>(company->marketingBudget) / 10.0f * 3600.0f));

    MoneyManager& money = City().MoneyLedger();
    money.AddMoney(time * incomePerSecond, false, MoneySource::Services);
    // Multiplying by the time before dividing by 3600 keeps fractions of a second's cost in longer
    // spans. Demand 50 with budget 2 costs 36000 an hour, so 10 seconds cost 100.
    money.SubtractMoney(time * serviceCostPerSecond + time * marketingPerHour / 3600, false,
                        MoneySource::ServiceCosts);
    EmployeeWageBackgroundProcess(record, time);
}

BuildingBehavior* AddCompanyHqBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<CompanyHqBehavior>(scene);
}

}  // namespace bm
