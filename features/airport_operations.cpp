/*
 * Connects the flight rules to the scene: it takes the fleet and city from the saved data, the
 * money from the ledger and the parking spots from the airport. Buying and scheduling change the
 * saved fleet first and then tell the airport, if there is one. The chief executive's routine
 * sends out grounded airplanes through the same scheduling rule as a request for a single
 * airplane.
 */
#include "features/airport_operations.h"

#include "cityview/airport_behavior.h"
#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/ceo.h"
#include "economy/money_manager.h"
#include "engine/log.h"
#include "features/airport_flights.h"
#include "saving/save_load_manager.h"

#include <algorithm>

namespace bm {

std::size_t GetMaxAirplanes(CityScene& scene) {
    const AirportBehavior* airport = AirportBehavior::Find(scene);
    // Without an airport the limit is 0, so BuyAirplane answers FleetFull.
    return airport != nullptr ? airport->ParkingSpotCount() : 0;
}

std::int32_t BuildingProperties::GetMaxAirplanes(CityScene& scene) const {
    // The qualification is needed: inside the class the plain name finds this method, which would
    // call itself.
    return static_cast<std::int32_t>(::bm::GetMaxAirplanes(scene));
}

std::int64_t GetAirplanePrice(CityScene& scene, AirplaneProperties::Model model) {
    return AirplaneProperties::GetPrice(model, scene.Persistence().airplaneProperties.size());
}

CityLocation GetCityLocation(CityScene& scene) {
    const auto& city = scene.Persistence().cityProperties;
    return city ? city->location : CityLocation{};
}

BuyAirplaneResult BuyAirplane(CityScene& scene, AirplaneProperties::Model model,
                              AirplaneProperties::ColorVariant colorVariant) {
    SaveLoadManager& persistence = scene.Persistence();
    if (persistence.airplaneProperties.size() >= GetMaxAirplanes(scene)) return BuyAirplaneResult::FleetFull;
    // Taken before the airplane joins the fleet, since the size of the fleet sets the price: a
    // first M1 costs 6,000,000, but 60,000,000 once one is owned.
    const std::int64_t price = GetAirplanePrice(scene, model);
    MoneyManager& money = scene.MoneyLedger();
    // Both refusals come before the first random draw and the first change, so a refused purchase
    // leaves fleet, money and random sequence alone.
    if (money.Money() < price) return BuyAirplaneResult::NotEnoughMoney;
    Random& random = scene.GetRandom();
    const std::int32_t id = DrawAirplaneId(random, persistence.airplaneProperties);
    persistence.AddAirplaneProperties(AirplaneProperties(id, DrawAirplaneName(random), model, colorVariant));
    money.SubtractMoney(price, true, MoneySource::Purchases);
    if (AirportBehavior* airport = AirportBehavior::Find(scene)) airport->FillParkingSpots();
    return BuyAirplaneResult::Bought;
}

bool ScheduleFlight(CityScene& scene, std::int32_t airplaneId, const Destination& destination) {
    AirplaneProperties& airplane = scene.Persistence().GetAirplaneProperties(airplaneId);
    // Fills in destination and flying time before the airport is told, and a refused airplane
    // never reaches StartAirplane.
    if (!::bm::ScheduleFlight(airplane, destination, GetCityLocation(scene))) return false;
    if (AirportBehavior* airport = AirportBehavior::Find(scene)) airport->StartAirplane(airplane);
    return true;
}

std::vector<Destination> GetDestinationsByDistance(CityScene& scene) {
    std::vector<Destination> destinations = Destination::GetAllDestinations(scene.Assets(), scene.GetLog());
    const CityLocation city = GetCityLocation(scene);
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(destinations.size());
    // Pairs each distance with its table index, so distances are computed once and not again in
    // every comparison.
    for (std::size_t i = 0; i < destinations.size(); ++i) order.emplace_back(destinations[i].GetDistance(city), i);
    // Compares distances only; being stable, it keeps equal ones in table order. Distances 500,
    // 200, 200 give the indices 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Destination> sorted;
    sorted.reserve(destinations.size());
    // Each index occurs once, so no destination is moved from twice.
    for (const auto& [distance, index] : order) sorted.push_back(std::move(destinations[index]));
    return sorted;
}

// The chief executive's part of the airport: every airplane on the ground, in fleet order, is
// sent to a destination drawn uniformly from the whole table.
void Ceo::ScheduleFlightIfEmpty(CityScene& scene, BuildingProperties& /*buildingProperties*/) const {
    std::vector<AirplaneProperties>& fleet = scene.Persistence().airplaneProperties;
    // Leaves before the destination table is fetched when nobody is on the ground, which includes
    // an empty fleet.
    if (std::none_of(fleet.begin(), fleet.end(), [](const AirplaneProperties& a) { return !a.GetIsFlying(); })) return;
    const std::vector<Destination> destinations = Destination::GetAllDestinations(scene.Assets(), scene.GetLog());
    // An empty table (no asset, or no line that parses) sends nobody anywhere.
    if (destinations.empty()) return;
    const CityLocation city = GetCityLocation(scene);
    AirportBehavior* airport = AirportBehavior::Find(scene);
    for (AirplaneProperties& airplane : fleet) {
        if (airplane.GetIsFlying()) continue;
        // The upper bound is exclusive, so three destinations give 0 to 2. Each airplane draws
        // anew, and several may get the same destination.
        const auto pick = scene.GetRandom().Range(0, static_cast<std::int32_t>(destinations.size()));
        ::bm::ScheduleFlight(airplane, destinations[static_cast<std::size_t>(pick)], city);
        // Without an airport the flight is still scheduled in the saved fleet.
        if (airport != nullptr) airport->StartAirplane(airplane);
    }
}

}  // namespace bm
