#pragma once

#include "economy/building_behavior.h"

namespace bm {

// Homes: tenants move in as demand grows, up to level³, and pay rent on the mean of the
// tenants before and after the tick.
class RealEstateBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

protected:
    void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) override;
};

}  // namespace bm
