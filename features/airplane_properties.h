#pragma once

#include "saving/record_fields.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace bm {

// One airplane of the airport's fleet, as it is saved. The airport's rules (prices, speeds,
// flights) build on this record.
struct AirplaneProperties {
    enum class Model : std::int32_t { M1 = 0, M2 = 1, M3 = 2 };
    enum class ColorVariant : std::int32_t { Green = 0, White = 1, Yellow = 2, Red = 3, Blue = 4, Grey = 5, DarkBlue = 6, DarkGreen = 7 };

    std::int32_t id = 0;
    std::string name;
    std::int32_t flyingTimeLeft = 0;  // seconds; 0 or less on the ground
    std::string targetDestination;
    std::int32_t currentFlightDistance = 0;  // meters
    Model model = Model::M1;
    ColorVariant colorVariant = ColorVariant::Green;

    static constexpr auto Fields() {
        using A = AirplaneProperties;
        return std::make_tuple(Field("id", &A::id), Field("name", &A::name), Field("flyingTimeLeft", &A::flyingTimeLeft),
                               Field("targetDestination", &A::targetDestination),
                               Field("currentFlightDistance", &A::currentFlightDistance), Field("model", &A::model),
                               Field("colorVariant", &A::colorVariant));
    }

    bool GetIsFlying() const { return flyingTimeLeft > 0; }
};

}  // namespace bm
