#pragma once

#include "cityview/traffic/traffic_types.h"
#include "engine/behavior.h"
#include "engine/math_types.h"

#include <cstdint>
#include <functional>

namespace bm::TrafficSimulation {

// A scene object the vehicle manager keeps in a list of its own (so a frame need not search the
// street's nodes for it): it tells the manager when its node goes.
class ListedTrafficObject : public Behavior {
public:
    std::function<void(ListedTrafficObject&)> onDestroyed;
    void OnDestroy() override {
        if (onDestroyed) onDestroyed(*this);
    }
};

// A place where new cars join the street, with the waypoint they head for first.
class CarSpawnBehavior : public ListedTrafficObject {
public:
    static constexpr double kSpawnSeconds = 15.0;
    explicit CarSpawnBehavior(Target firstTarget) : target(firstTarget) {}

    Target target;
    double timer = 0.0;
};

// A turn point: a car that drives into the trigger is put at the turn position (keeping its
// height), takes the turn's rotation and heads on for the turn's target.
class CarTurnBehavior : public Behavior {
public:
    CarTurnBehavior(std::int32_t triggerId, Vec3 position, Quat rotation, Target next)
        : trigger(triggerId), turnPosition(position), turnRotation(rotation), target(next) {}
    std::int32_t trigger;
    Vec3 turnPosition;
    Quat turnRotation;
    Target target;
};

// A trigger at the edge of the map: a car that drives into it is taken off the street.
class DestroyCarWallBehavior : public Behavior {
public:
    explicit DestroyCarWallBehavior(std::int32_t triggerId) : trigger(triggerId) {}
    std::int32_t trigger;
};

// One traffic light: red while its group is the junction's red group, else green.
class RedLightStatus : public ListedTrafficObject {
public:
    static constexpr const char* kRedModel = "Traffic/Light_Red";
    static constexpr const char* kGreenModel = "Traffic/Light_Green";

    RedLightStatus(std::int32_t group, std::int32_t intersectionIndex)
        : lightGroupId(group), intersection(intersectionIndex) {}
    std::int32_t lightGroupId;
    std::int32_t intersection;  // index into the network's intersections
};

}  // namespace bm::TrafficSimulation
