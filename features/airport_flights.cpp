/*
 * Carries one airplane through a flight using only its own record: scheduling sets destination,
 * distance and time left, ticks count the time down, and landing clears all three. Pay is worked
 * out from the distance, so it must be read before EndFlight resets it.
 */
#include "features/airport_flights.h"

#include "economy/numeric.h"
#include "engine/random.h"

#include <algorithm>
#include <limits>

namespace bm {

std::int64_t FlightPay(std::int32_t distance, float earningsMultiplier) {
    const float reward = static_cast<float>(GetMoneyReward(distance));
    // The product is formed in float and widened only afterwards; widening earlier could change
    // the truncated result.
    return std::max<std::int64_t>(0, numeric::TruncateToInt64(static_cast<double>(earningsMultiplier * reward)));
}

bool AdvanceFlight(AirplaneProperties& airplane, std::int64_t time) {
    if (airplane.flyingTimeLeft <= 0) {
        airplane.targetDestination.clear();
        return false;
    }
    // 64 bits keep a long tick from overflowing, and a negative one counts as 0.
    const std::int64_t left = static_cast<std::int64_t>(airplane.flyingTimeLeft) - std::max<std::int64_t>(time, 0);
    if (left > 0) {
        airplane.flyingTimeLeft = static_cast<std::int32_t>(left);
        return false;
    }
    // The record is left as it was: with 30 seconds left and a tick of 45, the field still says
    // 30. Without EndFlight the next such tick would report the end again.
    return true;
}

void EndFlight(AirplaneProperties& airplane) {
    airplane.flyingTimeLeft = 0;
    airplane.targetDestination.clear();
    airplane.currentFlightDistance = 0;
}

bool ScheduleFlight(AirplaneProperties& airplane, const Destination& destination, const CityLocation& city) {
    if (airplane.GetIsFlying()) return false;
    airplane.targetDestination = destination.name;
    airplane.currentFlightDistance = numeric::TruncateToInt32(destination.GetDistance(city));
    airplane.flyingTimeLeft = airplane.GetTotalFlyingTime(airplane.currentFlightDistance);
    return true;
}

std::int32_t DrawAirplaneId(Random& random, const std::vector<AirplaneProperties>& fleet) {
    while (true) {
        const std::int32_t id = random.Range(0, std::numeric_limits<std::int32_t>::max());
        const bool taken =
            std::any_of(fleet.begin(), fleet.end(), [id](const AirplaneProperties& plane) { return plane.id == id; });
        if (!taken) return id;
    }
}

}  // namespace bm
