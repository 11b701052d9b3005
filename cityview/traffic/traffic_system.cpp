/*
 * Keeps the rules of the junctions and builds the network from scene data. Nothing here moves a
 * car: trigger events and the light timers write vehicleStatus, which the car's driver reads when
 * it next drives. A car that has to wait goes into vehiclesQueue, and a stop junction also lists
 * the cars it has let in, since its next decision depends on both lists being empty. The lists
 * hold plain pointers, so a car must be passed to Forget before it is destroyed. SaveTrafficSystem
 * has to run before ResumeTrafficSystem for there to be anything to restore.
 */
#include "cityview/traffic/traffic_system.h"

#include "cityview/scene_data.h"
#include "cityview/traffic/vehicle_ai.h"

#include <algorithm>
#include <cmath>

namespace bm::TrafficSimulation {

namespace {
float Distance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <class List>
bool Holds(const List& list, const VehicleAI* car) {
    return std::find(list.begin(), list.end(), car) != list.end();
}

// Takes out each occurrence and keeps the order of the rest, which matters because the queue's
// front is the next car to go. A car that is not listed changes nothing.
void Erase(std::vector<VehicleAI*>& list, const VehicleAI* car) {
    list.erase(std::remove(list.begin(), list.end(), car), list.end());
}
}  // namespace

// The detour by way of the point is compared with the straight piece, so the tolerance is not a
// sideways distance. For a 10 long piece, a point 1 beside its middle makes a detour of 5.099 +
// 5.099 - 10 = 0.198: off the segment at a threshold of 0.1, on it at 1.5. Fewer than two
// waypoints give false.
bool Segment::IsOnSegment(Vec3 point, float threshold) const {
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
        const Vec3 a = waypoints[i];
        const Vec3 b = waypoints[i + 1];
        const float detour = Distance(a, point) + Distance(point, b) - Distance(a, b);
        if (detour > -threshold && detour < threshold) return true;
    }
    return false;
}

void Intersection::Update(double deltaSeconds) {
    if (intersectionType != IntersectionType::TRAFFIC_LIGHT) return;
    // The countdown runs before the switch below, so one started in this call is first shortened
    // in the next.
    if (orangeTimer_ >= 0.0) {
        orangeTimer_ -= deltaSeconds;
        if (orangeTimer_ <= 0.0) {
            orangeTimer_ = -1.0;
            MoveVehiclesQueue();
        }
    }
    lightsTimer_ += deltaSeconds;
    if (lightsTimer_ >= lightsDuration) {
        // The overshoot is carried on so the cycle does not drift: at 8.02 of 8 seconds the new
        // phase starts at 0.02.
        lightsTimer_ -= lightsDuration;
        SwitchLights();
    }
}

void Intersection::SwitchLights() {
    currentRedLightsGroup = currentRedLightsGroup == 1 ? 2 : 1;
    // The red group changes at once, but cars already queued are let go only when this countdown
    // ends.
    orangeTimer_ = orangeLightDuration;
}

bool Intersection::IsRedSegment(std::int32_t segment) const {
    return Contains(currentRedLightsGroup == 1 ? lightsNbr1 : lightsNbr2, segment);
}

void Intersection::MoveVehiclesQueue() {
    // The loop runs over a copy because Erase changes the queue under it.
    const std::vector<VehicleAI*> queued = vehiclesQueue;
    for (VehicleAI* car : queued) {
        if (car->ExceptionWouldOccur()) break;
        if (!IsRedSegment(car->GetSegmentVehicleIsIn())) {
            car->vehicleStatus = Status::GO;
            Erase(vehiclesQueue, car);
        }
    }
}

void Intersection::OnCarEnter(VehicleAI& car, double sceneSeconds) {
    // Set even when the car is not listed below: while it is true the driver stops steering for
    // its waypoint.
    car.inIntersection = true;
    // A car already in a list keeps its status and place, so a repeated event cannot queue it
    // twice.
    if (Holds(vehiclesQueue, &car) || Holds(vehiclesInIntersection, &car) || sceneSeconds < 0.5) return;
    if (car.ExceptionWouldOccur()) return;
    const std::int32_t segment = car.GetSegmentVehicleIsIn();
    if (intersectionType == IntersectionType::STOP) {
        if (Contains(prioritySegments, segment)) {
            car.vehicleStatus = Status::SLOW_DOWN;
            vehiclesInIntersection.push_back(&car);
        } else if (vehiclesQueue.empty() && vehiclesInIntersection.empty()) {
            // A car without priority gets in only when nobody waits and nobody is inside; a
            // waiting car therefore blocks later arrivals from passing it.
            car.vehicleStatus = Status::SLOW_DOWN;
            vehiclesInIntersection.push_back(&car);
        } else {
            car.vehicleStatus = Status::STOP;
            vehiclesQueue.push_back(&car);
        }
        return;
    }
    if (IsRedSegment(segment)) {
        car.vehicleStatus = Status::STOP;
        vehiclesQueue.push_back(&car);
    } else {
        car.vehicleStatus = Status::GO;
    }
}

void Intersection::OnCarLeave(VehicleAI& car) {
    car.inIntersection = false;
    car.vehicleStatus = Status::GO;
    if (intersectionType != IntersectionType::STOP) return;
    Erase(vehiclesQueue, &car);
    Erase(vehiclesInIntersection, &car);
    // The first queued car may go; it stays queued until it has left.
    if (!vehiclesQueue.empty() && vehiclesInIntersection.empty()) vehiclesQueue.front()->vehicleStatus = Status::GO;
}

void Intersection::Forget(const VehicleAI& car) {
    Erase(vehiclesQueue, &car);
    Erase(vehiclesInIntersection, &car);
}

TrafficSystem TrafficSystem::FromSceneData(const SceneData& scene) {
    TrafficSystem system;
    for (const SceneLane& lane : scene.lanes) {
        Segment segment;
        // The id is the index in segments; targets and nextSegments look segments up by it.
        segment.id = static_cast<std::int32_t>(system.segments.size());
        segment.waypoints = lane.waypoints;
        segment.nextSegments.assign(lane.nextLanes.begin(), lane.nextLanes.end());
        system.segments.push_back(std::move(segment));
    }
    for (const SceneIntersection& junction : scene.intersections) {
        Intersection intersection;
        intersection.id = junction.id;
        // Every type other than TrafficLight becomes a stop junction.
        intersection.intersectionType = junction.type == SceneIntersectionType::TrafficLight
                                            ? IntersectionType::TRAFFIC_LIGHT
                                            : IntersectionType::STOP;
        intersection.prioritySegments = junction.prioritySegments;
        intersection.lightsNbr1 = junction.lightsNbr1;
        intersection.lightsNbr2 = junction.lightsNbr2;
        intersection.position = junction.position;
        intersection.size = junction.size;
        system.intersections.push_back(std::move(intersection));
    }
    return system;
}

void TrafficSystem::SaveTrafficSystem() {
    remembered_.clear();
    for (const Intersection& intersection : intersections) {
        Remembered lists;
        for (VehicleAI* car : intersection.vehiclesQueue) lists.queue.emplace_back(car, car->vehicleStatus);
        for (VehicleAI* car : intersection.vehiclesInIntersection) lists.inside.emplace_back(car, car->vehicleStatus);
        remembered_.push_back(std::move(lists));
    }
}

void TrafficSystem::ResumeTrafficSystem() {
    // Saved lists are matched to junctions by index, so the order of intersections must not change
    // in between. Only cars still in the same list get a status back; saved pointers are compared
    // and not followed, so a car gone meanwhile does no harm.
    for (std::size_t i = 0; i < intersections.size() && i < remembered_.size(); ++i) {
        const auto restore = [](const std::vector<VehicleAI*>& cars, const auto& saved) {
            for (VehicleAI* car : cars) {
                for (const auto& [savedCar, status] : saved) {
                    if (savedCar == car) car->vehicleStatus = status;
                }
            }
        };
        restore(intersections[i].vehiclesQueue, remembered_[i].queue);
        restore(intersections[i].vehiclesInIntersection, remembered_[i].inside);
    }
}

}  // namespace bm::TrafficSimulation
