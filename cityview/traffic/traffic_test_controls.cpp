/*
 * Turns one frame's keys into driving a single car or switching all of them. An arrow key claims
 * the car nearest the view by setting manualControl, which makes its own Step return early, and
 * Frame then calls Move on its drive instead.
 */
#include "cityview/traffic/traffic_test_controls.h"

#include "cityview/traffic/vehicle_ai.h"
#include "cityview/traffic/vehicle_manager.h"
#include "platform/input.h"

namespace bm {

using namespace TrafficSimulation;

void TrafficTestControls::Frame(const InputState& input, double deltaSeconds) {
    const float vertical = (input.KeyHeld(InputKey::Up) ? 1.0f : 0.0f) - (input.KeyHeld(InputKey::Down) ? 1.0f : 0.0f);
    const float horizontal =
        (input.KeyHeld(InputKey::Right) ? 1.0f : 0.0f) - (input.KeyHeld(InputKey::Left) ? 1.0f : 0.0f);
    const bool steering = input.KeyHeld(InputKey::Up) || input.KeyHeld(InputKey::Down) ||
                          input.KeyHeld(InputKey::Left) || input.KeyHeld(InputKey::Right);
    if (!steering && input.KeyWentDown(InputKey::Space)) {
        // Let go first, so no car stays under manual control across the switch.
        Release();
        manager_.SetCarsActive(!manager_.CarsActive());
        return;
    }
    if (!manager_.CarsActive()) return;
    if (steering && driven_ == nullptr) {
        driven_ = manager_.CarNearestToView();
        if (driven_ != nullptr) driven_->manualControl = true;
    }
    if (driven_ == nullptr) return;
    // Until the release time is up the car still gets Move, with zero input.
    idleSeconds_ = steering ? 0.0 : idleSeconds_ + deltaSeconds;
    if (idleSeconds_ > kReleaseSeconds) {
        Release();
        return;
    }
    const bool brake = steering && input.KeyHeld(InputKey::Space);
    WheelDrive& drive = driven_->Drive();
    // The driver's last step may have left a lowered limit, and it does not reset it while the car
    // is driven by hand.
    drive.maxSpeed = driven_->InitialMaxSpeed();
    drive.Move(manager_.Physics(), driven_->Body(), deltaSeconds, brake ? 0.0f : vertical, horizontal,
               brake ? 1.0f : 0.0f);
}

// Unlike Release this leaves the car itself untouched, as it is going away.
void TrafficTestControls::Forget(const VehicleAI& car) {
    if (driven_ == &car) {
        driven_ = nullptr;
        idleSeconds_ = 0.0;
    }
}

void TrafficTestControls::Release() {
    if (driven_ != nullptr) driven_->manualControl = false;
    driven_ = nullptr;
    idleSeconds_ = 0.0;
}

}  // namespace bm
