#include "economy/real_estate_behavior.h"

#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/demand_growth.h"
#include "economy/income_breakdown.h"
#include "economy/money_manager.h"
#include "economy/numeric.h"
#include "saving/save_load_manager.h"

namespace bm {

namespace {
// One catch-up step per 5 seconds; the factor is what 1/5 reads as in single precision here.
constexpr float kCatchUpStepsPerSecond = 0.20000002f;
}  // namespace

void RealEstateBehavior::BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) {
    BuildingProperties& record = buildingProperties;
    const std::int32_t tenantsBefore = record.GetTenantsAsInt();
    if (record.GetTenantsAsInt() <= 0) record.tenants = 1.0f;

    const auto seconds = static_cast<float>(time);
    std::int64_t stepsLeft = 0;
    if (catchUpTimeOfflineRunning) {
        // tenants += GetDemandChangeNormalized(tenants) once per step, bit for bit. Growth never
        // takes tenants away, so a home that overfills on the way ends overfull whatever the
        // later steps add: the chief executive is asked with the tenants it overfilled with, and
        // the remaining steps are taken only if that raises the limit.
        stepsLeft = numeric::TruncateToInt32(seconds * kCatchUpStepsPerSecond);
        record.tenants = GrowDemandByNormalizedStepsUntilAbove(record.tenants, stepsLeft,
                                                               static_cast<float>(record.GetMaxTenants()));
    } else {
        record.tenants += GetDemandChange(record.tenants) * seconds;
    }

    if (record.tenants > static_cast<float>(record.GetMaxTenants())) {
        AskChiefExecutiveToUpgrade(record);
        const auto maxTenants = static_cast<float>(record.GetMaxTenants());
        if (stepsLeft > 0 && !(record.tenants > maxTenants)) {
            record.tenants = GrowDemandByNormalizedStepsUntilAbove(record.tenants, stepsLeft, maxTenants);
        }
        if (record.tenants > maxTenants) record.tenants = maxTenants;
    }

    const std::int32_t meanTenants =
        numeric::TruncateToInt32((record.tenants + static_cast<float>(tenantsBefore)) * 0.5f);
    const float multiplier = City().Persistence().EarningsMultiplier();
    City().MoneyLedger().AddMoney(RentEarned(multiplier, record.GetRentPerHour(meanTenants), seconds), false,
                                  MoneySource::Rent);
}

}  // namespace bm
