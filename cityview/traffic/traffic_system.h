#pragma once

#include "cityview/traffic/traffic_types.h"
#include "engine/math_types.h"

#include <string>
#include <vector>

namespace bm {
struct SceneData;
}

namespace bm::TrafficSimulation {

class VehicleAI;

// One lane: an ordered list of waypoints and the segments a car may take after it.
struct Segment {
    std::int32_t id = 0;
    std::vector<Vec3> waypoints;
    std::vector<std::int32_t> nextSegments;

    // True when the point lies on the segment's polyline: for some consecutive waypoints a, b,
    // |dist(a, p) + dist(p, b) - dist(a, b)| is below the threshold.
    bool IsOnSegment(Vec3 point, float threshold) const;
};

// A junction: a stop junction lets one car through at a time (cars on priority segments only
// slow down); a traffic-light junction stops the cars of the red group.
class Intersection {
public:
    IntersectionType intersectionType = IntersectionType::STOP;
    std::int32_t id = 0;
    std::vector<std::int32_t> prioritySegments;
    float lightsDuration = 8.0f;
    float orangeLightDuration = 2.0f;
    std::vector<std::int32_t> lightsNbr1;
    std::vector<std::int32_t> lightsNbr2;
    std::int32_t currentRedLightsGroup = 1;
    std::vector<VehicleAI*> vehiclesQueue;
    std::vector<VehicleAI*> vehiclesInIntersection;
    // The trigger's box on the ground.
    Vec3 position;
    Vec3 size;

    // Per frame: the light switches of a traffic-light junction.
    void Update(double deltaSeconds);
    void SwitchLights();
    void MoveVehiclesQueue();
    bool IsRedSegment(std::int32_t segment) const;
    // A car's trigger events; sceneSeconds is how long the scene has run.
    void OnCarEnter(VehicleAI& car, double sceneSeconds);
    void OnCarLeave(VehicleAI& car);
    // A car that is gone leaves both lists.
    void Forget(const VehicleAI& car);

private:
    double lightsTimer_ = 0.0;
    double orangeTimer_ = -1.0;  // counts down to MoveVehiclesQueue; negative when idle
};

// The street network of a scene, found by its tag.
class TrafficSystem {
public:
    static constexpr const char* kTag = "TrafficSystem";

    std::vector<Segment> segments;
    std::vector<Intersection> intersections;
    float segDetectThresh = 0.1f;
    // Layers the cars' rays hit besides other cars ("Static" for the buildings' boxes).
    std::vector<std::string> collisionLayers;

    // The network of a layout's scene data: its lanes and junctions.
    static TrafficSystem FromSceneData(const SceneData& scene);

    // The switch that turns all cars off remembers each junction's two lists; on resume every
    // car in a list takes the status it had then.
    void SaveTrafficSystem();
    void ResumeTrafficSystem();

private:
    struct Remembered {
        std::vector<std::pair<VehicleAI*, Status>> queue;
        std::vector<std::pair<VehicleAI*, Status>> inside;
    };
    std::vector<Remembered> remembered_;
};

}  // namespace bm::TrafficSimulation
