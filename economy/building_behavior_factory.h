#pragma once

#include "economy/building_type.h"

namespace bm {

class BuildingBehavior;
class CityScene;
class Node;

// Attaches the behaviour of a building kind to a placed building model. Returns null when the
// kind brings none (yet); the building then stands but does not tick.
using BuildingBehaviorFactory = BuildingBehavior* (*)(Node& building, CityScene& scene);

BuildingBehaviorFactory BuildingBehaviorFactoryFor(BuildingType type);
BuildingBehavior* AddBuildingBehavior(BuildingType type, Node& building, CityScene& scene);

BuildingBehavior* AddRealEstateBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddShopBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddFactoryBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddStockExchangeBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddCompanyHqBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddResearchDeptBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddClickerBuildingBehavior(Node& building, CityScene& scene);
// The airport's behaviour is part of its model: it is looked up, not added.
BuildingBehavior* FindAirportBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddMayorMansionBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddParkBehavior(Node& building, CityScene& scene);
BuildingBehavior* AddWarehouseBehavior(Node& building, CityScene& scene);

}  // namespace bm
