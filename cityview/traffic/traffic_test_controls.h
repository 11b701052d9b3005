#pragma once

#include <optional>

namespace bm {

struct InputState;
class VehicleManager;

namespace TrafficSimulation {
class VehicleAI;
}

// The developer's test controls for the street, read by the vehicle manager each frame while
// the "developer" setting is 1. The arrow keys drive one car by hand (up and down accelerate
// and reverse, left and right steer); Space brakes it while an arrow key is held. Space on its
// own switches every car off and back on, the junctions keeping their lists meanwhile. A car
// left without an arrow key for kReleaseSeconds goes back to its driver.
class TrafficTestControls {
public:
    static constexpr double kReleaseSeconds = 3.0;

    explicit TrafficTestControls(VehicleManager& manager) : manager_(manager) {}

    // Before the cars are stepped.
    void Frame(const InputState& input, double deltaSeconds);
    // The car driven by hand, if any.
    TrafficSimulation::VehicleAI* DrivenCar() const { return driven_; }
    // The car is gone from the street.
    void Forget(const TrafficSimulation::VehicleAI& car);

private:
    void Release();

    VehicleManager& manager_;
    TrafficSimulation::VehicleAI* driven_ = nullptr;
    double idleSeconds_ = 0.0;
};

}  // namespace bm
