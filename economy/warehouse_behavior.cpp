/*
 * Moves the demand for each of a company's products with time. A product without demand first gets
 * a starting value from its margin. A live tick then adds one change scaled by the seconds, while
 * a catch-up turns the growth chance into a number of steps and applies them in sequence.
 */
#include "economy/warehouse_behavior.h"

#include "cityview/city_scene.h"
#include "economy/building_behavior_factory.h"
#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "engine/node.h"
#include "saving/save_load_manager.h"

#include <cmath>
#include <limits>

namespace bm {

float WarehouseBehavior::StartingDemand(float salePrice, float productionCost) {
    const float margin = salePrice - productionCost;
    // Equal prices must return before the division by the margin. A price of 12 at a cost of 10
    // gives 5; a price of 8 gives 20.
    if (salePrice == productionCost) return 10.0f;
    if (margin < 0.0f) return std::fabs(margin) * 10.0f;
    return 1.0f / margin * 10.0f;
}

std::int64_t CatchUpGrowthSteps(float percent, float seconds) {
    const float chance = percent / 100.0f;
    // Chance of growth minus chance of none: 75 percent over 100 seconds gives 0.5 × 100 = 50
    // steps, and 50 percent or less gives none.
    const float steps = (chance - (1.0f - chance)) * seconds;
    if (!std::isfinite(steps) || steps < 1.0f) return 0;
    // Converting a float beyond the integer's range is undefined, so large values are capped
    // first.
    if (steps >= 9.2e18f) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(steps);
}

float GrowDemandNormalized(float demand, std::int64_t steps) {
    // Bit for bit the step-by-step growth, at about one step's cost per run of equal steps.
    return GrowDemandByNormalizedSteps(demand, steps);
}

void WarehouseBehavior::BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) {
    CompanyProperties* company = City().Persistence().companyProperties.Find(buildingProperties.companyId);
    if (company == nullptr) return;
    const auto seconds = static_cast<float>(time);
    for (Product& product : company->products) {
        if (product.demand <= 0.0f) product.demand = StartingDemand(product.salePrice, product.productionCost);
        if (catchUpTimeOfflineRunning) {
            // The chance of growth in percent; only the catch-up uses it.
            const float percent = product.productionCost / product.salePrice * 70.0f +
                                  static_cast<float>(product.developmentLevel) * 3.0f;
            product.demand = GrowDemandNormalized(product.demand, CatchUpGrowthSteps(percent, seconds));
        } else {
            // The change is taken once, from the demand before the tick, however long the tick is.
            product.demand += GetDemandChange(product.demand) * seconds;
        }
    }
}

BuildingBehavior* AddWarehouseBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<WarehouseBehavior>(scene);
}

}  // namespace bm
