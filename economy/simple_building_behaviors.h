#pragma once

#include "economy/building_behavior.h"

namespace bm {

// Kinds whose tick does nothing of its own: their effects live elsewhere (the mansion's
// improvements, the stock exchange's trading). The base still counts down a stored upgrade.
class ParkBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

protected:
    void BackgroundProcess(BuildingProperties&, std::int64_t) override {}
};

class MayorMansionBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

protected:
    void BackgroundProcess(BuildingProperties&, std::int64_t) override {}
};

class StockExchangeBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

protected:
    void BackgroundProcess(BuildingProperties&, std::int64_t) override {}
};

// The clicker building's tick pays the chief executive's salary; tapping it is its window's.
class ClickerBuildingBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

protected:
    void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) override;
};

}  // namespace bm
