#pragma once

#include "engine/math_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace bm {

// The physics of one scene: static boxes, four-wheeled ray-cast vehicles, box triggers and ray
// tests. Stepped at a fixed 60 Hz: Step(frameSeconds) runs as many whole steps as the time
// handed in so far covers, so a run with the same frame lengths is the same run. The engine
// behind it (Bullet) stays inside the implementation.
class PhysicsWorld {
public:
    using BodyId = std::int32_t;
    static constexpr double kStepSeconds = 1.0 / 60.0;

    // Collision groups: what a ray test can ask for.
    enum Group : std::int32_t { kGroundGroup = 1, kStaticGroup = 2, kVehicleGroup = 4 };

    struct VehicleShape {
        Vec3 halfExtents{0.9f, 0.6f, 2.0f};  // the body box, centred above the wheels
        float mass = 1200.0f;
        float wheelRadius = 0.35f;
        float suspensionRest = 0.25f;
        // Wheel contact points in the car's space (x right, z forward), front wheels first.
        std::vector<Vec3> wheels{{-0.8f, 0.0f, 1.3f}, {0.8f, 0.0f, 1.3f}, {-0.8f, 0.0f, -1.3f}, {0.8f, 0.0f, -1.3f}};
    };

    struct Pose {
        Vec3 position;
        Quat rotation;
    };

    struct RayHit {
        std::optional<BodyId> vehicle;  // the car hit, none for static shapes
        float distance = 0.0f;
    };

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The flat ground at height 0, as large as the given extent; the wheels stand on it alone.
    void AddGround(Vec3 min, Vec3 max);
    void AddStaticBox(Vec3 centre, Vec3 halfExtents, Quat rotation);

    BodyId AddVehicle(const VehicleShape& shape, Pose pose);
    void RemoveVehicle(BodyId vehicle);
    bool HasVehicle(BodyId vehicle) const;
    std::size_t VehicleCount() const;
    // Steering in radians (positive turns right), motor and brake torques per wheel.
    void SetWheel(BodyId vehicle, std::size_t wheel, float steeringRadians, float motorTorque, float brakeTorque);
    std::size_t WheelCount(BodyId vehicle) const;
    Vec3 WheelLocalPosition(BodyId vehicle, std::size_t wheel) const;
    // Pose of the wheel's visible shape in world space.
    Pose WheelPose(BodyId vehicle, std::size_t wheel) const;
    Pose GetPose(BodyId vehicle) const;
    void Teleport(BodyId vehicle, Pose pose);
    Vec3 GetVelocity(BodyId vehicle) const;
    void SetVelocity(BodyId vehicle, Vec3 velocity);
    void ApplyForce(BodyId vehicle, Vec3 force);

    // The first shape of the groups in mask along the segment, the vehicle `ignore` left out.
    std::optional<RayHit> RayTest(Vec3 from, Vec3 to, std::int32_t mask, std::optional<BodyId> ignore) const;

    // True when a shape of the groups in mask overlaps the box (by its bounds); the vehicle
    // `ignore` left out. Cheaper than rays: a car asks it before casting any.
    bool AnyInBox(Vec3 min, Vec3 max, std::int32_t mask, std::optional<BodyId> ignore) const;

    // A box trigger; the vehicles overlapping it after the last step.
    std::int32_t AddTrigger(Vec3 centre, Vec3 halfExtents);
    void VehiclesInTrigger(std::int32_t trigger, std::vector<BodyId>& out) const;

    // Runs the whole fixed steps that the time handed in covers; returns how many ran.
    int Step(double frameSeconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bm
