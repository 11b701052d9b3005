/*
 * Charges the chief executive's salary for each tick's time: 7200 an hour over 10 seconds costs
 * 20, fractions dropped. Without the service or a salary nothing is booked.
 */
#include "economy/simple_building_behaviors.h"

#include "cityview/city_scene.h"
#include "economy/chief_executive_hooks.h"
#include "economy/money_manager.h"

namespace bm {

void ClickerBuildingBehavior::BackgroundProcess(BuildingProperties& /*buildingProperties*/, std::int64_t time) {
    const auto* chiefExecutive = City().GetServices().Find<ChiefExecutiveHooks>();
    if (chiefExecutive == nullptr) return;
    if (const auto salary = chiefExecutive->SalaryPerHour())
        City().MoneyLedger().SubtractMoney(time * *salary / 3600, false, MoneySource::Wages);
}

}  // namespace bm
