#pragma once

#include "cityview/traffic/car_grid.h"
#include "cityview/traffic/traffic_types.h"
#include "cityview/traffic/wheel_drive.h"
#include "engine/behavior.h"
#include "engine/physics_world.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace bm {
class Random;
}

namespace bm::TrafficSimulation {

class TrafficSystem;

// What a car drives in: the network, the physics and the stream its turns are drawn from.
class VehicleAI;
struct TrafficContext {
    TrafficSystem& trafficSystem;
    PhysicsWorld& physics;
    Random& random;
    // Every car on the street by its physics body, for the rays that hit one.
    const std::unordered_map<PhysicsWorld::BodyId, VehicleAI*>& carsByBody;
    // Every car's box as of this frame's steering, for the obstacle rays.
    const CarGrid& carGrid;
};

// One car's driver: follows the waypoints of its segments, brakes for what its rays see and
// obeys the status intersections give it. The vehicle manager steps it; the car's node follows
// its physics body.
class VehicleAI : public Behavior {
public:
    static constexpr const char* kTag = "AutonomousVehicle";

    VehicleAI(TrafficContext context, PhysicsWorld::BodyId body, WheelDrive drive);

    float waypointThresh = 6.0f;
    Vec3 raycastAnchor{0.0f, 0.0f, 2.1f};  // in the car's space: just ahead of its nose
    float raycastLength = 5.0f;
    float raySpacing = 2.0f;  // degrees
    std::int32_t raysNumber = 6;
    float emergencyBrakeThresh = 2.0f;
    float slowDownThresh = 4.0f;
    Status vehicleStatus = Status::GO;
    bool inIntersection = false;
    Target currentTarget;
    Target futureTarget;
    std::int32_t previousSegment = -1;
    std::int32_t prefabIndex = 0;
    bool calculatedThisFrame = false;
    // Set when the car was given its targets (spawned or loaded); else it finds its place.
    bool hasTarget = false;
    // Driven by hand (the developer's test controls): the driver leaves the wheel alone.
    bool manualControl = false;

    PhysicsWorld::BodyId Body() const { return body_; }
    PhysicsWorld& Physics() const { return context_.physics; }
    WheelDrive& Drive() { return drive_; }
    const WheelDrive& Drive() const { return drive_; }
    float InitialMaxSpeed() const { return initialMaxSpeed_; }

    // A random next segment of the current one, 0 when it has none.
    std::int32_t GetNextSegmentId();
    std::int32_t GetSegmentVehicleIsIn() const;
    bool ExceptionWouldOccur() const;

    // Called by the manager when the car joins the street: takes its place on the network.
    void PlaceOnNetwork(float waypointAnticipation);
    // A turn point took the car: it stands at x and z of `at` (keeping its height), facing as
    // `rotation` says, keeps its speed along the new heading and heads for `target`.
    void TakeTurn(Vec3 at, Quat rotation, Target target);
    // One step of the driver: the waypoint check, then the drive.
    void Step(double deltaSeconds);
    // After the physics step: how long the car has stood still. True once it has stood for
    // more than 30 seconds.
    bool TrackStandstill(double deltaSeconds);

    PhysicsWorld::Pose Pose() const;

    // Told when the car's node goes (a wall, the standstill rule, the end of the scene).
    std::function<void(VehicleAI&)> onDestroyed;
    void OnDestroy() override {
        if (onDestroyed) onDestroyed(*this);
    }

private:
    struct Obstacle {
        VehicleAI* car = nullptr;  // null for a static shape
        float distance = 0.0f;
    };

    void CheckWaypoint();
    void DriveStep(double deltaSeconds);
    std::optional<Obstacle> FindObstacle() const;
    Target FollowingTarget(Target target);
    Vec3 WaypointOf(Target target) const;
    bool ValidTarget(Target target) const;

    TrafficContext context_;
    PhysicsWorld::BodyId body_;
    WheelDrive drive_;
    float initialMaxSpeed_ = 50.0f;
    std::optional<Vec3> lastPosition_;
    mutable std::vector<const CarGrid::Box*> nearCars_;
    mutable std::vector<Vec3> rayFan_;
    mutable std::int32_t rayFanNumber_ = 0;
    mutable float rayFanSpacing_ = 0.0f;
    double stationarySeconds_ = 0.0;
};

}  // namespace bm::TrafficSimulation
