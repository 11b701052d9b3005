#pragma once

#include "engine/math_types.h"
#include "engine/physics_world.h"

#include <optional>
#include <vector>

namespace bm::TrafficSimulation {

class VehicleAI;

// The cars' bodies as boxes sorted into square cells of the ground, built once a frame before
// the drivers look ahead. A driver's obstacle rays are tested against the few boxes near it
// instead of going through the physics world's broadphase: on a jammed street nearly every car
// casts its rays, and that search was what made each car dearer the more cars there were.
class CarGrid {
public:
    static constexpr float kCellSize = 8.0f;

    struct Box {
        VehicleAI* car = nullptr;
        PhysicsWorld::BodyId body = 0;
        Vec3 centre;
        Quat rotation;
        Vec3 halfExtents;
        // The box's own axes in the world, filled in by Build from the rotation.
        Vec3 axisX;
        Vec3 axisY;
        Vec3 axisZ;
    };

    void Build(const std::vector<Box>& boxes);
    // The boxes that may overlap the ground rectangle of min and max (x and z), `ignore` left out.
    void Near(Vec3 min, Vec3 max, PhysicsWorld::BodyId ignore, std::vector<const Box*>& out) const;
    // Where the segment from `from` along the unit `direction` (up to `length`) enters the box:
    // the distance from `from`, 0 when it starts inside; none when it misses.
    static std::optional<float> RayHit(const Box& box, Vec3 from, Vec3 direction, float length);
    std::size_t Size() const { return boxes_.size(); }

private:
    std::vector<Box> boxes_;           // sorted by cell
    std::vector<std::uint32_t> cellStart_;  // per cell, its first box; one more at the end
    std::vector<std::uint32_t> fill_;       // where the next box of each cell goes, while building
    float minX_ = 0.0f;
    float minZ_ = 0.0f;
    int columns_ = 0;
    int rows_ = 0;
    float reach_ = 0.0f;  // the largest distance of a box's corner from its centre on the ground
};

}  // namespace bm::TrafficSimulation
