/*
 * Turns one frame's driving input into wheel commands and body forces. Move blends the steering,
 * commands the wheels, then caps the speed and presses the car down with a force based on the
 * capped velocity. The steering and the wheel positions carry over between calls, so two cars
 * sharing one WheelDrive would blend into each other's steering.
 */
#include "cityview/traffic/wheel_drive.h"

#include <algorithm>
#include <cmath>

namespace bm::TrafficSimulation {

namespace {
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

float UnitsPerMetrePerSecond(UnitType unit) { return unit == UnitType::KMH ? 3.6f : 2.237f; }

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace

float WheelDrive::GetSpeedMS(float speed) const { return speed / UnitsPerMetrePerSecond(unitType); }

float WheelDrive::GetSpeedUnit(float metresPerSecond) const {
    return metresPerSecond * UnitsPerMetrePerSecond(unitType);
}

void WheelDrive::Move(PhysicsWorld& world, PhysicsWorld::BodyId body, double deltaSeconds, float acceleration,
                      float steering, float brake) {
    // With steeringLerp 20 a 0.01 s frame closes 0.2 of the gap to the asked steering; from 0.05 s
    // on the clamp stops at the target instead of overshooting it.
    const float blend = std::clamp(static_cast<float>(deltaSeconds) * steeringLerp, 0.0f, 1.0f);
    currentSteering += (steering - currentSteering) * blend;
    const float steeringAngle = currentSteering * maxAngle * kDegreesToRadians;

    if (wheelsOf_ != body) {
        wheelZ_.clear();
        for (std::size_t wheel = 0; wheel < world.WheelCount(body); ++wheel) {
            wheelZ_.push_back(world.WheelLocalPosition(body, wheel).z);
        }
        wheelsOf_ = body;
    }
    const float motor = maxTorque * acceleration;
    for (std::size_t wheel = 0; wheel < wheelZ_.size(); ++wheel) {
        const float z = wheelZ_[wheel];
        const bool front = z > 0.0f;
        const bool rear = z < 0.0f;
        float wheelMotor = 0.0f;
        if (rear && driveType != DriveType::FrontWheelDrive) wheelMotor = motor;
        // A wheel at exactly z 0 is driven like a front one but neither steers nor brakes.
        if (z >= 0.0f && driveType != DriveType::RearWheelDrive) wheelMotor = motor;
        const float wheelBrake = rear && brake > 0.0f ? brakeTorque : 0.0f;
        world.SetWheel(body, wheel, front ? steeringAngle : 0.0f, wheelMotor, wheelBrake);
    }

    Vec3 velocity = world.GetVelocity(body);
    const float speed = Length(velocity);
    // Scaling the whole vector keeps its direction; 50 km/h caps it at about 13.9 m/s.
    if (GetSpeedUnit(speed) > maxSpeed && speed > 0.0f) {
        velocity = velocity * (GetSpeedMS(maxSpeed) / speed);
        world.SetVelocity(body, velocity);
    }
    const Vec3 up = world.GetPose(body).rotation.Rotate({0.0f, 1.0f, 0.0f});
    world.ApplyForce(body, up * (-downForce * Length(velocity)));
}

}  // namespace bm::TrafficSimulation
