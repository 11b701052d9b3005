#pragma once

#include "cityview/traffic/traffic_types.h"
#include "engine/physics_world.h"

#include <vector>

namespace bm::TrafficSimulation {

// A car's drive on its four physics wheels: steering toward the asked value, motor torque to
// the driven wheels, brakes on the rear wheels, a speed cap and a down force.
struct WheelDrive {
    float maxTorque = 300.0f;
    float brakeTorque = 30000.0f;
    float downForce = 100.0f;
    float maxAngle = 30.0f;  // degrees
    float steeringLerp = 20.0f;
    float steeringSpeedMax = 20.0f;
    float minSpeed = 5.0f;   // in the car's unit
    float maxSpeed = 50.0f;  // in the car's unit
    UnitType unitType = UnitType::KMH;
    DriveType driveType = DriveType::RearWheelDrive;
    bool animateWheels = true;

    float currentSteering = 0.0f;

    // Metres per second of a speed in the car's unit, and back.
    float GetSpeedMS(float speed) const;
    float GetSpeedUnit(float metresPerSecond) const;

    // One frame: acceleration −1..1, steering −1..1 (right is positive), brake 0..1.
    void Move(PhysicsWorld& world, PhysicsWorld::BodyId body, double deltaSeconds, float acceleration, float steering,
              float brake);

private:
    // Where the body's wheels sit along the car (their z), read once: a car's wheels never move.
    PhysicsWorld::BodyId wheelsOf_ = 0;
    std::vector<float> wheelZ_;
};

}  // namespace bm::TrafficSimulation
