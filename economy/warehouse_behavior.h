#pragma once

#include "economy/building_behavior.h"

#include <cstdint>

namespace bm {

// A production company's warehouse: its level bounds the company's stock (see
// InventorySpaceLeft) and its tick moves each product's demand. It earns, pays and employs
// nothing itself.
class WarehouseBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

    // The demand a product starts from, from its margin: 10 at no margin, |margin| × 10 at a
    // loss, 10 / margin at a profit.
    static float StartingDemand(float salePrice, float productionCost);

protected:
    void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) override;
};

// The number of normalized growth steps a catch-up of `seconds` applies for a growth chance
// of `percent`: (p/100 − (1 − p/100)) × seconds, truncated; 0 when that is not positive or not
// a finite number (a price of 0 makes the chance infinite or undefined).
std::int64_t CatchUpGrowthSteps(float percent, float seconds);

// Applies `steps` normalized growth steps to a demand, each to the value the one before left.
float GrowDemandNormalized(float demand, std::int64_t steps);

}  // namespace bm
