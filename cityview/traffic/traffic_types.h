#pragma once

#include <cstdint>
#include <tuple>

#include "saving/record_fields.h"

namespace bm::TrafficSimulation {

// What an intersection lets a car do.
enum class Status : std::int32_t { GO = 0, STOP = 1, SLOW_DOWN = 2 };
enum class IntersectionType : std::int32_t { STOP = 0, TRAFFIC_LIGHT = 1 };
enum class DriveType : std::int32_t { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };
// Speeds of a car are given in its unit: km/h (3.6 per m/s) or mph (2.237 per m/s).
enum class UnitType : std::int32_t { KMH = 0, MPH = 1 };

// A waypoint of the network: the segment's index and the waypoint's index on it.
struct Target {
    std::int32_t segment = 0;
    std::int32_t waypoint = 0;

    static constexpr auto Fields() {
        return std::make_tuple(Field("segment", &Target::segment), Field("waypoint", &Target::waypoint));
    }
    friend bool operator==(const Target&, const Target&) = default;
};

}  // namespace bm::TrafficSimulation
