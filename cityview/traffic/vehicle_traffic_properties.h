#pragma once

#include "cityview/traffic/traffic_types.h"
#include "saving/record_fields.h"
#include "saving/serializable_types.h"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace bm {

// The stored setting that holds the cars on the street (a record list).
inline constexpr std::string_view kVehicleTrafficPropertiesSetting = "vehicleTrafficProperties";

// A car on the street as it is saved: its model, where it stands and where it drives to.
struct VehicleTrafficProperties {
    std::int32_t carPrefabIndex = 0;
    SerializableVector3 position;
    SerializableQuaternion rotation;
    TrafficSimulation::Target currentTarget;
    TrafficSimulation::Target futureTarget;

    static constexpr auto Fields() {
        return std::make_tuple(Field("carPrefabIndex", &VehicleTrafficProperties::carPrefabIndex),
                               Field("position", &VehicleTrafficProperties::position),
                               Field("rotation", &VehicleTrafficProperties::rotation),
                               Field("currentTarget", &VehicleTrafficProperties::currentTarget),
                               Field("futureTarget", &VehicleTrafficProperties::futureTarget));
    }

    // A car at exactly the origin or heading for segment 0 is not saved.
    bool IsValid() const {
        return !(position.x == 0.0f && position.y == 0.0f && position.z == 0.0f) && currentTarget.segment != 0;
    }
};

}  // namespace bm
