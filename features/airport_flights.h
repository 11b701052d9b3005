#pragma once

#include "features/airplane_properties.h"
#include "features/destination.h"

#include <cstdint>
#include <vector>

namespace bm {

class Random;

// The fleet's flight rules, free of the scene: the airport's tick and the chief executive use
// them, and so do the windows through the airport's operations.

// What an ended flight pays: trunc(multiplier × (meters ÷ 100)) in single precision; never
// below 0, so no flight ever takes money.
std::int64_t FlightPay(std::int32_t distance, float earningsMultiplier);

// Counts one airplane's flight down by `time` seconds. An airplane on the ground only has its
// destination cleared. True when the flight ended in this tick; the caller pays and lands it
// (EndFlight) then.
bool AdvanceFlight(AirplaneProperties& airplane, std::int64_t time);
// On the ground again: no time left, no destination, no distance.
void EndFlight(AirplaneProperties& airplane);

// Sends an airplane on the ground to a destination: the truncated distance from the city and
// the flight time of that distance. An airplane that is flying is refused (false).
bool ScheduleFlight(AirplaneProperties& airplane, const Destination& destination, const CityLocation& city);

// A new airplane id from 0 to 2^31 − 2, drawn again while some airplane of the fleet has it.
std::int32_t DrawAirplaneId(Random& random, const std::vector<AirplaneProperties>& fleet);

}  // namespace bm
