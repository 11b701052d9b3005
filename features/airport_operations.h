#pragma once

#include "features/airplane_properties.h"
#include "features/destination.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bm {

class CityScene;

// The airport's operations on a city: what the airport's windows and the command line call.

// The stands of the city's airport (0 without one): the most airplanes the fleet holds.
std::size_t GetMaxAirplanes(CityScene& scene);
// What the next airplane of this model costs (a tenth while the fleet is empty).
std::int64_t GetAirplanePrice(CityScene& scene, AirplaneProperties::Model model);
// Where the player's city lies (0, 0 before there is a city record).
CityLocation GetCityLocation(CityScene& scene);

enum class BuyAirplaneResult : std::uint8_t { Bought, NotEnoughMoney, FleetFull };
// Buys one airplane: refused while the fleet fills every stand or the money is short of the
// price; otherwise a record with a fresh id and a drawn name joins the fleet, the price is
// paid with the counter refreshed and the parked airplanes are rebuilt.
BuyAirplaneResult BuyAirplane(CityScene& scene, AirplaneProperties::Model model,
                              AirplaneProperties::ColorVariant colorVariant);

// Sends the airplane with that id to the destination and plays its departure; false (nothing
// changes) while it is flying. Fails with "AirplanePropertiesNotFoundException: ..." for an
// unknown id.
bool ScheduleFlight(CityScene& scene, std::int32_t airplaneId, const Destination& destination);

// Every destination, nearest to the city first (ties keep the table's order).
std::vector<Destination> GetDestinationsByDistance(CityScene& scene);

}  // namespace bm
