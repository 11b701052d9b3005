#pragma once

#include "economy/building_behavior.h"

#include <cstdint>

namespace bm {

// A research department raises products one development level at a time. Idle, it picks by
// itself the lowest-level upgradable product of all the city's companies and joins that
// product's company for it.
class ResearchDeptBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

protected:
    void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) override;

private:
    void ChooseNextProduct(BuildingProperties& record);
};

}  // namespace bm
