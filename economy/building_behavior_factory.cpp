/*
 * Gives a placed building model the behaviour that makes it tick. AddBuildingBehavior gets a
 * function from BuildingBehaviorFactoryFor, which picks it from a table by the kind's number, and
 * calls it with the node and the scene. Callers have to accept null, which stands for an unknown
 * kind or for a second airport.
 */
#include "economy/building_behavior_factory.h"

#include "cityview/airport_behavior.h"
#include "cityview/city_scene.h"
#include "economy/real_estate_behavior.h"
#include "economy/simple_building_behaviors.h"
#include "engine/log.h"
#include "engine/node.h"

#include <array>
#include <string>

namespace bm {

namespace {
// The position in this table is the numeric value of the BuildingType, so the rows must follow the
// order of the enum. A new kind needs its row at the matching place; a row left out at the end
// would be null and be treated as an unknown kind.
constexpr std::array<BuildingBehaviorFactory, kBuildingTypeCount> kFactories = {
    &AddRealEstateBehavior,       // RealEstate
    &AddShopBehavior,             // Commercial
    &AddFactoryBehavior,          // Factory
    &AddStockExchangeBehavior,    // StockExchange
    &AddCompanyHqBehavior,        // CompanyHQ
    &AddResearchDeptBehavior,     // ResearchDepartment
    &AddClickerBuildingBehavior,  // ClickerBuilding
    &FindAirportBehavior,         // Airport
    &AddMayorMansionBehavior,     // MayorMansion
    &AddParkBehavior,             // Park
    &AddWarehouseBehavior,        // Warehouse
};

}  // namespace

BuildingBehaviorFactory BuildingBehaviorFactoryFor(BuildingType type) {
    const auto number = static_cast<std::int32_t>(type);
    // The number is checked before it is used as an index, so a value cast from outside the enum
    // gives null instead of a read past the table.
    return IsKnownBuildingType(number) ? kFactories[static_cast<std::size_t>(number)] : nullptr;
}

BuildingBehavior* AddBuildingBehavior(BuildingType type, Node& building, CityScene& scene) {
    const BuildingBehaviorFactory factory = BuildingBehaviorFactoryFor(type);
    if (factory == nullptr) {
        scene.GetLog().Warning("Unknown building kind " + std::to_string(static_cast<std::int32_t>(type)) + " on " +
                               building.Name());
        return nullptr;
    }
    return factory(building, scene);
}

// AddBehavior returns a reference, so the adders of this form never give null.
BuildingBehavior* AddRealEstateBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<RealEstateBehavior>(scene);
}
BuildingBehavior* AddStockExchangeBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<StockExchangeBehavior>(scene);
}
BuildingBehavior* AddClickerBuildingBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<ClickerBuildingBehavior>(scene);
}
BuildingBehavior* AddMayorMansionBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<MayorMansionBehavior>(scene);
}
BuildingBehavior* AddParkBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<ParkBehavior>(scene);
}

// The airport's behaviour belongs to its model: one already there is used; a model that comes
// without one gets it here, so the city always has its airport scene.
BuildingBehavior* FindAirportBehavior(Node& building, CityScene& scene) {
    if (auto* own = building.GetBehaviorInDescendants<AirportBehavior>()) return own;
    // An airport on another living node keeps its role, and this building gets none. One whose
    // node is already destroyed does not count, so an airport built after the old one was removed
    // still gets its behaviour.
    if (AirportBehavior* other = AirportBehavior::Find(scene); other != nullptr && &other->GetNode() != &building &&
                                                                !other->GetNode().IsDestroyed()) {
        scene.GetLog().Warning("A second airport on " + building.Name() + " stands without a tick");
        return nullptr;
    }
    return &building.AddBehavior<AirportBehavior>(scene);
}

}  // namespace bm
